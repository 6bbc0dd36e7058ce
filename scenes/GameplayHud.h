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
// The bars beside (or above and below) the letterboxed view, filled with a dimmed copy of its
// backdrop (sky from the camera, the given ground up to groundLine of the height) on a canvas
// under the HUD.
void BuildViewMargins(qt::Scene& scene, qt::Camera* camera, qt::Color ground, float groundLine);
// The same bars over a world whose backdrop draws into them itself (beyondView): a shade and a rim.
void BuildViewShades(qt::Scene& scene, qt::Camera* camera);
