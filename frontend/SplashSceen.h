#pragma once
// Drives the splash scene: plays the splash sound and moves on to the menu.
#include "runtime/core/Component.h"
#include "runtime/core/Routine.h"

class SplashSceen : public qt::Component {
public:
    void Start() override;
    qt::Routine GoToMainMenu();
};
