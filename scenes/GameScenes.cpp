#include "scenes/GameScenes.h"

#include "ads/AdsManager.h"
#include "runtime/Engine.h"
#include "scenes/DemoScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RockSmashScene.h"
#include "scenes/SplashScene.h"
#include "state/GameConstants.h"
#include "state/GameUtilities.h"

void RegisterGameScenes(qt::Engine& engine) {
    engine.RegisterScene("Splash", BuildSplashScene);
    engine.RegisterScene("MainMenu", BuildMainMenuScene);
    engine.RegisterScene("GamePlay", BuildGamePlayScene);
    engine.RegisterScene("RockSmash", BuildRockSmashScene);
    engine.RegisterScene("Demo", BuildDemoScene);
    GameUtilities::LoadSettings(engine.log());
    AdsManager::Attach(engine);
    // `--scene GamePlay --level N --car N` starts straight in a level; the menu sets both itself.
    GameConstants::levelNo = engine.config().level;
    GameConstants::carNo = engine.config().car;
}

std::string FirstSceneName(const qt::EngineConfig&) { return "Splash"; }
