#pragma once
// Easing curves for tweens: map progress t in [0, 1] to an eased factor, 0 at t = 0 and
// exactly 1 at t = 1 (back and elastic overshoot in between). Pure functions, any thread.
namespace qt {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
};

float EaseValue(Ease ease, float t);

}  // namespace qt
