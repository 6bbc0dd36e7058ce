#include "runtime/anim/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace qt {

namespace {

// A long frame over a very short looping clip crosses each event at most this often.
constexpr int kMaxCrossings = 64;

// Adds every point offset + k * period that the playhead meets on its way from prev to cur,
// prev excluded and cur included.
void Crossings(double offset, double period, float prev, float cur, int index,
               std::vector<std::pair<float, int>>& out) {
    const double dir = cur >= prev ? 1 : -1;
    // Start a little behind prev; the first test skips what rounding put there.
    double k = dir > 0 ? std::floor((prev - offset) / period) : std::ceil((prev - offset) / period);
    for (int n = 0; n < kMaxCrossings + 2; ++n, k += dir) {
        const double at = offset + k * period;
        if (dir * (at - prev) <= 0) continue;
        if (dir * (at - cur) > 0) break;
        out.emplace_back(float(at), index);
    }
}

}  // namespace

void AnimationState::SetTime(float t) {
    time_ = Clamped() ? std::clamp(t, 0.0f, length()) : t;
    rewound_ = false;
    ++changes_;
    clip_.Sample(*root_, ClipTime(time_));
}

void AnimationState::Begin() {
    if (rewound_) time_ = speed < 0 ? length() : 0;
    rewound_ = false;
    enabled = true;
    ++changes_;
}

void AnimationState::Rewind() {
    enabled = false;
    time_ = 0;
    rewound_ = true;
    ++changes_;
}

bool AnimationState::Clamped() const {
    return clip_.wrapMode == WrapMode::Once || clip_.wrapMode == WrapMode::ClampForever || length() <= 0;
}

float AnimationState::ClipTime(float t) const {
    const float len = length();
    if (Clamped()) return std::clamp(t, 0.0f, len);
    if (clip_.wrapMode == WrapMode::Loop) {
        float m = std::fmod(t, len);
        return m < 0 ? m + len : m;
    }
    float m = std::fmod(t, 2 * len);
    if (m < 0) m += 2 * len;
    return m <= len ? m : 2 * len - m;
}

void AnimationState::Advance(float dt) {
    const float prev = time_;
    float cur = prev + speed * dt;
    bool finished = false;
    if (Clamped()) {
        cur = std::clamp(cur, 0.0f, length());
        // Once ends where it runs out; an end already reached counts as reaching it now.
        finished = clip_.wrapMode == WrapMode::Once &&
                   ((speed > 0 && cur >= length()) || (speed < 0 && cur <= 0) || length() <= 0);
    }
    time_ = cur;
    const std::uint32_t before = changes_;
    clip_.Sample(*root_, ClipTime(cur));
    FireEvents(prev, cur, finished);
    // An event may have played, stopped or moved this state; then that stands.
    if (changes_ != before) return;
    if (finished) Rewind();
    // Whole cycles are dropped so a clip looping for hours keeps its float precision.
    if (!Clamped()) {
        const float cycle = clip_.wrapMode == WrapMode::Loop ? length() : 2 * length();
        time_ = std::fmod(time_, cycle);
        if (time_ < 0) time_ += cycle;
    }
}

void AnimationState::FireEvents(float prev, float cur, bool finished) {
    if (prev == cur && !finished) return;
    const auto& events = clip_.Events();
    const float len = length();
    std::vector<std::pair<float, int>> due;
    for (int i = 0; i < int(events.size()); ++i) {
        const float e = events[i].time;
        if (Clamped()) {
            const bool met = cur >= prev ? (e > prev && e <= cur) : (e < prev && e >= cur);
            if (met || (finished && e == cur)) due.emplace_back(e, i);
        } else if (clip_.wrapMode == WrapMode::Loop) {
            Crossings(e, len, prev, cur, i, due);
        } else {
            Crossings(e, 2.0 * len, prev, cur, i, due);
            if (e > 0 && e < len) Crossings(2.0 * len - e, 2.0 * len, prev, cur, i, due);
        }
    }
    const bool forward = cur >= prev;
    std::stable_sort(due.begin(), due.end(), [forward](const auto& a, const auto& b) {
        return forward ? a.first < b.first : a.first > b.first;
    });
    for (const auto& [at, index] : due)
        if (events[index].call) events[index].call();
}

}  // namespace qt
