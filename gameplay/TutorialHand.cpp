/*
 * Advances a looping clock each frame, turns it into a pose relative to the stone, and places the
 * hand so that its fingertip lands there. PoseAt depends on nothing but the time and the settings,
 * so it can be worked out for any moment of the cycle.
 */
#include "gameplay/TutorialHand.h"

#include <algorithm>

#include "gameplay/SlingShotScript.h"
#include "runtime/engine/Engine.h"

namespace {
float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}
}  // namespace

void TutorialHand::OnEnable() { t_ = 0; }

TutorialHand::Pose TutorialHand::PoseAt(float t) const {
    // In from below right, press, pull back, let go, and away; then a short rest.
    const glm::vec2 approach{0.9f, -1.1f};
    // The phases are shares of the cycle: at 2.6 seconds the pull runs from 0.65 to 1.56, and from
    // 2.34 on the hand is invisible until the next cycle.
    float u = t / cycleSeconds;
    Pose p;
    if (u < 0.15f) {
        p.tip = approach * (1 - Smooth(u / 0.15f));
        p.alpha = Smooth(u / 0.08f);
    } else if (u < 0.25f) {
        p.press = Smooth((u - 0.15f) / 0.1f);
    } else if (u < 0.6f) {
        p.tip = pull * Smooth((u - 0.25f) / 0.35f);
        p.press = 1;
    } else if (u < 0.7f) {
        p.tip = pull;
        p.press = 1 - Smooth((u - 0.6f) / 0.1f);
    } else {
        float away = Smooth((u - 0.7f) / 0.2f);
        p.tip = pull + glm::vec2(0, -0.6f) * away;
        p.alpha = 1 - away;
    }
    return p;
}

glm::vec3 TutorialHand::StonePosition() {
    if (!stone_)
        for (SlingShotScript* s : scene().FindObjectsOfType<SlingShotScript>())
            if (!s->isReleased && s->spring) stone_ = &s->gameObject();
    return stone_ ? stone_->transform().Position() : transform().Position();
}

void TutorialHand::Update() {
    t_ += engine().time().unscaledDeltaTime;
    // Subtracting, rather than setting zero, carries the excess into the next cycle and keeps the
    // rhythm even.
    if (t_ >= cycleSeconds) t_ -= cycleSeconds;
    Pose p = PoseAt(t_);
    glm::vec3 at = StonePosition();
    float scale = 1 - 0.15f * p.press;
    // The centre sits below the target by the scaled finger length. Fully pressed, that is 0.5 *
    // 0.85 = 0.425, so the fingertip stays on its point while the hand shrinks.
    transform().SetPosition({at.x + p.tip.x, at.y + p.tip.y - fingertip * scale, at.z});
    transform().SetLocalScale(glm::vec3(scale, scale, 1));
    if (look) look->color.a = p.alpha;
}
