#pragma once
// What a player can see of a running level of the car game, read-only and in one place: its
// phase (from LevelFlow), the chosen car, the props still standing, the stones and which
// dialog is up. Made from a scene, it keeps weak handles to the level's managers, so it may be
// kept for the life of a scene and reads as invalid once the scene is gone. The bot plays
// through it; nothing in it changes the game.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/GameObject.h"

class GamePlayScript;
class LevelFlow;
class PropsManagerScript;
class SlingShotScript;
class StoneManager;
namespace qt {
class Rigidbody2D;
class Scene;
}  // namespace qt

// One stone or bomb, as it is now.
struct StoneView {
    qt::Ref<qt::GameObject> object;
    glm::vec2 position{0, 0};
    glm::vec2 velocity{0, 0};
    glm::vec2 anchor{0, 0};  // where the bands pull it to
    float reach = 0;  // the farthest a pull takes it from the anchor
    float radius = 0;
    float stiffness = 0;  // of the bands, per unit of the stone's mass (1/s^2)
    float blastRadius = 0;  // a bomb's blast area; 0 for a stone
    bool waiting = false;  // in the slingshot, not held: ready to be pulled
    bool released = false;  // has left the bands
    bool spent = false;  // has hit the path or a prop
};

// A prop still standing: where it is, its half size, and the height it will stand at once it
// has dropped into the place of a broken one below it.
struct TargetView {
    qt::Ref<qt::GameObject> object;
    glm::vec2 position{0, 0};
    glm::vec2 half{0.3f, 0.3f};
    float restY = 0;
};

class LevelView {
public:
    explicit LevelView(qt::Scene& scene);

    // The scene is a level of the car game and still loaded.
    bool Valid() const;
    const LevelFlow& Flow() const;
    int Level() const;
    qt::GameObject* Car() const;
    const qt::Rigidbody2D* CarBody() const;
    // The props still standing, in the level's order.
    std::vector<TargetView> Targets() const;
    int StonesLeft() const;
    // The stone in the chosen car's slingshot, ready to be pulled, if there is one.
    std::optional<StoneView> WaitingStone() const;
    // Any stone or bomb; none once it is gone.
    static std::optional<StoneView> Stone(const qt::GameObject* stone);

    bool OfferOpen() const;  // the revive or extra-stones dialog, waiting for yes or no
    bool PauseOpen() const;
    bool ObjectiveOpen() const;  // the level waits for OK on its objective panel
    bool ResultsOpen() const;
    bool RateUsOpen() const;
    bool Won() const;  // the level-complete results (rather than the failed ones)
    int Stars() const;  // what a won level earned (0 before)

private:
    static StoneView ViewOf(const SlingShotScript& sling);

    qt::Scene* scene_;
    qt::Ref<GamePlayScript> gamePlay_;
    qt::Ref<PropsManagerScript> props_;
    qt::Ref<StoneManager> stones_;
};
