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

std::uint32_t Ink(Color c) {
    auto byte = [](float v) { return std::uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}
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

void UIText::Draw(Painter& painter, const Canvas& canvas) {
    RectTransform* rect = rectTransform();
    if (!rect || text.empty()) return;
    RectTransform::Placement place = rect->Place();
    Rect box = canvas.ToPixels(rect->WorldRect());
    TextRenderer& renderer = services().Get<Graphics>().text();
    TextStyle style = Style(canvas, place.size.x);
    const bool prepare = painter.Rehearsing();
    if (!prepare) {
        steadyFrames_ = color == lastColor_ ? steadyFrames_ + 1 : 0;
        lastColor_ = color;
    }
    // Rehearsing, the text is made as it will stand once shown.
    const bool ownInk = color.a >= 1 && (prepare || steadyFrames_ >= kSteadyFrames);
    // One layer of the text (shadow, outline, face): its texture and the tint it is copied with.
    auto layer = [&](TextStyle s, Color c) {
        if (ownInk) s.ink = Ink(c);
        return std::pair{renderer.Get(text, s, prepare), ownInk ? Color::White() : c};
    };
    auto [texture, tint] = layer(style, color);
    if (!texture) return;

    glm::vec2 scale = glm::abs(place.scale);
    glm::vec2 size = glm::vec2(texture->width(), texture->height()) * scale;
    int column = int(alignment) % 3, row = int(alignment) / 3;
    glm::vec2 at{box.x + (box.width - size.x) * 0.5f * column, box.y + (box.height - size.y) * 0.5f * row};
    Rect source{0, 0, float(texture->width()), float(texture->height())};

    if (shadow) {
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
