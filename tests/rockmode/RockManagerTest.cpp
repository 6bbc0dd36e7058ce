// Waves of the rock-smash mode on the real scene: their order, the jump back after the last
// wave, the side rules that decide when a wave is cleared, and the entry points.
#include <algorithm>

#include "tests/rockmode/RockSceneFixture.h"

namespace {

using RockWavesTest = rocktest::RockScene;

// Counts finished waves by the manager's log line, so rewording that message breaks the wave order
// test. It covers the whole log, not just the latest frame.
int Advances(qt::Log& log) {
    return static_cast<int>(std::count_if(log.Entries().begin(), log.Entries().end(), [](const qt::LogEntry& e) {
        return e.text == "Now Do Stuff And Start Next Wave";
    }));
}

TEST_F(RockWavesTest, EmptyWavesRunInOrderThenJumpBackWithTheBannerCountingOn) {
    Rocks().waves.assign(14, Wave(0, 0, 0, 0));
    for (int i = 0; i < 14; ++i) Rocks().waves[size_t(i)].AchevementText = "cleared " + std::to_string(i + 1);
    Rocks().RestartGame();
    std::vector<int> seen;  // the wave after each advance
    // The frame limit ends the loop if the waves stall, and the size check below then fails.
    for (int guard = 0; guard < 4000 && Advances(t->log()) < 14; ++guard) {
        t.Frames(1);
        // Wave numbers are taken on the frame of the advance, before the next wave can change
        // them.
        if (Advances(t->log()) > int(seen.size())) seen.push_back(Rocks().wave_no);
    }
    ASSERT_EQ(seen.size(), 14u);
    // The first advance leads to wave 2 and the thirteenth to wave 14. The fourteenth has no
    // successor and lands somewhere from 10 to 14, while the banner goes on to 15.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(seen[size_t(i)], i + 2);
    EXPECT_GE(Rocks().wave_no, 10);
    EXPECT_LE(Rocks().wave_no, 14);
    EXPECT_EQ(GamePlay().rewardText->text, "cleared 14");
    // A wave can be played again after the jump, so its side flags must not stay set from the
    // first time.
    for (const RockWaves& w : Rocks().waves) EXPECT_FALSE(w.LeftWaveFinished || w.RightWaveFinished);
    t.Seconds(1.05);
    EXPECT_EQ(Rocks().WaveText->text, "Wave 15");
}

TEST_F(RockWavesTest, ASideWithNoRocksIsFinishedOnceItsDelayHasPassed) {
    Rocks().waves = {Wave(0, 0.5f, 1, 2, "first"), Wave(1, 5, 1, 5)};
    Rocks().RestartGame();
    // The left delay of 0.5 s is over by now and the right one of 2 s is not, so only the empty
    // left side may be finished.
    t.Seconds(1.6);
    EXPECT_TRUE(Rocks().waves[0].LeftWaveFinished);
    EXPECT_FALSE(Rocks().waves[0].RightWaveFinished);
    t.Seconds(1.5);
    ASSERT_EQ(RightRocks(), 1);
    EXPECT_EQ(Rocks().wave_no, 1);
    DestroyRocks();
    t.Frames(2);
    EXPECT_EQ(Rocks().wave_no, 2);
    EXPECT_EQ(GamePlay().rewardText->text, "first");
}

TEST_F(RockWavesTest, ClearingOneSideBeforeTheOtherStartsDoesNotCompleteTheWave) {
    Rocks().waves = {Wave(1, 0, 1, 3), Wave(1, 5, 1, 5)};
    Rocks().RestartGame();
    t.Seconds(1.2);
    ASSERT_EQ(LeftRocks(), 1);
    // The left side is cleared while the right one is still within its 3 s delay. An empty field
    // alone must not count as a cleared wave.
    DestroyRocks();
    t.Seconds(1);
    EXPECT_EQ(Rocks().wave_no, 1);
    EXPECT_FALSE(Rocks().waves[0].WaveFinished);
    EXPECT_TRUE(Rocks().StartWaveOnlyOnce);
}

TEST_F(RockWavesTest, ReviveRestartsTheCurrentWaveAndKeepsItsRocksAndBanner) {
    Rocks().waves.assign(4, Wave(2, 0, 2, 0));
    Rocks().RestartGame();
    t.Seconds(1.1);
    // The run is moved to wave 3 by hand. The wave and the banner have separate counters, so both
    // are set.
    Rocks().wave_no = 3;
    Rocks().WaveNoForText = 3;
    int before = LeftRocks() + RightRocks();
    ASSERT_GT(before, 0);
    Rocks().Revive();
    t.Seconds(1.05);
    EXPECT_EQ(Rocks().WaveText->text, "Wave 3");
    t.Seconds(0.5);
    EXPECT_EQ(Rocks().wave_no, 3);
    // The old rocks stay and the restarted wave adds its 2 left and 2 right. Spawns left over from
    // the first start would push the total higher.
    EXPECT_EQ(LeftRocks() + RightRocks(), before + 4);
    EXPECT_TRUE(GameConstants::isGameStarted);
}

TEST_F(RockWavesTest, MainMenuAndRestartClearTheFieldAndGoBackToWaveOne) {
    Rocks().waves.assign(4, Wave(2, 0, 2, 0));
    for (bool restart : {false, true}) {
        Rocks().RestartGame();
        t.Seconds(1.3);
        // Every value is moved off its starting point first, so the checks can tell a real reset
        // from one that did nothing.
        Rocks().wave_no = 3;
        Rocks().WaveNoForText = 7;
        GamePlay().score = 4;
        GamePlay().GoldCollected = 40;
        restart ? Rocks().RestartGame() : Rocks().MainMenu();
        t.Frames(1);
        EXPECT_EQ(LeftRocks() + RightRocks(), 0);
        EXPECT_EQ(Rocks().wave_no, 1);
        EXPECT_EQ(Rocks().WaveNoForText, 1);
        EXPECT_EQ(GamePlay().score + GamePlay().GoldCollected, 0);
        EXPECT_TRUE(Shown("GamePlayUI"));
        EXPECT_FALSE(Shown("RockResultsDialog"));
    }
}

TEST_F(RockWavesTest, AStoppedRunDoesNotAdvanceAClearedWave) {
    Rocks().waves = {Wave(1, 0, 0, 0, "first"), Wave(1, 5, 1, 5)};
    Rocks().RestartGame();
    t.Seconds(1.2);
    // The run stops before the last rock goes, so the wave is cleared during a stopped run: it is
    // marked finished, but neither the wave number nor the reward text moves on.
    GameConstants::isGameStarted = false;
    DestroyRocks();
    t.Seconds(0.5);
    EXPECT_EQ(Rocks().wave_no, 1);
    EXPECT_TRUE(Rocks().waves[0].WaveFinished);
    EXPECT_NE(GamePlay().rewardText->text, "first");
}

}  // namespace
