#pragma once
// A UI picture: a sprite (none: a flat rectangle) stretched over the RectTransform and
// tinted. A Filled image shows the fraction fillAmount, always kept in [0, 1]: from one edge
// (Horizontal, Vertical) or swept about the centre (Radial360, clockwise or not, from the
// bottom, right, top or left edge). A whole sprite turns with its object's local z rotation
// about its centre (presses still see the upright rectangle). A component on a UI object.
#include <vector>

#include "runtime/render/Painter.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/UIGraphic.h"

namespace qt {

class UIImage : public UIGraphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin per method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.

    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Shown once its pixels are made on the worker, rather than holding its first frame up
    // (a full-screen picture on a screen that is already moving).
    bool showWhenReady = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    void Draw(Painter& painter, const Canvas& canvas) override;

private:
    float Turn() const;  // degrees, counter-clockwise
    void DrawQuad(Painter& painter, const Rect& pixels, glm::vec2 from, glm::vec2 to);
    void DrawRadial(Painter& painter, const Rect& pixels);
    Vertex Corner(const Rect& pixels, glm::vec2 unit) const;
    // The pixel size the whole texture would have at this rectangle.
    glm::vec2 WholeSize(const Rect& pixels) const;

    float fillAmount_ = 1;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace qt
