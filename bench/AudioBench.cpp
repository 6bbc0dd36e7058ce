// How long the synthesiser takes to make the game's sounds (they are made on first use).
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/AudioClip.h"
#include "runtime/GameClips.h"

namespace {

void BM_SynthesiseEveryGameClip(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        for (const qt::GameClipInfo& info : qt::GameClips()) seconds += qt::SynthesiseGameClip(info.name)->length();
    }
    state.counters["audioSeconds"] = seconds;
}
BENCHMARK(BM_SynthesiseEveryGameClip)->Unit(benchmark::kMillisecond);

void BM_SynthesiseGameClip(benchmark::State& state) {
    const qt::GameClipInfo& info = qt::GameClips()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(info.name));
    for (auto _ : state) benchmark::DoNotOptimize(qt::SynthesiseGameClip(info.name));
}
BENCHMARK(BM_SynthesiseGameClip)->DenseRange(0, 15)->Unit(benchmark::kMillisecond);

}  // namespace
