/*
 * Checks the static game state in three ways: the values before anything has written to them, the
 * values after each of two resets, and the numbers behind two enumerations. EndALevel moves the
 * statics away from their starting values and a reset then runs over them, so the checks can tell
 * a cleared field from one left alone. The statics outlive a test body and nothing here restores
 * them.
 */
#include <gtest/gtest.h>

#include "state/GameConstants.h"

namespace {

// Each test runs in a process of its own, so this one sees the values a fresh run starts with.
TEST(GameConstantsTest, AFreshProcessStartsFromTheInitialValues) {
    EXPECT_FALSE(GameConstants::isGameOver);
    EXPECT_FALSE(GameConstants::isGamePause);
    EXPECT_FALSE(GameConstants::isGameStarted);
    EXPECT_TRUE(GameConstants::isSound);
    EXPECT_TRUE(GameConstants::isMusic);
    EXPECT_TRUE(GameConstants::isMusicEnabled);
    EXPECT_FALSE(GameConstants::isLoaded);
    EXPECT_FALSE(GameConstants::isAdLoaded);
    EXPECT_EQ(GameConstants::levelNo, 1);
    EXPECT_EQ(GameConstants::carNo, 1);
    EXPECT_EQ(GameConstants::hitCount, 0);
    EXPECT_EQ(GameConstants::mode, 2);
    EXPECT_EQ(GameConstants::weponVideoCount, 1);
    EXPECT_FALSE(GameConstants::levelComplete);
    EXPECT_FALSE(GameConstants::timeup);
    EXPECT_FALSE(GameConstants::crashed);
    EXPECT_FALSE(GameConstants::goingToLevelSelection);
    EXPECT_EQ(GameConstants::colorOfWater, ColorOfWater::white);
    EXPECT_EQ(GameConstants::videoType, VideoType::revive);
}

// A level that ended, mid-pause, with everything the resets clear set the other way.
void EndALevel() {
    GameConstants::levelComplete = true;
    GameConstants::timeup = true;
    GameConstants::crashed = true;
    GameConstants::isGameOver = true;
    GameConstants::isGamePause = true;
    GameConstants::isGameStarted = true;
    // Level 7 and car 4 differ from the starting 1 and 1, so a reset that goes back to the first
    // level can be told from one that stays.
    GameConstants::levelNo = 7;
    GameConstants::carNo = 4;
    GameConstants::hitCount = 12;
    // The opposite of its starting value, so a reset that wrongly restored the sound would show.
    GameConstants::isSound = false;
    GameConstants::isLoaded = true;
    GameConstants::goingToLevelSelection = true;
    GameConstants::SetVideoType(VideoType::extrastones);
}

// ResetAllStatic leaves for the main menu (the pause dialog has just set isGameStarted);
// ResetAllStatic2 plays on with the same level and car.
TEST(GameConstantsTest, BothResetsClearTheEndOfTheLevelAndKeepTheRest) {
    struct Case {
        const char* name;
        void (*reset)();
        int levelNo, carNo;
        bool isGameStarted;
    };
    const Case cases[] = {
        {"ResetAllStatic", GameConstants::ResetAllStatic, 1, 1, true},
        {"ResetAllStatic2", GameConstants::ResetAllStatic2, 7, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set up again for each row, because the reset before has already cleared these flags and
        // the next one would have nothing to prove.
        EndALevel();
        c.reset();
        EXPECT_FALSE(GameConstants::levelComplete);
        EXPECT_FALSE(GameConstants::timeup);
        EXPECT_FALSE(GameConstants::crashed);
        EXPECT_FALSE(GameConstants::isGameOver);
        EXPECT_FALSE(GameConstants::isGamePause);
        EXPECT_EQ(GameConstants::hitCount, 0);
        EXPECT_EQ(GameConstants::levelNo, c.levelNo);
        EXPECT_EQ(GameConstants::carNo, c.carNo);
        EXPECT_EQ(GameConstants::isGameStarted, c.isGameStarted);
        // From here on the checks are for values that must survive both resets.
        EXPECT_FALSE(GameConstants::isSound);
        EXPECT_TRUE(GameConstants::isLoaded);
        EXPECT_TRUE(GameConstants::goingToLevelSelection);
        EXPECT_EQ(GameConstants::videoType, VideoType::extrastones);
        // EndALevel does not touch the mode, so this is still the starting 2.
        EXPECT_EQ(GameConstants::mode, 2);
    }
}

TEST(GameConstantsTest, EnumerationsKeepTheirStoredNumbers) {
    EXPECT_EQ(static_cast<int>(VideoType::extrastones), 1);
    EXPECT_EQ(static_cast<int>(ColorOfWater::yellow), 4);
    // Checked while compiling, so a changed underlying type stops the build.
    static_assert(sizeof(VideoType) == 4 && sizeof(ColorOfWater) == 4);
}

}  // namespace
