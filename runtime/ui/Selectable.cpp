/*
 * Turns a press into OnClick, but only while the control is interactable.
 */
#include "runtime/ui/Selectable.h"

namespace qt {

bool Selectable::Press() {
    if (!IsInteractable()) return false;
    OnClick();
    return true;
}

}  // namespace qt
