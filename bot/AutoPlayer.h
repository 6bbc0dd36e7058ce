#pragma once
// The built-in player (--autoplay): plays the car game through the same input path as a
// person. It drags the real stone and lets go, choosing each pull by predicting the flight
// to the next prop ahead, and learns the slingshot's response from every release.
// Installed on the engine as a frame hook; lives as long as the engine.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/GameObject.h"

namespace qt {
class Engine;
}
class SlingShotScript;

struct LevelResult {
    int level = 0;
    bool won = false;
    int stonesUsed = 0;
    int stonesGiven = 0;
    double seconds = 0;
};

class AutoPlayer {
public:
    enum class Mode {
        Climb,     // after a loss, try the same level again (a player's way up)
        EveryLevel,  // after a loss, go on to the next level (proves all 50)
    };
    AutoPlayer(qt::Engine& engine, Mode mode, int lastLevel = 50);
    static std::shared_ptr<AutoPlayer> Install(qt::Engine& engine, Mode mode, int lastLevel = 50);

    const std::vector<LevelResult>& Results() const { return results_; }
    bool Finished() const { return finished_; }
    std::string Summary() const;
    // Called each frame by the engine hook.
    void Tick();

private:
    struct Shot {
        qt::Ref<qt::GameObject> stone;
        glm::vec2 pull{0, 0};  // stone minus anchor at the let-go
        glm::vec2 predictedRelease{0, 0};
        bool measured = false;
        bool landed = false;
        glm::vec2 last{0, 0};
        qt::Ref<qt::GameObject> target;
        int framesLeft = 0;
    };
    void PlayLevel();
    void MenuStep();
    bool Stuck();
    void Report(const LevelResult& result, const char* why);
    void Finish();
    void HandleLevelEnd();
    bool HandleAds();
    bool PressUi(const std::string& objectName);
    std::optional<glm::vec2> ChoosePull(const SlingShotScript& sling, glm::vec2 target, glm::vec2 carVelocity);
    void Learn(Shot& shot);
    void Drag();

    qt::Engine& engine_;
    Mode mode_;
    int lastLevel_;
    std::vector<LevelResult> results_;
    bool finished_ = false;
    int sceneLoads_ = -1;
    bool levelOver_ = false;
    bool recorded_ = false;
    bool restartingStuck_ = false;
    float furthest_ = -1e9f;
    double stuckSince_ = -1;
    int currentLevel_ = 1;
    double levelStart_ = 0;
    double levelEnd_ = 0;
    int stonesGiven_ = 0;
    int releases_ = 0;
    int pressCooldown_ = 0;
    double watchVideoUntil_ = -1;

    // The drag in progress.
    qt::Ref<qt::GameObject> dragStone_;
    glm::vec2 dragPull_{0, 0};
    int dragFrame_ = 0;
    std::vector<Shot> shots_;
    qt::Ref<qt::GameObject> lastTarget_;
    float aimShift_ = 0;  // metres added to the aim at the current prop after misses

    // What the bot has learned of the slingshot: release velocity = gain * (anchor - pull)
    // + bias, and where the stone leaves relative to the anchor.
    float gain_ = 8.5f;
    glm::vec2 bias_{0, 0};
    glm::vec2 releaseOffset_{0.9f, -0.1f};  // the stone leaves about a metre past the anchor
    int samples_ = 0;
};
