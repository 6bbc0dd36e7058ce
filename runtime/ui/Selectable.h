#pragma once
// Base of the pressable UI controls (Button, Toggle). UiSystem hands a click to the control
// on the top-most UI graphic under the pointer (or on an ancestor of it); a control that is
// not interactable, disabled or on a hidden object does nothing. A component on a UI object.
#include "runtime/core/Component.h"

namespace qt {

class Selectable : public Component {
public:
    bool interactable = true;

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    // Acts as a click: nothing unless interactable. True when it acted.
    bool Press();

protected:
    virtual void OnClick() = 0;
};

}  // namespace qt
