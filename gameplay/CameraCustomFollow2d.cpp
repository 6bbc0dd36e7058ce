/*
 * Sets the camera to the target's position minus the offset.
 */
#include "gameplay/CameraCustomFollow2d.h"

void CameraCustomFollow2d::Update() {
    if (!target) return;
    transform().SetPosition(target->transform().Position() - offset);
}
