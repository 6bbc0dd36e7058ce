#include "scenes/GameScenes.h"

#include "runtime/Engine.h"
#include "scenes/PlaceholderScene.h"

void RegisterGameScenes(qt::Engine& engine) { engine.RegisterScene("Placeholder", BuildPlaceholderScene); }

std::string FirstSceneName(const qt::EngineConfig&) { return "Placeholder"; }
