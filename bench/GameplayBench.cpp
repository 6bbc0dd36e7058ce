// The car game's own costs: a frame of "GamePlay" in play (all 50 levels built, one active),
// drawn and simulation only, beside an empty scene's frame; and loading the scene.
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/AllocationCount.h"
#include "frontend/GameClips.h"
#include "gameplay/CarControllerScript.h"
#include "gameplay/DebrisPool.h"
#include "gameplay/PropsManagerScript.h"
#include "runtime/engine/Engine.h"
#include "runtime/platform/SimulatedAdNetwork.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextureCache.h"
#include "scenes/GamePlayScene.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelData.h"
#include "state/GameConstants.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrameLevel = 25;
constexpr int kWarmUpFrames = 60;
constexpr int kSettleFrames = 30;  // a dialog's opening animation, and a frame or two more
// The car meets its first prop about three seconds in and, with no one shooting, the level
// fails; reloading after this many frames keeps the measured frames in play.
constexpr int kFramesInPlay = 90;

qt::EngineConfig BenchConfig(bool skipRender) {
    qt::EngineConfig c;
    c.headless = true;
    c.dataDir = "";  // in-memory store: only frames are measured
    c.ads = "nofill";
    c.skipRender = skipRender;
    return c;
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The process reads the level and car files on the first load only: that first load is kept.
double firstLoadSeconds = -1;

// The button a frame hook is pressing: down in one frame, up in the next, as a player does
// (input is injected from a frame hook, where the frame's input is gathered).
std::string pressing;
int pressStep = 0;

void PressFromHook(qt::Engine& engine) {
    if (pressing.empty()) return;
    auto at = engine.ui().WindowCenterOf(engine.scene(), pressing);
    if (at && pressStep == 0) engine.input().InjectPointerDown(*at);
    if (at && pressStep == 1) engine.input().InjectPointerUp(*at);
    if (!at || ++pressStep == 2) pressing.clear();
}

std::unique_ptr<qt::Engine> GameEngine(const qt::EngineConfig& config, int level) {
    auto engine = std::make_unique<qt::Engine>(config);
    engine->log().SetEcho(false);
    // A returning player has answered the consent question; its dialog would cover the game.
    engine->store().SetInt(qt::SimulatedAdNetwork::kConsentKey, int(qt::ConsentStatus::Denied));
    RegisterGameScenes(*engine);
    GameConstants::levelNo = level;
    qt::Engine* e = engine.get();
    engine->AddFrameHook([e] { PressFromHook(*e); });
    return engine;
}

void LoadGamePlay(qt::Engine& engine, int level) {
    GameConstants::ResetAllStatic2();
    GameConstants::levelNo = level;
    GameConstants::carNo = 1;
    const auto start = Clock::now();
    engine.LoadSceneNow("GamePlay");
    if (firstLoadSeconds < 0) firstLoadSeconds = SecondsSince(start);
}

void Frames(qt::Engine& engine, int count) {
    for (int i = 0; i < count; ++i) engine.Frame();
}

// Frames timed one by one, with the allocations and new rasters they made.
struct MeasuredFrames {
    std::vector<double> seconds;
    long allocations = 0, rasters = 0, sdlBytes = 0;

    void Frame(qt::Engine& engine) {
        const long before = engine.graphics().textures().rasterisedCount();
        const long allocated = AllocationsSoFar(), sdlAllocated = SdlBytesSoFar();
        const auto start = Clock::now();
        engine.Frame();
        seconds.push_back(SecondsSince(start));
        allocations += AllocationsSoFar() - allocated;
        sdlBytes += SdlBytesSoFar() - sdlAllocated;
        rasters += engine.graphics().textures().rasterisedCount() - before;
    }
    void Report(benchmark::State& state) {
        state.counters["allocs_per_frame"] = double(allocations) / double(seconds.size());
        // SDL's own: the software renderer's temporary surfaces, say.
        state.counters["sdl_kb_per_frame"] = double(sdlBytes) / 1024 / double(seconds.size());
        // Pictures are rasterised when first drawn at a size, then only copied.
        state.counters["svg_rasters_measured"] = double(rasters);
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        state.counters["p50_ms"] = sorted[sorted.size() / 2] * 1e3;
        state.counters["p99_ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)] * 1e3;
        state.counters["worst_ms"] = sorted.back() * 1e3;
    }
};

// One empty scene's frame, measured once per process for each render setting.
double EmptyFrameSeconds(bool skipRender) {
    static std::map<bool, double> measured;
    if (auto it = measured.find(skipRender); it != measured.end()) return it->second;
    qt::Engine engine(BenchConfig(skipRender));
    engine.log().SetEcho(false);
    engine.RegisterScene("Empty", [](qt::Scene&) {});
    engine.LoadSceneNow("Empty");
    Frames(engine, kWarmUpFrames);
    constexpr int kFrames = 3000;
    const auto start = Clock::now();
    Frames(engine, kFrames);
    return measured[skipRender] = SecondsSince(start) / kFrames;
}

// What the drawn frames show: the level in play, the pause dialog over it, or the results
// after the car crashed into a prop (nobody shoots; with no video to offer, the level fails).
enum class Screen { Play, Pause, GameOver };

void Frames(qt::Engine& engine, int count);

void Press(qt::Engine& engine, const std::string& button) {
    pressing = button;
    pressStep = 0;
    Frames(engine, 3);
}

bool Showing(qt::Engine& engine, const std::string& name) {
    qt::GameObject* o = engine.scene().Find(name);
    return o != nullptr;  // finds active objects only
}

// Loads the level and plays on until the screen asked for is up.
void StartScreen(qt::Engine& engine, Screen screen) {
    LoadGamePlay(engine, kFrameLevel);
    Frames(engine, kWarmUpFrames);
    if (screen == Screen::Pause) Press(engine, "PauseButton");
    for (int i = 0; screen == Screen::GameOver && i < 1200 && !Showing(engine, "ResultsDialog"); ++i) engine.Frame();
    if (screen != Screen::Play) Frames(engine, kSettleFrames);  // past the dialog's opening animation
}

// Args: simulation only (1) or drawn (0); window width and height; the screen shown.
void BM_GamePlayFrame(benchmark::State& state) {
    const bool skipRender = state.range(0) != 0;
    const auto screen = Screen(state.range(3));
    qt::EngineConfig config = BenchConfig(skipRender);
    config.width = int(state.range(1));
    config.height = int(state.range(2));
    const double emptyFrame = EmptyFrameSeconds(skipRender);
    auto engine = GameEngine(config, kFrameLevel);
    int inPlay = kFramesInPlay;
    MeasuredFrames frames;
    for (auto _ : state) {
        // In play the level is reloaded before the car reaches a prop; the dialogs stay up.
        if (screen == Screen::Play ? inPlay++ == kFramesInPlay : frames.seconds.empty()) {
            state.PauseTiming();
            StartScreen(*engine, screen);
            inPlay = 1;
            state.ResumeTiming();
        }
        frames.Frame(*engine);
    }
    frames.Report(state);
    state.counters["empty_frame_us"] = emptyFrame * 1e6;
    double wall = 0;
    for (double f : frames.seconds) wall += f;
    state.counters["ratio_to_empty"] = wall / double(frames.seconds.size()) / emptyFrame;
}
// Whole stretches of play: for the drawn frames two loads (or one dialog), ten for the simulated ones.
BENCHMARK(BM_GamePlayFrame)
    ->ArgNames({"skipRender", "w", "h", "screen"})
    ->Args({0, 1280, 720, int(Screen::Play)})
    ->Args({0, 2400, 1080, int(Screen::Play)})
    ->Args({0, 1280, 720, int(Screen::Pause)})
    ->Args({0, 2400, 1080, int(Screen::Pause)})
    ->Args({0, 1280, 720, int(Screen::GameOver)})
    ->Args({0, 2400, 1080, int(Screen::GameOver)})
    ->Iterations(2 * kFramesInPlay)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
// A frame in play with the debris pool kept full (four more pieces thrown in view every four
// frames, the oldest taken back) against one with none: what broken props cost.
void BM_DebrisFrame(benchmark::State& state) {
    const bool skipRender = state.range(0) != 0;
    const bool debris = state.range(1) != 0;
    auto engine = GameEngine(BenchConfig(skipRender), kFrameLevel);
    int inPlay = kFramesInPlay;
    DebrisPool* pool = nullptr;
    qt::SpritePtr look;
    int piecesOut = 0;
    for (auto _ : state) {
        if (inPlay++ == kFramesInPlay) {
            state.PauseTiming();
            StartScreen(*engine, Screen::Play);
            pool = engine->scene().FindObjectOfType<DebrisPool>();
            auto& props = engine->scene().FindObjectOfType<PropsManagerScript>()->CurrentLevel().LevelProps;
            look = props.front()->GetComponent<qt::SpriteRenderer>()->sprite;
            inPlay = 1;
            state.ResumeTiming();
        }
        if (debris && inPlay % 4 == 1) {
            glm::vec3 car = engine->scene().FindObjectOfType<CarControllerScript>()->transform().Position();
            pool->Shatter(look, {car.x + 4, car.y + 2}, {6, 0});
        }
        engine->Frame();
        piecesOut = std::max(piecesOut, pool->PiecesOut());
    }
    state.counters["pieces_out"] = piecesOut;
}
BENCHMARK(BM_DebrisFrame)
    ->ArgNames({"skipRender", "debris"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Iterations(4 * kFramesInPlay)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_GamePlayFrame)
    ->ArgNames({"skipRender", "w", "h", "screen"})
    ->Args({1, 1280, 720, int(Screen::Play)})
    ->Iterations(10 * kFramesInPlay)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The menu's screens as they stand after opening: the main panel, the level selection and the
// garage (its car turning on the turntable). Args: width, height, the button pressed (0 none).
void BM_MenuFrame(benchmark::State& state) {
    static const char* const kButtons[] = {"", "PlayButton", "GarageButton"};
    qt::EngineConfig config = BenchConfig(false);
    config.width = int(state.range(0));
    config.height = int(state.range(1));
    auto engine = GameEngine(config, 1);
    engine->LoadSceneNow("MainMenu");
    Frames(*engine, kWarmUpFrames);
    if (state.range(2)) Press(*engine, kButtons[state.range(2)]);
    Frames(*engine, kWarmUpFrames);
    MeasuredFrames frames;
    for (auto _ : state) frames.Frame(*engine);
    frames.Report(state);
}
BENCHMARK(BM_MenuFrame)
    ->ArgNames({"w", "h", "screen"})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({1280, 720, 2})
    ->Args({2400, 1080, 0})
    ->Args({2400, 1080, 1})
    ->Args({2400, 1080, 2})
    ->Iterations(180)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void BM_EmptySceneFrame(benchmark::State& state) {
    qt::Engine engine(BenchConfig(state.range(0) != 0));
    engine.log().SetEcho(false);
    engine.RegisterScene("Empty", [](qt::Scene&) {});
    engine.LoadSceneNow("Empty");
    Frames(engine, kWarmUpFrames);
    for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_EmptySceneFrame)
    ->ArgName("skipRender")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.2);

// The engine's first load apart from the later ones (each replaces the previous scene, as a
// restart does; the iterations time those). A load builds the level played and every car; its
// pictures get their pixels in the first drawn frame, counted on its own. The process's
// first load also reads the data files and makes the sounds, kept for the process's life.
void BM_LoadGamePlay(benchmark::State& state) {
    auto engine = GameEngine(BenchConfig(false), kFrameLevel);
    auto start = Clock::now();
    LoadGamePlay(*engine, kFrameLevel);
    state.counters["first_load_ms"] = SecondsSince(start) * 1e3;
    start = Clock::now();
    engine->Frame();
    state.counters["first_frame_ms"] = SecondsSince(start) * 1e3;
    for (auto _ : state) LoadGamePlay(*engine, kFrameLevel);
    state.counters["process_first_load_ms"] = firstLoadSeconds * 1e3;
    qt::Log log;
    log.SetEcho(false);
    start = Clock::now();
    benchmark::DoNotOptimize(LoadGameData(log));
    state.counters["data_files_ms"] = SecondsSince(start) * 1e3;
}
BENCHMARK(BM_LoadGamePlay)->Unit(benchmark::kMillisecond)->Iterations(20);

// The level's build step by step, built aside from the menu as its loading card does (a step a
// frame): the worst step is the longest frame that build adds. The first build reads the level's
// file (a level no other row here plays), as a process's first load does; the sounds are made
// already, as the splash makes them.
void BM_GamePlayBuildSteps(benchmark::State& state) {
    constexpr int kBuildLevel = 50;
    auto engine = GameEngine(BenchConfig(false), kBuildLevel);
    for (const GameClipInfo& clip : GameClips()) MakeGameClip(clip.name, engine->log());
    engine->LoadSceneNow("MainMenu");
    GameConstants::levelNo = kBuildLevel;
    std::vector<double> first, worst;
    for (auto _ : state) {
        std::unique_ptr<qt::Scene> aside = engine->scene().Sibling();
        aside->BeginConstruction();
        GamePlayBuild build(*aside);
        std::vector<double>& into = first.empty() ? first : worst;
        into.resize(size_t(build.StepCount()));
        for (size_t i = 0;; ++i) {
            const auto start = Clock::now();
            const bool done = build.Step();
            into[i] = std::max(into[i], SecondsSince(start) * 1e3);
            if (done) break;
        }
    }
    for (size_t i = 0; i < first.size(); ++i) state.counters["first_step" + std::to_string(i) + "_ms"] = first[i];
    state.counters["first_worst_step_ms"] = *std::max_element(first.begin(), first.end());
    if (!worst.empty()) state.counters["worst_step_ms"] = *std::max_element(worst.begin(), worst.end());
}
BENCHMARK(BM_GamePlayBuildSteps)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

namespace {

// Rock-smash as it is played: the start panel's Play pressed, then its waves of rocks (nobody
// swings, so the castle is hit and the offers come up as they do). Args: width, height.
void BM_RockSmashFrame(benchmark::State& state) {
    qt::EngineConfig config = BenchConfig(false);
    config.width = int(state.range(0));
    config.height = int(state.range(1));
    auto engine = GameEngine(config, 1);
    engine->LoadSceneNow("RockSmash");
    Frames(*engine, kWarmUpFrames);
    Press(*engine, "PlayButton");
    Frames(*engine, kWarmUpFrames);
    MeasuredFrames frames;
    for (auto _ : state) frames.Frame(*engine);
    frames.Report(state);
}
BENCHMARK(BM_RockSmashFrame)
    ->ArgNames({"w", "h"})
    ->Args({1280, 720})
    ->Args({2400, 1080})
    ->Iterations(1200)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
