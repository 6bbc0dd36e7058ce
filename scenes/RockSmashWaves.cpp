/*
 * Builds the sixteen waves from the loop index alone, so the difficulty lies in a few linear
 * formulas and the same table comes out on each call.
 */
#include "scenes/RockSmashWaves.h"

#include <fmt/format.h>

namespace {

const char* const kCheers[] = {"NICE SMASH!", "ROCK SOLID!",  "STONE COLD!",  "BOULDER BASHER!",
                               "CRUSHED IT!", "QUARRY KING!", "UNBREAKABLE!", "HAMMER TIME!"};

}  // namespace

std::vector<RockWaves> RockSmashWaves() {
    std::vector<RockWaves> waves;
    for (int i = 0; i < 16; ++i) {
        RockWaves w;
        w.name = fmt::format("Wave {}", i + 1);
        // Early waves open one side at a time, so a new player learns both swings.
        w.LeftWaveStartDelay = i == 1 ? 2.5f : 0.5f;
        w.RightWaveStartDelay = i == 0 ? 1.5f : 0.8f + 0.4f * float(i % 3);
        // Integer division adds a rock every second wave: the left side goes 1, 0, 2, 2, 3 and
        // ends at 8, while the right goes 0, 2, 2, 3, 3 and ends at 9.
        w.LeftRockQuantity = i == 1 ? 0 : 1 + i / 2;
        w.RightRockQuantity = i == 0 ? 0 : 1 + (i + 1) / 2;
        w.LeftRockTimeDelay = std::max(0.9f, 2.6f - 0.12f * float(i));
        w.RightRockTimeDelay = std::max(0.9f, 2.8f - 0.12f * float(i));
        w.LeftRockSpeed = 1.4f + 0.12f * float(i);
        w.RightRockSpeed = 1.4f + 0.13f * float(i);
        w.AchevementText = kCheers[i % 8];
        waves.push_back(w);
    }
    return waves;
}
