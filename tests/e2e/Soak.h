#pragma once
// A seeded random player for whole scenes and a detector of runs that cannot go on.
// The player presses real buttons, random points, drags (the stone among them), keys and the
// ad network's own buttons, all through the injected pointer and keys, from one frame hook.
// The detector calls a run stuck when for `seconds` of unscaled time either "LOADING" stays on
// screen, or the game clock stands still with no ad on screen after every control that can be
// pressed and the back key were pressed and none changed what can be pressed (a pause nobody
// taps is waiting, not stuck). Used by tests/e2e/SoakTest.cpp and, with longer runs, by scripts/soak.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/engine/Engine.h"

namespace qt::test {

// A control a press at its centre would reach now: active, interactable, not covered.
struct ReachableControl {
    std::string name;
    glm::vec2 at;  // window point
};
std::vector<ReachableControl> ReachableControls(Engine& engine);
// True while a text saying "LOADING" is shown.
bool LoadingShown(Scene& scene);

class StuckDetector {
public:
    explicit StuckDetector(double seconds) : seconds_(seconds) {}
    // Looks at the frame just run; once stuck, says why in one line (and keeps saying it).
    std::optional<std::string> Observe(Engine& engine);

private:
    double seconds_;
    std::optional<double> loadingSince_;
    std::optional<double> frozenSince_;
    std::string frozenPrint_;
    std::set<std::string> tried_;  // pressed since the clock stood still on this print ("Escape" too)
    std::optional<double> allTriedSince_;
    std::optional<std::string> reason_;
};

class Monkey {
public:
    Monkey(Engine& engine, std::uint32_t seed) : engine_(engine), rng_(seed) {}
    // Adds the frame hook that acts; the monkey must outlive the engine's frames.
    void Install();
    // Every action so far, one short line each (for the report of a failing run).
    const std::deque<std::string>& Recent() const { return recent_; }

private:
    void Act();
    void Plan();
    void PlanTap(glm::vec2 at, const std::string& what);
    void PlanDrag(glm::vec2 from, glm::vec2 to, int frames, const std::string& what);
    void PlanKey(Key key);
    std::optional<glm::vec2> StoneAt();
    glm::vec2 RandomPoint();
    int Roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng_); }
    void Note(std::string line);

    Engine& engine_;
    std::mt19937 rng_;
    std::deque<std::function<void()>> steps_;
    std::deque<std::string> recent_;
};

struct SoakOutcome {
    std::string start;  // the scene, level, car and ad mode it began with
    long frames = 0;
    std::optional<std::string> stuck;  // why, when it got stuck
    std::vector<std::string> lastActions;
};

// One seeded run from a random scene: a fresh engine and store, random ad mode.
SoakOutcome SoakRun(std::uint32_t seed, long frames, double stuckSeconds);

}  // namespace qt::test
