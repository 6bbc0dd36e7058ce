#include "gameplay/ConsentHold.h"

#include "runtime/engine/Engine.h"
#include "runtime/platform/AdNetwork.h"

// Full-screen ads cover the whole engine (no update runs under them), so a screen of the SDK's
// seen from here is its question.
void ConsentHold::Update() {
    if (!flow) return;
    const bool asked = engine().ads().CoversScreen();
    if (asked && !holding_ && flow->Phase() == LevelPhase::Playing) holding_ = flow->Pause();
    if (asked || !holding_) return;
    holding_ = false;
    if (flow->Phase() == LevelPhase::Paused) flow->Resume();
}
