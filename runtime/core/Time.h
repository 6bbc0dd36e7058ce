#pragma once
// Game time of one engine, in seconds. Scaled time drives the game (a scale of 0 pauses
// physics, waits and timers); unscaled time keeps running. Written only by the engine loop.
#include <cstdint>

namespace qt {

struct Time {
    double time = 0;  // scaled seconds since the engine started
    double unscaledTime = 0;  // real (or fixed headless) seconds since start
    float deltaTime = 0;  // scaled duration of this frame
    float unscaledDeltaTime = 0;  // unscaled duration of this frame
    float timeScale = 1;  // 0 pauses, 1 is normal speed
    float fixedDeltaTime = 1.0f / 60.0f;  // one physics step
    int maxStepsPerFrame = 5;  // catch-up cap: a slow frame never spirals
    float maximumDeltaTime = 1.0f / 3.0f;  // a stalled frame counts as this long at most
    double fixedAccumulator = 0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;  // true while fixed-step hooks run

    // The duration hooks should use: the fixed step inside fixed-step hooks, else the frame's.
    float Delta() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
};

}  // namespace qt
