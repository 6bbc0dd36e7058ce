// The hammer's frame logic, its swings and what a smashed rock leaves behind.
#include "gameplay/StressReceiver.h"
#include "runtime/physics/ConstantForce2D.h"
#include "tests/rockmode/RockSceneFixture.h"

namespace {

using HammerTest = rocktest::RockScene;
constexpr const char* kLeft = "TapLeftAnimation";
constexpr const char* kRight = "TapRightAnimation";

TEST_F(HammerTest, AAndDTogetherCancelEachOther) {
    // `Keys` runs the frame in which both keys go down and queues their release for the next one,
    // so the checks see the result of the shared press.
    Keys({qt::Key::A, qt::Key::D});
    EXPECT_FALSE(Hammer().left_anim_playing);
    EXPECT_FALSE(Hammer().right_anim_playing);
    EXPECT_FALSE(Hammer()._animation->IsPlaying());
    EXPECT_EQ(Hammer().animationName, "");
}

TEST_F(HammerTest, ATapOnlySetsTheFlagAndTheNextFrameSwings) {
    for (auto [tap, clip] : {std::pair{&HammerController::OnTapLeftButton, kLeft},
                             std::pair{&HammerController::OnTapRightButton, kRight}}) {
        (Hammer().*tap)();
        // The tap is called between frames, so no clip may play yet; starting it is left to the
        // hammer's own frame logic.
        EXPECT_FALSE(Hammer()._animation->IsPlaying(clip));
        t.Frames(1);
        EXPECT_TRUE(Hammer()._animation->IsPlaying(clip) || Hammer().animationName == clip) << clip;
        t.Seconds(1);  // the swing ends, the callback clears the flag, the hammer returns
        EXPECT_FALSE(Hammer().left_anim_playing || Hammer().right_anim_playing) << clip;
        EXPECT_FALSE(Hammer()._animation->IsPlaying()) << clip;
        EXPECT_NEAR(Hammer().transform().Angle2D(), 0, 0.5f) << clip;
    }
}

TEST_F(HammerTest, AKeyPressSwingsToTheEndThenPlaysBackToRest) {
    Keys({qt::Key::A});
    EXPECT_EQ(Hammer().animationName, kLeft);
    EXPECT_GT(Hammer()._animation->State(kLeft).speed, 0);
    // The first of these frames also delivers the queued release of the key, so the swing is seen
    // to finish without the key being held.
    t.Frames(2);  // the swing's end callback has run: the clip now plays back
    EXPECT_FALSE(Hammer().left_anim_playing);
    EXPECT_LT(Hammer()._animation->State(kLeft).speed, 0);
    EXPECT_TRUE(Hammer()._animation->IsPlaying(kLeft));
    EXPECT_EQ(Hammer().animationName, "");
    EXPECT_FALSE(Hammer().shaker->shakeBool);
}

TEST_F(HammerTest, ASmashedRockCountsOnceAndLeavesABurstAndTwoCoinsForASecond) {
    for (bool sound : {true, false}) {
        GameConstants::isSound = sound;
        // The scene is loaded once for both rounds, so score and gold carry over and are compared
        // with their values at the start of the round.
        int score = GamePlay().score, gold = GamePlay().GoldCollected;
        qt::GameObject* rock = t.scene().Instantiate(Rocks().LeftStones[0], Rocks().LeftSpawnPoint.Get());
        rock->transform().SetPosition({-2.8f, 0.45f, 0});
        // With no force on it, the rock stays where the hammer comes down instead of moving on
        // towards the castle.
        rock->GetComponent<qt::ConstantForce2D>()->force = {0, 0};
        // Clearing the clip makes the later check speak for this hit alone; otherwise the silent
        // round would find the clip left by the round with sound.
        Hammer().audioSourceStoneHit->clip = nullptr;
        t.Frames(2);
        Keys({qt::Key::A});
        for (int i = 0; i < 30 && LeftRocks() > 0; ++i) t.Frames(1);
        EXPECT_EQ(LeftRocks(), 0);
        EXPECT_EQ(GamePlay().score, score + 1);
        EXPECT_EQ(GamePlay().GoldCollected, gold + 10);
        EXPECT_EQ(Count("Coin"), 2);
        EXPECT_EQ(Count("Break"), 1);
        EXPECT_EQ(Hammer().audioSourceStoneHit->clip != nullptr, sound);
        // Slightly more than a second lets the coins and the burst expire, which also lets the
        // next round count them from zero.
        t.Seconds(1.1);
        EXPECT_EQ(Count("Coin"), 0);
        EXPECT_EQ(Count("Break"), 0);
    }
}

TEST_F(HammerTest, AGroundHitShakesUntilTheNextQuietFrame) {
    Keys({qt::Key::D});
    bool shook = false;
    for (int i = 0; i < 4; ++i) {
        // The flag is read before each frame because `Keys` has already run one, and it is
        // gathered over several frames since the shake may be over quickly.
        shook = shook || Hammer().shaker->shakeBool;
        t.Frames(1);
    }
    EXPECT_TRUE(shook);
    EXPECT_GE(Count("GroundDust"), 1);
    t.Seconds(1);
    EXPECT_FALSE(Hammer().shaker->shakeBool);
}

}  // namespace
