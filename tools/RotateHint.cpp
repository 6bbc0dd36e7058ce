#include "tools/RotateHint.h"

#include "runtime/engine/Engine.h"

void RotateHint::Refresh() {
    const bool upright = Upright(engine().graphics().WindowSize());
    if (!card || card->activeSelf() == upright) return;
    if (upright && whenShown) whenShown();  // before the card: the scene sees what was under it
    card->SetActive(upright);
    holding_ = upright;
    engine().ads().HoldBehindGameCard(upright);
}

// The next scene's card takes over, if it has one; without, nothing stays hidden.
void RotateHint::OnDestroy() {
    if (holding_) engine().ads().HoldBehindGameCard(false);
}
