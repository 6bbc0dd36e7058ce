#pragma once
// The two big panels of the menu scene, built by MainMenuScene.cpp. Each returns its
// component, which sits on an object of its own beside the (inactive) panel, so its set-up
// runs when the menu scene is created.
#include <vector>

#include "runtime/core/GameObject.h"
#include "scenes/LevelData.h"

class CarSelectionScript;
class LevelSelectionScript;
class MainMenuScript;
class SoundManagerScript;

LevelSelectionScript* BuildLevelSelectionPanel(qt::GameObject* canvas, MainMenuScript& menu, SoundManagerScript& sound);
// Fills the menu's HammerSelection_UI and HammerSelection_obj.
CarSelectionScript* BuildCarSelectionPanel(qt::GameObject* canvas, MainMenuScript& menu, SoundManagerScript& sound,
                                           const std::vector<CarSpec>& cars);
