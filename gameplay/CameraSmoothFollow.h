#pragma once
// A chase camera for a 3D view: a set distance behind and height above the target,
// turning with its heading and height with damping, always looking at it.
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"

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
    // The turn about the vertical axis that takes the forward axis (0, 0, 1) where `rotation`
    // points it, in degrees in (-180, 180]; 0 for a rotation that points it straight up or down.
    static float Heading(const glm::quat& rotation);

private:
    // The camera's own heading, kept as an angle: read back from its rotation as Euler angles,
    // a heading beyond ±90° folds into pitch and roll and the camera swings round to the front.
    std::optional<float> heading_;
};
