#pragma once
// The pieces both orbiting camera rigs are made of (the rock arena's and the car showcase's).
#include "runtime/core/GameObject.h"
#include "tools/CameraSmoothRotation.h"
#include "tools/OrbitCamera.h"

// Circles the target on its own, at the given speed and distance, pitched between -10 and 25
// degrees by drags.
OrbitCamera* AddOrbit(qt::GameObject* rig, qt::GameObject* target, float speed, float distance);
// Turns the object with the player's drags, smoothed, pitched no further than the limit.
CameraSmoothRotation* AddDragLook(qt::GameObject* object, float pitchLimit);
