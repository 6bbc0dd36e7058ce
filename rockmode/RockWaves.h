#pragma once
// One wave of the rock-smash mode: how many rocks come from each side, when and how hard
// they are pushed, and the message shown once the wave is cleared. The three flags are the
// wave's progress, written by RockManager. Seconds and newtons.
#include <string>

struct RockWaves {
    std::string name;  // a label for whoever edits the table
    float LeftWaveStartDelay = 0;
    float RightWaveStartDelay = 0;
    int LeftRockQuantity = 0;
    float LeftRockTimeDelay = 0;
    float LeftRockSpeed = 0;
    bool LeftWaveFinished = false;
    int RightRockQuantity = 0;
    float RightRockTimeDelay = 0;
    float RightRockSpeed = 0;
    bool RightWaveFinished = false;
    bool WaveFinished = false;
    std::string AchevementText;
};
