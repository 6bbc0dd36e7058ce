// Seeded random play of every scene with a detector of runs that cannot go on, and the known
// ways to get there. scripts/soak runs the same with more seeds and longer runs:
// QT_SOAK_FIRST_SEED, QT_SOAK_RUNS, QT_SOAK_FRAMES.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "gameplay/GamePlayScript.h"
#include "gameplay/PropsManagerScript.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UIImage.h"
#include "runtime/ui/UIText.h"
#include "scenes/GameScenes.h"
#include "state/GameConstants.h"
#include "tests/ads/AdTestSupport.h"
#include "tests/e2e/PlaySupport.h"
#include "tests/e2e/Soak.h"

using namespace qt;
using namespace qt::test;

namespace {

constexpr double kStuckSeconds = 10;

long EnvOr(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

TEST(Soak, RandomPlayOfEveryScene) {
    const long first = EnvOr("QT_SOAK_FIRST_SEED", 1), runs = EnvOr("QT_SOAK_RUNS", 8);
    const long frames = EnvOr("QT_SOAK_FRAMES", 1200);
    long total = 0, stuck = 0;
    for (long seed = first; seed < first + runs; ++seed) {
        const SoakOutcome run = SoakRun(std::uint32_t(seed), frames, kStuckSeconds);
        total += run.frames;
        stuck += run.stuck.has_value();
        std::printf("soak %s: %ld frames%s\n", run.start.c_str(), run.frames,
                    run.stuck ? (", STUCK: " + *run.stuck).c_str() : "");
        if (run.stuck) {
            std::string actions;
            for (const std::string& a : run.lastActions) actions += "\n  " + a;
            ADD_FAILURE() << run.start << ": " << *run.stuck << "; last actions:" << actions;
        }
    }
    std::printf("soak figures: runs %ld, survived %ld, stuck %ld, frames %ld, seeds %ld..%ld\n", runs, runs - stuck,
                stuck, total, first, first + runs - 1);
}

// The detector itself on a bare scene: a stopped clock is stuck only once every control and
// the back key were pressed without a change; a load that never comes is stuck by itself.
TEST(Soak, TheDetectorCallsAStoppedClockOrAnEndlessLoadStuck) {
    struct Case {
        const char* name;
        float timeScale;
        bool loadingText, button;  // a button that does nothing
        bool pressButton, pressBack;  // what the player tries, in the first second
        const char* reason;  // the start of what it says, "" when the run is fine
    };
    const Case cases[] = {
        {"running, nothing on screen", 1, false, false, false, true, ""},
        {"stopped clock, nothing to press, back pressed", 0, false, false, false, true,
         "the clock stood still for 10 s"},
        {"stopped clock, nobody presses back", 0, false, false, false, false, ""},
        {"stopped clock, a dead button never pressed", 0, false, true, false, true, ""},
        {"stopped clock, a dead button and back pressed", 0, false, true, true, true, "the clock stood still for 10 s"},
        {"a load that never comes", 1, true, false, false, false, "\"LOADING\" on screen for 10 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine t;
        GameObject* canvas = t.scene().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        if (c.loadingText) {
            GameObject* label = t.scene().CreateObject("LoadingText", canvas);
            label->AddComponent<UIText>()->text = "LOADING...";
        }
        if (c.button) {
            GameObject* button = t.scene().CreateObject("DeadButton", canvas);
            button->AddComponent<RectTransform>()->sizeDelta = {200, 100};
            button->AddComponent<UIImage>();
            button->AddComponent<Button>();
        }
        t->time().timeScale = c.timeScale;
        StuckDetector detector(kStuckSeconds);
        std::optional<std::string> reason;
        const auto frame = [&] {
            t->Frame();
            reason = detector.Observe(*t.engine);
        };
        frame();
        if (c.pressButton) {
            const glm::vec2 at = *t->ui().WindowCenterOf(t.scene(), "DeadButton");
            t->AddFrameHook([&t, at, n = 0]() mutable {
                if (n == 0) t->input().InjectPointerDown(at);
                if (n++ == 1) t->input().InjectPointerUp(at);
            });
            frame();
            frame();
        }
        if (c.pressBack) {
            t->AddFrameHook([&t, n = 0]() mutable {
                if (n < 2) t->input().InjectKey(Key::Escape, n++ == 0);
            });
            frame();
            frame();
        }
        for (int i = 0; i < 60 * 11 && !reason; ++i) {
            frame();
            if (i < 60 * 9) {
                EXPECT_FALSE(reason) << *reason;
            }
        }
        EXPECT_EQ(reason.value_or("").substr(0, std::string(c.reason).size()), c.reason);
    }
}

// Rock smash paused after the consent was answered, and then nobody taps: the game waits, and
// Resume sets it going again.
TEST(Soak, APauseNobodyTapsIsNotStuck) {
    TestEngine t(AdsConfig("fill"));
    GameConstants::ResetAllStatic();
    GameConstants::isLoaded = false;
    GameConstants::isGamePause = false;
    RegisterGameScenes(*t.engine);
    t->LoadSceneNow("RockSmash");
    ASSERT_TRUE(RunUntil(
        t, [&] { return t->ads().WindowCenterOf("AdConsentYes").has_value(); }, 600));
    PressAd(t, "AdConsentYes");
    t.Seconds(1);
    ASSERT_TRUE(PressUi(t, "PlayButton"));
    t.Seconds(2);
    ASSERT_TRUE(PressUi(t, "PauseButton"));
    RunUntil(
        t, [&] { return t->ads().WindowCenterOf("AdClose").has_value(); }, 300);
    PressAd(t, "AdClose");
    ASSERT_EQ(t->time().timeScale, 0);
    StuckDetector detector(kStuckSeconds);
    for (int i = 0; i < 60 * 20; ++i) {
        t->Frame();
        const std::optional<std::string> stuck = detector.Observe(*t.engine);
        ASSERT_FALSE(stuck) << *stuck;
    }
    ASSERT_TRUE(PressUi(t, "ResumeButton"));
    EXPECT_EQ(t->time().timeScale, 1);
}

// Restart or Menu in the pause dialog a moment before the car reaches a prop, with a video
// ready: the load must come, whatever the car meets during the wait.
TEST(Soak, LeavingThroughThePauseJustBeforeAPropWithAVideoReadyLoads) {
    for (const char* button : {"PauseRestartButton", "PauseMainMenuButton"}) {
        SCOPED_TRACE(button);
        TestEngine t(AdsConfig("fill"));
        GameConstants::ResetAllStatic();
        GameConstants::isLoaded = false;
        GameConstants::isGamePause = false;
        t->store().SetInt(SimulatedAdNetwork::kConsentKey, int(ConsentStatus::Consented));
        RegisterGameScenes(*t.engine);
        GameConstants::levelNo = 1;
        GameConstants::carNo = 1;
        t->LoadSceneNow("GamePlay");
        t.Frames(1);
        PastObjective(t);
        auto* gamePlay = t.scene().FindObjectOfType<GamePlayScript>();
        auto* props = t.scene().FindObjectOfType<PropsManagerScript>();
        ASSERT_TRUE(gamePlay && props);
        GameObject& car = *gamePlay->Cars[0];
        GameObject& prop = *props->props[0].LevelProps.front();
        // About a second of driving short of the prop (the car's nose is 1.4 m ahead of its centre).
        ASSERT_TRUE(RunUntil(
            t,
            [&] {
                return GameConstants::isLoaded &&
                       prop.transform().Position().x - car.transform().Position().x < 1.4f + 4;
            },
            60 * 60));
        const int loads = t->SceneLoadCount();
        ASSERT_TRUE(PressUi(t, "PauseButton"));
        // The pause shows an interstitial first; its close button comes a second later.
        RunUntil(
            t, [&] { return t->ads().WindowCenterOf("AdClose").has_value(); }, 300);
        PressAd(t, "AdClose");
        ASSERT_TRUE(PressUi(t, button));
        StuckDetector detector(kStuckSeconds);
        std::optional<std::string> stuck;
        for (int i = 0; i < 60 * 15 && !stuck && t->SceneLoadCount() == loads; ++i) {
            t->Frame();
            stuck = detector.Observe(*t.engine);
        }
        EXPECT_FALSE(stuck) << *stuck;
        EXPECT_EQ(t->SceneLoadCount(), loads + 1);
    }
}

}  // namespace
