#pragma once
// Turns a camera about its vertical axis by horizontal pointer drags, within optional limits
// and eased towards the wanted angle. Degrees.
#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"

class CameraSmoothRotation : public qt::Component {
public:
    qt::Ref<qt::GameObject> playerCamera;
    float rotationSpeed = 5;
    bool useSmoothness = true;
    float smoothValue = 1;
    bool useLimits = true;
    float y_MinLimit = 0;
    float y_MaxLimit = 0;
    float rotationY = 0;

    void Update() override;

    static float ClampAngle(float angle, float min, float max);
    // From `from` towards `to` by t (0..1) along the shorter way round the circle.
    static float LerpAngle(float from, float to, float t);
};
