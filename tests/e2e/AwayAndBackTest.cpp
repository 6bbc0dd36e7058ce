// Putting the game away and bringing it back, the back key on every screen of a level and of
// the rock-smash mode, and the phone held upright: the real scenes, their real buttons, life
// events through SDL's own event queue, and the back key as the phone sends it (Escape).
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/PropsManagerScript.h"
#include "gameplay/StoneManager.h"
#include "results/GameOverScript.h"
#include "runtime/audio/Audio.h"
#include "scenes/GameScenes.h"
#include "state/GameConstants.h"
#include "state/LevelFlow.h"
#include "state/PersistentKeys.h"
#include "state/SceneNames.h"
#include "tests/ads/AdTestSupport.h"
#include "tests/e2e/PlaySupport.h"

using namespace qt;
using namespace qt::test;

namespace {

// One engine session and the steps a player can take in it. The loops below build a new one per
// row, so store, scene and ad script do not carry over. The helpers use ASSERT, which returns from
// the helper alone, so callers have to look at HasFatalFailure themselves.
struct Game {
    TestEngine t;
    explicit Game(const std::string& ads = "nofill") : t(AdsConfig(ads)) {
        // GameConstants is static state that outlives an engine, so what an earlier row or test
        // left there has to go before a scene is loaded.
        GameConstants::ResetAllStatic();
        GameConstants::isLoaded = false;
        GameConstants::isSound = true;
        // Written before a scene loads, so the consent question stays away. Rows that want the
        // question store Unknown over this and then open the level.
        t->store().SetInt(SimulatedAdNetwork::kConsentKey, int(ConsentStatus::Consented));  // asked on an earlier run
        // No interstitials: their cards would stand in front of every step.
        Sim(t).script().interstitialFills.assign(100, false);
        RegisterGameScenes(*t.engine);
    }
    // Loads the scene at once and gives it two frames to start. The level number has to be set
    // before the load.
    void Open(const std::string& scene, int level = 3) {
        GameConstants::levelNo = level;
        ASSERT_TRUE(t->LoadSceneNow(scene));
        t.Frames(2);
    }
    // A scene object, or a button of the ad network's over it ("AdConsentYes").
    bool Shown(const std::string& name) {
        // A missing object counts as not shown, and so does one with an inactive parent.
        GameObject* o = t.scene().Find(name);
        return (o && o->activeInHierarchy()) || t->ads().WindowCenterOf(name);
    }
    // The condition does the pressing: each try goes to the ad network's buttons first, then to
    // the scene's, until one press lands. A button that is still on its way is therefore waited
    // for, up to 300 frames.
    void Press(const std::string& name) {
        ASSERT_TRUE(RunUntil(
            t, [&] { return PressAd(t, name) || PressUi(t, name); }, 300))
            << name;
    }
    // At 60 frames a second the default 2400 frames are 40 s, long enough for an unattended car to
    // reach a prop and lose the level.
    void WaitFor(const std::string& name, int frames = 2400) {
        ASSERT_TRUE(RunUntil(
            t, [&] { return Shown(name); }, frames))
            << name << " never came";
    }
    // The phone's back key: down in one frame, up in the next, where platform input goes in.
    void Back() {
        // The hook stays in the engine after this call returns, so it shares ownership of the
        // counter. Step 0 sends the key down, step 1 sends it up, and from step 2 on the hook does
        // nothing.
        auto step = std::make_shared<int>(0);
        Engine& engine = *t.engine;
        engine.AddFrameHook([step, &engine] {
            if (*step < 2) engine.input().InjectKey(Key::Escape, *step == 0);
            ++*step;
        });
        // Exactly the two frames the hook needs; with fewer the key would still be down when the
        // caller looks.
        t.Frames(2);
    }
    GamePlayScript& gamePlay() { return *t.scene().FindObjectOfType<GamePlayScript>(); }
    const LevelFlow& flow() { return *gamePlay().flow; }
    // Whether game time goes on over a few frames.
    bool ClockRuns() {
        // Asking costs ten frames: if the clock runs, the car moves on meanwhile, so read
        // positions that matter beforehand.
        double before = t->time().time;
        t.Frames(10);
        return t->time().time > before;
    }
    // Car numbers start at 1 and the list at 0: car 1 is Cars[0].
    float CarX() { return gamePlay().Cars[size_t(GameConstants::carNo - 1)]->transform().Position().x; }

    // The places a level gets to.
    void InPlay() { Open(SceneNames::GamePlay); }
    // Play leaves the title card, and the 1.5 s let the run get under way before the row acts.
    void InRockSmash() {
        Open(SceneNames::RockSmash);
        Press("PlayButton");
        t.Seconds(1.5);
    }
    // Needs a Game made with "fill", because the offer depends on a loaded video; hence the wait
    // for isLoaded before the last stone is spent. Setting TotalStones to 1 stands for having
    // thrown the others.
    void ExtraStonesOffer() {
        ASSERT_TRUE(RunUntil(
            t, [] { return GameConstants::isLoaded; }, 600));
        auto& stones = *t.scene().FindObjectOfType<StoneManager>();
        stones.TotalStones = 1;
        stones.NextStone();  // the last stone leaves the slingshot
        WaitFor("ReviveDialog", 200);
    }
};

// ---- put away and back ----

struct AwayRow {
    const char* name;
    // Takes a new Game to the screen under test, loading the scene itself. A member such as
    // &Game::InPlay fits too, since std::function calls it on the Game it is given.
    std::function<void(Game&)> reach;
    // The two have to be a matching pair, as the test expects the second to lift the suspension
    // that the first began.
    LifeEvent away, back;
    const char* holding;  // what the player finds on coming back ("" for the menu, which runs on)
    const char* goOn;  // the button that lets the level go on
};

TEST(AwayAndBack, PutAwayTheGameStandsStillAndComesBackToWhatHoldsIt) {
    const std::vector<AwayRow> rows = {
        {"a level, to the background", &Game::InPlay, LifeEvent::Background, LifeEvent::Foreground, "PauseDialog",
         "ResumeButton"},
        {"a level, in a hidden tab", &Game::InPlay, LifeEvent::Hidden, LifeEvent::Shown, "PauseDialog", "ResumeButton"},
        {"a level, its window unfocused", &Game::InPlay, LifeEvent::FocusLost, LifeEvent::FocusGained, "PauseDialog",
         "ResumeButton"},
        {"a level, minimised", &Game::InPlay, LifeEvent::Minimized, LifeEvent::Restored, "PauseDialog", "ResumeButton"},
        {"rock-smash, unfocused", &Game::InRockSmash, LifeEvent::FocusLost, LifeEvent::FocusGained, "PauseDialog",
         "ResumeButton"},
        {"the level selection, hidden",
         [](Game& g) {
             g.Open(SceneNames::MainMenu);
             g.Press("PlayButton");
             g.t.Frames(30);
         },
         LifeEvent::Hidden, LifeEvent::Shown, "", ""},
        {"an offer, to the background",
         [](Game& g) {
             g.InPlay();
             g.ExtraStonesOffer();
         },
         LifeEvent::Background, LifeEvent::Foreground, "ReviveDialog", "ReviveNoButton"},
        // The question holds the level and lets it go once answered; no pause dialog to stay behind.
        {"the consent question over a level, unfocused",
         [](Game& g) {
             // Has to come before InPlay: the constructor stored Consented, and the level must
             // find the question open when it loads.
             g.t->store().SetInt(SimulatedAdNetwork::kConsentKey, int(ConsentStatus::Unknown));
             g.InPlay();
             g.WaitFor("AdConsentYes", 300);
         },
         LifeEvent::FocusLost, LifeEvent::FocusGained, "AdConsentYes", "AdConsentYes"},
    };
    for (const AwayRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The row's name picks the ads: a name containing "offer" gets a network with videos.
        // Renaming that row without the word would leave it waiting for a dialog that needs one.
        Game g(std::string(row.name).find("offer") != std::string::npos ? "fill" : "nofill");
        row.reach(g);
        // A row that never reached its screen proves nothing, so the test ends here with the
        // failure already recorded.
        if (::testing::Test::HasFatalFailure()) return;
        // Asked of the scene, not of the row. Without a GamePlayScript the row is treated as a
        // menu: its clock must run on after the return, and holding and goOn are not used.
        const bool level = g.t.scene().FindObjectOfType<GamePlayScript>() != nullptr;
        const bool menuPanel = g.Shown("LevelSelectionPanel");
        // Both taken before the event, to compare after 60 frames away: from frame 100 the count
        // must reach 160 while the clock keeps the very same value.
        const auto frame = g.t->time().frameCount;
        const double clock = g.t->time().time;

        // No frame runs between the event and the checks, so the suspension has to take hold
        // within the call itself.
        g.t->SendLifeEvent(row.away);
        EXPECT_TRUE(g.t->Suspended());
        EXPECT_TRUE(g.t->audio().Paused()) << "the music and the sounds stop";
        size_t told = 0;
        // rfind with position 0 matches only at the start of the text, and each match adds one. A
        // second such line would mean that one departure was reported twice.
        for (const LogEntry& e : g.t->log().Entries()) told += e.text.rfind("suspended (", 0) == 0;
        EXPECT_EQ(told, 1u) << "one line says why";
        g.t.Frames(60);
        EXPECT_EQ(g.t->time().frameCount, frame + 60) << "frames still count";
        EXPECT_EQ(g.t->time().time, clock) << "but no game time passes";
        if (level) {
            EXPECT_TRUE(g.Shown(row.holding)) << "the level holds under its dialog while away";
            // Cuts both ways: a row held by the pause dialog must show it, while a row held by the
            // offer or the consent question must not have it as well.
            EXPECT_EQ(g.Shown("PauseDialog"), std::string(row.holding) == "PauseDialog") << "one dialog at a time";
            EXPECT_TRUE(GameConstants::isGamePause);
        }

        g.t->SendLifeEvent(row.back);
        EXPECT_FALSE(g.t->Suspended());
        EXPECT_FALSE(g.t->audio().Paused()) << "the sound comes back";
        if (!level) {
            EXPECT_TRUE(g.ClockRuns()) << "the menu runs on";
            EXPECT_EQ(g.Shown("LevelSelectionPanel"), menuPanel) << "where the player was";
            EXPECT_FALSE(g.Shown("ExitDialog"));
            continue;
        }
        // Read before ClockRuns, whose ten frames would show any movement of the car. Rock-smash
        // gets a plain 0, which is not compared.
        const float x = g.t.scene().name() == SceneNames::GamePlay ? g.CarX() : 0;
        EXPECT_FALSE(g.ClockRuns()) << "coming back, nothing moves until the player says so";
        EXPECT_TRUE(g.Shown(row.holding));
        if (g.t.scene().name() == SceneNames::GamePlay) {
            EXPECT_EQ(g.CarX(), x);
        }
        // For the consent row this is the same button as holding, so the answer itself must
        // release the level.
        g.Press(row.goOn);
        EXPECT_FALSE(g.Shown(row.holding));
        EXPECT_TRUE(g.ClockRuns());
        EXPECT_FALSE(GameConstants::isGamePause);
    }
}

// ---- the back key ----

struct BackRow {
    const char* name;
    const char* scene;
    const char* ads;
    // Unlike in AwayRow, the loop has already opened the scene. A row that needs other values in
    // the store sets them and opens the scene again.
    std::function<void(Game&)> reach;  // from the scene just loaded to the screen
    std::function<void(Game&)> expect;  // after one press of back
};

// The flag and the clock are checked separately, since a dialog over a running clock, or a stopped
// clock without the flag, would each be wrong.
void ExpectPauseDialog(Game& g) {
    EXPECT_TRUE(g.Shown("PauseDialog"));
    EXPECT_TRUE(GameConstants::isGamePause);
    EXPECT_FALSE(g.ClockRuns());
}

void ExpectPlays(Game& g) {
    EXPECT_FALSE(g.Shown("PauseDialog"));
    EXPECT_FALSE(g.Shown("ReviveDialog"));
    EXPECT_FALSE(GameConstants::isGamePause);
    EXPECT_TRUE(g.ClockRuns());
}

// Counts loads instead of comparing names alone, because a restart goes from GamePlay to GamePlay.
// Call it before the load happens, or it waits for one more; 300 frames give it 5 s.
void ExpectScene(Game& g, const char* scene) {
    const int loads = g.t->SceneLoadCount();
    ASSERT_TRUE(RunUntil(
        g.t, [&] { return g.t->SceneLoadCount() > loads; }, 300));
    EXPECT_EQ(g.t.scene().name(), scene);
}

// Nobody throws a stone, so the car crashes by itself. It takes "nofill": with a video ready the
// revive offer would come first.
void Lose(Game& g) { g.WaitFor("ResultsDialog"); }

TEST(AwayAndBack, TheBackKeyTakesTheWayOutOfEveryScreenOfALevel) {
    const std::vector<BackRow> rows = {
        {"in play: pauses", SceneNames::GamePlay, "nofill", [](Game&) {}, ExpectPauseDialog},
        {"the pause dialog: resumes", SceneNames::GamePlay, "nofill", [](Game& g) { g.Press("PauseButton"); },
         ExpectPlays},
        {"how to play: OK, the car sets off", SceneNames::GamePlay, "nofill",
         [](Game& g) {
             // Level 1 with unlockLevelNo at 1 brings up the objective dialog. The scene loaded by
             // the loop was level 3, so it is opened again.
             g.t->store().SetInt(PersistentKeys::unlockLevelNo, 1);
             g.Open(SceneNames::GamePlay, 1);
             ASSERT_TRUE(g.Shown("ObjectiveDialog"));
         },
         [](Game& g) {
             EXPECT_FALSE(g.Shown("ObjectiveDialog"));
             ExpectPlays(g);
         }},
        {"the extra-stones offer: no thanks", SceneNames::GamePlay, "fill", &Game::ExtraStonesOffer, ExpectPlays},
        {"the revive offer: no thanks, the crash ends the level", SceneNames::GamePlay, "fill",
         [](Game& g) { g.WaitFor("ReviveDialog"); },
         [](Game& g) {
             EXPECT_FALSE(g.Shown("ReviveDialog"));
             // Refusing loses the level at once, while the results dialog follows some frames
             // later and is waited for.
             EXPECT_EQ(g.flow().Phase(), LevelPhase::Lost);
             g.WaitFor("ResultsDialog", 200);
         }},
        {"a video: nothing", SceneNames::GamePlay, "fill",
         [](Game& g) {
             g.ExtraStonesOffer();
             g.Press("ReviveYesButton");
             ASSERT_TRUE(RunUntil(
                 g.t, [&] { return Sim(g.t).Overlay() == "rewarded"; }, 10));
         },
         [](Game& g) {
             // Neither the video nor the level beneath may react: the overlay stays, and no dialog
             // opens behind it.
             EXPECT_EQ(Sim(g.t).Overlay(), "rewarded");
             EXPECT_FALSE(g.Shown("PauseDialog"));
             EXPECT_FALSE(g.Shown("ReviveDialog"));
             EXPECT_TRUE(g.flow().VideoShowing());
         }},
        {"the rate-us question: later, over the results", SceneNames::GamePlay, "nofill",
         [](Game& g) {
             g.t->store().SetInt(PersistentKeys::rateus, 1);
             g.t->store().SetInt(PersistentKeys::unlockLevelNo, 2);  // no objective panel
             g.Open(SceneNames::GamePlay, 1);
             auto& props = *g.t.scene().FindObjectOfType<PropsManagerScript>();
             // The list shrinks as props break, so its front is read anew for each stone. The
             // failure check ends the loop when a shot goes wrong; otherwise a prop left standing
             // would keep it going forever.
             while (!props.CurrentLevel().LevelProps.empty() && !::testing::Test::HasFailure())
                 FireOnto(g.t, props.CurrentLevel().LevelProps.front().Get());
             g.WaitFor("RateUsDialog", 400);
         },
         [](Game& g) {
             EXPECT_FALSE(g.Shown("RateUsDialog"));
             EXPECT_EQ(g.t->store().GetInt(PersistentKeys::rateus), 1) << "asked again next time";
             EXPECT_TRUE(g.Shown("ResultsDialog"));
         }},
        {"the results: the menu", SceneNames::GamePlay, "nofill", Lose,
         [](Game& g) {
             // Checked first, while the load is still pending; ExpectScene then waits for the menu
             // to replace this scene.
             EXPECT_TRUE(g.Shown("LoadingImage"));
             ExpectScene(g, SceneNames::MainMenu);
         }},
        {"a pending load: nothing", SceneNames::GamePlay, "nofill",
         [](Game& g) {
             // Restart leaves a load pending. Back must neither reopen the pause dialog nor cancel
             // that load.
             g.Press("PauseButton");
             g.Press("PauseRestartButton");
         },
         [](Game& g) {
             EXPECT_FALSE(g.Shown("PauseDialog"));
             ExpectScene(g, SceneNames::GamePlay);
         }},
        {"rock-smash, the title card: the main menu", SceneNames::RockSmash, "nofill", [](Game&) {},
         [](Game& g) { ExpectScene(g, SceneNames::MainMenu); }},
        {"rock-smash in play: pauses", SceneNames::RockSmash, "nofill", [](Game& g) { g.InRockSmash(); },
         ExpectPauseDialog},
        {"rock-smash, the pause dialog: resumes", SceneNames::RockSmash, "nofill",
         [](Game& g) {
             g.InRockSmash();
             g.Press("PauseButton");
         },
         ExpectPlays},
        {"rock-smash, the revive offer: no thanks, the run is over", SceneNames::RockSmash, "fill",
         [](Game& g) {
             g.InRockSmash();
             g.WaitFor("ReviveDialog");
         },
         [](Game& g) {
             EXPECT_FALSE(g.Shown("ReviveDialog"));
             g.WaitFor("RockResultsDialog", 200);
         }},
        {"rock-smash, the results: the title card", SceneNames::RockSmash, "nofill",
         [](Game& g) {
             // Without a video no revive offer steps in, so the run goes straight to its results.
             g.InRockSmash();
             g.WaitFor("RockResultsDialog");
         },
         [](Game& g) {
             EXPECT_FALSE(g.Shown("RockResultsDialog"));
             EXPECT_TRUE(g.Shown("StartPanel"));
         }},
        {"the menu: the exit dialog", SceneNames::MainMenu, "nofill", [](Game&) {},
         [](Game& g) { EXPECT_TRUE(g.Shown("ExitDialog")); }},
    };
    for (const BackRow& row : rows) {
        SCOPED_TRACE(row.name);
        Game g(row.ads);
        g.Open(row.scene);
        row.reach(g);
        if (::testing::Test::HasFatalFailure()) return;
        // A single press per row; a second would act on whatever screen the first one led to.
        g.Back();
        row.expect(g);
    }
}

// ---- held upright ----

TEST(AwayAndBack, HeldUprightACardAsksToTurnThePhoneAndTheLevelWaitsUnderItsPauseDialog) {
    struct Row {
        const char* name;
        std::function<void(Game&)> reach;
        // Whether the pause dialog should hold the screen, not whether a level is loaded: the
        // consent row has a level underneath but is false, since the question holds it.
        bool level;
        const char* ads = "nofill";
        const char* adView = "";  // the ad network's view on screen before: behind the card while upright
    };
    const std::vector<Row> rows = {
        {"a level", &Game::InPlay, true},
        {"rock-smash", &Game::InRockSmash, true},
        {"the menu", [](Game& g) { g.Open(SceneNames::MainMenu); }, false},
        {"the splash", [](Game& g) { g.Open(SceneNames::Splash); }, false},
        {"the menu's banner",
         [](Game& g) {
             g.Open(SceneNames::MainMenu);
             g.WaitFor("AdBanner", 300);
         },
         false, "fill", "AdBanner"},
        {"the consent question",
         [](Game& g) {
             g.t->store().SetInt(SimulatedAdNetwork::kConsentKey, int(ConsentStatus::Unknown));
             g.InPlay();
             g.WaitFor("AdConsentYes", 300);
         },
         false, "nofill", "AdConsentYes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Game g(row.ads);
        row.reach(g);
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_FALSE(g.Shown("RotateHint"));
        // Taller than wide counts as upright; the 1280 by 720 further down turns it back.
        g.t->ResizeWindow(412, 915);
        g.t.Frames(2);
        EXPECT_TRUE(g.Shown("RotateHint"));
        EXPECT_TRUE(g.t->ui().WindowCenterOf(g.t.scene(), "RotateHint")) << "on screen, over all";
        if (*row.adView) {
            EXPECT_FALSE(g.Shown(row.adView)) << "behind the card";
            // For 412 by 915 this is (206, 457.5), a point the card covers. The ad network must
            // decline the press there, and the release after it leaves no press half done.
            const glm::vec2 middle = g.t->graphics().WindowSize() * 0.5f;
            EXPECT_FALSE(g.t->ads().PointerDown(middle)) << "the card takes the press";
            g.t->ads().PointerUp(middle);
        }
        if (row.level) {
            EXPECT_TRUE(g.Shown("PauseDialog")) << "under the card";
            EXPECT_FALSE(g.ClockRuns());
            g.Back();
            EXPECT_TRUE(g.Shown("PauseDialog")) << "back does nothing under the card";
            // PressUi and not Press, which would retry and fail the test if nothing took the
            // press. Here the press is meant to come to nothing, so its result is ignored and the
            // dialog is checked instead.
            PressUi(g.t, "ResumeButton");
            EXPECT_TRUE(g.Shown("PauseDialog")) << "the card takes the presses";
        }
        g.t->ResizeWindow(1280, 720);
        g.t.Frames(2);
        EXPECT_FALSE(g.Shown("RotateHint"));
        if (*row.adView) {
            EXPECT_TRUE(g.Shown(row.adView)) << "turned back, it shows again";
        }
        // Rows without a pause dialog are done; the rest must stay paused after the turn until
        // Resume is pressed.
        if (!row.level) continue;
        EXPECT_TRUE(g.Shown("PauseDialog")) << "turned back, the player resumes when ready";
        EXPECT_FALSE(g.ClockRuns());
        g.Press("ResumeButton");
        EXPECT_TRUE(g.ClockRuns());
    }
}

}  // namespace
