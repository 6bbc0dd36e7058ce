/*
 * Freezes the current clip by setting its speed to 0, then has a coroutine set it back to 1 a
 * second later.
 */
#include "tools/AnimationHandler.h"

#include "runtime/core/GameObject.h"

void AnimationHandler::Start() { animationComponent = GetComponent<qt::Animation>(); }

void AnimationHandler::PauseAnimation() {
    animationComponent->State(animationComponent->clip).speed = 0;
    StartCoroutine(PlayAgain());
}

qt::Routine AnimationHandler::PlayAgain() {
    co_await qt::WaitForSeconds(1);
    animationComponent->State(animationComponent->clip).speed = 1;
}
