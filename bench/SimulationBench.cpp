// A played level, simulated headless as the 50-level bot run does: the heaviest level (the last
// of those with the most props) from its load until the bot has won or lost it. How many times
// faster than real time it runs and the bot's share of that; and what the runtime's physics
// layer costs on top of Box2D's own step in that same play.
#include <algorithm>
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "bot/AutoPlayer.h"
#include "runtime/engine/Engine.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/platform/SimulatedAdNetwork.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelData.h"
#include "state/GameConstants.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMostFrames = 60 * 120;  // a level the bot cannot finish stops here
constexpr int kDrivingFrames = 60 * 20;  // with nobody shooting: the drive, the crash, the results

int HeaviestLevel() {
    qt::Log log;
    log.SetEcho(false);
    const GameData data = LoadGameData(log);
    size_t best = 0;
    for (size_t i = 0; i < data.levels.size(); ++i)
        if (data.levels[i].props.size() >= data.levels[best].props.size()) best = i;
    return int(best + 1);
}

struct Play {
    double wallSeconds = 0;
    double gameSeconds = 0;
    double botSeconds = 0;
    qt::PhysicsTimes physics;
    bool won = false;
};

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// What one clock reading costs, the least of a few runs of many.
double ClockSeconds() {
    double least = 1;
    for (int run = 0; run < 5; ++run) {
        constexpr int kReadings = 20000;
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kReadings; ++i) benchmark::DoNotOptimize(Clock::now());
        least = std::min(least, SecondsSince(start) / kReadings);
    }
    return least;
}

// One play of the level on a fresh engine, as `--headless --skip-render --autoplay --scene
// GamePlay --level N --ads nofill` starts it; without the bot, the car drives on its own.
Play PlayLevel(int level, bool withBot = true) {
    qt::EngineConfig config;
    config.headless = true;
    config.skipRender = true;
    config.dataDir = "";  // in-memory store: only the play is measured
    config.ads = "nofill";
    qt::Engine engine(config);
    engine.log().SetEcho(false);
    // A returning player has answered the consent question; its dialog would cover the game.
    engine.store().SetInt(qt::SimulatedAdNetwork::kConsentKey, int(qt::ConsentStatus::Denied));
    RegisterGameScenes(engine);
    GameConstants::ResetAllStatic2();
    GameConstants::levelNo = level;
    GameConstants::carNo = 1;
    Play play;
    auto bot = std::make_shared<AutoPlayer>(engine, AutoPlayer::Mode::EveryLevel, level);
    engine.AddFrameHook([&] {
        const auto start = Clock::now();
        if (withBot) bot->Tick();
        play.botSeconds += SecondsSince(start);
        engine.scene().physics().MeasureInto(&play.physics);  // each load makes a new world
    });
    engine.LoadSceneNow("GamePlay");
    const auto start = Clock::now();
    const int frames = withBot ? kMostFrames : kDrivingFrames;
    for (int frame = 0; frame < frames && !bot->Finished(); ++frame) engine.Frame();
    play.wallSeconds = SecondsSince(start);
    play.gameSeconds = engine.time().unscaledTime;
    play.won = !bot->Results().empty() && bot->Results().back().won;
    return play;
}

void BM_HeaviestLevelSimulation(benchmark::State& state) {
    const int level = HeaviestLevel();
    double wall = 0, game = 0, bot = 0;
    int won = 0;
    for (auto _ : state) {
        Play play = PlayLevel(level);
        state.SetIterationTime(play.wallSeconds);
        wall += play.wallSeconds;
        game += play.gameSeconds;
        bot += play.botSeconds;
        won += play.won;
    }
    state.counters["level"] = level;
    state.counters["game_seconds"] = game / double(state.iterations());
    state.counters["realtime_multiple"] = game / wall;
    state.counters["bot_share"] = bot / wall;
    state.counters["won"] = won;
}
BENCHMARK(BM_HeaviestLevelSimulation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The physics layer (transform sync, contact recording, event delivery) against the Box2D step
// it wraps, timed step by step in the same play; the game's collision hooks are neither. The
// layer's contact listener runs inside Box2D's step but is the layer's work: it is counted on
// the layer's side, as bare Box2D has none.
// Arg: 1 the bot plays, 0 the car only drives (fewer contacts: the layer's fixed cost shows).
void HeaviestLevel_RuntimeVsBare(benchmark::State& state) {
    const int level = HeaviestLevel();
    qt::PhysicsTimes total;
    for (auto _ : state) {
        Play play = PlayLevel(level, state.range(0) != 0);
        state.SetIterationTime(play.physics.totalSeconds - play.physics.hookSeconds);
        total.totalSeconds += play.physics.totalSeconds;
        total.box2dSeconds += play.physics.box2dSeconds;
        total.hookSeconds += play.physics.hookSeconds;
        total.listenerSeconds += play.physics.listenerSeconds;
        total.steps += play.physics.steps;
    }
    const double steps = double(total.steps);
    const double runtime = total.totalSeconds - total.hookSeconds;
    state.counters["level"] = level;
    state.counters["ratio"] = runtime / total.box2dSeconds;
    state.counters["runtime_us_per_step"] = 1e6 * runtime / steps;
    state.counters["bare_us_per_step"] = 1e6 * total.box2dSeconds / steps;
    state.counters["layer_us_per_step"] = 1e6 * total.LayerSeconds() / steps;
    state.counters["hooks_us_per_step"] = 1e6 * total.hookSeconds / steps;
    state.counters["listener_us_per_step"] = 1e6 * total.listenerSeconds / steps;
    // The timing itself: a step reads the clock four times, two of them whole inside the
    // layer's share and one, split, inside Box2D's; without them, what each side's work costs.
    const double clock = ClockSeconds();
    state.counters["clock_ns"] = 1e9 * clock;
    state.counters["ratio_untimed"] = (runtime - 3 * clock * steps) / (total.box2dSeconds - clock * steps);
}
BENCHMARK(HeaviestLevel_RuntimeVsBare)
    ->ArgName("bot")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
