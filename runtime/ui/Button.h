#pragma once
// A UI button: a click calls every onClick listener. The scene binds an operation, with any
// argument captured: `button->onClick = [menu] { menu->LevelSelect_Button(7); }`.
// A component on a UI object that also carries the graphic to press.
#include "runtime/core/Signal.h"
#include "runtime/ui/Selectable.h"

namespace qt {

class Button : public Selectable {
public:
    Signal<> onClick;

protected:
    void OnClick() override { onClick.Invoke(); }
};

}  // namespace qt
