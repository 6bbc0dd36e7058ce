#pragma once
// A UI on/off switch. A click flips isOn; SetIsOn notifies onValueChanged only when the
// value changes (SetIsOnWithoutNotify never). The graphic (a check mark) is shown while on.
// A component on a UI object.
#include "runtime/core/Ref.h"
#include "runtime/core/Signal.h"
#include "runtime/ui/Selectable.h"
#include "runtime/ui/UIGraphic.h"

namespace qt {

class Toggle : public Selectable {
public:
    Ref<UIGraphic> graphic;
    Signal<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Start() override { ShowGraphic(); }

protected:
    void OnClick() override { SetIsOn(!isOn_); }

private:
    void ShowGraphic();
    bool isOn_ = false;
};

}  // namespace qt
