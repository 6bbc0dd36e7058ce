/*
 * Moves the object by the difference between this frame's noise offset and the last one, so
 * movement from elsewhere is kept underneath. The two stored offsets are what the shake has added
 * so far, and Update takes them off again once shakeBool is off.
 */
#include "gameplay/StressReceiver.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Noise.h"
#include "runtime/core/Time.h"
#include "runtime/core/Transform.h"

namespace {
// Noise of about 0 to 1 is stretched to -1 to 1, so 0.75 becomes 0.5. Each axis reads its own row
// of the noise, which keeps the axes from moving in step.
float Shake(float t, int axis) { return 2 * qt::PerlinNoise(float(axis), t) - 1; }
bool IsZero(glm::vec3 v) { return glm::dot(v, v) < 1e-10f; }
}  // namespace

void StressReceiver::Update() {
    float shake = std::pow(shakeing, TraumaExponent);  // pow(0, 0) is 1
    qt::Transform& t = transform();
    if (shakeBool) {
        glm::vec3 previousPosition = _lastPosition;
        glm::vec3 previousRotation = _lastRotation;
        float noiseTime = float(time().time) * 25;
        _lastPosition =
            glm::vec3(MaximumTranslationShake.x * Shake(noiseTime, 0), MaximumTranslationShake.y * Shake(noiseTime, 1),
                      MaximumTranslationShake.z * Shake(noiseTime, 2)) *
            shake;
        _lastRotation =
            glm::vec3(MaximumAngularShake.x * Shake(noiseTime, 3), MaximumAngularShake.y * Shake(noiseTime, 4),
                      MaximumAngularShake.z * Shake(noiseTime, 5)) *
            shake;
        // An old offset of 0.2 and a new one of 0.5 move the object by 0.3.
        t.SetLocalPosition(t.LocalPosition() + (_lastPosition - previousPosition));
        t.SetLocalEulerAngles(t.LocalEulerAngles() + _lastRotation - previousRotation);
        _trauma = std::clamp(_trauma - time().deltaTime, 0.0f, 1.0f);
        return;
    }
    // After the first frame at rest both offsets are zero, so later frames leave the transform
    // alone.
    if (IsZero(_lastPosition) && IsZero(_lastRotation)) return;
    t.SetLocalPosition(t.LocalPosition() - _lastPosition);
    t.SetLocalEulerAngles(t.LocalEulerAngles() - _lastRotation);
    _lastPosition = glm::vec3(0);
    _lastRotation = glm::vec3(0);
}

void StressReceiver::InduceStress(float Stress) { _trauma = std::clamp(_trauma + Stress, 0.0f, 1.0f); }
