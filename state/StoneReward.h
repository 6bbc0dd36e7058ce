#pragma once
// What a watched extra-stones video pays, asked of the level by the ad listener: the stone
// manager gives `stones` more after `time` seconds. Lets the ad listener sit below the gameplay.
#include "runtime/core/Component.h"
#include "runtime/core/Routine.h"

class StoneReward : public qt::Component {
public:
    virtual qt::Routine GiveStones(float time, int stones) = 0;
};
