#pragma once
// The castle of the rock-smash mode: the first rock that reaches it stops the run and, when a
// rewarded video is ready, opens the revive offer; every rock that reaches it bursts.
#include "runtime/core/Component.h"
#include "runtime/core/Scene.h"

class GamePlayScript;

class CastleScript : public qt::Component {
public:
    qt::Ref<GamePlayScript> gamePlay;
    qt::ObjectTemplate RockBrokenPaticles;
    qt::ObjectTemplate BoomParticles;

    void OnCollisionEnter2D(const qt::Collision2D& collision) override;

private:
    void StopRun();
};
