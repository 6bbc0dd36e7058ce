#include "runtime/ui/PointerRouter.h"

#include <cmath>
#include <utility>

#include "runtime/core/Scene.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Collider2D.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/UiSystem.h"

namespace qt {

void PointerRouter::Route(Input& input, Scene& scene, UiSystem& ui) {
    if (!input.PointerDown() && !input.PointerUp()) return;
    if (input.PointerDown() && input.PointerUp()) {
        // Both in one frame: still held means a release then a new press, else a tap.
        if (input.PointerHeld()) {
            Up(scene, ui, input.PointerUpPosition());
            Down(scene, ui, input.PointerDownPosition());
        } else {
            Down(scene, ui, input.PointerDownPosition());
            Up(scene, ui, input.PointerUpPosition());
        }
        return;
    }
    if (input.PointerDown()) Down(scene, ui, input.PointerDownPosition());
    if (input.PointerUp()) Up(scene, ui, input.PointerUpPosition());
}

void PointerRouter::Down(Scene& scene, UiSystem& ui, glm::vec2 windowPoint) {
    // The ad SDK's screens lie over everything the game draws.
    adsHavePress_ = overlayDown_ && overlayDown_(windowPoint);
    if (adsHavePress_) return;
    uiHasPress_ = ui.PointerDown(scene, windowPoint);
    if (uiHasPress_) return;
    GameObject* target = ObjectAt(scene, windowPoint);
    pressed_ = target;
    if (target) target->ForEachLiveComponent([](Component& c) { c.OnPointerDown(); });
}

void PointerRouter::Up(Scene& scene, UiSystem& ui, glm::vec2 windowPoint) {
    if (std::exchange(adsHavePress_, false)) return overlayUp_(windowPoint);
    if (uiHasPress_) {
        ui.PointerUp(scene, windowPoint);
        uiHasPress_ = false;
        return;
    }
    // The release goes to the object that took the press, wherever the pointer is now.
    GameObject* target = pressed_.Get();
    pressed_.Reset();
    if (target) target->ForEachLiveComponent([](Component& c) { c.OnPointerUp(); });
}

// Presses are rare: a walk over the colliders costs nothing a frame.
Collider2D* PointerRouter::NearestGrab(Scene& scene, glm::vec2 p) {
    Collider2D* best = nullptr;
    float bestDistance = 0;
    for (Collider2D* c : scene.FindObjectsOfType<Collider2D>()) {
        if (c->pressRadius <= 0 || !c->enabled()) continue;
        float d = glm::length(c->bounds().center() - p);
        if (d <= c->pressRadius && (!best || d < bestDistance)) best = c, bestDistance = d;
    }
    return best;
}

GameObject* PointerRouter::ObjectAt(Scene& scene, glm::vec2 windowPoint) const {
    Camera* camera = Camera::Main(scene);
    if (!camera) return nullptr;
    glm::vec3 world = camera->ScreenToWorldPoint(windowPoint);
    glm::vec2 p{world.x, world.y};
    auto owner = [](Collider2D* c) { return &c->gameObject(); };
    if (Collider2D* grab = NearestGrab(scene, p)) return owner(grab);
    if (Collider2D* hit = scene.physics().OverlapPoint(p); hit && !hit->isTrigger()) return owner(hit);
    // Nothing right under the finger: try a ring around it, nearest first.
    for (float r : {touchSlop * 0.5f, touchSlop}) {
        for (int k = 0; k < 8; ++k) {
            float a = float(k) * 0.785398f;
            Collider2D* hit = scene.physics().OverlapPoint(p + r * glm::vec2(std::cos(a), std::sin(a)));
            if (hit && !hit->isTrigger()) return owner(hit);
        }
    }
    return nullptr;
}

}  // namespace qt
