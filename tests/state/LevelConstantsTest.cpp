// The level tables as a player meets them: what a completed level pays, through the real
// GamePlay scene and its results dialog; and the tables no game code reads yet, kept as carried.
#include <gtest/gtest.h>

#include "results/GameOverScript.h"
#include "runtime/save/Store.h"
#include "runtime/ui/UIText.h"
#include "state/LevelConstants.h"
#include "state/PersistentKeys.h"
#include "tests/e2e/PlaySupport.h"

using namespace qt;
using namespace qt::test;

namespace {

// Every block of ten levels pays 500, 1000, ... 5000: the results dialog shows the level's
// pay, and the cash (the total under it, and the save) grows by it.
TEST(LevelConstantsTest, ACompletedLevelPaysItsPlaceInItsBlockOfTen) {
    const std::pair<int, int> levelAndReward[] = {{1, 500},   {2, 1000}, {10, 5000}, {11, 500},
                                                  {25, 2500}, {41, 500}, {50, 5000}};
    for (const auto& [level, reward] : levelAndReward) {
        SCOPED_TRACE("level " + std::to_string(level));
        TestEngine t(AdsConfig("nofill"));
        StartLevel(t, level);
        PastObjective(t);
        const int cash = t->store().GetInt(PersistentKeys::cash);
        ClearLevel(t);
        auto& results = *t.scene().FindObjectOfType<GameOverScript>(true);
        ASSERT_TRUE(RunUntil(
            t, [&] { return results.gameOver_Dialog->activeInHierarchy(); }, 600));
        EXPECT_EQ(results.Cash_Text->text, std::to_string(reward));
        EXPECT_EQ(results.TotalCash_Text->text, std::to_string(cash + reward));
        EXPECT_EQ(t->store().GetInt(PersistentKeys::cash), cash + reward);
    }
}

// Only entry mode - 1 (mode is always 2) starts the clock, which GamePlayTest sees show
// "10:00"; the rest of the table and the texts are carried as they are, read by nobody.
TEST(LevelConstantsTest, TheTablesNoGameCodeReadsKeepTheirContents) {
    EXPECT_EQ(LevelConstants::levelTime, (std::array<int, 10>{600, 600, 60, 60, 120, 60, 60, 60, 60, 120}));
    EXPECT_EQ(LevelConstants::levelObjective[4], "Make Fitness A Habit.  perform bicep workout sets 30 times ");
    EXPECT_EQ(LevelConstants::levelObjective[9], "Make Fitness A Habit.  perform bicep workout sets 40 times");
    EXPECT_EQ(LevelConstants::levelObjective[3],
              "Embrace strength training. pick the right weight.Start Situp workout 32 times");
    EXPECT_EQ(LevelConstants::exerciseObjective[9], "Hustle up for muscles. just few more bicep sets needed.");
    EXPECT_EQ(LevelConstants::levelTime_LS[4], "04:00");
    EXPECT_EQ(LevelConstants::levelTime_LS[9], "05:00");
    EXPECT_EQ(LevelConstants::levelMistakes[10], 100);
    EXPECT_EQ(LevelConstants::bounsHint[2], "Good Hit");
}

}  // namespace
