#pragma once
// What a watched revive video pays, asked of the level by the ad listener: in the car game the
// props manager clears the props around the car. Lets the ad listener sit below the gameplay.
#include "runtime/core/Component.h"

class ReviveReward : public qt::Component {
public:
    virtual void ReviveFromCollision() = 0;
};
