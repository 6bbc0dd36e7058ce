// The loaders under a seeded mutator: level, car and prop files, the settings files, input
// scripts and the command line. Whatever comes in, nothing crashes, what the game gets is
// within the ranges it plays with, and every complaint is one line. QT_FUZZ_CASES sets the
// cases per loader (scripts/soak runs many more); a failure names the seed that makes it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/core/Assets.h"
#include "runtime/core/CommandLine.h"
#include "runtime/input/InputScript.h"
#include "runtime/platform/SimulatedAdNetwork.h"
#include "scenes/GameScenes.h"
#include "scenes/GameplayCars.h"
#include "scenes/GameplaySettings.h"
#include "scenes/GameplayWorld.h"
#include "scenes/LevelData.h"
#include "state/StoreSettings.h"
#include "tests/TestSupport.h"
#include "tests/fuzz/Mutator.h"
#include "tests/scenes/LevelProbe.h"

using namespace qt;
using namespace qt::test;

namespace {

// An unset or empty QT_FUZZ_CASES gives the fallback, and text that does not start with a number
// gives 0, so the loops run no case. Callers scale the result: 1600 means 1600 level files, 100
// rounds of car and prop files and 6400 input scripts.
int Cases(int fallback) {
    const char* text = std::getenv("QT_FUZZ_CASES");
    return text && *text ? std::atoi(text) : fallback;
}

// EXPECT rather than ASSERT, so every offending entry is printed and the case goes on; an ASSERT
// here would return only from this helper.
void ExpectOneLineEach(const Log& log) {
    for (const LogEntry& e : log.Entries()) EXPECT_EQ(e.text.find('\n'), std::string::npos) << e.text;
}

// Both bounds count as inside. A NaN or an infinity is outside whatever the bounds, so a
// non-number that got past a loader fails here.
bool In(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// What case `i` mutates: mostly the shipped file, every fourth a file of another shape than an object.
std::string Seed(const std::string& shipped, int i) {
    // Cases 3, 7 and 11 take entries 0, 1 and 2 of the list, which wraps at its end.
    return i % 4 == 3 ? kJsonNotAnObject[size_t(i / 4) % std::size(kJsonNotAnObject)] : shipped;
}

// Reached only when no ASSERT in the test body failed, since that returns from the test at once; a
// failed EXPECT still lets this line print.
void Report(const char* what, int cases) { std::printf("fuzz %s: %d cases, no crash\n", what, cases); }

TEST(Fuzz, LevelFiles) {
    Log quiet;
    quiet.SetEcho(false);
    const GameData shipped = LoadGameData(quiet);
    std::vector<std::string> seeds = {ReadFile(Assets::PathOf("levels/level01.json")),
                                      ReadFile(Assets::PathOf("levels/level37.json")),
                                      R"({"sky":[0,0,0],"groundTop":[0,0,0],"groundBottom":[0,0,0],"road":[0,0,0],)"
                                      R"("finish":1,"path":[[0,0],[2,0]],"props":[{"kind":"crate","x":1,"y":0.5}]})"};
    // The non-object files join the rotation here, so this test picks by i % seeds.size() and does
    // not go through Seed().
    seeds.insert(seeds.end(), std::begin(kJsonNotAnObject), std::end(kJsonNotAnObject));
    TempDir dir;
    const int cases = Cases(400);
    for (int i = 0; i < cases; ++i) {
        SCOPED_TRACE("seed " + std::to_string(i));
        Mutator mutator{std::uint32_t(i)};
        WriteFile(dir / "level.json", mutator.Mutate(seeds[size_t(i) % seeds.size()]));
        Log log;
        log.SetEcho(false);
        const LevelSpec level = LoadLevel(dir / "level.json", 1, shipped.propKinds, log);
        ExpectOneLineEach(log);
        // Has to come before the checks below: front() and back() need a point, and a failed
        // ASSERT leaves the test before they run.
        ASSERT_GE(level.path.size(), 2u);
        // Strictly rising, so two points at the same x fail too. That makes the first and last
        // points the road's ends, which the finish is held between.
        for (size_t k = 1; k < level.path.size(); ++k) ASSERT_GT(level.path[k].x, level.path[k - 1].x);
        for (glm::vec2 p : level.path) ASSERT_TRUE(In(p.x, -1000, 10000) && In(p.y, -1000, 1000));
        ASSERT_TRUE(In(level.finish, level.path.front().x, level.path.back().x));
        ASSERT_FALSE(level.props.empty());
        for (const PropPlacement& p : level.props) ASSERT_TRUE(In(p.position.x, -1000, 10000));
        // Cases 0, 20, 40 and so on, 20 of the default 400, go on to BuildAndHit, and only once
        // the range checks above have passed.
        if (i % 20 == 0) BuildAndHit(shipped, {&level});
    }
    Report("level files", cases);
}

TEST(Fuzz, CarAndPropFiles) {
    TempDir dir;
    // The whole folder is copied, so the mutated files sit beside the shipped levels under a root
    // of the test's own and the real assets are only read.
    std::filesystem::copy(Assets::PathOf("levels"), dir / "levels", std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(dir / "cars");
    std::filesystem::create_directories(dir / "config");
    const std::string cars = ReadFile(Assets::PathOf("cars/cars.json"));
    const std::string kinds = ReadFile(Assets::PathOf("levels/props.json"));
    const std::string bands = ReadFile(Assets::PathOf("config/bands.json"));
    // 25 by default, since each case starts an engine and builds a level and six cars; a setting
    // below 16 gives none.
    const int cases = Cases(400) / 16;
    for (int i = 0; i < cases; ++i) {
        SCOPED_TRACE("seed " + std::to_string(i));
        Mutator mutator{std::uint32_t(i)};
        // The three files draw on one mutator, so their order is part of the case: swap the lines
        // and the same seed makes other files.
        WriteFile(dir / "cars/cars.json", mutator.Mutate(Seed(cars, i)));
        // Even cases write the shipped text back, clearing what the case before left. i / 2
        // numbers the odd cases (1, 3, 5, 7 give 0, 1, 2, 3), so every fourth of those starts from
        // a non-object file.
        WriteFile(dir / "levels/props.json", i % 2 ? mutator.Mutate(Seed(kinds, i / 2)) : kinds);
        // Case 0 mutates cars and bands, case 1 cars and props, case 2 cars alone, case 3 all
        // three.
        WriteFile(dir / "config/bands.json", i % 3 ? bands : mutator.Mutate(Seed(bands, i)));
        Log log;
        log.SetEcho(false);
        const GameData data = LoadGameData(log, dir.path());
        ExpectOneLineEach(log);
        // Required even when cars.json was no object at all; the building loop below indexes the
        // cars 0 to 5.
        ASSERT_EQ(data.cars.size(), 6u);
        for (const PropKind& k : data.propKinds) ASSERT_TRUE(In(k.size.x, 0.05f, 10) && In(k.size.y, 0.05f, 10));
        for (const CarSpec& car : data.cars) {
            ASSERT_TRUE(car.hull.size() >= 3 && car.hull.size() <= 8);
            ASSERT_TRUE(In(car.wheels.radius, 0.05f, 2) && In(car.mass, 0.5f, 1000) && In(car.maxStretch, 0.1f, 10));
            ASSERT_TRUE(car.price >= 0 && car.price <= 10'000'000);
        }
        for (int level = 1; level <= 50; ++level) {
            const BandLook& look = data.bands.ForLevel(level);
            ASSERT_TRUE(!look.trees.empty() && In(look.treeShare, 0, 1) && In(look.sunSize, 0.1f, 10));
        }
        // The cars drive on a plain road: a hull or wheel the data made must not trip the physics.
        TestEngine t;
        Props props;
        BuildLevel(t.scene(), 1, data.levels[0], data, t.scene().CreateObject("Viewer"), props)->SetActive(true);
        // Spaced 4 units apart, from x 0 to x 20, then all run together for 8 frames.
        for (int c = 0; c < 6; ++c)
            BuildCar(t.scene(), c, data.cars[size_t(c)], {float(c) * 4, 0}).root->SetActive(true);
        t.Frames(8);
    }
    Report("car and prop files", cases);
}

TEST(Fuzz, SettingsFiles) {
    const std::string gameplay = ReadFile(Assets::PathOf("gameplay.json"));
    const std::string ads = ReadFile(Assets::PathOf("config/ads.json"));
    const std::string store = ReadFile(Assets::PathOf("config/store.json"));
    TempDir dir;
    const int cases = Cases(400);
    for (int i = 0; i < cases; ++i) {
        SCOPED_TRACE("seed " + std::to_string(i));
        Mutator mutator{std::uint32_t(i)};
        // All three files share i, so in case 3 each starts from the same non-object text; the
        // edits still differ, because the mutator has moved on between them.
        WriteFile(dir / "gameplay.json", mutator.Mutate(Seed(gameplay, i)));
        WriteFile(dir / "ads.json", mutator.Mutate(Seed(ads, i)));
        WriteFile(dir / "store.json", mutator.Mutate(Seed(store, i)));
        Log log;
        log.SetEcho(false);
        const GameplaySettings s = LoadGameplaySettings(dir / "gameplay.json", log);
        ASSERT_TRUE(In(s.cameraSize, 1, 50) && In(s.maxStretch, 0.2f, 10) && In(s.stoneRadius, 0.05f, 1));
        ASSERT_TRUE(s.BombCounterFillValue >= 1 && s.BombCounterFillValue <= 100);
        const SimulatedAdNetwork::Settings a = SimulatedAdNetwork::LoadSettings(dir / "ads.json", log);
        ASSERT_TRUE(In(float(a.loadSeconds), 0, 60) && In(float(a.rewardedSeconds), 0, 300));
        const StoreSettings st = StoreSettings::Load(dir / "store.json");
        // StoreSettings::Load is given no log and hands its complaint back in problem, where
        // ExpectOneLineEach would not see it.
        ASSERT_EQ(st.problem.find('\n'), std::string::npos);
        ExpectOneLineEach(log);
    }
    Report("settings files", cases);
}

TEST(Fuzz, InputScripts) {
    const std::string seeds[] = {
        "at 120 press-button PlayButton\nat 200 key Escape\n",
        "# drags\nat 10 drag 1.5 2.0 -> -1.0 0.5 over 30\nat 50 key-down A\nat 60 key-up A\n",
        "at 1 drag 0 0 -> 100000 -100000 over 1\nat 3 press-button AdClose\n",
    };
    // One engine serves every case, so its input and log carry over from one script to the next.
    TestEngine t;
    const int cases = Cases(400) * 4;
    int parsed = 0;
    for (int i = 0; i < cases; ++i) {
        SCOPED_TRACE("seed " + std::to_string(i));
        Mutator mutator{std::uint32_t(i)};
        std::string error;
        std::optional<InputScript> script = InputScript::Parse(mutator.Mutate(seeds[i % std::size(seeds)]), error);
        if (!script) {
            // A refused script must say why; an empty error would leave the user with nothing to
            // go on.
            ASSERT_FALSE(error.empty());
            ASSERT_EQ(error.find('\n'), std::string::npos) << error;
            continue;
        }
        ++parsed;
        // Played through the real input path, at the frames it names and the ones after.
        script->SetButtonLocator([](const std::string&) { return std::optional<glm::vec2>(glm::vec2(640, 360)); });
        // Window y runs downwards, hence the -100: world (1.5, 2.0) lands on (790, 160), and the
        // third seed's drag ends millions of pixels outside the window.
        script->SetWorldToWindow([](glm::vec2 w) { return glm::vec2(640, 360) + w * glm::vec2(100, -100); });
        // A set, so frames play in rising order and a frame shared by overlapping actions plays
        // once.
        std::set<std::int64_t> frames;
        // The drag at 10 over 30 adds frames 10 to 42. The cap of 40 keeps a mutated length from
        // adding millions of frames, so a longer drag is not played to its end.
        for (const InputScript::Action& a : script->Actions())
            for (int k = 0; k <= std::min(a.over, 40) + 2; ++k) frames.insert(a.frame + k);
        for (std::int64_t f : frames) {
            // Each played frame opens a new input frame first. The engine itself is not stepped,
            // so only the input side is exercised.
            t->input().BeginFrame();
            script->Play(f, t->input(), t->log());
        }
    }
    std::printf("fuzz input scripts: %d cases (%d parsed and played), no crash\n", cases, parsed);
}

TEST(Fuzz, CommandLine) {
    const std::vector<std::vector<std::string>> seeds = {
        {"--headless", "--frames", "60", "--scene", "GamePlay", "--level", "7", "--car", "2"},
        {"--screenshot", "30:/tmp/x.png", "--window", "800x600", "--ads", "nofill", "--fps", "30"},
        {"--data-dir", "/tmp/qt", "--log", "/tmp/qt.log", "--dump-store", "--skip-render", "--autoplay"},
    };
    const int cases = Cases(400) * 4;
    for (int i = 0; i < cases; ++i) {
        SCOPED_TRACE("seed " + std::to_string(i));
        Mutator mutator{std::uint32_t(i)};
        std::vector<std::string> args = seeds[size_t(i) % seeds.size()];
        for (int edits = 1 + mutator.Roll(3); edits > 0; --edits) {
            // May equal args.size(), meaning the end. The + 1 also keeps Roll's argument at 1 or
            // more once every word has been erased.
            const size_t at = size_t(mutator.Roll(int(args.size()) + 1));
            // Inside the list a word is changed half the time, erased a quarter and given a new
            // neighbour a quarter; at the end a word is always added.
            if (at < args.size() && mutator.Roll(2))
                args[at] = mutator.Word(args[at]);
            else if (at < args.size() && mutator.Roll(2))
                args.erase(args.begin() + std::ptrdiff_t(at));
            else
                args.insert(args.begin() + std::ptrdiff_t(std::min(at, args.size())), mutator.Word("--frames"));
        }
        const ParseResult result = ParseCommandLine(args);
        if (result.config) {
            ASSERT_EQ(GameConfigProblem(*result.config).find('\n'), std::string::npos);
        } else if (!result.help) {
            // With neither a config nor a help request, the parser must give a reason.
            ASSERT_FALSE(result.error.empty());
            ASSERT_EQ(result.error.find('\n'), std::string::npos) << result.error;
        }
    }
    Report("command lines", cases);
}

}  // namespace
