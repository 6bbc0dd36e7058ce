// Damaged data files: each wrong value gives one line naming the file, the field and the range, the
// game plays on with a stand-in, and a level built from it neither aborts nor hangs.
#include <filesystem>
#include <functional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "runtime/core/Assets.h"
#include "runtime/platform/SimulatedAdNetwork.h"
#include "scenes/GameplaySettings.h"
#include "scenes/GameplayWorld.h"
#include "scenes/LevelData.h"
#include "state/StoreSettings.h"
#include "tests/TestSupport.h"
#include "tests/scenes/LevelProbe.h"

using namespace qt;
using nlohmann::json;
using qt::test::BuildAndHit;
using qt::test::ReadFile;
using qt::test::TempDir;
using qt::test::WriteFile;

namespace {

// A copy of the game's data files that a case may damage.
struct DataCopy {
    TempDir dir;
    DataCopy() {
        namespace fs = std::filesystem;
        // gameplay.json is in none of these folders, so a case that wants one in the copy writes
        // it itself. A copy that fails throws and ends the test there.
        for (const char* sub : {"levels", "cars", "config"})
            fs::copy(Assets::PathOf(sub), dir / sub, fs::copy_options::recursive);
    }
    // Parses the copied file, lets the case change the tree and writes it back whole. Layout and
    // key order may change, since json keeps its keys sorted, but the values the case leaves alone
    // do not.
    void Edit(const std::string& file, const std::function<void(json&)>& edit) {
        json j = json::parse(ReadFile(dir / file));
        edit(j);
        WriteFile(dir / file, j.dump());
    }
};

// Just the texts in the order they were logged, so that a test can compare the whole log at once
// and a failure prints the lines.
std::vector<std::string> Lines(const Log& log) {
    std::vector<std::string> lines;
    for (const LogEntry& e : log.Entries()) lines.push_back(e.text);
    return lines;
}

TEST(GameData, TheShippedFilesLoadWithoutAWord) {
    Log log;
    log.SetEcho(false);
    const GameData data = LoadGameData(log);
    LoadGameplaySettings("gameplay.json", log);
    // Comparing with an empty list instead of asking for emptiness makes a failure show what was
    // logged.
    EXPECT_EQ(Lines(log), std::vector<std::string>{});
    EXPECT_EQ(data.levels.size(), 50u);
    // The fallback for the sixth car costs 25000, so this price shows that the car came from the
    // file.
    EXPECT_EQ(data.cars[5].price, 35000);
}

// The garage's figures are what the road gives: a car with more power pushes harder, a heavier
// one weighs more, and a dearer one is faster.
TEST(GameData, EachCarDrivesAsTheGarageSays) {
    Log log;
    log.SetEcho(false);
    const GameData data = LoadGameData(log);
    // Both orders of each pair are visited, so testing one direction is enough. Equal figures
    // claim nothing, which also lets a car meet itself.
    for (size_t i = 0; i < data.cars.size(); ++i)
        for (size_t j = 0; j < data.cars.size(); ++j) {
            const CarSpec& a = data.cars[i];
            const CarSpec& b = data.cars[j];
            SCOPED_TRACE(a.name + " against " + b.name);
            // The garage figures are text; stoi reads the leading number and throws if there is
            // none, which fails the test.
            if (std::stoi(a.power) > std::stoi(b.power)) {
                EXPECT_GT(a.force.x, b.force.x);
            }
            if (std::stoi(a.weight) > std::stoi(b.weight)) {
                EXPECT_GT(a.mass, b.mass);
            }
            if (a.price > b.price) {
                EXPECT_GT(a.maxVelocity, b.maxVelocity);
            }
        }
}

struct Case {
    const char* name;
    const char* file;
    // Applied to the parsed file before the loaders see it.
    std::function<void(json&)> edit;
    // The complete log in order: a line too many fails the case just like a missing one.
    std::vector<std::string> lines;  // the log, without the folder
    std::function<bool(const GameData&)> standIn;
};

TEST(GameData, AWrongValueIsOneLineAndAStandIn) {
    // An undamaged load, needed because the allowed range for a finish ends at the last point of
    // that level's road. The cases below refer to it and to plain, so both are made first.
    const GameData shipped = [] {
        Log log;
        log.SetEcho(false);
        return LoadGameData(log);
    }();
    // A folder that does not exist makes LoadLevel fall back, which yields the plain level to
    // compare with. Its complaint goes to a log of its own and is not counted.
    const LevelSpec plain = [] {
        Log log;
        log.SetEcho(false);
        return LoadLevel("/nonexistent", 1, {}, log);
    }();
    // How much is replaced depends on the file. One bad value in a level or in the bands discards
    // the whole file, whereas a bad car price becomes 10000 and the car keeps its name.
    const Case cases[] = {
        {"a huge prop",
         "levels/props.json",
         [](json& j) {
             // One side is within its range, but the size is replaced as a whole: 0.7 gives way to
             // 0.6 too.
             j["crate"]["size"] = {1e30, 0.7};
         },
         {"levels/props.json: crate.size is [1e+30,0.7], allowed [x, y] with x 0.05 to 10 and y 0.05 to 10; using "
          "[0.6, 0.6]"},
         [](const GameData& d) { return d.Kind("crate").size == glm::vec2(0.6f, 0.6f); }},
        {"a road far from the origin",
         "levels/level01.json",
         [](json& j) {
             // Every point is moved out of range, yet the one expected line names path[0] alone.
             // Its x was -20, and -20 + 1e9 prints as 999999980.0.
             for (auto& p : j["path"]) p[0] = p[0].get<double>() + 1e9;
         },
         {"level file levels/level01.json is broken (path[0] is [999999980.0,0.0], allowed points [x, y] with x "
          "-1000 to 10000 and y -1000 to 1000); playing a plain level instead"},
         [&](const GameData& d) { return d.levels[0].path == plain.path; }},
        {"a finish off the road",
         "levels/level02.json",
         [](json& j) { j["finish"] = 5000; },
         {fmt::format("level file levels/level02.json is broken (finish is 5000, allowed -20 to {}); playing a plain "
                      "level instead",
                      shipped.levels[1].path.back().x)},
         [&](const GameData& d) { return d.levels[1].props.size() == plain.props.size(); }},
        {"a prop of no known kind",
         "levels/level03.json",
         [](json& j) { j["props"][0]["kind"] = "crat"; },
         {"level file levels/level03.json is broken (props[0].kind is \"crat\", allowed one of barrel, cone, crate, "
          "fence, log, rock, tnt, tyres); playing a plain level instead"},
         [&](const GameData& d) { return d.levels[2].props.size() == plain.props.size(); }},
        {"a price past int",
         "cars/cars.json",
         [](json& j) { j["cars"][2]["price"] = 1e12; },
         {"cars/cars.json: cars[2].price is 1000000000000.0, allowed a whole number from 0 to 10000000; using 10000"},
         [](const GameData& d) { return d.cars[2].price == 10000 && d.cars[2].name == "Rally Hatch"; }},
        {"a slingshot that cannot stretch",
         "cars/cars.json",
         [](json& j) { j["cars"][0]["slingshot"]["maxStretch"] = -1; },
         {"cars/cars.json: cars[0].slingshot.maxStretch is -1, allowed 0.1 to 10; using 1.6"},
         [](const GameData& d) { return d.cars[0].maxStretch == 1.6f; }},
        {"a car without wheels",
         "cars/cars.json",
         [](json& j) { j["cars"][4].erase("wheels"); },
         {"cars/cars.json: cars[4].wheels is missing, allowed an object; using the stand-in values"},
         [](const GameData& d) { return d.cars[4].wheels.radius == 0.3f && d.cars[4].mass == 8; }},
        {"five cars",
         "cars/cars.json",
         [](json& j) { j["cars"].erase(5); },
         {"cars/cars.json: cars is [{\"body\":\"cars/car1_body.svg\",\"bodySi..., allowed a list of 6 to 6 entries; "
          "using plain cars where they are missing",
          "cars/cars.json: cars[5] is missing, allowed an object; using the stand-in values"},
         [](const GameData& d) { return d.cars[5].name == "Car 6" && d.cars[4].name == "Sand Hopper"; }},
        {"a sky past white",
         "config/bands.json",
         [](json& j) {
             // The damage is in a single band, and still level 1 is expected to lose its look
             // along with level 25.
             j["bands"][2]["skyTop"] = {2, 0, 0};
         },
         {"band file config/bands.json is broken (bands[2].skyTop is [2,0,0], allowed 3 or 4 numbers from 0 to 1); "
          "every level keeps the plain look"},
         [](const GameData& d) { return d.bands.ForLevel(25).name == "plain" && d.bands.ForLevel(1).name == "plain"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataCopy copy;
        copy.Edit(c.file, c.edit);
        Log log;
        log.SetEcho(false);
        // The second argument sends the loader to the damaged copy; without it, it reads the
        // shipped files.
        const GameData data = LoadGameData(log, copy.dir.path());
        std::vector<std::string> lines = Lines(log);
        // The temporary folder is not known in advance, so its path and the slash after it are cut
        // out, leaving names like levels/props.json that the expected lines can spell out.
        for (std::string& l : lines)
            if (auto at = l.find(copy.dir.path() + "/"); at != std::string::npos)
                l.erase(at, copy.dir.path().size() + 1);
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(c.standIn(data));
        // The world that the game builds from it stands and takes hits.
        BuildAndHit(data, {&data.levels[0], &data.levels[1], &data.levels[2]});
    }
}

// Each loader given a file that is valid JSON of another shape than an object.
TEST(GameData, AFileThatIsNoObjectIsOneLineAndEveryStandIn) {
    // The reference for a level that fell back, made as in the test above.
    const LevelSpec plain = [] {
        Log log;
        log.SetEcho(false);
        return LoadLevel("/nonexistent", 1, {}, log);
    }();
    const GameplaySettings defaults;
    struct Loader {
        const char* file;
        const char* line;  // {} is the file's text
        std::function<bool(const std::string& dir, Log&)> standIn;  // loads it, true when it kept every stand-in
    };
    // Turns a check on the loaded data into a loader entry: it loads the whole game from the
    // folder, builds the first level and hits it, then runs the check. The check is captured by
    // value because the returned function is called long after this one has ended.
    const auto game = [](const std::function<bool(const GameData&)>& check) {
        return [check](const std::string& dir, Log& log) {
            const GameData data = LoadGameData(log, dir);
            BuildAndHit(data, {&data.levels[0]});
            return check(data);
        };
    };
    // The level and prop entries also look at a level whose own file is intact, to show that the
    // damage does not spread: its road must differ from the plain one.
    const Loader loaders[] = {
        {"levels/level01.json",
         "level file levels/level01.json is broken (the file is {}, allowed an object); playing a plain level instead",
         game([&](const GameData& d) { return d.levels[0].path == plain.path && d.levels[1].path != plain.path; })},
        {"cars/cars.json", "cars/cars.json: the file is {}, allowed an object; using the stand-in values",
         game([](const GameData& d) { return d.cars[0].name == "Car 1" && d.cars[5].price == 25000; })},
        {"levels/props.json", "prop kinds in levels/props.json are broken (no kinds); using crates",
         game([&](const GameData& d) { return d.propKinds.size() == 1 && d.levels[0].path != plain.path; })},
        {"config/bands.json",
         "band file config/bands.json is broken (the file is {}, allowed an object); every level keeps the plain look",
         game([](const GameData& d) { return d.bands.ForLevel(1).name == "plain"; })},
        {"gameplay.json", "gameplay settings gameplay.json are not a JSON object; using the defaults",
         [&](const std::string& dir, Log& log) {
             return LoadGameplaySettings(dir + "/gameplay.json", log).cameraSize == defaults.cameraSize;
         }},
        {"config/ads.json",
         "ad network settings config/ads.json: the file is {}, allowed an object; using built-in timings",
         [](const std::string& dir, Log& log) {
             return SimulatedAdNetwork::LoadSettings(dir + "/config/ads.json", log).loadSeconds ==
                    SimulatedAdNetwork::Settings{}.loadSeconds;
         }},
        {"config/store.json", "store settings config/store.json: not a JSON object; using the built-in values",
         [](const std::string& dir, Log& log) {
             // This loader takes no log and hands back its complaint in problem. Logging it here
             // lets the shared check below treat it like the others.
             const StoreSettings settings = StoreSettings::Load(dir + "/config/store.json");
             log.Warning(settings.problem);
             return settings.packageName == StoreSettings{}.packageName;
         }},
    };
    for (const Loader& loader : loaders)
        for (const char* text : qt::test::kJsonNotAnObject) {
            SCOPED_TRACE(std::string(loader.file) + " holding " + text);
            // A fresh copy for each text, so that just one file is damaged at a time.
            DataCopy copy;
            WriteFile(copy.dir / loader.file, text);
            Log log;
            log.SetEcho(false);
            // This call does the loading and fills the log, so it has to come before the lines are
            // collected.
            EXPECT_TRUE(loader.standIn(copy.dir.path(), log));
            std::vector<std::string> lines = Lines(log);
            for (std::string& l : lines)
                if (auto at = l.find(copy.dir.path() + "/"); at != std::string::npos)
                    l.erase(at, copy.dir.path().size() + 1);
            // The pattern comes from the table at run time, hence fmt::runtime. A pattern without
            // {} simply ignores the text.
            EXPECT_EQ(lines, std::vector<std::string>{fmt::format(fmt::runtime(loader.line), text)});
        }
}

TEST(GameData, ABadGameplaySettingKeepsItsDefault) {
    const GameplaySettings defaults;
    // Values are not bent to fit: 2.5 is not rounded to a whole number, 1 is not read as true, and
    // an offset with two of its three numbers is dropped entirely. Each second entry is the log
    // line after the file name.
    const std::pair<const char*, std::string> cases[] = {
        {R"({"cameraSize": 0})", "cameraSize is 0, allowed 1 to 50; using 6.2"},
        {R"({"cameraSize": -4})", "cameraSize is -4, allowed 1 to 50; using 6.2"},
        {R"({"maxStretch": 0})", "maxStretch is 0, allowed 0.2 to 10; using 1.7"},
        {R"({"BombCounterFillValue": 2.5})",
         "BombCounterFillValue is 2.5, allowed a whole number from 1 to 100; using 3"},
        {R"({"followOffset": [1, 2]})",
         "followOffset is [1,2], allowed [x, y, z] with x -50 to 50, y -50 to 50 and z -50 to 50; using [-5.5, -1.8, "
         "10]"},
        {R"({"StoneSoundEffect": ["BombHit"]})",
         "StoneSoundEffect is [\"BombHit\"], allowed a list of 2 to 2 entries; using the default sounds"},
        {R"({"stratCountDown": 1})", "stratCountDown is 1, allowed true or false; using true"},
    };
    for (const auto& [text, line] : cases) {
        SCOPED_TRACE(text);
        TempDir dir;
        WriteFile(dir / "gameplay.json", text);
        Log log;
        log.SetEcho(false);
        const GameplaySettings s = LoadGameplaySettings(dir / "gameplay.json", log);
        // The slash binds before the plus, so this is the path of the file followed by a colon,
        // with the expected text appended.
        EXPECT_EQ(Lines(log), std::vector<std::string>{dir / "gameplay.json: " + line});
        // These four are compared whichever setting was bad, so a case also shows that the fields
        // it did not mention are left at their defaults.
        EXPECT_EQ(s.cameraSize, defaults.cameraSize);
        EXPECT_EQ(s.maxStretch, defaults.maxStretch);
        EXPECT_EQ(s.BombCounterFillValue, defaults.BombCounterFillValue);
        EXPECT_EQ(s.followOffset, defaults.followOffset);
    }
}

}  // namespace
