// The first opening of every screen, as a new player meets them: a fresh data folder (no
// pictures on disk), 2400 x 1080, the game started at its splash. Each screen is opened the
// way a player opens it and its worst frame over the next second is a counter, in ms.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "runtime/engine/Engine.h"
#include "runtime/platform/SimulatedAdNetwork.h"
#include "scenes/GameScenes.h"
#include "state/GameConstants.h"
#include "state/SceneNames.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kOpenFrames = 60;
constexpr auto kFrame = std::chrono::microseconds(16667);

struct Player {
    qt::Engine& engine;
    std::string pressing;
    int step = 0;

    // One frame, timed, in ms, then the rest of its 60th of a second waited out, as a phone's
    // display does: what is made on the worker meanwhile gets the time it would have.
    double Frame() {
        const auto start = Clock::now();
        engine.Frame();
        const auto took = Clock::now() - start;
        if (took < kFrame) std::this_thread::sleep_for(kFrame - took);
        return std::chrono::duration<double, std::milli>(took).count();
    }
    double Frames(int count) {
        double worst = 0;
        for (int i = 0; i < count; ++i) worst = std::max(worst, Frame());
        return worst;
    }
    // The worst frame from the press of a button (down in one frame, up in the next) on.
    double Press(const std::string& button, int frames = kOpenFrames) {
        pressing = button;
        step = 0;
        return Frames(frames);
    }
    // The worst frame from showing a hidden dialog on (as its script does).
    double Show(const std::string& dialog, int frames = kOpenFrames) {
        qt::GameObject* o = engine.scene().Find(dialog, true);
        if (!o) return -1;
        o->SetActive(true);
        const double worst = Frames(frames);
        o->SetActive(false);
        Frames(2);
        return worst;
    }
    void Hook() {
        if (pressing.empty()) return;
        auto at = engine.ui().WindowCenterOf(engine.scene(), pressing);
        if (at && step == 0) engine.input().InjectPointerDown(*at);
        if (at && step == 1) engine.input().InjectPointerUp(*at);
        if (!at || ++step == 2) pressing.clear();
    }
    // Frames until the scene named is loaded; the worst of them.
    double Until(const std::string& scene, int most = 600) {
        double worst = 0;
        for (int i = 0; i < most && engine.scene().name() != scene; ++i) worst = std::max(worst, Frame());
        return worst;
    }
};

void BM_FirstOpen(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / ("quarrytrek-bench-first-" + std::to_string(getpid()));
    for (auto _ : state) {
        std::error_code ec;
        fs::remove_all(data, ec);
        qt::EngineConfig c;
        c.headless = true;
        c.width = int(state.range(0));
        c.height = int(state.range(1));
        c.dataDir = data.string();
        c.ads = "fill";
        auto engine = std::make_unique<qt::Engine>(c);
        engine->log().SetEcho(false);
        // Answered already: the consent card would cover the screens.
        engine->store().SetInt(qt::SimulatedAdNetwork::kConsentKey, int(qt::ConsentStatus::Denied));
        RegisterGameScenes(*engine);
        Player p{*engine, "", 0};
        engine->AddFrameHook([&p] { p.Hook(); });
        engine->LoadSceneNow(SceneNames::Splash);
        state.counters["splash_worst_ms"] = p.Until(SceneNames::MainMenu);
        // The frame that loads the menu ends the splash; the next draws the menu.
        state.counters["splash_to_menu_ms"] = p.Frame();
        state.counters["menu_worst_ms"] = p.Frames(kOpenFrames);
        state.counters["level_selection_ms"] = p.Press("PlayButton");
        p.Press("LevelBackButton");
        state.counters["garage_ms"] = p.Press("GarageButton");
        state.counters["garage_next_car_ms"] = p.Press("CarNextButton");
        p.Press("CarBackButton");
        state.counters["settings_ms"] = p.Press("SettingsButton");
        p.Press("SettingsOkButton");
        p.Press("PlayButton");
        // Its loading card builds the level aside and makes its world's pictures.
        const double starting = p.Press("StartButton", 1);
        state.counters["level_loading_ms"] = std::max(starting, p.Until(SceneNames::GamePlay));
        state.counters["level_first_frames_ms"] = p.Frames(kOpenFrames);
        p.Press("ObjectiveOkButton", 2);
        state.counters["pause_ms"] = p.Press("PauseButton");
        p.Press("ResumeButton");
        state.counters["revive_offer_ms"] = p.Show("ReviveDialog");
        state.counters["results_ms"] = p.Show("ResultsDialog");
        GameConstants::ResetAllStatic2();
        engine->LoadScene(SceneNames::RockSmash);
        p.Until(SceneNames::RockSmash);
        state.counters["rock_first_frames_ms"] = p.Frames(kOpenFrames);
        p.Press("PlayButton");
        state.counters["rock_pause_ms"] = p.Press("PauseButton");
        p.Press("ResumeButton");
        state.counters["rock_revive_offer_ms"] = p.Show("ReviveDialog");
        state.counters["rock_results_ms"] = p.Show("RockResultsDialog");
        engine.reset();
        fs::remove_all(data, ec);
    }
}
BENCHMARK(BM_FirstOpen)
    ->ArgNames({"w", "h"})
    ->Args({2400, 1080})
    ->Args({1280, 720})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
