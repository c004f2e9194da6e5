/*
 * Boots the game and compares its log with the tables in memory, to show that start-up loads the
 * tables one after another and that a restart leaves the same rows. The tables are static and
 * outlive a run, so a load that added to the old rows would show as a larger count.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/LanguageMgr.h"
#include "data/RefLanguage.h"
#include "data/RefSpin.h"
#include "data/RefTask.h"
#include "data/RefTipGift.h"
#include "data/RefUnits.h"
#include "data/RefWorld.h"
#include "data/SoundMgr.h"
#include "support/GameFixture.h"

namespace {

class DataStartUp : public GameFixture {};

// The shipped tables load at start-up, each announced with its real row count.
TEST_F(DataStartUp, BootLoadsEveryTable) {
    Boot();
    // Listed in the order in which start-up must load them, since the loop compares log positions.
    const std::pair<const char*, size_t> tables[] = {
        {"units", RefUnits::cacheMap.size()},       {"world", RefWorld::cacheMap.size()},
        {"task", RefTask::cacheMap.size()},         {"tipgift", RefTipGift::cacheMap.size()},
        {"language", RefLanguage::cacheMap.size()}, {"spin", RefSpin::cacheMap.size()},
    };
    // Starts below zero so that a line at index 0 still counts as later.
    int previous = -1;
    for (const auto& [name, count] : tables) {
        EXPECT_GT(count, 0u) << name;
        const int start = log().IndexOf(std::string("LoadTable:<") + name + "> start ...");
        const int end = log().IndexOf(std::string("LoadTable:<") + name +
                                      "> end !!! cnt:" + std::to_string(count));
        EXPECT_GT(start, previous) << name;
        EXPECT_GT(end, start) << name;
        // Keeping the end position means a table must be finished before the next one starts.
        previous = end;
    }
    for (const auto& e : log().entries) EXPECT_NE(e.level, eng::LogLevel::Error) << e.message;
    EXPECT_TRUE(SoundMgr::HasInstance());
    EXPECT_TRUE(store().HasKey("CurLanguage"));
}

// A restart in the same process sees the files, not the rows of the last run.
TEST_F(DataStartUp, RestartLoadsTheSameRows) {
    Boot();
    const size_t tasks = RefTask::cacheMap.size();
    Restart();
    EXPECT_EQ(RefTask::cacheMap.size(), tasks);
    // The first key is checked as well, because an equal count alone would not show that the order
    // survived.
    EXPECT_EQ(RefTask::cacheMap.at_index(0).first, 100);
}

}  // namespace
