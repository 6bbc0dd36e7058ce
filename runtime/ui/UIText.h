#pragma once
// A UI label: a string drawn in its RectTransform with a size (canvas units), colour,
// alignment, word wrapping at the rectangle's width, and an optional outline or drop shadow
// for legibility over busy backgrounds. The string is rendered once per change (TextRenderer);
// colour changes and scale animations render nothing. By default a text takes no presses, so
// a label never hides the button it sits on. With bestFit a string too long for its rectangle
// is drawn smaller (down to minFontSize) until its lines fit, so a number never spills off its
// plate whatever its digits. A component on a UI object.
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "runtime/core/Rect.h"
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
    bool bestFit = false;
    int minFontSize = 10;
    // Of a line's box, the height its letters reach: a text fits when its lines, less what the
    // first keeps free above and below (and the whole width), lie inside its rectangle.
    static constexpr float kInkShare = 0.8f;

    UIText() { raycastTarget = false; }
    void Draw(Painter& painter, const Canvas& canvas) override;
    // Where the string's letters land this frame, back-buffer pixels, after wrapping, fitting
    // and alignment: its lines' box less the space a line keeps above and below its letters (a
    // wrapped text's box is as wide as its rectangle); empty when nothing is drawn.
    Rect DrawnRect(const Canvas& canvas);

private:
    TextStyle Style(const Canvas& canvas, float width) const;
    static float InkHeight(float linesHeight, int pixelSize);
    int FittedPixels(TextRenderer& renderer, TextStyle style, glm::vec2 box, bool prepare);
    TextStyle FittedStyle(const Canvas& canvas, glm::vec2 size, bool prepare);

    // The last fit, kept while the string, its box and its size stay the same.
    std::string fittedText_;
    glm::vec2 fittedBox_{0, 0};
    int fittedFrom_ = 0, fitted_ = 0;
    // A colour that has held a few frames is drawn from glyphs made in it (a plain copy); one
    // that keeps changing (a fade, a pulse) tints white glyphs as they are copied.
    Color lastColor_ = Color::White();
    int steadyFrames_ = 0;
};

}  // namespace qt
