#pragma once
// A tween: a component that eases one value from a start to an end over a duration, then
// calls its completion once and removes itself. It lives on the object it moves, so it
// dies with it (no completion then) and pauses while the object is inactive. Runs on
// scaled time unless `unscaledTime` is set (a time scale of 0 then holds a scaled tween).
// Durations in seconds; create from any hook on the main thread.
#include <functional>

#include "runtime/anim/Ease.h"
#include "runtime/core/Component.h"

namespace qt {

class Tween : public Component {
public:
    using Apply = std::function<void(float value)>;

    // Moves the target's local x from where it is now to toX; other axes are untouched.
    static Tween* MoveLocalX(GameObject& target, float toX, float duration, Ease ease,
                             std::function<void()> onComplete = {});
    // Eases from `from` to `to`, handing each frame's value to apply.
    static Tween* Value(GameObject& owner, float from, float to, float duration, Ease ease, Apply apply,
                        std::function<void()> onComplete = {});

    Tween(float from, float to, float duration, Ease ease, Apply apply, std::function<void()> onComplete);

    bool unscaledTime = false;

    void Update() override;
    // Stops where it is, without the completion call.
    void Kill();
    bool Done() const { return done_; }

private:
    void Finish();

    float from_, to_, duration_;
    Ease ease_;
    Apply apply_;
    std::function<void()> onComplete_;
    double elapsed_ = 0;
    bool done_ = false;
};

}  // namespace qt
