#pragma once
// Registers every scene of the game with the engine and names the first one.
#include <string>

namespace qt {
class Engine;
struct EngineConfig;
}  // namespace qt

void RegisterGameScenes(qt::Engine& engine);
// Starts straight into `level` with the chosen car, the way `--scene GamePlay --level N` does
// (the scene loads at the end of the frame).
void StartInLevel(qt::Engine& engine, int level);
// The scene a plain start opens with.
std::string FirstSceneName(const qt::EngineConfig& config);
// What the game cannot play of an otherwise well-formed command line (a level or car it does
// not have), in one line; "" when there is nothing wrong.
std::string GameConfigProblem(const qt::EngineConfig& config);
