#include "scenes/LevelData.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "runtime/Assets.h"
#include "runtime/Log.h"
#include "state/GameCounts.h"

using nlohmann::json;

namespace {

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

qt::Color ColorOf(const json& j) {
    if (!j.is_array() || j.size() < 3) throw std::runtime_error("a colour is three numbers from 0 to 1");
    float a = j.size() > 3 ? j[3].get<float>() : 1.0f;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), a};
}

glm::vec2 Vec2Of(const json& j) {
    if (!j.is_array() || j.size() != 2) throw std::runtime_error("a point is two numbers");
    return {j[0].get<float>(), j[1].get<float>()};
}

// A plain level: a gentle road with one crate, so a broken file still plays.
LevelSpec StandInLevel(int number) {
    LevelSpec level;
    level.name = fmt::format("Level {}", number);
    level.sky = {0.52f, 0.78f, 0.96f, 1};
    level.groundTop = {0.42f, 0.68f, 0.27f, 1};
    level.groundBottom = {0.33f, 0.24f, 0.16f, 1};
    level.road = {0.55f, 0.42f, 0.28f, 1};
    for (float x = -20; x <= 80; x += 1) level.path.push_back({x, x > 10 ? (x - 10) * 0.03f : 0});
    level.props.push_back({"crate", {20, 0.3f + 0.35f}});
    level.finish = 45;
    return level;
}

LevelSpec ParseLevel(const json& j, int number) {
    LevelSpec level;
    level.name = j.value("name", fmt::format("Level {}", number));
    level.sky = ColorOf(j.at("sky"));
    level.groundTop = ColorOf(j.at("groundTop"));
    level.groundBottom = ColorOf(j.at("groundBottom"));
    level.road = ColorOf(j.at("road"));
    level.finish = j.at("finish").get<float>();
    for (const auto& p : j.at("path")) level.path.push_back(Vec2Of(p));
    if (level.path.size() < 2) throw std::runtime_error("the path needs at least two points");
    for (size_t i = 1; i < level.path.size(); ++i)
        if (level.path[i].x <= level.path[i - 1].x) throw std::runtime_error("the path must run left to right");
    for (const auto& p : j.at("props"))
        level.props.push_back({p.at("kind").get<std::string>(), {p.at("x").get<float>(), p.at("y").get<float>()}});
    if (level.props.empty()) throw std::runtime_error("a level needs at least one prop");
    return level;
}

CarSpec ParseCar(const json& j) {
    CarSpec car;
    car.name = j.at("name").get<std::string>();
    car.power = j.at("power").get<std::string>();
    car.weight = j.at("weight").get<std::string>();
    car.damage = j.at("damage").get<std::string>();
    car.price = j.at("price").get<int>();
    car.bodySprite = j.at("body").get<std::string>();
    car.bodySize = Vec2Of(j.at("bodySize"));
    for (const auto& p : j.at("hull")) car.hull.push_back(Vec2Of(p));
    if (car.hull.size() < 3 || car.hull.size() > 8) throw std::runtime_error("a hull has 3 to 8 points");
    car.mass = j.at("mass").get<float>();
    car.force = Vec2Of(j.at("force"));
    car.maxVelocity = j.at("maxVelocity").get<float>();
    car.torque = j.at("torque").get<float>();
    const json& w = j.at("wheels");
    car.wheels.sprite = w.at("sprite").get<std::string>();
    car.wheels.radius = w.at("radius").get<float>();
    car.wheels.front = Vec2Of(w.at("front"));
    car.wheels.back = Vec2Of(w.at("back"));
    car.wheels.mass = w.value("mass", 1.0f);
    car.wheels.suspensionHz = w.value("suspensionHz", 4.0f);
    car.wheels.suspensionDamping = w.value("suspensionDamping", 0.7f);
    const json& s = j.at("slingshot");
    car.slingshot = Vec2Of(s.at("anchor"));
    car.postGap = s.value("postGap", 0.3f);
    car.maxStretch = s.value("maxStretch", 1.6f);
    car.springHz = s.value("springHz", 1.6f);
    car.springDamping = s.value("springDamping", 0.05f);
    return car;
}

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

}  // namespace

float RoadHeightAt(const std::vector<glm::vec2>& path, float x) {
    auto it = std::lower_bound(path.begin(), path.end(), x, [](glm::vec2 p, float v) { return p.x < v; });
    if (it == path.begin()) return path.front().y;
    if (it == path.end()) return path.back().y;
    glm::vec2 b = *it, a = *(it - 1);
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

const PropKind& GameData::Kind(const std::string& name) const {
    for (const auto& k : propKinds)
        if (k.name == name) return k;
    return propKinds.front();
}

LevelSpec LoadLevel(const std::string& path, int number, qt::Log& log) {
    std::string error;
    json j = ReadJson(path, error);
    if (error.empty()) {
        try {
            return ParseLevel(j, number);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    log.Error(fmt::format("level file {} is broken ({}); playing a plain level instead", qt::Assets::PathOf(path), error));
    return StandInLevel(number);
}

GameData LoadGameData(qt::Log& log) {
    GameData data;
    std::string error;
    json kinds = ReadJson("levels/props.json", error);
    try {
        if (error.empty())
            for (auto& [name, k] : kinds.items())
                data.propKinds.push_back({name, k.at("sprite").get<std::string>(), Vec2Of(k.at("size"))});
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty() || data.propKinds.empty()) {
        log.Error(fmt::format("prop kinds in {} are broken ({}); using crates", qt::Assets::PathOf("levels/props.json"), error));
        data.propKinds = {{"crate", "props/crate.svg", {0.7f, 0.7f}}};
    }
    for (int n = 1; n <= GameCounts::levels; ++n)
        data.levels.push_back(LoadLevel(fmt::format("levels/level{:02d}.json", n), n, log));
    error.clear();
    json cars = ReadJson("cars/cars.json", error);
    for (int i = 0; i < GameCounts::cars; ++i) {
        try {
            if (!error.empty()) throw std::runtime_error(error);
            data.cars.push_back(ParseCar(cars.at("cars").at(static_cast<size_t>(i))));
        } catch (const std::exception& e) {
            log.Error(fmt::format("car {} in {} is broken ({}); using a plain car", i + 1,
                                  qt::Assets::PathOf("cars/cars.json"), e.what()));
            data.cars.push_back(StandInCar(i));
        }
    }
    return data;
}
