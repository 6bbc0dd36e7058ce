// The built-in player proves levels: it plays the real GamePlay scene through the same
// pointer path as a person and wins the first levels, and the store holds what it earned.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "bot/AutoPlayer.h"
#include "gameplay/CameraCustomFollow2d.h"
#include "gameplay/GamePlayScript.h"
#include "runtime/core/Log.h"
#include "runtime/engine/Engine.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelData.h"
#include "state/GameConstants.h"
#include "state/GameCounts.h"
#include "state/LevelConstants.h"
#include "state/LevelFlow.h"
#include "state/PersistentKeys.h"
#include "tests/TestSupport.h"

namespace {

// The bot plays GamePlay headless from level `first` through `last` with car `car`, no ads,
// for at most `frames`; from frame `awayAt` on the window is out of focus for a second.
struct BotRun {
    qt::test::TestEngine t{[] {
        qt::EngineConfig config;
        config.ads = "nofill";
        config.skipRender = true;
        return config;
    }()};
    std::shared_ptr<AutoPlayer> bot;
    BotRun(int first, int last, int car = 1, int frames = 20000, std::int64_t awayAt = -1) {
        RegisterGameScenes(*t.engine);
        qt::Engine& engine = *t.engine;
        if (awayAt > 0)
            engine.AddFrameHook([&engine, awayAt] {
                const std::int64_t frame = engine.time().frameCount + 1;
                if (frame == awayAt) engine.SendLifeEvent(qt::LifeEvent::FocusLost);
                if (frame == awayAt + 60) engine.SendLifeEvent(qt::LifeEvent::FocusGained);
            });
        GameConstants::levelNo = first;
        GameConstants::carNo = car;
        bot = AutoPlayer::Install(*t.engine, AutoPlayer::Mode::EveryLevel, last);
        EXPECT_TRUE(t->LoadSceneNow("GamePlay"));
        for (int frame = 0; frame < frames && !bot->Finished(); ++frame) {
            t.Frames(1);
            WatchCamera();
        }
    }
    // The farthest the follow camera's aim got from the car in play while a level ran, in metres.
    float cameraGap = 0;
    void WatchCamera() {
        auto* gamePlay = t.scene().FindObjectOfType<GamePlayScript>();
        auto* camera = t.scene().FindObjectOfType<CameraCustomFollow2d>();
        if (!gamePlay || !camera || !gamePlay->flow || !gamePlay->flow->InPlay()) return;
        const glm::vec3 car = gamePlay->Cars[size_t(GameConstants::carNo - 1)]->transform().Position();
        const glm::vec3 aim = camera->transform().Position() + camera->offset;
        cameraGap = std::max(cameraGap, glm::length(glm::vec2(aim - car)));
    }
};

// A level gives as many stones as it has props, plus two.
int StonesOf(int level) {
    qt::Log log;
    log.SetEcho(false);
    return int(LoadGameData(log).levels[size_t(level - 1)].props.size()) + 2;
}

// Put away in the first level, it comes back to the pause dialog and plays on from it.
TEST(AutoPlayTest, WinsTheFirstLevelsAndIsPaidForEach) {
    BotRun run(1, 3, 1, 20000, 400);
    EXPECT_EQ(run.t->log().Count("resumed"), 1u);
    ASSERT_TRUE(run.bot->Finished());
    ASSERT_EQ(run.bot->Results().size(), 3u);
    for (const LevelResult& r : run.bot->Results()) {
        EXPECT_TRUE(r.won) << "level " << r.level;
        EXPECT_EQ(r.stonesGiven, StonesOf(r.level)) << "props + 2 on level " << r.level;
        EXPECT_LE(r.stonesUsed, r.stonesGiven);
        // The first levels forgive: no prop is taken with the car right on it.
        EXPECT_GT(r.closest, 2.0f) << "level " << r.level;
    }
    EXPECT_EQ(run.t->store().GetInt(PersistentKeys::cash), 100 + 500 + 1000 + 1500);  // first-run cash + rewards
    EXPECT_EQ(run.t->store().GetInt(PersistentKeys::unlockLevelNo), 4);
}

// The whole climb, as scripts/bot-all-cars plays it with each car: every level won, and the save
// keeps stars for each, the ones the results gave.
TEST(AutoPlayTest, WinsTheWholeClimbAndLeavesStarsOnEveryLevel) {
    BotRun run(1, GameCounts::levels, 1, 250000);  // some 1,800 game seconds
    ASSERT_TRUE(run.bot->Finished());
    ASSERT_EQ(run.bot->Results().size(), size_t(GameCounts::levels));
    int total = 0;
    for (const LevelResult& r : run.bot->Results()) {
        EXPECT_TRUE(r.won) << "level " << r.level;
        EXPECT_GE(r.stars, 1) << "level " << r.level;
        EXPECT_EQ(run.t->store().GetInt(PersistentKeys::StarsKey(r.level)), r.stars) << "level " << r.level;
        total += r.stars;
    }
    EXPECT_TRUE(run.bot->Summary().ends_with("stars " + std::to_string(total)));
}

// The last level (most props, towers of four, blind crests, the steepest road) from a fresh
// start, with nothing learned on easier levels first.
TEST(AutoPlayTest, WinsTheLastLevelFromAFreshStart) {
    BotRun run(50, 50);
    ASSERT_TRUE(run.bot->Finished());
    ASSERT_EQ(run.bot->Results().size(), 1u);
    EXPECT_TRUE(run.bot->Results()[0].won);
    EXPECT_EQ(run.bot->Results()[0].stonesGiven, StonesOf(50));
    EXPECT_EQ(run.t->store().GetInt(PersistentKeys::cash), 100 + LevelConstants::levelReward[49]);
    EXPECT_EQ(GameConstants::levelNo, 50);
}

// Every car, not only the first, wins one of the hardest levels from a fresh start, with
// nothing learned before: the tightest closest calls of each car's run (towers of five, deep
// dips, blind crests), reached soonest by the fast cars. One level a car keeps the cost small.
struct HardLevel {
    int car;
    int level;
};

class EveryCarTest : public ::testing::TestWithParam<HardLevel> {};

TEST_P(EveryCarTest, WinsAHardLevel) {
    BotRun run(GetParam().level, GetParam().level, GetParam().car);
    ASSERT_TRUE(run.bot->Finished());
    ASSERT_EQ(run.bot->Results().size(), 1u);
    EXPECT_TRUE(run.bot->Results()[0].won) << "car " << GetParam().car << " on level " << GetParam().level;
    EXPECT_LT(run.cameraGap, 1.0f) << "the camera follows the car in play";
}

INSTANTIATE_TEST_SUITE_P(AutoPlayTest, EveryCarTest,
                         ::testing::Values(HardLevel{1, 45}, HardLevel{2, 39}, HardLevel{3, 40}, HardLevel{4, 42},
                                           HardLevel{5, 46}, HardLevel{6, 50}),
                         [](const auto& row) {
                             return "Car" + std::to_string(row.param.car) + "Level" + std::to_string(row.param.level);
                         });

}  // namespace
