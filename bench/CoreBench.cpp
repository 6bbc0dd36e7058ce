// The cost of one frame for many objects with a trivial per-frame component, next to a
// plain loop over the same number of values: the engine's own overhead per object.
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/Engine.h"

namespace {

class Spinner : public qt::Component {
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

qt::EngineConfig BenchConfig() {
    qt::EngineConfig c;
    c.headless = true;
    c.dataDir = "";  // in-memory store: the benchmark measures frames, not disks
    return c;
}

void BM_FrameWithObjects(benchmark::State& state) {
    qt::Engine engine(BenchConfig());
    engine.log().SetEcho(false);
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine.scene().CreateObject("o")->AddComponent<Spinner>();
    engine.Frame();
    for (auto _ : state) engine.Frame();
    state.counters["ns_per_object"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithObjects)->Arg(2000);

void BM_PlainLoop(benchmark::State& state) {
    struct Plain {
        float angle = 0;
    };
    std::vector<Plain> items(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (auto& p : items) p.angle += 1.0f;
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_object"] = benchmark::Counter(double(items.size()),
                                                         benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainLoop)->Arg(2000);

}  // namespace
