#pragma once
// Builds the six cars of the gameplay scene: body, wheels on suspension, the slingshot with
// its bands and anchor, and the first stone.
#include "gameplay/StoneManager.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Scene.h"
#include "scenes/GameplaySettings.h"
#include "scenes/LevelData.h"

struct BuiltCar {
    qt::GameObject* root = nullptr;  // inactive until chosen
    StonesData slingshot;
};

BuiltCar BuildCar(qt::Scene& scene, int index, const CarSpec& car, glm::vec2 start);
// Puts the first stone into a car's slingshot, filled as the stone manager fills a new one.
void LoadFirstStone(qt::Scene& scene, const StonesData& slingshot, StoneManager& manager,
                    const qt::ObjectTemplate& stone);
