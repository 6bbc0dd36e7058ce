#pragma once
// A placed source of stress: after a delay it plays its particle effects and hands every
// shake receiver in range a stress that falls off with distance.
#include "runtime/core/Component.h"
#include "runtime/core/Routine.h"

class TraumaInducer : public qt::Component {
public:
    float Delay = 1;
    float MaximumStress = 0.6f;
    float Range = 45;

    void Start() override;

private:
    qt::Routine Burst();
    void PlayParticles();
};
