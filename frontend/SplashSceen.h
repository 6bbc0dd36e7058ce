#pragma once
// Drives the splash scene: plays the splash sound and moves on to the menu. Its wait makes
// the game's sounds meanwhile, one a frame, so no later scene holds a frame up making them.
#include <cstddef>

#include "runtime/core/Component.h"
#include "runtime/core/Routine.h"

class SplashSceen : public qt::Component {
public:
    void Start() override;
    void Update() override;
    qt::Routine GoToMainMenu();

private:
    size_t soundsMade_ = 0;
};
