#pragma once
// Helpers for tests that go through the simulated ad network: its journal and overlays, and
// presses on its buttons and on UI buttons through the real pointer path.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/engine/Engine.h"
#include "runtime/platform/SimulatedAdNetwork.h"
#include "runtime/ui/UiSystem.h"
#include "tests/TestSupport.h"

namespace qt::test {

inline SimulatedAdNetwork& Sim(TestEngine& t) { return static_cast<SimulatedAdNetwork&>(t->ads()); }

inline EngineConfig AdsConfig(const std::string& mode) {
    EngineConfig config;
    config.ads = mode;
    return config;
}

// Runs frames until the condition holds; false if it never does within maxFrames.
inline bool RunUntil(TestEngine& t, const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        t->Frame();
    }
    return done();
}

// Down on one frame, up on the next, at a window point. Injected from a frame hook, as a
// script or a bot does, since each frame starts by clearing the last one's input.
inline void Tap(TestEngine& t, glm::vec2 at) {
    auto step = std::make_shared<int>(0);
    Engine& engine = *t.engine;
    engine.AddFrameHook([step, at, &engine] {
        if (*step == 0) engine.input().InjectPointerDown(at);
        if (*step == 1) engine.input().InjectPointerUp(at);
        ++*step;
    });
    t.Frames(2);
}

// Taps an ad button ("AdClose", "AdConsentYes"...) if it is on screen.
inline bool PressAd(TestEngine& t, const std::string& name) {
    std::optional<glm::vec2> at = t->ads().WindowCenterOf(name);
    if (at) Tap(t, *at);
    return at.has_value();
}

// Taps a UI object by name if it is on screen.
inline bool PressUi(TestEngine& t, const std::string& name) {
    std::optional<glm::vec2> at = t->ui().WindowCenterOf(t.scene(), name);
    if (at) Tap(t, *at);
    return at.has_value();
}

inline size_t CallCount(SimulatedAdNetwork& sim, const std::string& line) {
    size_t n = 0;
    for (const auto& c : sim.Calls()) n += c == line;
    return n;
}

}  // namespace qt::test
