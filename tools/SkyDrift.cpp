#include "tools/SkyDrift.h"

#include <cmath>
#include <utility>

#include "runtime/core/Time.h"

// The sky moves in steps of a fifth of a second: a slow drift looks the same, and the frames
// between steps repeat, so the renderer can keep the menu as a picture for them.
void SkyDrift::Update() {
    pending_ += time().unscaledDeltaTime;
    if (pending_ < stepSeconds) return;
    const float seconds = std::exchange(pending_, 0.0f);
    auto* own = GetComponent<qt::RectTransform>();
    const float halfWidth = own ? own->Size().x / 2 : 640;
    for (const Cloud& cloud : clouds) Drift(cloud, seconds, halfWidth);
    if (sun) {
        glm::vec3 angles = sun->transform().LocalEulerAngles();
        angles.z = std::fmod(angles.z + sunDegreesPerSecond * seconds, 360.0f);
        sun->transform().SetLocalEulerAngles(angles);
    }
}

// The clouds are anchored at the centre; one that has left one side comes in at the other.
void SkyDrift::Drift(const Cloud& cloud, float seconds, float halfWidth) const {
    if (!cloud.rect) return;
    glm::vec2 at = cloud.rect->anchoredPosition();
    const float reach = halfWidth + cloud.rect->sizeDelta.x / 2;
    at.x += cloud.speed * seconds;
    if (at.x > reach) at.x -= 2 * reach;
    if (at.x < -reach) at.x += 2 * reach;
    cloud.rect->SetAnchoredPosition(at);
}
