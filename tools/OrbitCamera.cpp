/*
 * Turns a camera around a target using speeds that the mouse and the automatic turning add to and
 * that fade every frame. Update handles the keys and the automatic push; LateUpdate applies the
 * speeds to the angles, settles the distance and places the camera. Shift and R both drive
 * autoRotateOn, and rkeyActive remembers R's choice so that releasing Shift can return to it.
 */
#include "tools/OrbitCamera.h"

#include <algorithm>

#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/engine/Engine.h"
#include "runtime/input/Input.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/Rigidbody2D.h"

void OrbitCamera::Start() {
    autoRotateValue = 1;
    rkeyActive = autoRotateOn;
    glm::vec3 euler = transform().EulerAngles();
    rotationYAxis = euler.y;
    rotationXAxis = euler.x;
    // Releasing Shift restores this value, so a speed set after Start lasts only until then.
    originalAutoRotateSpeed = autoRotateSpeed;
    if (auto* body = GetComponent<qt::Rigidbody2D>()) body->SetFreezeRotation(true);
}

void OrbitCamera::Update() {
    qt::Input& input = engine().input();
    if (autoRotateOn) velocityX += autoRotateSpeed * autoRotateValue * time().deltaTime;
    if (input.GetKeyUp(qt::Key::R)) {
        autoRotateOn = !autoRotateOn;
        rkeyActive = autoRotateOn;
    }
    if (input.GetKeyDown(qt::Key::LeftShift) && !faster) {
        faster = true;
        autoRotateOn = true;
        autoRotateSpeed = autoRotateSpeedFast;
    }
    if (input.GetKeyUp(qt::Key::LeftShift) && faster) {
        faster = false;
        autoRotateSpeed = originalAutoRotateSpeed;
        if (!rkeyActive) autoRotateOn = false;
    }
    autoRotateValue = autoRotateReverse ? -1.0f : 1.0f;
}

void OrbitCamera::LateUpdate() {
    if (!target) {
        log().Warning("Orbit Camera - No Target Set");
        return;
    }
    qt::Input& input = engine().input();
    velocityX += xSpeed * input.GetAxis("Mouse X") * distance * 0.02f;
    velocityY += ySpeed * input.GetAxis("Mouse Y") * 0.02f;
    rotationYAxis += velocityX;
    rotationXAxis -= velocityY;
    rotationXAxis = ClampAngle(rotationXAxis, yMinLimit, yMaxLimit);
    glm::quat rotation = qt::Transform::FromEuler({rotationXAxis, rotationYAxis, 0});
    distance = std::clamp(distance - 5 * input.GetAxis("Mouse ScrollWheel"), distanceMin, distanceMax);
    glm::vec3 centre = target->transform().Position();
    // Looks towards the camera's place from the frame before, since the new one depends on the
    // distance settled here.
    ShortenForObstacles(centre, transform().Position());
    glm::vec3 position = rotation * glm::vec3(0, 0, -distance) + centre;
    transform().SetRotation(rotation);
    transform().SetPosition(position);
    // Held to 1 at most, so a long frame stops the turn and cannot reverse it.
    float fade = std::clamp(time().deltaTime * smoothTime, 0.0f, 1.0f);
    velocityX = glm::mix(velocityX, 0.0f, fade);
    velocityY = glm::mix(velocityY, 0.0f, fade);
}

void OrbitCamera::ShortenForObstacles(glm::vec3 from, glm::vec3 to) {
    glm::vec2 line = glm::vec2(to) - glm::vec2(from);
    float length = glm::length(line);
    // Zero when camera and target share x and y, whatever their z; the ray would have no
    // direction.
    if (length <= 0) return;
    if (auto hit = scene().physics().Raycast(glm::vec2(from), line, length)) distance -= hit->distance;
}

float OrbitCamera::ClampAngle(float angle, float min, float max) {
    // Wrapping comes before the limits, so 370 within -20 to 80 gives 10 and not 80.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}
