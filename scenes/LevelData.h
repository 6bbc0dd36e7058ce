#pragma once
// The game's data files: the 50 levels, the prop kinds, the six cars and the bands' looks,
// read from assets/.
// A missing or broken file gives one clear log line and a plain stand-in, never a crash.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Color.h"
#include "scenes/BandLook.h"

namespace qt {
class Log;
}

struct PropKind {
    std::string name;
    std::string sprite;
    glm::vec2 size{0.6f, 0.6f};  // metres
};

struct PropPlacement {
    std::string kind;
    glm::vec2 position{0, 0};  // centre, metres
};

struct LevelSpec {
    std::string name;
    qt::Color sky;
    qt::Color groundTop;
    qt::Color groundBottom;
    qt::Color road;
    float finish = 0;
    std::vector<glm::vec2> path;  // the road's surface, left to right
    std::vector<PropPlacement> props;
};

struct WheelSpec {
    std::string sprite;
    float radius = 0.3f;
    glm::vec2 front{0.9f, -0.4f};  // from the body's centre, metres
    glm::vec2 back{-0.9f, -0.4f};
    float mass = 1;
    float suspensionHz = 4;
    float suspensionDamping = 0.7f;
};

struct CarSpec {
    std::string name;
    std::string power;
    std::string weight;
    std::string damage;
    int price = 0;
    std::string bodySprite;
    glm::vec2 bodySize{2.8f, 1.2f};  // sprite size, metres
    std::vector<glm::vec2> hull;  // collider outline, metres from the centre
    float mass = 10;
    glm::vec2 force{120, 0};
    float maxVelocity = 4;
    float torque = 40;
    WheelSpec wheels;
    glm::vec2 slingshot{0, 0.9f};  // the back post (the anchor), from the body's centre
    float postGap = 0.3f;  // back post to front post
    float maxStretch = 1.6f;
    float springHz = 1.6f;
    float springDamping = 0.05f;
};

struct GameData {
    std::vector<PropKind> propKinds;
    std::vector<LevelSpec> levels;  // always 50 (none in SharedGameData's)
    std::vector<CarSpec> cars;  // always 6
    BandTable bands;  // the look around each level's road
    const PropKind& Kind(const std::string& name) const;
};

// The road's height at x, between the path's points (clamped to its ends).
float RoadHeightAt(const std::vector<glm::vec2>& path, float x);

// Reads every level and car from the assets (or from the same files under `folder`); problems
// are logged and stand-ins used.
GameData LoadGameData(qt::Log& log, const std::string& folder = "");
// The same for the scenes, read once per process (the asset root is the process's): the kinds,
// cars and bands on the first call, without levels; each level on its first use. A menu reads
// no level and a level only its own, and neither reads them again.
const GameData& SharedGameData(qt::Log& log);
const LevelSpec& SharedLevel(int number, qt::Log& log);
// `path` is an asset name ("levels/level07.json") or an absolute file; its props must be of these
// kinds. Without kinds (their own file was broken) a prop of any name is taken and plays as a crate.
LevelSpec LoadLevel(const std::string& path, int number, const std::vector<PropKind>& kinds, qt::Log& log);
