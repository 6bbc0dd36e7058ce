#pragma once
// The card that asks the player to turn the phone (tools/RotateHint), over every scene.
#include "runtime/core/Scene.h"

class RotateHint;

RotateHint* BuildRotateHint(qt::Scene& scene);
