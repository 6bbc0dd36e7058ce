// The rock-smash mode played headless through its real buttons and keys, and its revive
// offer answered every way through the simulated ad network.
#include <set>

#include "ads/AdsManager.h"
#include "runtime/core/Time.h"
#include "runtime/save/Store.h"
#include "state/LevelFlow.h"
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

TEST_F(RockSmashE2E, TheMenuButtonGoesBackToTheTitleCard) {
    Tap("PlayButton");
    for (int i = 0; i < 1800 && !Shown("RockResultsDialog"); ++i) t.Frames(1);
    Tap("MenuButton");
    EXPECT_TRUE(Shown("StartPanel"));
    EXPECT_EQ(LeftRocks() + RightRocks(), 0);
}

TEST_F(RockSmashE2E, AWaveClearedUnderThePauseDialogStaysPausedUntilResume) {
    Tap("PlayButton");
    // Both sides of wave 1 have started (the right one has no rocks); its one rock rolls.
    for (int i = 0; i < 300 && !(LeftRocks() == 1 && Rocks().waves[0].RightWaveFinished); ++i) t.Frames(1);
    ASSERT_EQ(LeftRocks(), 1);
    ASSERT_TRUE(Rocks().waves[0].RightWaveFinished);
    Tap("PauseButton");
    ASSERT_TRUE(Shown("PauseDialog"));
    DestroyRocks();  // wave 1's only rock goes: the wave is cleared under the dialog
    t.Frames(3);
    EXPECT_EQ(Rocks().wave_no, 2);
    EXPECT_TRUE(Shown("PauseDialog"));
    EXPECT_EQ(t->time().timeScale, 0);
    EXPECT_TRUE(GameConstants::isGamePause);
    Tap("ResumeButton");
    EXPECT_EQ(t->time().timeScale, 1);
    EXPECT_FALSE(GameConstants::isGamePause);
    t.Seconds(1.1);
    EXPECT_EQ(Rocks().WaveText->text, "Wave 2");
}

// The castle hit with a video ready, and each answer to the offer, played like a player: the
// real buttons, the hammer's keys, the network's own close button. After every step: the wave
// the banner shows, whether the rocks roll or stand frozen, the time scale against the pause
// flag, the offer only while a video is ready, and a store the mode never writes.
enum class Answer { Watch, Decline };
struct FlowRow {
    const char* name;
    int castleWave;  // the wave whose rock reaches the castle: wave 1 ends with it, wave 2 has one more
    Answer answer;
    bool plays;  // the video plays (it fails to otherwise)
    bool closeEarly;  // closed before its end
    bool revives;
};
void PrintTo(const FlowRow& row, std::ostream* os) { *os << row.name; }

struct RockSmashFlow : rocktest::RockScene, ::testing::WithParamInterface<FlowRow> {
    RockSmashFlow() : RockScene("fill") {}

    qt::SimulatedAdNetwork& Net() { return qt::test::Sim(t); }
    std::vector<glm::vec3> RockPlaces() {
        std::vector<glm::vec3> at;
        for (qt::GameObject* point : {Rocks().LeftSpawnPoint.Get(), Rocks().RightSpawnPoint.Get()})
            for (qt::Transform* c : point->transform().Children()) at.push_back(c->Position());
        return at;
    }
    // Real seconds: a held game's clock stands still.
    void Unscaled(double seconds) {
        double end = t->time().unscaledTime + seconds;
        while (t->time().unscaledTime < end - 1e-9) t.Frames(1);
    }
    // Frames until `done`, swinging at every rock under the hammer when `smash`.
    bool Until(const std::function<bool()>& done, bool smash, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            bool left = false, right = false;
            for (glm::vec3 p : RockPlaces()) {
                left = left || (p.x > -3.2f && p.x < -1.4f);
                right = right || (p.x < 3.2f && p.x > 1.4f);
            }
            if (smash && left)
                Keys({qt::Key::A});
            else if (smash && right)
                Keys({qt::Key::D});
            else
                t.Frames(1);
        }
        return done();
    }
    bool Banner(int wave) { return Shown("WaveText") && Rocks().WaveText->text == "Wave " + std::to_string(wave); }
    void Check(const std::string& step, bool held, std::optional<bool> rolling) {
        SCOPED_TRACE(step);
        EXPECT_EQ(t->time().timeScale == 0, held);
        EXPECT_EQ(GameConstants::isGamePause, held);
        EXPECT_EQ(GameConstants::isLoaded, Net().HasRewardedVideo(AdsManager::RewardedVideo_ID));
        if (Shown("ReviveDialog")) {
            EXPECT_TRUE(GameConstants::isLoaded) << "an offer with no video";
        }
        if (rolling) {
            std::vector<glm::vec3> before = RockPlaces();
            ASSERT_FALSE(before.empty());
            t.Frames(6);
            EXPECT_EQ(RockPlaces() != before, *rolling);
        }
        EXPECT_EQ(t->store().AllSorted(), saved);
    }

    std::vector<std::pair<std::string, std::string>> saved;
};

TEST_P(RockSmashFlow, ACastleHitAnsweredEveryWay) {
    const FlowRow row = GetParam();
    const qt::SimulatedAdNetwork::Settings& net = Net().settings();
    saved = t->store().AllSorted();
    // Rocks spawned, counted as they appear under the spawn points.
    auto spawned = std::make_shared<int>(0);
    auto seen = std::make_shared<std::set<qt::GameObject*>>();
    t->AddFrameHook([this, spawned, seen] {
        std::set<qt::GameObject*> now;
        for (qt::GameObject* point : {Rocks().LeftSpawnPoint.Get(), Rocks().RightSpawnPoint.Get()})
            for (qt::Transform* c : point->transform().Children()) now.insert(&c->gameObject());
        for (qt::GameObject* o : now) *spawned += !seen->count(o);
        *seen = std::move(now);
    });

    Tap("PlayButton");
    ASSERT_TRUE(Until([&] { return Banner(1); }, false, 90));
    ASSERT_TRUE(Until([&] { return GameConstants::isLoaded; }, false, 180)) << "no video came";
    Check("wave 1 under way", false, std::nullopt);
    if (row.castleWave == 2) {
        ASSERT_TRUE(Until([&] { return Banner(2); }, true));
    }
    ASSERT_TRUE(Until([&] { return Shown("ReviveDialog"); }, false));
    const bool rocksLeft = !RockPlaces().empty();
    EXPECT_EQ(rocksLeft, row.castleWave == 2);
    EXPECT_FALSE(GameConstants::isGameStarted);
    EXPECT_EQ(GameConstants::videoType, VideoType::revive);
    Check("offered", true, rocksLeft ? std::optional(false) : std::nullopt);

    if (row.answer == Answer::Watch) {
        if (!row.plays) Net().script().rewardedPlays = {false};
        Tap("ReviveYesButton");
        t.Frames(2);  // the network tells what became of the video on its next tick
        EXPECT_FALSE(Shown("ReviveDialog"));
        if (row.plays) {
            EXPECT_EQ(Net().Overlay(), "rewarded");
            Check("the video plays", true, rocksLeft ? std::optional(false) : std::nullopt);
            Unscaled(row.closeEarly ? net.closeButtonSeconds + 0.1 : net.rewardedSeconds + 0.1);
            ASSERT_TRUE(qt::test::PressAd(t, "AdClose"));
        }
        t.Frames(3);
        EXPECT_EQ(Net().Overlay(), "");
    } else {
        Tap("ReviveNoButton");
    }
    EXPECT_FALSE(Shown("ReviveDialog"));
    EXPECT_EQ(GameConstants::isGameStarted, row.revives);
    Check("answered", false, rocksLeft ? std::optional(true) : std::nullopt);
    EXPECT_EQ(Rocks().wave_no, row.castleWave);
    EXPECT_EQ(Rocks().WaveNoForText, row.castleWave);

    if (row.revives) {
        // The castle's wave again from its beginning, then the next one, once.
        ASSERT_TRUE(Until([&] { return Banner(row.castleWave); }, false, 90));
        EXPECT_EQ(Rocks().wave_no, row.castleWave);
        const int next = row.castleWave + 1;
        ASSERT_TRUE(Until([&] { return Banner(next); }, true));
        const int before = *spawned;
        ASSERT_TRUE(Until([&] { return Rocks().WaveNoForText > next; }, true));
        const RockWaves& wave = Rocks().waves[size_t(next - 1)];
        EXPECT_EQ(*spawned - before, wave.LeftRockQuantity + wave.RightRockQuantity)
            << "wave " << next << " sent twice";
        EXPECT_EQ(Rocks().WaveNoForText, next + 1);
        EXPECT_EQ(Rocks().wave_no, next + 1);
        Check("the next waves", false, std::nullopt);
        EXPECT_FALSE(Shown("RockResultsDialog"));
        return;
    }
    // Without the reward the run is over: the rocks left roll on and the results come up;
    // RETRY starts again from wave 1 and asks for a new video.
    ASSERT_TRUE(Until([&] { return Shown("RockResultsDialog"); }, false));
    EXPECT_FALSE(Banner(row.castleWave + 1));
    Check("results", false, std::nullopt);
    Tap("RetryButton");
    ASSERT_TRUE(Until([&] { return Banner(1); }, false, 90));
    EXPECT_TRUE(GameConstants::isGameStarted);
    ASSERT_TRUE(Until([&] { return GameConstants::isLoaded; }, false, 180)) << "no new video after the first";
    Check("again from wave 1", false, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Answers, RockSmashFlow,
                         ::testing::Values(FlowRow{"WatchedAfterTheWavesLastRock", 1, Answer::Watch, true, false, true},
                                           FlowRow{"WatchedWithARockStillRolling", 2, Answer::Watch, true, false, true},
                                           FlowRow{"ClosedEarly", 2, Answer::Watch, true, true, false},
                                           FlowRow{"FailedToPlay", 2, Answer::Watch, false, false, false},
                                           FlowRow{"Declined", 2, Answer::Decline, true, false, false}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
