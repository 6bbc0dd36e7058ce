#pragma once
// Lets an animation hold itself still for a second: an event on the clip calls PauseAnimation,
// and the clip runs on at normal speed one second of game time later.
#include "runtime/anim/Animation.h"
#include "runtime/core/Component.h"
#include "runtime/core/Routine.h"

class AnimationHandler : public qt::Component {
public:
    qt::Ref<qt::Animation> animationComponent;

    void Start() override;
    void PauseAnimation();
    qt::Routine PlayAgain();
};
