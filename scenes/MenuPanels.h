#pragma once
// The two big panels of the menu scene, built by MainMenuScene.cpp. Each returns its
// component, which sits on the (inactive) panel object, so it starts when the panel opens.
#include <vector>

#include "runtime/GameObject.h"
#include "scenes/LevelData.h"

class CarSelectionScript;
class LevelSelectionScript;
class MainMenuScript;
class SoundManagerScript;

LevelSelectionScript* BuildLevelSelectionPanel(qt::GameObject* canvas, MainMenuScript& menu,
                                               SoundManagerScript& sound);
// Fills the menu's HammerSelection_UI and HammerSelection_obj.
CarSelectionScript* BuildCarSelectionPanel(qt::GameObject* canvas, MainMenuScript& menu, SoundManagerScript& sound,
                                           const std::vector<CarSpec>& cars);
