/*
 * Runs a value from start to end as a component: the factories attach it to its owner, Update adds
 * up frame time and hands eased values to apply_, and Finish or Kill ends it. Both set done_
 * before anything else, so a tween ends once.
 */
#include "runtime/anim/Tween.h"

#include "runtime/core/GameObject.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"

namespace qt {

Tween* Tween::MoveLocalX(GameObject& target, float toX, float duration, Ease ease, std::function<void()> onComplete) {
    Transform* t = &target.transform();
    // The position is read afresh on each call, so changes others make to y and z during the tween
    // survive.
    Apply apply = [t](float x) {
        glm::vec3 p = t->LocalPosition();
        p.x = x;
        t->SetLocalPosition(p);
    };
    return Value(target, t->LocalPosition().x, toX, duration, ease, std::move(apply), std::move(onComplete));
}

Tween* Tween::Value(GameObject& owner, float from, float to, float duration, Ease ease, Apply apply,
                    std::function<void()> onComplete) {
    return owner.AddComponent<Tween>(from, to, duration, ease, std::move(apply), std::move(onComplete));
}

Tween::Tween(float from, float to, float duration, Ease ease, Apply apply, std::function<void()> onComplete)
    : from_(from), to_(to), duration_(duration), ease_(ease), apply_(std::move(apply)),
      onComplete_(std::move(onComplete)) {}

void Tween::Update() {
    if (done_) return;
    elapsed_ += unscaledTime ? time().unscaledDeltaTime : time().deltaTime;
    // A whole number of frames should land on the end, whatever float sums make of it.
    const double progress = duration_ > 0 ? elapsed_ / duration_ : 1.0;
    // A duration of zero or less counts as progress 1, so the first Update finishes the tween.
    if (progress >= 1.0 - 1e-6) {
        Finish();
        return;
    }
    apply_(from_ + (to_ - from_) * EaseValue(ease_, float(progress)));
}

void Tween::Finish() {
    done_ = true;
    apply_(to_);  // exactly the target, not a float short of it
    scene().Destroy(this);
    // Emptied before the call, so the callback cannot run twice.
    if (onComplete_) std::exchange(onComplete_, nullptr)();
}

void Tween::Kill() {
    if (done_) return;
    done_ = true;
    scene().Destroy(this);
}

}  // namespace qt
