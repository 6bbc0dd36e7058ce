#pragma once
// Builds the scene "RockSmash": the castle, the hammer above it, the rock spawn points on both
// sides, the arena and the mode's HUD, wired to the shared gameplay controller and results
// screen.
#include "runtime/core/Scene.h"

void BuildRockSmashScene(qt::Scene& scene);
