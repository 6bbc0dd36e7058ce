#pragma once
namespace qt {
class Scene;
}
// "MainMenu": the whole front end. The main menu panel, the level selection, the garage
// (car selection with its showcase), the settings panel, the exit dialog and the loading
// overlay, all on one canvas; MainMenuScript switches between them.
void BuildMainMenuScene(qt::Scene& scene);
