#pragma once
namespace qt {
class Scene;
}
// "GamePlay": all 50 levels and all six cars; the controller activates the chosen ones.
void BuildGamePlayScene(qt::Scene& scene);
