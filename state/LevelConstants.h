#pragma once
// The fixed per-level data: the cash a completed level pays and the start of the level timer,
// plus the level texts. Filled before first use and never changed; read by index.
#include <array>
#include <string_view>

#include "state/GameCounts.h"

class LevelConstants {
public:
    static const std::array<std::string_view, 10> levelObjective;
    static const std::array<std::string_view, 10> exerciseObjective;
    static const std::array<int, GameCounts::levels> levelReward;  // cash, by level number - 1
    static const std::array<int, 10> levelTime;  // seconds, by GameConstants::mode - 1
    static const std::array<std::string_view, 10> levelTime_LS;
    static const std::array<int, 11> levelMistakes;
    static const std::array<int, 10> totalCount;
    static const std::array<std::string_view, 3> bounsHint;
};
