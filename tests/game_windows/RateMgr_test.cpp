/*
 * Checks when the rating question appears and what each answer does. Unlocking tasks 113, 114 and
 * 115, or sending ShowRate, brings up RateWindow, and a flag stored under RATE_SHOWN_KEY then
 * holds back later requests, even after a restart. Answers are tapped on the window's buttons, and
 * their effects are read from the log, the analytics file and the storeRatePage hook.
 */
#include "game_windows/RateMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "ads_analytics/AnalyticsSink.h"
#include "ads_analytics/SDKBundle.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "support/GameFixture.h"
#include "window_framework/WindowMgr.h"
#include "world/TaskInfo.h"
#include "world/WorldInfo.h"
#include "world/WorldMgr.h"

namespace {

constexpr const char* kRate = "UIRoot2D/ModalPanel/Win_RateWindow/";

class Rate : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Boot();
        Step(0.6);
    }
    void TearDown() override {
        // The hook is static and may hold a lambda that refers to a test's local counter, so it
        // must not outlive the test.
        SDKBundle::storeRatePage = nullptr;
        GameFixture::TearDown();
    }
    static bool Open() { return WindowMgr::Instance().IsOpen("RateWindow"); }
    static void Unlock(int task) {
        WorldMgr::Instance().GetCurWorldInfo()->GetTaskMgr().GetTask(task)->Upgrade(1);
    }
    // Once the window has scaled in.
    void Answer(const char* button) {
        Step(0.3);
        ASSERT_TRUE(input().TapNode(std::string(kRate) + button));
        Step(0.3);
    }
    // Returns the whole event file, or an empty string when it cannot be opened.
    static std::string Analytics() {
        std::ifstream in(AnalyticsSink::Path());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(Rate, AskedWhenTheHandPadsUnlockAndNeverAgain) {
    Unlock(113);
    Unlock(114);
    // Two of the three unlocks are not enough; the third one asks.
    EXPECT_FALSE(Open());
    Unlock(115);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(LocalSave::GetBool(RateMgr::RATE_SHOWN_KEY, false));
    // Asked again while open: still the one window.
    Send::SendMsg(SendType::ShowRate);
    EXPECT_EQ(std::count(WindowMgr::Instance().openList.begin(),
                         WindowMgr::Instance().openList.end(), "RateWindow"),
              1);
    Answer("BtnNo");
    EXPECT_FALSE(Open());
    EXPECT_FALSE(log().Contains(eng::LogLevel::Info, "Show Rate"));

    Send::SendMsg(SendType::ShowRate);
    EXPECT_FALSE(Open());
    // After the restart only the stored flag can still hold the question back.
    Restart();
    Step(0.6);
    Send::SendMsg(SendType::ShowRate);
    EXPECT_FALSE(Open());
}

TEST_F(Rate, YesOpensTheStoresRatingPageAndRecordsIt) {
    Send::SendMsg(SendType::ShowRate);
    ASSERT_TRUE(Open());
    Answer("BtnYes");
    EXPECT_FALSE(Open());
    // On a desktop there is no store: a log line and the event.
    EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "Show Rate"));
    EXPECT_NE(Analytics().find(R"("event":"RateUs")"), std::string::npos) << Analytics();

    // A phone build's store page is what Yes opens there.
    int pages = 0;
    SDKBundle::storeRatePage = [&pages] { ++pages; };
    // The first question set this flag, so without clearing it the next ShowRate would open
    // nothing to tap.
    LocalSave::SetBool(RateMgr::RATE_SHOWN_KEY, false);
    Send::SendMsg(SendType::ShowRate);
    Answer("BtnYes");
    EXPECT_EQ(pages, 1);
}

}  // namespace
