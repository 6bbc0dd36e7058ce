// Input scripts in the real scenes: waits that follow the screen through the menus into a
// level, and a recorded session replayed on a fresh engine and store.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "gameplay/GamePlayScript.h"
#include "gameplay/PropsManagerScript.h"
#include "gameplay/SlingShotScript.h"
#include "runtime/engine/InputHooks.h"
#include "runtime/input/InputRecorder.h"
#include "runtime/input/InputScript.h"
#include "runtime/ui/UIText.h"
#include "scenes/GameScenes.h"
#include "state/GameConstants.h"
#include "tests/ads/AdTestSupport.h"

using namespace qt;
using namespace qt::test;

namespace {

// From the menu into level 1 by what the screen shows, whatever the dialogs' timings: the
// consent question, the menu, the level board, the 2 s load, then a pause and a resume.
const char* kMenuToLevel =
    "when-shown AdConsentYes timeout 300 press-button AdConsentYes\n"
    "when-shown PlayButton press-button PlayButton\n"
    "when-shown \"Level 1\" press-button Level 1\n"
    "when-shown StartButton press-button StartButton\n"
    "wait-scene GamePlay timeout 400\n"
    "when-shown ObjectiveOkButton timeout 120 press-button ObjectiveOkButton\n"
    "when-shown PauseButton timeout 120 press-button PauseButton\n"
    "when-shown ResumeButton press-button ResumeButton\n";

// What a player sees and what the store holds at the end of a run.
struct Outcome {
    std::string scene;
    std::vector<std::pair<std::string, std::string>> store;
    std::string stonesLeft;
    size_t standing = 0;
    float carX = 0;
    bool paused = false;
    bool operator==(const Outcome&) const = default;
};

Outcome Observe(TestEngine& t) {
    Outcome o;
    o.scene = t.scene().name();
    o.store = t->store().AllSorted();
    if (auto* gp = t.scene().FindObjectOfType<GamePlayScript>()) {
        o.stonesLeft = gp->StonesLeft->text;
        o.carX = gp->Cars[GameConstants::carNo - 1]->transform().Position().x;
    }
    if (auto* props = t.scene().FindObjectOfType<PropsManagerScript>())
        o.standing = props->CurrentLevel().LevelProps.size();
    o.paused = GameConstants::isGamePause;
    return o;
}

std::shared_ptr<InputScript> Script(const std::string& text) {
    std::string error;
    auto parsed = InputScript::Parse(text, error);
    EXPECT_TRUE(parsed) << error;
    return parsed ? std::make_shared<InputScript>(std::move(*parsed)) : nullptr;
}

struct MenuRun {
    TestEngine t{AdsConfig("nofill")};
    MenuRun() {
        GameConstants::ResetAllStatic();
        GameConstants::isLoaded = false;
        RegisterGameScenes(*t.engine);
        t->LoadSceneNow("MainMenu");
    }
};

// Pulls the loaded stone back and lets go, through injected pointer input, as a player would.
void PullOnce(TestEngine& t) {
    auto step = std::make_shared<int>(0);
    Engine& engine = *t.engine;
    engine.AddFrameHook([step, &engine] {
        SlingShotScript* stone = nullptr;
        for (SlingShotScript* s : engine.scene().FindObjectsOfType<SlingShotScript>())
            if (!s->isReleased) stone = s;
        if (!stone || *step > 9 || GameConstants::isGamePause) return;
        glm::vec3 at = stone->transform().Position() + glm::vec3(-0.15f * float(*step), -0.08f * float(*step), 0);
        glm::vec2 window = engine.graphics().WorldToScreen(engine.scene(), at);
        if (*step == 0)
            engine.input().InjectPointerDown(window);
        else if (*step < 9)
            engine.input().InjectPointerMove(window);
        else
            engine.input().InjectPointerUp(window);
        ++*step;
    });
}

TEST(InputScriptE2E, WaitsFollowTheScreenFromTheMenuIntoALevel) {
    MenuRun run;
    auto script = Script(kMenuToLevel);
    PlayInputScript(*run.t.engine, script);
    ASSERT_TRUE(RunUntil(
        run.t, [&] { return script->Finished() || !script->Failure().empty(); }, 2000));
    EXPECT_EQ(script->Failure(), "");
    run.t.Frames(2);
    EXPECT_EQ(run.t.scene().name(), "GamePlay");
    EXPECT_FALSE(GameConstants::isGamePause) << "paused and resumed";
    EXPECT_EQ(GameConstants::levelNo, 1);
}

// A picture taken when the screen shows something, whenever that is, drawn even in a run that
// draws only its pictures: the results of a level the car crashes in.
TEST(InputScriptE2E, AScreenshotStepSavesWhatTheScreenShowsOnceItIsShown) {
    TempDir files;
    EngineConfig config = AdsConfig("nofill");
    config.skipRender = true;
    TestEngine t(config);
    GameConstants::ResetAllStatic();
    t->store().SetInt(SimulatedAdNetwork::kConsentKey, int(ConsentStatus::Consented));  // asked on an earlier run
    RegisterGameScenes(*t.engine);
    GameConstants::levelNo = 5;
    t->LoadSceneNow("GamePlay");
    const std::string shot = files / "results.png";
    auto script = Script("wait-shown ResultsDialog timeout 2000\nwait-frames 30\nscreenshot " + shot + "\n");
    PlayInputScript(*t.engine, script);
    std::int64_t shown = 0;
    ASSERT_TRUE(RunUntil(
        t,
        [&] {
            if (!shown && t.scene().Find("ResultsDialog")) shown = t->time().frameCount;
            return script->Finished();
        },
        2100))
        << script->Failure();
    EXPECT_GE(t->time().frameCount - shown, 30) << "the picture waited for the dialog to settle";
    t.Frames(1);
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 10000u) << "a picture of the screen, not an empty one";
}

// A session driven by a script and by a hand on the stone, recorded, then replayed from the
// recording alone on a fresh engine and store: the same game, frame for frame.
TEST(InputScriptE2E, ARecordedSessionReplaysTheSameGameOnAFreshStore) {
    TempDir files;
    const std::string recording = files / "session.txt";
    constexpr int kFrames = 900;
    Outcome played;
    {
        MenuRun run;
        auto recorder = std::make_shared<InputRecorder>();
        std::string error;
        ASSERT_TRUE(recorder->Open(recording, "a test session", error)) << error;
        RecordInput(*run.t.engine, recorder);
        PlayInputScript(*run.t.engine, Script(kMenuToLevel));
        ASSERT_TRUE(RunUntil(
            run.t, [&] { return run.t.scene().name() == "GamePlay"; }, 700));
        run.t.Frames(30);
        PullOnce(run.t);
        run.t.Frames(kFrames - int(run.t->time().frameCount));
        played = Observe(run.t);
    }
    const std::string text = ReadFile(recording);
    EXPECT_EQ(text.rfind("# a test session\n", 0), 0u);
    EXPECT_NE(text.find(" pointer-move "), std::string::npos) << "the drag on the stone is in the record";

    MenuRun replay;
    auto script = Script(text);
    ASSERT_TRUE(script);
    PlayInputScript(*replay.t.engine, script);
    replay.t.Frames(kFrames);
    EXPECT_TRUE(script->Finished());
    Outcome again = Observe(replay.t);
    EXPECT_EQ(again.scene, "GamePlay");
    EXPECT_EQ(again.store, played.store);
    EXPECT_EQ(again.stonesLeft, played.stonesLeft);
    EXPECT_EQ(again.standing, played.standing);
    EXPECT_EQ(again.carX, played.carX);
    EXPECT_EQ(again.paused, played.paused);
    EXPECT_NE(played.stonesLeft, "") << "the level was reached";
}

}  // namespace
