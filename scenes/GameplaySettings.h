/*
 * Holds the tuning values as a plain struct whose initialisers are the fallback for a missing or
 * rejected key, so changing one here also changes the game wherever the JSON is silent.
 */
#pragma once
// The gameplay scene's tuning values, read from assets/gameplay.json (defaults if broken).
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "state/ClipNames.h"

namespace qt {
class Log;
}

struct GameplaySettings {
    float maxStretch = 1.7f;
    float multi = 1.4f;
    glm::vec3 catapultOffsets{0, 0, 0};
    float springHz = 1.45f;
    float springDamping = 0;
    float stoneRadius = 0.2f;
    float stoneMass = 1;
    float bombRadius = 0.22f;
    float blastRadius = 2.4f;
    int BombCounterFillValue = 3;
    std::array<std::string, 2> StoneSoundEffect{Sounds::BarrelBreakingSound, Sounds::BombHit};
    float shakeing = 0.35f;
    glm::vec3 followOffset{-5.5f, -1.8f, 10};
    // Half the height of the view: 6.2 shows 12.4 units.
    float cameraSize = 6.2f;
    bool stratCountDown = true;
};

GameplaySettings LoadGameplaySettings(const std::string& path, qt::Log& log);
