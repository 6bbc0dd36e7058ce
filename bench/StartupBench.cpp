// Start-up: from nothing to the first drawn menu frame, with the disk cache of rasterised
// pictures empty (a first start, or after the cache was deleted) and as a start before left
// it. In a fresh process (the game itself, started and timed) and inside this one (the
// engine made, the menu loaded and one frame drawn, without the process's own start).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL_filesystem.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "runtime/engine/Engine.h"
#include "scenes/GameScenes.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path DataFolder() { return fs::temp_directory_path() / ("quarrytrek-bench-start-" + std::to_string(getpid())); }

fs::path GameBinary() {
    char* base = SDL_GetBasePath();
    fs::path path = fs::path(base ? base : "") / "quarrytrek";
    SDL_free(base);
    return path;
}

// Seconds to the first drawn menu frame (the engine's shutdown after it is not counted).
double MenuInProcess(const fs::path& data) {
    const auto start = Clock::now();
    qt::EngineConfig c;
    c.headless = true;
    c.dataDir = data.string();
    c.ads = "nofill";
    qt::Engine engine(c);
    engine.log().SetEcho(false);
    RegisterGameScenes(engine);
    engine.LoadSceneNow("MainMenu");
    engine.Frame();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool MenuInNewProcess(const fs::path& data) {
    const std::string command = GameBinary().string() +
                                " --headless --ads nofill --scene MainMenu --frames 1 --data-dir " + data.string() +
                                " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Arg 0: the disk cache is emptied before every start; 1: it is kept from the start before.
template <class Start>
void StartToMenu(benchmark::State& state, Start start) {
    const bool warm = state.range(0) != 0;
    const fs::path data = DataFolder();
    std::error_code ec;
    fs::remove_all(data, ec);
    if (warm) start(data);
    for (auto _ : state) {
        if (!warm) fs::remove_all(data / "cache", ec);
        start(data);
    }
    fs::remove_all(data, ec);
}

// The whole process, its exit included (the audio thread's last buffer can hold that up).
void BM_ColdStartToMenuFrame(benchmark::State& state) {
    StartToMenu(state, [&state](const fs::path& data) {
        const auto start = Clock::now();
        if (!MenuInNewProcess(data)) state.SkipWithError("the game did not start");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    });
}
BENCHMARK(BM_ColdStartToMenuFrame)
    ->ArgName("diskCache")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_MenuFrameInProcess(benchmark::State& state) {
    StartToMenu(state, [&state](const fs::path& data) { state.SetIterationTime(MenuInProcess(data)); });
}
BENCHMARK(BM_MenuFrameInProcess)
    ->ArgName("diskCache")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
