// The car game's own costs: a frame of "GamePlay" in play (all 50 levels built, one active),
// drawn and simulation only, beside an empty scene's frame; and loading the scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

#include "runtime/Engine.h"
#include "runtime/SimulatedAdNetwork.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelData.h"
#include "state/GameConstants.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrameLevel = 25;
constexpr int kWarmUpFrames = 60;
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

std::unique_ptr<qt::Engine> GameEngine(bool skipRender, int level) {
    auto engine = std::make_unique<qt::Engine>(BenchConfig(skipRender));
    engine->log().SetEcho(false);
    // A returning player has answered the consent question; its dialog would cover the game.
    engine->store().SetInt(qt::SimulatedAdNetwork::kConsentKey, int(qt::ConsentStatus::Denied));
    RegisterGameScenes(*engine);
    GameConstants::levelNo = level;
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

// Arg 0: frames drawn; arg 1: simulation only.
void BM_GamePlayFrame(benchmark::State& state) {
    const bool skipRender = state.range(0) != 0;
    const double emptyFrame = EmptyFrameSeconds(skipRender);
    auto engine = GameEngine(skipRender, kFrameLevel);
    int inPlay = kFramesInPlay;
    double wall = 0;
    for (auto _ : state) {
        if (inPlay++ == kFramesInPlay) {
            state.PauseTiming();
            LoadGamePlay(*engine, kFrameLevel);
            Frames(*engine, kWarmUpFrames);
            inPlay = 1;
            state.ResumeTiming();
        }
        const auto start = Clock::now();
        engine->Frame();
        wall += SecondsSince(start);
    }
    state.counters["empty_frame_us"] = emptyFrame * 1e6;
    state.counters["ratio_to_empty"] = wall / double(state.iterations()) / emptyFrame;
}
// Whole stretches of play: one load for the drawn frames, ten for the simulated ones.
BENCHMARK(BM_GamePlayFrame)
    ->ArgName("skipRender")
    ->Args({0})
    ->Iterations(2 * kFramesInPlay)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GamePlayFrame)
    ->ArgName("skipRender")
    ->Args({1})
    ->Iterations(10 * kFramesInPlay)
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
BENCHMARK(BM_EmptySceneFrame)->ArgName("skipRender")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(0.2);

// Each load replaces the previous scene, as a restart does.
void BM_LoadGamePlay(benchmark::State& state) {
    auto engine = GameEngine(false, kFrameLevel);
    for (auto _ : state) LoadGamePlay(*engine, kFrameLevel);
    state.counters["first_load_ms"] = firstLoadSeconds * 1e3;
    qt::Log log;
    log.SetEcho(false);
    const auto start = Clock::now();
    benchmark::DoNotOptimize(LoadGameData(log));
    state.counters["data_files_ms"] = SecondsSince(start) * 1e3;
}
BENCHMARK(BM_LoadGamePlay)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
