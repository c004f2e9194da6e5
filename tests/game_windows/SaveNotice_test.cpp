#include "game_windows/SaveNotice.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "core/LocalSave.h"
#include "support/GameFixture.h"
#include "window_framework/KestovMsgTipWindow.h"

namespace {

class SaveNoticeTest : public GameFixture {};

// A disk that refuses every write (a file size limit of zero, which binds
// root too), in a child so the limit stays there: the player is told, the
// game goes on, the log says it once, and saving comes back.
TEST_F(SaveNoticeTest, TellsThePlayerWhenProgressCannotBeSavedAndPlayGoesOn) {
    Boot();
    Step(1.0);
    ASSERT_FALSE(store().commitsFailing());
    pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &none);
        // A key nothing else writes: the game writing back what is on disk would
        // be a commit with nothing to say.
        LocalSave::SetString("PlayedOnAFullDisk", "1");
        Frames(2);
        auto* tip = KestovMsgTipWindow::Instance();
        int code = 0;
        if (!store().commitsFailing())
            code = 1;
        else if (!tip || !tip->hasOpen || tip->txtTitle->text() != SaveNotice::kText)
            code = 2;
        Step(SaveNotice::kRepeatSeconds + 1.0, 0.25);  // plays on, and is told again
        if (!code && SaveNotice::Instance().shown() != 2) code = 3;
        int lines = 0;
        for (auto& e : log().entries) lines += e.message.rfind("Store commit failed: ", 0) == 0;
        if (!code && lines != 1) code = 4;
        rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &room);
        Frames(2);
        if (!code &&
            (store().commitsFailing() ||
             !log().Contains(eng::LogLevel::Info, "Store commits again; progress is saved")))
            code = 5;
        Step(SaveNotice::kRepeatSeconds + 1.0, 0.25);
        if (!code && SaveNotice::Instance().shown() != 2) code = 6;
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: the commit went through, 2: no notice, 3: not told again, 4: not one log line, "
           "5: saving did not come back, 6: told after it came back";
}

}  // namespace
