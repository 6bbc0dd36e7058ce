#pragma once
// A UI label: a string drawn in its RectTransform with a size (canvas units), colour,
// alignment, word wrapping at the rectangle's width, and an optional outline or drop shadow
// for legibility over busy backgrounds. The string is rendered once per change (TextRenderer);
// colour changes and scale animations render nothing. By default a text takes no presses, so
// a label never hides the button it sits on. A component on a UI object.
#include <string>

#include <glm/glm.hpp>

#include "runtime/render/TextRenderer.h"
#include "runtime/ui/UIGraphic.h"

namespace qt {

class UIText : public UIGraphic {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    std::string text;
    int fontSize = 14;
    std::string font = "DejaVuSans.ttf";
    bool bold = false;
    Alignment alignment = Alignment::UpperLeft;
    bool wrap = true;
    bool outline = false;
    Color outlineColor = Color::Black();
    float outlineWidth = 1;  // canvas units
    bool shadow = false;
    Color shadowColor = {0, 0, 0, 0.5f};
    glm::vec2 shadowOffset{1, -1};  // canvas units, y up

    UIText() { raycastTarget = false; }
    void Draw(Painter& painter, const Canvas& canvas) override;

private:
    TextStyle Style(const Canvas& canvas, float width) const;
    // A colour that has held a few frames is drawn from glyphs made in it (a plain copy); one
    // that keeps changing (a fade, a pulse) tints white glyphs as they are copied.
    Color lastColor_ = Color::White();
    int steadyFrames_ = 0;
};

}  // namespace qt
