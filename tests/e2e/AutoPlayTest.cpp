// The built-in player proves levels: it plays the real GamePlay scene through the same
// pointer path as a person and wins the first levels, and the store holds what it earned.
#include <gtest/gtest.h>

#include "bot/AutoPlayer.h"
#include "runtime/Engine.h"
#include "scenes/GameScenes.h"
#include "state/GameConstants.h"
#include "state/LevelConstants.h"
#include "state/PersistentKeys.h"
#include "tests/TestSupport.h"

namespace {

TEST(AutoPlayTest, WinsTheFirstLevelsAndIsPaidForEach) {
    qt::EngineConfig config;
    config.ads = "nofill";
    config.skipRender = true;
    qt::test::TestEngine t(config);
    RegisterGameScenes(*t.engine);
    GameConstants::levelNo = 1;
    GameConstants::carNo = 1;
    auto bot = AutoPlayer::Install(*t.engine, AutoPlayer::Mode::EveryLevel, 3);
    ASSERT_TRUE(t->LoadSceneNow("GamePlay"));
    for (int frame = 0; frame < 20000 && !bot->Finished(); ++frame) t.Frames(1);

    ASSERT_TRUE(bot->Finished());
    ASSERT_EQ(bot->Results().size(), 3u);
    for (const LevelResult& r : bot->Results()) {
        EXPECT_TRUE(r.won) << "level " << r.level;
        EXPECT_EQ(r.stonesGiven, int(r.level == 1 ? 5 : r.level == 2 ? 5 : 6)) << "props + 2 on level " << r.level;
        EXPECT_LE(r.stonesUsed, r.stonesGiven);
    }
    EXPECT_EQ(t->store().GetInt(PersistentKeys::cash), 500 + 1000 + 1500);
    EXPECT_EQ(t->store().GetInt(PersistentKeys::unlockLevelNo), 4);
}

// The last level (most props, stacks of three, the steepest road) from a fresh start, with
// nothing learned on easier levels first.
TEST(AutoPlayTest, WinsTheLastLevelFromAFreshStart) {
    qt::EngineConfig config;
    config.ads = "nofill";
    config.skipRender = true;
    qt::test::TestEngine t(config);
    RegisterGameScenes(*t.engine);
    GameConstants::levelNo = 50;
    GameConstants::carNo = 1;
    auto bot = AutoPlayer::Install(*t.engine, AutoPlayer::Mode::EveryLevel, 50);
    ASSERT_TRUE(t->LoadSceneNow("GamePlay"));
    for (int frame = 0; frame < 20000 && !bot->Finished(); ++frame) t.Frames(1);

    ASSERT_TRUE(bot->Finished());
    ASSERT_EQ(bot->Results().size(), 1u);
    EXPECT_TRUE(bot->Results()[0].won);
    EXPECT_EQ(bot->Results()[0].stonesGiven, 20);
    EXPECT_EQ(t->store().GetInt(PersistentKeys::cash), LevelConstants::levelReward[49]);
    EXPECT_EQ(GameConstants::levelNo, 50);
}

}  // namespace
