#pragma once
// Shows a new player the throw over the real slingshot: a hand presses the waiting stone,
// pulls it back and lets go, again and again. It runs on the real clock, because the level
// waits (game time stands still) while the objective panel that owns it is up.
#include <glm/glm.hpp>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/render/SpriteRenderer.h"

class TutorialHand : public qt::Component {
public:
    qt::Ref<qt::SpriteRenderer> look;
    float cycleSeconds = 2.6f;
    glm::vec2 pull{-1.7f, -0.8f};  // back and down: a throw up and ahead of the car
    float fingertip = 0.5f;  // from the hand's centre up to its fingertip

    void OnEnable() override;
    void Update() override;
    // Where the fingertip is and how firmly it presses (0 hovering, 1 pressed) at `t` seconds
    // into a cycle, for a stone at the origin.
    struct Pose {
        glm::vec2 tip{0, 0};
        float press = 0;
        float alpha = 1;
    };
    Pose PoseAt(float t) const;

private:
    glm::vec3 StonePosition();
    qt::Ref<qt::GameObject> stone_;
    float t_ = 0;
};
