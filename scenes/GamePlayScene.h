#pragma once
#include <memory>

namespace qt {
class Scene;
}
// "GamePlay": the level played and all six cars; the controller activates the chosen ones.
void BuildGamePlayScene(qt::Scene& scene);

// The same build as a few steps (managers and camera, the level's file, the level, each car, the
// HUD and dialogs, the rest), so that a scene built aside can spread it over frames. Same objects,
// same order.
class GamePlayBuild {
public:
    explicit GamePlayBuild(qt::Scene& scene);
    ~GamePlayBuild();
    // Runs the next step; true once the last has run.
    bool Step();
    int StepCount() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
