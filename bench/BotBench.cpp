// The bot's dearest steps: planning one throw (every launch angle, each scored by the release
// error it survives) on the last level's road, and tracing one flight.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bot/ShotPlanner.h"
#include "runtime/core/Log.h"
#include "scenes/LevelData.h"

namespace {

struct LastLevel {
    std::vector<glm::vec2> road;
    std::vector<bot::PropBox> boxes;
    bot::ReleaseModel model;
    bot::Sling sling;
    LastLevel() {
        qt::Log log;
        const LevelSpec level = LoadGameData(log).levels[49];
        road = level.path;
        for (const PropPlacement& p : level.props) boxes.push_back({p.position, {0.3f, 0.35f}});
        // The car a dozen metres short of the second prop, driving on.
        float x = boxes[1].center.x - 12;
        sling.model = &model;
        sling.car = {{5, 0.5f}, 5, 6};
        sling.anchor = {x, RoadHeightAt(road, x) + 1.2f};
    }
};

void BM_PlanShot(benchmark::State& state) {
    LastLevel l;
    for (auto _ : state) benchmark::DoNotOptimize(bot::PlanShot(l.sling, l.road, l.boxes, 1));
}
BENCHMARK(BM_PlanShot)->Unit(benchmark::kMillisecond);

void BM_TraceFlight(benchmark::State& state) {
    LastLevel l;
    auto plan = bot::PlanShot(l.sling, l.road, l.boxes, 1);
    if (!plan) {
        state.SkipWithError("no shot to trace");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(bot::TraceFlight(plan->release, plan->velocity, 0.2f, l.road, l.boxes));
}
BENCHMARK(BM_TraceFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
