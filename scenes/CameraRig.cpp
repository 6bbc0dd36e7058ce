/*
 * Adds the two camera components and sets their speeds, targets and pitch limits, handing each
 * back for further tuning.
 */
#include "scenes/CameraRig.h"

OrbitCamera* AddOrbit(qt::GameObject* rig, qt::GameObject* target, float speed, float distance) {
    auto* orbit = rig->AddComponent<OrbitCamera>();
    orbit->target = target;
    orbit->autoRotateOn = true;
    orbit->autoRotateSpeed = speed;
    orbit->distance = distance;
    orbit->yMinLimit = -10;
    orbit->yMaxLimit = 25;
    return orbit;
}

CameraSmoothRotation* AddDragLook(qt::GameObject* object, float pitchLimit) {
    auto* look = object->AddComponent<CameraSmoothRotation>();
    look->playerCamera = object;
    look->rotationSpeed = 2;
    look->smoothValue = 0.08f;
    // One limit serves both ways: 25 gives -25 to 25, so it must not be negative.
    look->y_MinLimit = -pitchLimit;
    look->y_MaxLimit = pitchLimit;
    return look;
}
