#pragma once
// The back key and the put-away pause of a level scene, with the turn-the-phone card over it.
#include <vector>

#include "gameplay/BackKeyScript.h"
#include "runtime/core/GameObject.h"

class GamePlayScript;

// screens: the level's dialogs, topmost first, each with what back does on it; the loading
// overlay and the card come first on their own.
BackKeyScript* AddBackKey(qt::GameObject* managers, GamePlayScript& gamePlay,
                          std::vector<BackKeyScript::Screen> screens);
