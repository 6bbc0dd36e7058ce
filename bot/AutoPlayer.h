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

#include "bot/ShotPlanner.h"
#include "gameplay/LevelView.h"
#include "runtime/core/GameObject.h"
#include "state/GameCounts.h"

namespace qt {
class Engine;
}

struct LevelResult {
    int level = 0;
    bool won = false;
    int stonesUsed = 0;
    int stonesGiven = 0;
    double seconds = 0;
    // The closest call: how near the car's nose came to a prop before a stone took it (0 for
    // the prop it ran into), in metres and in seconds at the car's speed then.
    float closest = 0;
    float closestSeconds = 0;
    int stars = 0;  // what the results gave a won level
};

class AutoPlayer {
public:
    enum class Mode {
        Climb,  // after a loss, try the same level again (a player's way up)
        EveryLevel,  // after a loss, go on to the next level (proves all 50)
    };
    AutoPlayer(qt::Engine& engine, Mode mode, int lastLevel = GameCounts::levels);
    static std::shared_ptr<AutoPlayer> Install(qt::Engine& engine, Mode mode, int lastLevel = GameCounts::levels);

    const std::vector<LevelResult>& Results() const { return results_; }
    bool Finished() const { return state_ == State::Finished; }
    std::string Summary() const;
    // Called each frame by the engine hook.
    void Tick();

    // For a player outside the engine who drags by touch (the browser test), the bot's aim and
    // never its hands: the world point to pull the loaded stone to, let go that many 60ths of a
    // second from now (a slow browser needs more than a drag's frames); nothing while it would
    // wait for a surer shot.
    std::optional<glm::vec2> Advise(int framesToLetGo);
    // That player lets go of the loaded stone now: its flight teaches the bot, as its own do,
    // and marks the prop it will take. Watch follows the flights; once a frame.
    void LetGo();
    void Watch();

private:
    // The last result stays on screen this long before the game quits (a watcher, a picture).
    static constexpr int kLingerFrames = 90;
    int quitIn_ = 0;
    // What the bot is doing; one at a time.
    enum class State {
        Menu,  // in the menus: on to the highest unlocked level
        Aiming,  // a level in play: choosing the next throw
        Drawing,  // pulling a stone back to let it go
        Watching,  // a rewarded video is on: keeping it up until it pays
        Unsticking,  // the car stopped getting anywhere: pause, then restart
        Ending,  // the level has ended: waiting for its results
        Leaving,  // the result is counted: on to the next level
        Finished,
    };
    struct Shot {
        qt::Ref<qt::GameObject> stone;
        std::vector<qt::Ref<qt::GameObject>> covers;  // the props its measured flight is going to take
        glm::vec2 pull{0, 0};  // stone minus anchor at the let-go
        glm::vec2 anchor{0, 0};  // where the anchor was at the let-go
        bot::CarState car;  // and the car
        glm::vec2 expected{0, 0};
        bool measured = false;
        bool blast = false;  // a bomb: what its blast area passed stays taken
        int framesLeft = 0;
    };
    struct Aim {
        bot::PlannedShot shot;
        qt::Ref<qt::GameObject> target;
    };
    void EnterLevel();
    void LevelStep();
    void PlayLevel();
    void MenuStep();
    bool Stuck();
    void Unstick();
    void Report(const LevelResult& result, const char* why);
    void Finish();
    void HandleResults();
    void GoOn(bool won);
    bool HandleAdScreens();
    bool PressUi(const std::string& objectName);
    // The best shot now at the most pressing prop, if it is good enough to take; with `only`,
    // the best shot at that prop, however good.
    std::optional<Aim> ChooseShot(const StoneView& sling, qt::GameObject* only = nullptr);
    std::vector<qt::GameObject*> Covered() const;
    std::optional<StoneView> WaitingStone();
    const std::vector<glm::vec2>& Road();
    void Learn(Shot& shot);
    void Foresee();
    void Measure();
    void Drag();
    void RecordShot(const StoneView& stone);
    std::optional<StoneView> LoadedStone();
    LevelResult Result(bool won) const;

    qt::Engine& engine_;
    Mode mode_;
    int lastLevel_;
    State state_ = State::Menu;
    std::vector<LevelResult> results_;
    int sceneLoads_ = -1;
    std::optional<LevelView> view_;  // the level being played
    float furthest_ = -1e9f;
    double stuckSince_ = -1;
    int currentLevel_ = 1;
    double levelStart_ = 0;
    double levelEnd_ = -1;  // game time the level ended, once it has
    int stonesGiven_ = 0;
    int releases_ = 0;
    int pressCooldown_ = 0;
    double watchVideoUntil_ = -1;
    std::vector<std::pair<qt::Ref<qt::GameObject>, float>> standing_;  // the props ahead and their near edges
    float closest_ = 0, closestSeconds_ = 0;  // the level's closest call so far

    // The drag in progress.
    qt::Ref<qt::GameObject> dragStone_;
    qt::Ref<qt::GameObject> dragTarget_;
    glm::vec2 dragPull_{0, 0};
    int dragFrame_ = 0;
    int planCooldown_ = 0;
    std::vector<Shot> shots_;
    qt::Ref<qt::GameObject> waitingStone_;  // the stone last found waiting in the bands
    qt::Ref<qt::GameObject> roadObject_;  // the road below, kept with the placement it was read in
    std::uint64_t roadStamp_ = 0;
    std::vector<glm::vec2> road_;

    bot::ReleaseModel model_;  // what the bot has learned of the slingshot
};
