// Every road through the game, one after another in one session, as a player takes them: from
// the menu into a level, wins and losses, the revive and extra-stones offers answered every
// way, the pause dialog's three buttons, and back through the menu. The real scenes, the real
// buttons, the real stone and the simulated ad network. After every step the level in play is
// the right one with the right car and a running clock, the store holds what was earned and
// nothing else, and on every frame the clock is stopped exactly while the game says it is paused.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "frontend/CarSelectionScript.h"
#include "gameplay/Countdown.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/PropsManagerScript.h"
#include "gameplay/StoneManager.h"
#include "results/GameOverScript.h"
#include "runtime/ui/UIText.h"
#include "scenes/GameScenes.h"
#include "state/GameConstants.h"
#include "state/LevelConstants.h"
#include "state/LevelFlow.h"
#include "state/PersistentKeys.h"
#include "state/SceneNames.h"
#include "tests/ads/AdTestSupport.h"
#include "tests/e2e/PlaySupport.h"

using namespace qt;
using namespace qt::test;

namespace {

using Store = std::vector<std::pair<std::string, std::string>>;

// The frames are not drawn (the layout and the presses are the same): a long session stays quick.
EngineConfig Quick() {
    EngineConfig config = AdsConfig("fill");
    config.skipRender = true;
    return config;
}

struct Player {
    TestEngine t{Quick()};
    std::vector<std::string> pauseSlips;  // frames where the clock and the pause flag disagreed
    std::map<std::string, std::string> earned;  // what the store should hold

    Player() {
        GameConstants::ResetAllStatic2();
        GameConstants::isLoaded = false;
        t->store().SetInt(SimulatedAdNetwork::kConsentKey, int(ConsentStatus::Consented));  // asked on an earlier run
        // No interstitials: their cards would stand in front of every step.
        Sim(t).script().interstitialFills.assign(1000, false);
        RegisterGameScenes(*t.engine);
        Engine& engine = *t.engine;
        engine.AddFrameHook([this, &engine] {
            if ((engine.time().timeScale == 0) != GameConstants::isGamePause)
                pauseSlips.push_back(fmt::format("frame {} in {}", engine.time().frameCount, engine.scene().name()));
        });
        t->LoadSceneNow(SceneNames::MainMenu);
        t.Frames(2);
        for (const auto& [key, value] : t->store().AllSorted()) earned[key] = value;
    }

    GamePlayScript& gamePlay() { return *t.scene().FindObjectOfType<GamePlayScript>(); }
    GameOverScript& results() { return *gamePlay().gameOverScript; }
    const LevelFlow& flow() { return *gamePlay().flow; }
    StoneManager& stones() { return *t.scene().FindObjectOfType<StoneManager>(); }
    std::vector<Ref<GameObject>>& standing() {
        return t.scene().FindObjectOfType<PropsManagerScript>()->CurrentLevel().LevelProps;
    }
    GameObject& car() { return *gamePlay().Cars[size_t(GameConstants::carNo - 1)]; }
    bool Shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
    bool Offered() { return Shown(results().revive_Dialog); }
    bool VideoHeld() { return t->ads().HasRewardedVideo(AdsManager::RewardedVideo_ID); }
    int Cash() { return std::stoi(earned["cash"]); }

    void Press(const std::string& name) {
        ASSERT_TRUE(RunUntil(
            t, [&] { return PressUi(t, name); }, 120))
            << name;
    }
    void Unscaled(double seconds) {
        double end = t->time().unscaledTime + seconds;
        while (t->time().unscaledTime < end - 1e-9) t->Frame();
    }
    void WaitForScene(const std::string& name) {
        int loads = t->SceneLoadCount();
        ASSERT_TRUE(RunUntil(
            t, [&] { return t->SceneLoadCount() > loads && t.scene().name() == name; }, 400))
            << name;
        t.Frames(2);
    }

    // A button that loads a scene, and the scene it loads.
    void Go(const std::string& button, const std::string& scene) {
        Press(button);
        WaitForScene(scene);
        if (scene == SceneNames::GamePlay) PastObjective(t);
    }
    void ThroughMenuTo(const std::string& button, int level) {
        Go(button, SceneNames::MainMenu);
        StartFromMenu(level);
    }
    // A crash with a video ready, and the offer's answer.
    void CrashAndAnswer(const std::function<void()>& answer) {
        Crash();
        ASSERT_TRUE(Offered());
        answer();
    }
    // From the main menu into a level, through the level selection.
    void StartFromMenu(int level) {
        Press("PlayButton");
        Press(fmt::format("Level {}", level));
        Go("StartButton", SceneNames::GamePlay);
        t.Frames(2);
        PastObjective(t);
    }
    // Every prop broken by a stone of the player's; the results follow 4 s later, and pay.
    void Win() {
        int level = GameConstants::levelNo;
        while (!standing().empty()) {
            FireOnto(t, standing().front().Get());
            if (::testing::Test::HasFatalFailure()) return;
        }
        ASSERT_TRUE(RunUntil(
            t, [&] { return Shown(results().gameOver_Dialog); }, 300));
        EXPECT_EQ(results().gameOverTitle_text->text, "Level Complete");
        earned["cash"] = std::to_string(Cash() + LevelConstants::levelReward[size_t(level - 1)]);
        earned["unlockLevelNo"] = std::to_string(std::max(std::stoi(earned["unlockLevelNo"]), level + 1));
        const std::string stars = PersistentKeys::StarsKey(level);
        earned[stars] =
            std::to_string(std::max(earned.count(stars) ? std::stoi(earned[stars]) : 0, results().starsEarned));
        if (Shown(results().rateUs_Dialog)) {
            earned["rateus"] = "1";
            Press("RateUsNoButton");
        }
    }
    // The car drives into the next prop. An offer comes exactly when the network holds a
    // video, a beat after the crash, so that the player sees the crash before the dialog.
    void Crash() {
        bool held = false;
        ASSERT_TRUE(RunUntil(
            t,
            [&] {
                held = VideoHeld();
                return Offered() || !flow().InPlay();
            },
            2400));
        const double crashedAt = t->time().time;
        EXPECT_FALSE(Offered()) << "no beat before the offer";
        EXPECT_EQ(flow().Crashing(), held);
        RunUntil(
            t, [&] { return !flow().Crashing(); }, 120);
        if (held) {
            EXPECT_NEAR(t->time().time - crashedAt, 0.6, 0.05) << "the beat";
        }
        EXPECT_EQ(Offered(), held);
        if (Offered()) {
            EXPECT_EQ(results().reviveDialogue_Text->text, "WATCH VIDEO TO Continue.");
        }
    }
    // The last stone leaves the slingshot; with a video ready the offer comes a second later.
    void SpendTheLastStone() {
        ASSERT_TRUE(RunUntil(
            t, [&] { return GameConstants::isLoaded && LoadedStone(t) != nullptr; }, 300));
        stones().TotalStones = 1;  // as if the others had been thrown
        PullStone(t, {-1.2f, 0.4f});
        ASSERT_TRUE(VideoHeld());
        ASSERT_TRUE(RunUntil(
            t, [&] { return Offered(); }, 90));
        EXPECT_EQ(results().reviveDialogue_Text->text, "WATCH VIDEO TO Get More Stones.");
    }
    // Yes to the offer, and the video closed after `seconds` (it pays after 5).
    void Watch(double seconds) {
        Press("ReviveYesButton");
        ASSERT_TRUE(RunUntil(
            t, [&] { return Sim(t).Overlay() == "rewarded"; }, 10));
        Unscaled(seconds);
        ASSERT_TRUE(PressAd(t, "AdClose"));
        t.Frames(2);
    }
    // A declined, closed or failed revive lets the crash take its course: the HUD goes at once
    // and the results follow promptly. With no offer the results come the usual 2 s later.
    void ExpectCrashFails(bool offered = true) {
        EXPECT_FALSE(Offered());
        EXPECT_FALSE(GameConstants::isGamePause);
        EXPECT_EQ(t->time().timeScale, 1.0f);
        EXPECT_EQ(flow().Phase(), LevelPhase::Lost);
        if (offered) {
            EXPECT_FALSE(Shown(results().gamePlay_UI)) << "a live HUD over a lost level";
        }
        ASSERT_TRUE(RunUntil(
            t, [&] { return Shown(results().gameOver_Dialog); }, offered ? 40 : 200));
        EXPECT_FALSE(Shown(results().gamePlay_UI));
        EXPECT_EQ(results().gameOverTitle_text->text, "Game Over");
    }
    // The level plays on: the car moves and the clock runs.
    void ExpectPlaysOn() {
        EXPECT_EQ(flow().Phase(), LevelPhase::Playing);
        float x = car().transform().Position().x;
        float clock = t.scene().FindObjectOfType<Countdown>()->timeLeft;
        t.Seconds(0.5);
        EXPECT_GT(car().transform().Position().x, x + 0.5f);
        EXPECT_LT(t.scene().FindObjectOfType<Countdown>()->timeLeft, clock - 0.4f);
    }

    // What holds after every step: the level in play with its car, its clock running, and the
    // store holding what was earned and nothing else.
    void ExpectInPlay(int level, int car, const std::string& step) {
        ASSERT_EQ(t.scene().name(), SceneNames::GamePlay) << step;
        EXPECT_EQ(GameConstants::levelNo, level) << step;
        for (size_t i = 0; i < gamePlay().Levels.size(); ++i)
            EXPECT_EQ(gamePlay().Levels[i]->activeSelf(), int(i) == level - 1) << step << ", level " << i + 1;
        EXPECT_EQ(GameConstants::carNo, car) << step;
        for (size_t i = 0; i < gamePlay().Cars.size(); ++i)
            EXPECT_EQ(gamePlay().Cars[i]->activeSelf(), int(i) == car - 1) << step << ", car " << i + 1;
        EXPECT_EQ(flow().Phase(), LevelPhase::Playing) << step;
        EXPECT_FALSE(GameConstants::isGameOver || GameConstants::levelComplete || GameConstants::isGamePause) << step;
        EXPECT_EQ(stones().TotalStones, int(standing().size()) + 2) << step;
        Countdown& clock = *t.scene().FindObjectOfType<Countdown>();
        float before = clock.timeLeft;
        t.Seconds(0.5);
        EXPECT_LT(clock.timeLeft, before - 0.4f) << step << ": the clock stands";
        EXPECT_NE(clock.text->text, "0:00") << step;
        EXPECT_EQ(GameConstants::isLoaded, VideoHeld()) << step;
        Store expected(earned.begin(), earned.end());
        EXPECT_EQ(t->store().AllSorted(), expected) << step;
        EXPECT_TRUE(pauseSlips.empty()) << step << ": " << pauseSlips.front();
    }
};

struct Step {
    const char* name;
    std::function<void(Player&)> play;
    int levelAfter;
    int carAfter = 1;
};

}  // namespace

TEST(Flow, EveryRoadThroughTheGameLeadsToTheRightLevelInPlay) {
    const Step steps[] = {
        {"menu into level 1", [](Player& p) { p.StartFromMenu(1); }, 1},
        {"win, next",
         [](Player& p) {
             p.Win();
             p.Go("NextButton", SceneNames::GamePlay);
         },
         2},
        {"win, menu, another level",
         [](Player& p) {
             p.Win();
             p.ThroughMenuTo("ResultsMenuButton", 1);
         },
         1},
        {"crash with a video, no; fail, restart",
         [](Player& p) {
             p.CrashAndAnswer([&] { p.Press("ReviveNoButton"); });
             p.ExpectCrashFails();
             EXPECT_TRUE(GameConstants::isLoaded) << "the network still holds its video";
             p.Go("RestartButton", SceneNames::GamePlay);
         },
         1},
        {"crash with a video, yes; then a crash with none, menu, another level",
         [](Player& p) {
             p.CrashAndAnswer([&] { p.Watch(5.0); });
             p.ExpectPlaysOn();
             p.Crash();  // the next prop, and no video left to offer
             ASSERT_FALSE(p.Offered());
             p.ExpectCrashFails(false);
             p.ThroughMenuTo("ResultsMenuButton", 2);
         },
         2},
        {"crash with a video, closed early; restart",
         [](Player& p) {
             p.CrashAndAnswer([&] { p.Watch(1.5); });
             p.ExpectCrashFails();
             p.Go("RestartButton", SceneNames::GamePlay);
         },
         2},
        {"crash with a video that fails to play; restart",
         [](Player& p) {
             Sim(p.t).script().rewardedPlays.push_back(false);
             p.CrashAndAnswer([&] {
                 p.Press("ReviveYesButton");
                 p.t.Frames(2);
             });
             p.ExpectCrashFails();
             p.Go("RestartButton", SceneNames::GamePlay);
         },
         2},
        {"out of stones with a video, no; pause, restart",
         [](Player& p) {
             p.SpendTheLastStone();
             p.Press("ReviveNoButton");
             p.ExpectPlaysOn();
             EXPECT_TRUE(GameConstants::isLoaded);
             p.Press("PauseButton");
             EXPECT_EQ(p.flow().Phase(), LevelPhase::Paused);
             p.Go("PauseRestartButton", SceneNames::GamePlay);
         },
         2},
        {"out of stones with a video, yes; pause, resume; pause, menu, another level",
         [](Player& p) {
             p.SpendTheLastStone();
             p.Watch(5.0);
             p.t.Seconds(0.8);
             EXPECT_EQ(p.stones().TotalStones, 4);
             EXPECT_NE(LoadedStone(p.t), nullptr);
             p.Press("PauseButton");
             EXPECT_EQ(p.t->time().timeScale, 0.0f);
             p.Press("ResumeButton");
             p.ExpectPlaysOn();
             p.Press("PauseButton");
             p.ThroughMenuTo("PauseMainMenuButton", 3);
         },
         3},
        {"one more level, won; the next car bought in the garage, another level",
         [](Player& p) {
             p.Win();
             p.Go("ResultsMenuButton", SceneNames::MainMenu);
             p.Press("GarageButton");
             p.Press("CarNextButton");
             p.Press("CarBuyButton");
             p.Press("BuyYesButton");
             int price = p.t.scene().FindObjectOfType<CarSelectionScript>()->carSpecification[1].price;
             ASSERT_LE(price, p.Cash());
             p.earned["cash"] = std::to_string(p.Cash() - price);
             p.earned["car1"] = "1";
             p.earned["selectedCar"] = "2";
             p.Press("CarPlayButton");
             p.StartFromMenu(4);
         },
         4, 2},
    };
    Player p;
    for (const Step& step : steps) {
        step.play(p);
        if (testing::Test::HasFatalFailure()) FAIL() << step.name;
        p.ExpectInPlay(step.levelAfter, step.carAfter, step.name);
        if (testing::Test::HasFatalFailure()) FAIL() << step.name;
    }
}

// Restart or Menu pressed in the pause dialog just before the car reaches a prop, with a video
// ready: during the 2 s wait nothing crashes and no offer opens, and the load comes.
TEST(Flow, ALevelLeftWithAScenePendingTakesNoMoreTurns) {
    for (const char* button : {"PauseRestartButton", "PauseMainMenuButton"}) {
        Player p;
        p.StartFromMenu(1);
        ASSERT_TRUE(RunUntil(
            p.t, [&] { return p.VideoHeld(); }, 300));
        float prop = p.standing().front()->transform().Position().x;
        ASSERT_TRUE(RunUntil(
            p.t, [&] { return p.car().transform().Position().x > prop - 5.0f; }, 1200));
        p.Press("PauseButton");
        int loads = p.t->SceneLoadCount();
        p.Press(button);
        EXPECT_EQ(p.flow().Phase(), LevelPhase::Leaving) << button;
        p.t.Seconds(1.9);
        EXPECT_FALSE(p.Offered()) << button;
        EXPECT_FALSE(p.t->log().Contains("PropsManagerLevelFailed")) << button;
        EXPECT_EQ(p.t->time().timeScale, 1.0f) << button;
        RunUntil(
            p.t, [&] { return p.t->SceneLoadCount() > loads; }, 30);  // 2 s after the press
        p.t.Frames(2);
        EXPECT_EQ(p.t->SceneLoadCount(), loads + 1) << button;
        EXPECT_EQ(p.t.scene().name(),
                  std::string(button) == "PauseRestartButton" ? SceneNames::GamePlay : SceneNames::MainMenu);
        EXPECT_TRUE(p.pauseSlips.empty()) << button;
    }
}
