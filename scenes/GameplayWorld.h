#pragma once
// Builds one level's world: the road with its filled mountain, scenery, and the props.
#include "gameplay/PropsManagerScript.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Camera.h"
#include "scenes/LevelData.h"

// The level's root (inactive); its standing props are added to `props`.
qt::GameObject* BuildLevel(qt::Scene& scene, int number, const LevelSpec& level, const GameData& data,
                           qt::GameObject* viewer, Props& props);
// The root of a level that is not played in this load (inactive, empty).
qt::GameObject* EmptyLevel(qt::Scene& scene, int number);
// The camera draws no sky or hills behind the level's ground (an opaque one).
void CoverWithGround(qt::Camera& camera, const LevelSpec& level);
