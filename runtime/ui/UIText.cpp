/*
 * Draws text as up to three layers, shadow, outline and face, each a texture from the TextRenderer
 * copied into place. Style turns canvas units into pixels, and FittedPixels shrinks the size when
 * bestFit is set. Draw and DrawnRect repeat the same alignment sums, so a change to one must be
 * made in the other. Draw also tracks how long the colour has held, to choose between tinting a
 * texture and having it made in its final colour.
 */
#include "runtime/ui/UIText.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Scene.h"
#include "runtime/render/Graphics.h"
#include "runtime/render/Painter.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"

namespace qt {

namespace {
constexpr int kSteadyFrames = 3;

Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Packs the colour as 0xRRGGBBAA after clamping: opaque red is 0xFF0000FF.
std::uint32_t Ink(Color c) {
    auto byte = [](float v) { return std::uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}
}  // namespace

TextStyle UIText::Style(const Canvas& canvas, float width) const {
    TextStyle style;
    style.font = font;
    style.bold = bold;
    // Whole pixels, at least 1: a font size of 24 at a canvas scale of 1.5 gives 36.
    style.pixelSize = std::max(1, int(std::lround(fontSize * canvas.ScaleFactor())));
    style.wrapWidth = wrap ? std::max(1, int(std::lround(width * canvas.ScaleFactor()))) : 0;
    style.align = int(alignment) % 3;
    return style;
}

// The lines' height less the space the first line keeps above and below its letters.
float UIText::InkHeight(float linesHeight, int pixelSize) {
    constexpr float kLineBox = 1.17f;  // a DejaVu line's box, in font sizes
    // At least 1, as FittedPixels divides by it.
    return std::max(1.0f, linesHeight - (1 - kInkShare) * kLineBox * float(pixelSize));
}

// The largest size from the style's down to minFontSize at which the lines fit the box.
int UIText::FittedPixels(TextRenderer& renderer, TextStyle style, glm::vec2 box, bool prepare) {
    // The last answer is kept, so a label drawn again unchanged is not measured again.
    if (fittedText_ == text && fittedBox_ == box && fittedFrom_ == style.pixelSize) return fitted_;
    const int from = style.pixelSize;
    // minFontSize in pixels: 60 pixels for size 30 with a minimum of 15 gives 30. The cap at from
    // stops a larger minimum from enlarging the text.
    const int least = std::min(from, std::max(1, int(std::lround(float(from * minFontSize) / float(fontSize)))));
    for (int tries = 0; tries < 8 && style.pixelSize > least; ++tries) {
        auto texture = renderer.Get(text, style, prepare);
        if (!texture) break;
        // A wrapped text's lines are as wide as the box: only their height can overflow.
        const float across = wrap ? 1 : box.x / float(texture->width());
        // The tighter of the two fits. The size shrinks by it, and by at least one pixel so each
        // try makes progress: 40 with k 0.8 becomes 32, with k 0.99 becomes 39.
        const float k = std::min(across, box.y / InkHeight(float(texture->height()), style.pixelSize));
        if (k >= 1) break;
        // Wrapped lines change as the size does: step down and look again.
        style.pixelSize = std::max(least, std::min(style.pixelSize - 1, int(std::floor(float(style.pixelSize) * k))));
    }
    fittedText_ = text;
    fittedBox_ = box;
    fittedFrom_ = from;
    fitted_ = style.pixelSize;
    return fitted_;
}

TextStyle UIText::FittedStyle(const Canvas& canvas, glm::vec2 size, bool prepare) {
    TextStyle style = Style(canvas, size.x);
    // The box leaves out the object's own scale, since textures are made unscaled and stretched
    // when copied.
    if (bestFit)
        style.pixelSize = FittedPixels(services().Get<Graphics>().text(), style, size * canvas.ScaleFactor(), prepare);
    return style;
}

Rect UIText::DrawnRect(const Canvas& canvas) {
    RectTransform* rect = rectTransform();
    if (!rect || text.empty()) return {};
    const RectTransform::Placement place = rect->Place();
    const TextStyle style = FittedStyle(canvas, place.size, false);
    auto texture = services().Get<Graphics>().text().Get(text, style);
    if (!texture) return {};
    const Rect box = canvas.ToPixels(rect->WorldRect());
    const glm::vec2 scale = glm::abs(place.scale);
    const glm::vec2 size = glm::vec2(texture->width(), texture->height()) * scale;
    // Alignment counts row by row: 5 is column 2, row 1. Each column adds half the free width, so
    // in column 2 a text of 120 in a box of 200 starts at 80, against the right edge.
    const int column = int(alignment) % 3, row = int(alignment) / 3;
    const glm::vec2 at{box.x + (box.width - size.x) * 0.5f * float(column),
                       box.y + (box.height - size.y) * 0.5f * float(row)};
    // Half of the height outside the ink, taken off both top and bottom.
    const float trim = (size.y - InkHeight(float(texture->height()), style.pixelSize) * scale.y) / 2;
    return {at.x, at.y + trim, size.x, size.y - 2 * trim};
}

void UIText::Draw(Painter& painter, const Canvas& canvas) {
    RectTransform* rect = rectTransform();
    if (!rect || text.empty()) return;
    RectTransform::Placement place = rect->Place();
    Rect box = canvas.ToPixels(rect->WorldRect());
    TextRenderer& renderer = services().Get<Graphics>().text();
    const bool prepare = painter.Rehearsing();
    TextStyle style = FittedStyle(canvas, place.size, prepare);
    // A colour change sets the count to 0, and the third repeat after it reaches kSteadyFrames.
    // Rehearsals must not disturb the count.
    if (!prepare) {
        steadyFrames_ = color == lastColor_ ? steadyFrames_ + 1 : 0;
        lastColor_ = color;
    }
    // Rehearsing, the text is made as it will stand once shown.
    const bool ownInk = color.a >= 1 && (prepare || steadyFrames_ >= kSteadyFrames);
    // One layer of the text (shadow, outline, face): its texture and the tint it is copied with.
    auto layer = [&](TextStyle s, Color c) {
        // Ink already holds the colour, so such a texture is copied with white. Otherwise the tint
        // carries it and the style stays the same while the colour animates.
        if (ownInk) s.ink = Ink(c);
        return std::pair{renderer.Get(text, s, prepare), ownInk ? Color::White() : c};
    };
    // The face is fetched first because its size places the shadow and outline, but copied last to
    // lie on top.
    auto [texture, tint] = layer(style, color);
    if (!texture) return;

    glm::vec2 scale = glm::abs(place.scale);
    glm::vec2 size = glm::vec2(texture->width(), texture->height()) * scale;
    int column = int(alignment) % 3, row = int(alignment) / 3;
    glm::vec2 at{box.x + (box.width - size.x) * 0.5f * column, box.y + (box.height - size.y) * 0.5f * row};
    Rect source{0, 0, float(texture->width()), float(texture->height())};

    if (shadow) {
        // The offset is given with y up while pixels run down, hence the -1.
        glm::vec2 offset = shadowOffset * canvas.ScaleFactor() * glm::vec2(1, -1) * scale;
        auto [under, shade] = layer(style, Faded(shadowColor, color.a));
        if (under) painter.DrawTexture(*under, source, {at.x + offset.x, at.y + offset.y, size.x, size.y}, shade);
    }
    if (outline) {
        TextStyle ringStyle = style;
        ringStyle.outline = std::max(1, int(std::lround(outlineWidth * canvas.ScaleFactor())));
        if (auto [ring, ringTint] = layer(ringStyle, Faded(outlineColor, color.a)); ring) {
            // Outline glyphs are larger by the thickness on every side.
            glm::vec2 grow = glm::vec2(float(ringStyle.outline)) * scale;
            glm::vec2 ringSize = glm::vec2(ring->width(), ring->height()) * scale;
            painter.DrawTexture(*ring, {0, 0, float(ring->width()), float(ring->height())},
                                {at.x - grow.x, at.y - grow.y, ringSize.x, ringSize.y}, ringTint);
        }
    }
    painter.DrawTexture(*texture, source, {at.x, at.y, size.x, size.y}, tint);
}

}  // namespace qt
