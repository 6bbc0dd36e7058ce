#pragma once
// Holds a level while the ad SDK's own question (the consent dialog) is over it: a fresh start
// straight into a level gets the question a moment after the car has set off, so the level is
// paused (through its flow) when the question comes up over a level in play and goes on when
// it has been answered. A pause the level was already in is left to its own button. A
// component beside the level's LevelFlow.
#include "runtime/core/Component.h"
#include "runtime/core/Ref.h"
#include "state/LevelFlow.h"

class ConsentHold : public qt::Component {
public:
    qt::Ref<LevelFlow> flow;

    void Update() override;

private:
    bool holding_ = false;
};
