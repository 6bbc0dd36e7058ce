/*
 * Maps a tween's progress to an eased factor. EaseValue clamps t, returns both ends untouched and
 * picks a curve; the Out and InOut helpers take an in curve as a function pointer and build the
 * other two shapes from it. No state is kept between calls.
 */
#include "runtime/anim/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qt {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // about 10% overshoot

float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
float InSine(float t) { return 1 - std::cos(t * kPi / 2); }
// Negative until t passes about 0.63: at t = 0.5 it gives 0.25 * (1.351 - 1.702), about -0.088.
float InBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
float InElastic(float t) {
    // At t = 0 the formula would give about -0.0005, not 0. InOut also lands here with exactly 1
    // at its midpoint.
    if (t <= 0 || t >= 1) return t;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}

// Out and in-out curves are mirrors of the in curve.
float Out(float (*in)(float), float t) { return 1 - in(1 - t); }
// InQuad at t = 0.25 gives 0.5 * 0.5 / 2 = 0.125, and at 0.75 the mirrored 0.875.
float InOut(float (*in)(float), float t) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }

}  // namespace

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t == 0 || t == 1) return t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return InQuad(t);
        case Ease::OutQuad:
            return Out(InQuad, t);
        case Ease::InOutQuad:
            return InOut(InQuad, t);
        case Ease::InCubic:
            return InCubic(t);
        case Ease::OutCubic:
            return Out(InCubic, t);
        case Ease::InOutCubic:
            return InOut(InCubic, t);
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            return Out(InSine, t);
        case Ease::InOutSine:
            return InOut(InSine, t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return Out(InBack, t);
        case Ease::InOutBack:
            return InOut(InBack, t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return Out(InElastic, t);
        case Ease::InOutElastic:
            return InOut(InElastic, t);
    }
    return t;
}

}  // namespace qt
