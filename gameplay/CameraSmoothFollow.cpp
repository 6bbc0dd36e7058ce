/*
 * Trails a target at a set distance and height, easing heading and height separately in LateUpdate
 * and then turning to face it.
 */
#include "gameplay/CameraSmoothFollow.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Time.h"

// Turns the shorter way round: from 350 to 10 the delta is 20, not -340, so the result may pass
// 360.
float CameraSmoothFollow::LerpAngle(float current, float target, float t) {
    float delta = std::fmod(target - current, 360.0f);
    if (delta < 0) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return current + delta * std::clamp(t, 0.0f, 1.0f);
}

float CameraSmoothFollow::Heading(const glm::quat& rotation) {
    glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    // A forward vector pointing straight up or down has no heading.
    if (forward.x == 0 && forward.z == 0) return 0;
    return glm::degrees(std::atan2(forward.x, forward.z));
}

void CameraSmoothFollow::LateUpdate() {
    if (!target) return;
    const qt::Transform& goal = target->transform();
    float wantedAngle = Heading(goal.Rotation());
    float wantedHeight = goal.Position().y + height;
    // The camera's rotation supplies the heading only on the first run; afterwards the eased value
    // is carried over.
    float angle = heading_ ? *heading_ : Heading(transform().Rotation());
    float currentHeight = transform().Position().y;
    float dt = time().deltaTime;
    angle = LerpAngle(angle, wantedAngle, rotationDamping * dt);
    heading_ = std::remainder(angle, 360.0f);
    currentHeight += (wantedHeight - currentHeight) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
    float radians = glm::radians(angle);
    glm::vec3 position = goal.Position() - distance * glm::vec3(std::sin(radians), 0, std::cos(radians));
    position.y = currentHeight;
    // The position must be set before LookAt, which aims from it.
    transform().SetPosition(position);
    transform().LookAt(goal.Position());
}
