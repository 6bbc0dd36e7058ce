// The engine's own cost per object in a frame that draws nothing: objects with a trivial
// per-frame hook, with and without many inactive objects beside them, next to the fair peer, a
// loop of virtual calls through pointers to the same components.
#include <ctime>
#include <vector>

#include <benchmark/benchmark.h>

#include "runtime/engine/Engine.h"

namespace {

// Processor time, not wall time: on a shared machine the other processes' turns stay out.
double CpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

class Spinner : public qt::Component {
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

qt::EngineConfig BenchConfig() {
    qt::EngineConfig c;
    c.headless = true;
    c.skipRender = true;
    c.dataDir = "";  // in-memory store: the benchmark measures frames, not disks
    return c;
}

double SecondsPer(int count, auto&& work) {
    const double start = CpuSeconds();
    for (int i = 0; i < count; ++i) work();
    return (CpuSeconds() - start) / count;
}

// A frame of the same engine with nothing in its scene: what every frame costs anyway.
double EmptyFrameSeconds() {
    qt::Engine engine(BenchConfig());
    engine.log().SetEcho(false);
    SecondsPer(100, [&] { engine.Frame(); });
    return SecondsPer(20000, [&] { engine.Frame(); });
}

// Arg 0: objects with a per-frame hook; arg 1: inactive objects with the same hook beside them.
void BM_FrameWithObjects(benchmark::State& state) {
    const double emptyFrame = EmptyFrameSeconds();
    qt::Engine engine(BenchConfig());
    engine.log().SetEcho(false);
    const auto active = static_cast<int>(state.range(0));
    std::vector<qt::Component*> spinners;
    for (int i = 0; i < active + int(state.range(1)); ++i) {
        qt::GameObject* o = engine.scene().CreateObject("o");
        if (i >= active) o->SetActive(false);
        qt::Component* c = o->AddComponent<Spinner>();
        if (i < active) spinners.push_back(c);
    }
    engine.Frame();
    const double start = CpuSeconds();
    for (auto _ : state) engine.Frame();
    const double frames = CpuSeconds() - start;
    const double virtualLoop = SecondsPer(20000, [&] {
        for (qt::Component* c : spinners) c->Update();
        benchmark::ClobberMemory();
    });
    const double perObject = (frames / double(state.iterations()) - emptyFrame) / active;
    state.counters["empty_frame_us"] = emptyFrame * 1e6;
    state.counters["ns_per_object"] = perObject * 1e9;
    state.counters["virtual_ns_per_object"] = virtualLoop / active * 1e9;
    state.counters["ratio_to_virtual"] = perObject / (virtualLoop / active);
}
BENCHMARK(BM_FrameWithObjects)->ArgNames({"active", "inactive"})->Args({2000, 0})->Args({2000, 20000});

}  // namespace
