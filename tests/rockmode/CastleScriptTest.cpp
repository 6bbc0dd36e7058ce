// Rocks that reach the castle: the run stops, the revive offer opens only with a ready video,
// and every rock bursts.
#include "rockmode/CastleScript.h"
#include "runtime/core/Time.h"
#include "runtime/physics/ConstantForce2D.h"
#include "state/LevelFlow.h"
#include "tests/rockmode/RockSceneFixture.h"

namespace {

using CastleTest = rocktest::RockScene;

// A rock from the scene's own template, thrown at the castle from the left.
void ThrowRock(rocktest::RockScene& s) {
    qt::GameObject* rock = s.t.scene().Instantiate(s.Rocks().LeftStones[0], s.Rocks().LeftSpawnPoint.Get());
    rock->transform().SetPosition({-2.6f, 0.5f, 0});
    rock->GetComponent<qt::ConstantForce2D>()->force = {30, 0};
}

void RunUntilGone(rocktest::RockScene& s) {
    for (int i = 0; i < 240 && s.LeftRocks() > 0; ++i) s.t.Frames(1);
}

TEST_F(CastleTest, FirstRockStopsTheRunAndOffersAReviveOnlyWithAReadyVideo) {
    for (bool videoReady : {true, false}) {
        GamePlay().flow->Begin();  // a run in play
        GameConstants::isLoaded = videoReady;
        GameConstants::videoType = VideoType::extrastones;
        GamePlay().gameOverScript->revive_Dialog->SetActive(false);
        int bursts = Count("Break");
        ThrowRock(*this);
        RunUntilGone(*this);
        EXPECT_EQ(LeftRocks(), 0);
        EXPECT_FALSE(GameConstants::isGameStarted);
        EXPECT_EQ(Shown("ReviveDialog"), videoReady);
        EXPECT_EQ(t->time().timeScale, videoReady ? 0.0f : 1.0f);
        EXPECT_EQ(GameConstants::videoType, videoReady ? VideoType::revive : VideoType::extrastones);
        EXPECT_EQ(Count("Break"), bursts + 1);
        EXPECT_GE(Count("Blast"), 1);
    }
}

TEST_F(CastleTest, ARockAfterTheRunHasStoppedOnlyBursts) {
    GameConstants::isGameStarted = false;
    GameConstants::isLoaded = true;
    ThrowRock(*this);
    RunUntilGone(*this);
    EXPECT_EQ(LeftRocks(), 0);
    EXPECT_FALSE(Shown("ReviveDialog"));
    EXPECT_EQ(t->time().timeScale, 1.0f);
    qt::GameObject* blast = t.scene().Find("Blast");
    ASSERT_NE(blast, nullptr);
    EXPECT_FLOAT_EQ(blast->transform().Position().z, -16);
}

}  // namespace
