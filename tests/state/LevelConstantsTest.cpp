#include <gtest/gtest.h>

#include "state/GameConstants.h"
#include "state/LevelConstants.h"

namespace {

TEST(LevelConstantsTest, EveryBlockOfTenLevelsPaysFiveHundredToFiveThousand) {
    const std::pair<int, int> levelAndReward[] = {{1, 500},   {2, 1000}, {10, 5000}, {11, 500},
                                                  {25, 2500}, {41, 500}, {50, 5000}};
    for (const auto& [level, reward] : levelAndReward)
        EXPECT_EQ(LevelConstants::levelReward[level - 1], reward) << level;
}

TEST(LevelConstantsTest, EveryLevelTimerStartsAtTenMinutes) {
    EXPECT_EQ(LevelConstants::levelTime[GameConstants::mode - 1], 600);
    EXPECT_EQ(LevelConstants::levelTime, (std::array<int, 10>{600, 600, 60, 60, 120, 60, 60, 60, 60, 120}));
}

TEST(LevelConstantsTest, TextsKeepTheirExactSpacing) {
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
