/*
 * Puts calls that must not be made through one table-driven check that adapts to the build. Where
 * misuse aborts, each call runs in a death test and its output is matched; elsewhere it runs in
 * place, must log a single Error entry and must leave the objects as they were. The fixture tests
 * build their objects first and share them between cases, so in a returning build later cases see
 * what earlier ones did. The last test covers ENG_CHECK itself, which yields its condition.
 */
#include "engine/log/Check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/time/PeriodicTimer.h"
#include "support/TweenFixture.h"

namespace {

class Probe : public eng::Component {
    ENG_COMPONENT(Probe)
};

// Each misuse names what to do instead. The dev preset stops on the spot;
// other builds log the line and leave things as they were.
class Misuse : public EngineFixture {
  protected:
    struct Case {
        const char* name;
        // EXPECT_DEATH reads this as a regular expression and find as plain text, so keep it free
        // of characters such as ( or * that a regex treats specially.
        const char* says;                 // part of the logged line
        std::function<void()> misuse;     // the call that must not be made
        std::function<bool()> unchanged;  // after it, in builds that return
    };

    void Check(const Case& c) {
        SCOPED_TRACE(c.name);
        if (eng::MisuseAborts()) {
            // The call dies in a child process and changes nothing in this one, so there is no
            // state for unchanged to look at.
            EXPECT_DEATH(c.misuse(), c.says);
            return;
        }
        eng::ScopedLogCapture log;
        c.misuse();
        ASSERT_EQ(log->entries.size(), 1u);
        EXPECT_EQ(log->entries[0].level, eng::LogLevel::Error);
        EXPECT_NE(log->entries[0].message.find(c.says), std::string::npos)
            << log->entries[0].message;
        EXPECT_TRUE(c.unchanged());
    }
};

TEST_F(Misuse, SceneCallsThatCannotBeHonouredSayWhatToDoInstead) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    eng::Node* root = scene().CreateRoot("root");
    eng::Node* child = root->AddChild("child");
    eng::Node* grandchild = child->AddChild("grandchild");
    auto detached = std::make_unique<eng::Node>("detached");
    // With child this makes the two children the detached case expects on root; a third would mean
    // detached got in.
    eng::Node* doomed = root->AddChild("doomed");
    Probe* probe = root->AddComponent<Probe>();

    const Case cases[] = {
        {"under its own descendant", "move the descendant out first",
         [&] { child->SetParent(grandchild); },
         [&] { return child->parent() == root && grandchild->parent() == child; }},
        {"under itself", "move the descendant out first", [&] { child->SetParent(child); },
         [&] { return child->parent() == root; }},
        {"a detached node", "adopt it with AddChild", [&] { detached->SetParent(root); },
         [&] { return detached->parent() == nullptr && root->childCount() == 2; }},
        {"a node destroyed twice", "destroyed twice",
         [&] {
             // The first call is legitimate and must stay silent: Check accepts one entry, and it
             // belongs to the second call.
             eng::Destroy(doomed);
             eng::Destroy(doomed);
         },
         [&] { return !doomed->IsAlive(); }},
        {"a component destroyed twice", "destroyed twice",
         [&] {
             eng::Destroy(probe);
             eng::Destroy(probe);
         },
         [&] { return !probe->IsAlive(); }},
    };
    for (const Case& c : cases) Check(c);

    // Going down with a destroyed parent is not destroying twice.
    eng::ScopedLogCapture log;
    // In builds that return, doomed and probe are already destroyed by now, so root must also go
    // down over them without a line.
    eng::Destroy(root);
    eng::Destroy(grandchild);
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(Misuse, EmptyHandlesTimersAndFailedResultsAreNotReadThrough) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    eng::Node* node = scene().CreateRoot("gone");
    eng::Handle<eng::Node> handle(node);
    eng::Destroy(node);
    eng::Handle<eng::Node> never;
    eng::Result<int> failed = eng::Result<int>::Fail("no such file");
    std::chrono::duration<float> period{-1.0f};

    const Case cases[] = {
        {"a destroyed target", "target is destroyed or was never set",
         [&] { (void)handle.operator->(); }, [&] { return handle.Get() == nullptr; }},
        {"a handle never set", "target is destroyed or was never set",
         [&] { (void)never.operator->(); }, [] { return true; }},
        {"a timer without a period", "a period longer than zero",
         [&] { eng::PeriodicTimer t(period, eng::TimeBase::Game, eng::Overrun::Carry); },
         [] { return true; }},
        {"the value of a failure", "before reading its value", [&] { (void)failed.value(); },
         [&] { return failed.error() == "no such file"; }},
    };
    for (const Case& c : cases) Check(c);
}

TEST(Check, PassesTheConditionThroughAndLogsOnlyFailures) {
    eng::ScopedLogCapture log;
    EXPECT_TRUE(ENG_CHECK(1 + 1 == 2, "never shown"));
    EXPECT_TRUE(log->entries.empty());
    if (eng::MisuseAborts()) return;  // the failing half is the death tests' above
    EXPECT_FALSE(ENG_CHECK(1 + 1 == 3, "count again"));
    ASSERT_EQ(log->entries.size(), 1u);
    // rfind from position 0 can match only at the start, so 0 means the message begins with this
    // text. The text stops before the line number, which moves with edits.
    EXPECT_EQ(
        log->entries[0].message.rfind("count again (failed: 1 + 1 == 3 at Check_test.cpp:", 0), 0u)
        << log->entries[0].message;
}

}  // namespace
