/*
 * Adds the pointer's horizontal movement to a wanted angle, limits it, and turns the camera to
 * that angle or part of the way there. The wanted angle is kept in rotationY, apart from the
 * camera's own, so easing loses no input.
 */
#include "tools/CameraSmoothRotation.h"

#include <algorithm>
#include <cmath>

#include "runtime/engine/Engine.h"
#include "runtime/input/Input.h"
#include "tools/OrbitCamera.h"

void CameraSmoothRotation::Update() {
    if (!playerCamera) {
        log().Info("There is no Camera Attach with " + gameObject().name);
        return;
    }
    rotationY += engine().input().GetAxis("Mouse X") * rotationSpeed;
    if (useLimits) rotationY = ClampAngle(rotationY, y_MinLimit, y_MaxLimit);
    qt::Transform& camera = playerCamera->transform();
    float angle = useSmoothness ? LerpAngle(camera.LocalEulerAngles().y, rotationY, smoothValue) : rotationY;
    camera.SetLocalEulerAngles({0, angle, 0});
}

// Both camera tools wrap and clamp angles by the same rule.
float CameraSmoothRotation::ClampAngle(float angle, float min, float max) {
    return OrbitCamera::ClampAngle(angle, min, max);
}

float CameraSmoothRotation::LerpAngle(float from, float to, float t) {
    // fmod keeps the sign of the difference, so the two corrections below bring it to at most half
    // a turn either way.
    float delta = std::fmod(to - from, 360.0f);
    if (delta < 0) delta += 360;
    if (delta > 180) delta -= 360;
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}
