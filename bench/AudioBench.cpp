// How long the synthesiser takes to make the game's sounds (they are made on first use).
#include <string>

#include <benchmark/benchmark.h>

#include "frontend/GameClips.h"
#include "runtime/audio/AudioClip.h"

namespace {

void BM_SynthesiseEveryGameClip(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        for (const GameClipInfo& info : GameClips()) seconds += SynthesiseGameClip(info.name)->length();
    }
    state.counters["audioSeconds"] = seconds;
}
BENCHMARK(BM_SynthesiseEveryGameClip)->Unit(benchmark::kMillisecond);

void BM_SynthesiseGameClip(benchmark::State& state) {
    const GameClipInfo& info = GameClips()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(info.name));
    for (auto _ : state) benchmark::DoNotOptimize(SynthesiseGameClip(info.name));
}
BENCHMARK(BM_SynthesiseGameClip)->DenseRange(0, 15)->Unit(benchmark::kMillisecond);

}  // namespace
