#pragma once
// Sends this frame's pointer press and release to the ad SDK's screens first, then the UI,
// and what the UI leaves to the world object under the pointer (through the main camera and
// the physics world).
// Owned by the Engine; runs once a frame before the game's update.
#include <glm/glm.hpp>

#include "runtime/core/GameObject.h"

namespace qt {

class Collider2D;
class Engine;
class Scene;

class PointerRouter {
public:
    void Route(Engine& engine);
    // The world object the pointer went down on, until it is released.
    GameObject* Pressed() const { return pressed_.Get(); }
    // Fingers are wide: a press this close (metres) to a collider still reaches it.
    float touchSlop = 0.3f;

private:
    void Down(Engine& engine, glm::vec2 windowPoint);
    void Up(Engine& engine, glm::vec2 windowPoint);
    GameObject* ObjectAt(Engine& engine, glm::vec2 windowPoint) const;
    static Collider2D* NearestGrab(Scene& scene, glm::vec2 world);

    Ref<GameObject> pressed_;
    bool uiHasPress_ = false;
    bool adsHavePress_ = false;
};

}  // namespace qt
