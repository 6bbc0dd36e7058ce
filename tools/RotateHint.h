#pragma once
// The game is landscape: while the screen is taller than wide, a card over the whole scene asks
// the player to turn the phone, and takes every press. The scene is told each time the card
// comes up (a level pauses under it), so turning back finds the level under its pause dialog.
// The ad network's banner and consent question wait behind the card while it is up.
// Sits on the card's canvas; reads the window size each frame.
#include <functional>

#include <glm/glm.hpp>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"

class RotateHint : public qt::Component {
public:
    qt::Ref<qt::GameObject> card;  // the object named "RotateHint"
    std::function<void()> whenShown;

    static bool Upright(glm::vec2 windowSize) { return windowSize.y > windowSize.x; }

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
    void OnDestroy() override;

private:
    void Refresh();
    bool holding_ = false;
};
