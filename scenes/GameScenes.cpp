#include "scenes/GameScenes.h"

#include "runtime/Engine.h"
#include "scenes/GamePlayScene.h"
#include "scenes/PlaceholderScene.h"
#include "state/GameConstants.h"

void RegisterGameScenes(qt::Engine& engine) {
    engine.RegisterScene("Placeholder", BuildPlaceholderScene);
    engine.RegisterScene("MainMenu", BuildPlaceholderScene);
    engine.RegisterScene("GamePlay", BuildGamePlayScene);
    GameConstants::levelNo = engine.config().level;
    GameConstants::carNo = engine.config().car;
}

std::string FirstSceneName(const qt::EngineConfig&) { return "GamePlay"; }
