#pragma once
// Base of the UI elements that draw (UIImage, UIText): a colour that animation clips can tint
// and whether presses land on it (raycastTarget). Drawn by its Canvas in tree order inside
// the object's RectTransform; an object without a RectTransform draws nothing.
#include "runtime/core/Color.h"
#include "runtime/core/Component.h"

namespace qt {

class Canvas;
class Painter;
class RectTransform;

class UIGraphic : public Component, public Tintable {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    Color GetTint() const override { return color; }
    void SetTint(Color tint) override { color = tint; }

    RectTransform* rectTransform() const;
    virtual void Draw(Painter& painter, const Canvas& canvas) = 0;
};

}  // namespace qt
