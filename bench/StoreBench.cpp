// What the store costs: a read from the cache, a durable write (one synced commit), a write
// while the progress lives in memory, and opening a file of saved progress at start-up.
#include <benchmark/benchmark.h>

#include "runtime/core/Log.h"
#include "runtime/save/Store.h"
#include "tests/TestSupport.h"

namespace {

struct QuietLog : qt::Log {
    QuietLog() { SetEcho(false); }
};

void StoreGetInt(benchmark::State& state) {
    qt::test::TempDir dir;
    QuietLog log;
    qt::Store store(log, dir.path());
    store.SetInt("cash", 100);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("cash"));
}
BENCHMARK(StoreGetInt);

void StoreSetIntDurable(benchmark::State& state) {
    qt::test::TempDir dir;
    QuietLog log;
    qt::Store store(log, dir.path());
    int cash = 0;
    for (auto _ : state) store.SetInt("cash", ++cash);
}
BENCHMARK(StoreSetIntDurable)->Unit(benchmark::kMicrosecond);

void StoreSetIntInMemory(benchmark::State& state) {
    QuietLog log;
    qt::Store store(log, "");
    int cash = 0;
    for (auto _ : state) store.SetInt("cash", ++cash);
}
BENCHMARK(StoreSetIntInMemory);

void StoreOpen(benchmark::State& state) {
    qt::test::TempDir dir;
    {
        QuietLog log;
        qt::Store store(log, dir.path());
        for (int i = 0; i < state.range(0); ++i) store.SetInt("car" + std::to_string(i), 1);
    }
    for (auto _ : state) {
        QuietLog log;
        qt::Store store(log, dir.path());
        benchmark::DoNotOptimize(store.GetInt("car0"));
    }
}
BENCHMARK(StoreOpen)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
