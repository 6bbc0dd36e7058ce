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
Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
}  // namespace

TextStyle UIText::Style(const Canvas& canvas, float width) const {
    TextStyle style;
    style.font = font;
    style.bold = bold;
    style.pixelSize = std::max(1, int(std::lround(fontSize * canvas.ScaleFactor())));
    style.wrapWidth = wrap ? std::max(1, int(std::lround(width * canvas.ScaleFactor()))) : 0;
    style.align = int(alignment) % 3;
    return style;
}

// The lines' height less the space the first line keeps above and below its letters.
float UIText::InkHeight(float linesHeight, int pixelSize) {
    constexpr float kLineBox = 1.17f;  // a DejaVu line's box, in font sizes
    return std::max(1.0f, linesHeight - (1 - kInkShare) * kLineBox * float(pixelSize));
}

// The largest size from the style's down to minFontSize at which the lines fit the box.
int UIText::FittedPixels(TextRenderer& renderer, TextStyle style, glm::vec2 box, bool prepare) {
    if (fittedText_ == text && fittedBox_ == box && fittedFrom_ == style.pixelSize) return fitted_;
    const int from = style.pixelSize;
    const int least = std::min(from, std::max(1, int(std::lround(from * float(minFontSize) / float(fontSize)))));
    for (int tries = 0; tries < 8 && style.pixelSize > least; ++tries) {
        auto texture = renderer.Get(text, style, prepare);
        if (!texture) break;
        // A wrapped text's lines are as wide as the box: only their height can overflow.
        const float across = wrap ? 1 : box.x / float(texture->width());
        const float k = std::min(across, box.y / InkHeight(float(texture->height()), style.pixelSize));
        if (k >= 1) break;
        // Wrapped lines change as the size does: step down and look again.
        style.pixelSize = std::max(least, std::min(style.pixelSize - 1, int(std::floor(style.pixelSize * k))));
    }
    fittedText_ = text;
    fittedBox_ = box;
    fittedFrom_ = from;
    fitted_ = style.pixelSize;
    return fitted_;
}

std::optional<UIText::Layout> UIText::Lay(const Canvas& canvas, bool prepare) {
    RectTransform* rect = rectTransform();
    if (!rect || text.empty()) return std::nullopt;
    RectTransform::Placement place = rect->Place();
    Rect box = canvas.ToPixels(rect->WorldRect());
    TextRenderer& renderer = services().Get<Graphics>().text();
    TextStyle style = Style(canvas, place.size.x);
    if (bestFit) style.pixelSize = FittedPixels(renderer, style, place.size * canvas.ScaleFactor(), prepare);
    auto texture = renderer.Get(text, style, prepare);
    if (!texture) return std::nullopt;
    glm::vec2 scale = glm::abs(place.scale);
    glm::vec2 size = glm::vec2(texture->width(), texture->height()) * scale;
    int column = int(alignment) % 3, row = int(alignment) / 3;
    glm::vec2 at{box.x + (box.width - size.x) * 0.5f * column, box.y + (box.height - size.y) * 0.5f * row};
    return Layout{std::move(texture), style, {at.x, at.y, size.x, size.y}, scale};
}

Rect UIText::DrawnRect(const Canvas& canvas) {
    const std::optional<Layout> lay = Lay(canvas, false);
    if (!lay) return {};
    const float trim = (lay->at.height - InkHeight(lay->at.height, lay->style.pixelSize) * lay->scale.y) / 2;
    return {lay->at.x, lay->at.y + trim, lay->at.width, lay->at.height - 2 * trim};
}

void UIText::Draw(Painter& painter, const Canvas& canvas) {
    std::optional<Layout> lay = Lay(canvas, painter.Rehearsing());
    if (!lay) return;
    TextRenderer& renderer = services().Get<Graphics>().text();
    const std::shared_ptr<Texture>& texture = lay->texture;
    TextStyle& style = lay->style;
    const glm::vec2 scale = lay->scale;
    const glm::vec2 at = lay->at.Min(), size = lay->at.Size();
    Rect source{0, 0, float(texture->width()), float(texture->height())};

    if (shadow) {
        glm::vec2 offset = shadowOffset * canvas.ScaleFactor() * glm::vec2(1, -1) * scale;
        painter.DrawTexture(*texture, source, {at.x + offset.x, at.y + offset.y, size.x, size.y},
                            Faded(shadowColor, color.a));
    }
    if (outline) {
        style.outline = std::max(1, int(std::lround(outlineWidth * canvas.ScaleFactor())));
        if (auto ring = renderer.Get(text, style, painter.Rehearsing())) {
            // Outline glyphs are larger by the thickness on every side.
            glm::vec2 grow = glm::vec2(float(style.outline)) * scale;
            glm::vec2 ringSize = glm::vec2(ring->width(), ring->height()) * scale;
            painter.DrawTexture(*ring, {0, 0, float(ring->width()), float(ring->height())},
                                {at.x - grow.x, at.y - grow.y, ringSize.x, ringSize.y}, Faded(outlineColor, color.a));
        }
    }
    painter.DrawTexture(*texture, source, {at.x, at.y, size.x, size.y}, color);
}

}  // namespace qt
