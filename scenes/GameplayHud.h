#pragma once
// Builds the gameplay HUD and its dialogs (objective, pause, results, rate-us, revive,
// loading) and fills the controller's and the results screen's widget fields.
#include <string>

#include "runtime/core/Color.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Scene.h"
#include "scenes/GameplaySettings.h"

namespace qt {
class Camera;
}
class GamePlayScript;
class GameOverScript;
class SoundManagerScript;

// carSprite: the chosen car's body, for the climb's ending.
void BuildGameplayHud(qt::Scene& scene, GamePlayScript& gamePlay, GameOverScript& results, SoundManagerScript& sound,
                      const GameplaySettings& settings, qt::GameObject* camera, const std::string& carSprite);
// The full-screen loading overlay with its two-ring spinner (inactive).
qt::GameObject* BuildLoadingOverlay(qt::GameObject* canvas);
