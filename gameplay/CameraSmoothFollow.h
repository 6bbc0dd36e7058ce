#pragma once
// A chase camera for a 3D view: a set distance behind and height above the target,
// turning with its heading and height with damping, always looking at it.
#include "runtime/Component.h"
#include "runtime/GameObject.h"

class CameraSmoothFollow : public qt::Component {
public:
    qt::Ref<qt::GameObject> target;
    float distance = 10;
    float height = 5;
    float rotationDamping = 0;
    float heightDamping = 0;

    void LateUpdate() override;

    // Moves `current` towards `target` by t along the shorter way round, in degrees.
    static float LerpAngle(float current, float target, float t);
};
