#pragma once
// Sends this frame's pointer press and release to the screens over the game first (the ad
// SDK's), then the UI, and what the UI leaves to the world object under the pointer (through
// the main camera and the physics world).
// Owned by the Engine; runs once a frame before the game's update.
#include <functional>

#include <glm/glm.hpp>

#include "runtime/core/GameObject.h"

namespace qt {

class Collider2D;
class Input;
class Scene;
class UiSystem;

class PointerRouter {
public:
    // What lies over everything the game draws: down says whether it took the press; the
    // release of a press it took goes to up.
    void SetOverlay(std::function<bool(glm::vec2)> down, std::function<void(glm::vec2)> up) {
        overlayDown_ = std::move(down);
        overlayUp_ = std::move(up);
    }
    void Route(Input& input, Scene& scene, UiSystem& ui);
    // The world object the pointer went down on, until it is released.
    GameObject* Pressed() const { return pressed_.Get(); }
    // Fingers are wide: a press this close (metres) to a collider still reaches it.
    float touchSlop = 0.3f;

private:
    void Down(Scene& scene, UiSystem& ui, glm::vec2 windowPoint);
    void Up(Scene& scene, UiSystem& ui, glm::vec2 windowPoint);
    GameObject* ObjectAt(Scene& scene, glm::vec2 windowPoint) const;
    static Collider2D* NearestGrab(Scene& scene, glm::vec2 world);

    std::function<bool(glm::vec2)> overlayDown_;
    std::function<void(glm::vec2)> overlayUp_;
    Ref<GameObject> pressed_;
    bool uiHasPress_ = false;
    bool adsHavePress_ = false;
};

}  // namespace qt
