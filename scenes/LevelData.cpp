#include "scenes/LevelData.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "runtime/core/Assets.h"
#include "runtime/core/DataReader.h"
#include "runtime/core/Log.h"
#include "state/GameCounts.h"

using nlohmann::json;

namespace {

// Gives null JSON when the file can't be read or parsed. On success `error` is left as it was, so
// a caller that tests it must pass it in empty.
json ReadJson(const std::string& path, std::string& error) {
    std::optional<std::string> text = qt::Assets::ReadText(path, error);
    if (!text) return {};
    try {
        return json::parse(*text);
    } catch (const json::exception& e) {
        error = e.what();
        return {};
    }
}

// Where a level's road and props may lie: far enough for any level, near enough that a float
// still counts centimetres there.
constexpr glm::vec2 kWorldLow{-1000, -1000}, kWorldHigh{10000, 1000};

// A plain level: a gentle road with one crate, so a broken file still plays.
LevelSpec StandInLevel(int number) {
    LevelSpec level;
    level.name = fmt::format("Level {}", number);
    level.sky = {0.52f, 0.78f, 0.96f, 1};
    level.groundTop = {0.42f, 0.68f, 0.27f, 1};
    level.groundBottom = {0.33f, 0.24f, 0.16f, 1};
    level.road = {0.55f, 0.42f, 0.28f, 1};
    // 101 points one metre apart: flat up to x = 10, then rising 3 cm a metre, which makes 2.1 m
    // at x = 80.
    for (float x = -20; x <= 80; x += 1) level.path.emplace_back(x, x > 10 ? (x - 10) * 0.03f : 0);
    level.props.push_back({"crate", {20, 0.3f + 0.35f}});
    level.finish = 45;
    return level;
}

// Also the starting point of ParseCar, so these values show through wherever a real car's field is
// rejected. The first car is free and each later one costs 5000 more: index 3 costs 15000.
CarSpec StandInCar(int index) {
    CarSpec car;
    car.name = fmt::format("Car {}", index + 1);
    car.power = "50";
    car.weight = "1000";
    car.damage = "10";
    car.price = index == 0 ? 0 : 5000 * index;
    car.bodySprite = "cars/car1_body.svg";
    car.hull = {{-1.4f, -0.3f}, {1.4f, -0.3f}, {1.3f, 0.2f}, {0.4f, 0.55f}, {-1.3f, 0.5f}};
    car.wheels.sprite = "cars/wheel_small.svg";
    return car;
}

// An empty list means the kinds are unknown, not that none are allowed: then only the name's
// length is checked, in bytes.
bool IsKindOf(const std::vector<PropKind>& kinds, const std::string& name) {
    if (kinds.empty()) return !name.empty() && name.size() <= 40;
    return std::any_of(kinds.begin(), kinds.end(), [&](const PropKind& k) { return k.name == name; });
}

// The wording of the rule IsKindOf applies, for the error message; change the two together.
std::string KindNames(const std::vector<PropKind>& kinds) {
    if (kinds.empty()) return "a text of 1 to 40 characters";
    std::string names;
    for (const PropKind& k : kinds) names += (names.empty() ? "" : ", ") + k.name;
    return "one of " + names;
}

// A level makes sense only whole: the first wrong value throws, naming the field.
LevelSpec ParseLevel(const qt::DataReader& j, int number, const std::vector<PropKind>& kinds) {
    LevelSpec level;
    level.name = fmt::format("Level {}", number);
    j.At("name", qt::DataReader::Need::Optional).Text(level.name, 40);
    j.At("sky").Colour(level.sky);
    j.At("groundTop").Colour(level.groundTop);
    j.At("groundBottom").Colour(level.groundBottom);
    j.At("road").Colour(level.road);
    j.At("path").Points(level.path, 2, 20000, kWorldLow, kWorldHigh);
    // Strictly rising x is what RoadHeightAt relies on: its binary search needs sorted points, and
    // two points with the same x would make it divide by zero.
    for (size_t i = 1; i < level.path.size(); ++i)
        if (level.path[i].x <= level.path[i - 1].x) throw std::runtime_error("the path must run left to right");
    // Read after the path, whose ends are the limits here. The path has at least two points by
    // now, so front and back exist.
    j.At("finish").Number(level.finish, level.path.front().x, level.path.back().x);
    const qt::DataReader props = j.At("props");
    for (size_t i = 0, n = props.List(1, 1000); i < n; ++i) {
        PropPlacement prop;
        props.At(i).At("kind").Text(
            prop.kind, [&](const std::string& k) { return IsKindOf(kinds, k); }, KindNames(kinds));
        props.At(i).At("x").Number(prop.position.x, kWorldLow.x, kWorldHigh.x);
        props.At(i).At("y").Number(prop.position.y, kWorldLow.y, kWorldHigh.y);
        level.props.push_back(prop);
    }
    return level;
}

// Each value that is missing or wrong keeps the plain car's, with one line saying so.
CarSpec ParseCar(const qt::DataReader& j, int index) {
    using Need = qt::DataReader::Need;
    // The reader writes into a car that is already complete, so a field it leaves alone still
    // holds a usable value.
    CarSpec car = StandInCar(index);
    j.At("name").Text(car.name, 40);
    j.At("power").Text(car.power, 12);
    j.At("weight").Text(car.weight, 12);
    j.At("damage").Text(car.damage, 12);
    j.At("price").Integer(car.price, 0, 10'000'000);
    j.At("body").Text(car.bodySprite, 200);
    j.At("bodySize").Point(car.bodySize, {0.5f, 0.2f}, {10, 10});
    j.At("hull").Points(car.hull, 3, 8, {-10, -10}, {10, 10});
    j.At("mass").Number(car.mass, 0.5, 1000);
    j.At("force").Point(car.force, {0, -5000}, {5000, 5000});
    j.At("maxVelocity").Number(car.maxVelocity, 0.1, 50);
    j.At("torque").Number(car.torque, 0, 5000);
    const qt::DataReader w = j.Section("wheels");
    w.At("sprite").Text(car.wheels.sprite, 200);
    w.At("radius").Number(car.wheels.radius, 0.05, 2);
    w.At("front").Point(car.wheels.front, {-5, -5}, {5, 5});
    w.At("back").Point(car.wheels.back, {-5, -5}, {5, 5});
    w.At("mass", Need::Optional).Number(car.wheels.mass, 0.05, 100);
    w.At("suspensionHz", Need::Optional).Number(car.wheels.suspensionHz, 0.1, 60);
    w.At("suspensionDamping", Need::Optional).Number(car.wheels.suspensionDamping, 0, 10);
    const qt::DataReader s = j.Section("slingshot");
    s.At("anchor").Point(car.slingshot, {-5, -5}, {5, 5});
    s.At("postGap", Need::Optional).Number(car.postGap, 0, 2);
    s.At("maxStretch", Need::Optional).Number(car.maxStretch, 0.1, 10);
    s.At("springHz", Need::Optional).Number(car.springHz, 0.1, 60);
    s.At("springDamping", Need::Optional).Number(car.springDamping, 0, 10);
    return car;
}

// Anything but a JSON object gives an empty list, and LoadGameBase takes that as a broken file.
// The object's keys are the kind names; nlohmann's json iterates them in sorted order, so the list
// is alphabetical whatever the order in the file.
std::vector<PropKind> ParseKinds(const json& j, const std::string& file, qt::Log& log) {
    std::vector<PropKind> kinds;
    if (!j.is_object()) return kinds;
    const qt::DataReader all(j, file, &log);
    for (const auto& [name, value] : j.items()) {
        // The sprite and size a kind keeps if its own are missing or out of range.
        PropKind kind{name, "props/crate.svg", {0.6f, 0.6f}};
        all.At(name).At("sprite").Text(kind.sprite, 200);
        all.At(name).At("size").Point(kind.size, {0.05f, 0.05f}, {10, 10});
        kinds.push_back(kind);
    }
    return kinds;
}

}  // namespace

float RoadHeightAt(const std::vector<glm::vec2>& path, float x) {
    auto it = std::lower_bound(path.begin(), path.end(), x, [](glm::vec2 p, float v) { return p.x < v; });
    if (it == path.begin()) return path.front().y;
    if (it == path.end()) return path.back().y;
    glm::vec2 b = *it, a = *(it - 1);
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

// An unknown name gets the first kind, which is how a prop of any name plays as a crate when the
// kinds' file is broken. The list must not be empty, and the reference points into it, so it lasts
// only as long as this GameData is left unchanged.
const PropKind& GameData::Kind(const std::string& name) const {
    for (const auto& k : propKinds)
        if (k.name == name) return k;
    return propKinds.front();
}

LevelSpec LoadLevel(const std::string& path, int number, const std::vector<PropKind>& kinds, qt::Log& log) {
    std::string error;
    json j = ReadJson(path, error);
    if (error.empty()) {
        try {
            // The reader gets no log here: a wrong value has to throw, so that the catch below can
            // drop the whole level and log it once.
            return ParseLevel(qt::DataReader(j, path, nullptr), number, kinds);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    log.Error(
        fmt::format("level file {} is broken ({}); playing a plain level instead", qt::Assets::PathOf(path), error));
    return StandInLevel(number);
}

namespace {

// Everything but the levels. anyKind: the kinds' file was broken, so a level takes any prop
// name (each plays as a crate).
GameData LoadGameBase(qt::Log& log, const std::string& under, bool& anyKind) {
    GameData data;
    std::string error;
    const std::string kindsPath = under + "levels/props.json";
    data.propKinds = ParseKinds(ReadJson(kindsPath, error), qt::Assets::PathOf(kindsPath), log);
    // A file that parses but holds no kinds counts as broken too, since Kind needs at least one
    // entry.
    anyKind = !error.empty() || data.propKinds.empty();
    if (anyKind) {
        log.Error(fmt::format("prop kinds in {} are broken ({}); using crates", qt::Assets::PathOf(kindsPath),
                              error.empty() ? "no kinds" : error));
        data.propKinds = {{"crate", "props/crate.svg", {0.7f, 0.7f}}};
    }
    // ReadJson doesn't reset it, so a failure of the kinds' file would otherwise make good cars
    // look broken.
    error.clear();
    const std::string carsPath = under + "cars/cars.json";
    const json cars = ReadJson(carsPath, error);
    if (error.empty()) {
        const qt::DataReader list = qt::DataReader(cars, qt::Assets::PathOf(carsPath), &log).At("cars");
        // Called for its check of the length, not its result: the loop below runs to
        // GameCounts::cars however long the list is, so there are always that many cars.
        list.List(GameCounts::cars, GameCounts::cars, "plain cars where they are missing");
        for (int i = 0; i < GameCounts::cars; ++i) data.cars.push_back(ParseCar(list.Section(size_t(i)), i));
    } else {
        log.Error(fmt::format("cars in {} are broken ({}); using plain cars", qt::Assets::PathOf(carsPath), error));
        for (int i = 0; i < GameCounts::cars; ++i) data.cars.push_back(StandInCar(i));
    }
    data.bands = BandTable::Load(under + "config/bands.json", GameCounts::levels, log);
    return data;
}

LevelSpec LoadLevelOf(const GameData& data, bool anyKind, const std::string& under, int number, qt::Log& log) {
    // With the kinds' file broken, each level still plays, every prop a crate: one line, not 51.
    static const std::vector<PropKind> any;
    // The number is padded to two digits, so level 7 is read from levels/level07.json.
    return LoadLevel(fmt::format("{}levels/level{:02d}.json", under, number), number, anyKind ? any : data.propKinds,
                     log);
}

// A null entry in `levels` is a level nobody has asked for yet. Each level has its own allocation,
// so a reference given out stays good while others load.
struct Shared {
    GameData data;
    bool anyKind = false;
    std::vector<std::unique_ptr<LevelSpec>> levels = std::vector<std::unique_ptr<LevelSpec>>(GameCounts::levels);
};

// Loads the base on the first call and keeps it until the process ends. Any log lines go to the
// log of that first caller.
Shared& SharedData(qt::Log& log) {
    static std::unique_ptr<Shared> shared;
    if (!shared) {
        shared = std::make_unique<Shared>();
        shared->data = LoadGameBase(log, "", shared->anyKind);
    }
    return *shared;
}

}  // namespace

GameData LoadGameData(qt::Log& log, const std::string& folder) {
    const std::string under = folder.empty() ? "" : folder + "/";
    bool anyKind = false;
    GameData data = LoadGameBase(log, under, anyKind);
    for (int n = 1; n <= GameCounts::levels; ++n) data.levels.push_back(LoadLevelOf(data, anyKind, under, n, log));
    return data;
}

const GameData& SharedGameData(qt::Log& log) { return SharedData(log).data; }

const LevelSpec& SharedLevel(int number, qt::Log& log) {
    Shared& shared = SharedData(log);
    std::unique_ptr<LevelSpec>& level = shared.levels[size_t(std::clamp(number, 1, GameCounts::levels) - 1)];
    if (!level) level = std::make_unique<LevelSpec>(LoadLevelOf(shared.data, shared.anyKind, "", number, log));
    return *level;
}
