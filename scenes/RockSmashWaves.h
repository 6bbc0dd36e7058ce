#pragma once
// The wave table of the rock-smash mode: sixteen waves that grow harder, more rocks, shorter
// gaps and harder pushes, with a message for each wave cleared.
#include <vector>

#include "rockmode/RockWaves.h"

std::vector<RockWaves> RockSmashWaves();
