#pragma once
// The scene's 2D physics world (Box2D). One per scene load; 1 unit = 1 metre.
// Owned by the Scene; Step runs inside the engine's fixed step, DeliverEvents right after it.
namespace qt {

class Scene;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene) : scene_(scene) {}
    void Step(float dt);
    // Collision and trigger events recorded during Step, delivered in order.
    void DeliverEvents();

private:
    Scene& scene_;
};

}  // namespace qt
