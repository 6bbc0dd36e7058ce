#pragma once
// The rock-smash screens: the HUD with the swing buttons and counters, the wave banner, the
// title card, the results panel, the pause and revive dialogs and the loading overlay.
#include <glm/glm.hpp>

#include "runtime/core/GameObject.h"
#include "runtime/core/Scene.h"

class GamePlayScript;
class GameOverScript;
class RockManager;
class HammerController;
class SoundManagerScript;

// Where the showcase rig sits behind the look pivot while a run is on.
inline constexpr glm::vec3 kRockPlayOffset{0, 0, -12};

struct RockHudParts {
    GamePlayScript* gamePlay;
    GameOverScript* results;
    RockManager* rocks;
    HammerController* hammer;
    SoundManagerScript* sound;
    qt::GameObject* showcase;  // the orbiting rig: on for the title card, off in play
};

void BuildRockSmashHud(qt::Scene& scene, const RockHudParts& parts);
