// The rock-smash mode played headless through its real buttons and keys.
#include "runtime/Time.h"
#include "tests/rockmode/RockSceneFixture.h"

namespace {

using RockSmashE2E = rocktest::RockScene;

TEST_F(RockSmashE2E, PlayWithButtonsAndKeysThenTheCastleEndsTheRun) {
    ASSERT_TRUE(Shown("StartPanel"));
    Tap("PlayButton");
    EXPECT_FALSE(Shown("StartPanel"));
    t.Seconds(1.1);
    EXPECT_EQ(Rocks().WaveText->text, "Wave 1");
    Tap("TapRightButton");
    EXPECT_EQ(Hammer().animationName == "TapRightAnimation" || Hammer()._animation->IsPlaying(), true);
    t.Seconds(1);
    // Wave 1 sends one rock from the left: smash it with A when it is under the hammer.
    for (int i = 0; i < 900 && GamePlay().score == 0; ++i) {
        qt::Transform* rock = LeftRocks() ? Rocks().LeftSpawnPoint->transform().GetChild(0) : nullptr;
        if (rock && rock->Position().x > -3.2f) Keys({qt::Key::A});
        t.Frames(1);
    }
    EXPECT_EQ(GamePlay().score, 1);
    EXPECT_EQ(GamePlay().GoldCollected, 10);
    t.Seconds(0.5);
    EXPECT_EQ(Rocks().wave_no, 2);
    EXPECT_EQ(t.scene().Find("ScoreText")->GetComponent<qt::UIText>()->text, "1");
    // Now let the rocks through: the run ends and the results panel comes up.
    for (int i = 0; i < 1800 && !Shown("RockResultsDialog"); ++i) t.Frames(1);
    EXPECT_TRUE(Shown("RockResultsDialog"));
    EXPECT_FALSE(GameConstants::isGameStarted);
    EXPECT_EQ(t.scene().Find("FinalCoins")->GetComponent<qt::UIText>()->text, "10");
    Tap("RetryButton");
    EXPECT_FALSE(Shown("RockResultsDialog"));
    EXPECT_EQ(GamePlay().score, 0);
    t.Seconds(1.1);
    EXPECT_EQ(Rocks().WaveText->text, "Wave 1");
}

TEST_F(RockSmashE2E, WithAReadyVideoTheReviveButtonPlaysOn) {
    Tap("PlayButton");
    GameConstants::isLoaded = true;
    for (int i = 0; i < 1800 && !Shown("ReviveDialog"); ++i) t.Frames(1);
    ASSERT_TRUE(Shown("ReviveDialog"));
    EXPECT_EQ(t->time().timeScale, 0);
    Tap("ReviveYesButton");
    EXPECT_FALSE(Shown("ReviveDialog"));
    EXPECT_EQ(t->time().timeScale, 1);
    EXPECT_TRUE(GameConstants::isGameStarted);
    t.Seconds(1.1);
    EXPECT_EQ(Rocks().WaveText->text, "Wave " + std::to_string(Rocks().WaveNoForText));
    t.Seconds(2);
    EXPECT_FALSE(Shown("RockResultsDialog"));
}

TEST_F(RockSmashE2E, TheMenuButtonGoesBackToTheTitleCard) {
    Tap("PlayButton");
    for (int i = 0; i < 1800 && !Shown("RockResultsDialog"); ++i) t.Frames(1);
    Tap("MenuButton");
    EXPECT_TRUE(Shown("StartPanel"));
    EXPECT_EQ(LeftRocks() + RightRocks(), 0);
}

}  // namespace
