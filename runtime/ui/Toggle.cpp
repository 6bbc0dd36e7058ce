/*
 * Keeps the switch's state and its graphic in step; both change before onValueChanged fires, so
 * listeners see the new state.
 */
#include "runtime/ui/Toggle.h"

namespace qt {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (UIGraphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

}  // namespace qt
