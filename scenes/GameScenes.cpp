/*
 * Connects the game to the engine: scene names are tied to their build functions, then settings,
 * saved progress, ads and the chosen level and car are made ready before a scene is built. The
 * level and car travel through GameConstants, which the GamePlay build reads, so they must be set
 * before that scene loads.
 */
#include "scenes/GameScenes.h"

#include <fmt/format.h>

#include "ads/AdsManager.h"
#include "runtime/engine/Engine.h"
#include "scenes/DemoScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RockSmashScene.h"
#include "scenes/SplashScene.h"
#include "state/GameConstants.h"
#include "state/GameCounts.h"
#include "state/GameUtilities.h"
#include "state/SavedProgress.h"
#include "state/SceneNames.h"

void RegisterGameScenes(qt::Engine& engine) {
    engine.RegisterScene(SceneNames::Splash, BuildSplashScene);
    engine.RegisterScene(SceneNames::MainMenu, BuildMainMenuScene);
    engine.RegisterScene(SceneNames::GamePlay, BuildGamePlayScene);
    engine.RegisterScene(SceneNames::RockSmash, BuildRockSmashScene);
    engine.RegisterScene("Demo", BuildDemoScene);
    GameUtilities::LoadSettings(engine.log());
    // Before any scene reads a key, whichever scene comes first.
    SavedProgress::Prepare(engine.store(), engine.log());
    AdsManager::Attach(engine);
    // `--scene GamePlay --level N --car N` starts straight in a level; the menu sets both itself.
    GameConstants::levelNo = engine.config().level;
    GameConstants::carNo = engine.config().car;
}

// Stores the level before asking for the load, because the GamePlay build reads it from
// GameConstants. The car number is left as it was.
void StartInLevel(qt::Engine& engine, int level) {
    GameConstants::levelNo = level;
    engine.LoadScene(SceneNames::GamePlay);
}

std::string FirstSceneName(const qt::EngineConfig&) { return SceneNames::Splash; }

// Both ranges include their ends. The level is checked first, so with level 0 and car 0 only the
// level is reported.
std::string GameConfigProblem(const qt::EngineConfig& config) {
    auto outside = [](const char* flag, int value, int last) {
        return fmt::format("{} wants a whole number from 1 to {}, not \"{}\"", flag, last, value);
    };
    if (config.level < 1 || config.level > GameCounts::levels)
        return outside("--level", config.level, GameCounts::levels);
    if (config.car < 1 || config.car > GameCounts::cars) return outside("--car", config.car, GameCounts::cars);
    return "";
}
