/*
 * Draws a sprite or a flat rectangle, whole or partly filled. Draw turns the RectTransform into
 * pixels and picks a path: a whole picture goes to the painter as one rectangle, a part as
 * triangles built by DrawQuad or DrawRadial. Both take their vertices from Corner, which crops the
 * texture along with the shape rather than squeezing it. The vertex and index buffers are members,
 * refilled on each partial draw.
 */
#include "runtime/ui/UIImage.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Transform.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"

namespace qt {

void UIImage::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

Vertex UIImage::Corner(const Rect& pixels, glm::vec2 unit) const {
    // unit: 0..1 across the rectangle, y up; pixels and texture coordinates run y down.
    Vertex v{{pixels.x + unit.x * pixels.width, pixels.y + (1 - unit.y) * pixels.height}, color, {0, 0}};
    // An empty texture would mean dividing by zero below; without one the coordinates stay at (0,
    // 0).
    if (sprite && sprite->texture()->width() > 0 && sprite->texture()->height() > 0) {
        const Rect& s = sprite->rect();
        glm::vec2 texture(sprite->texture()->width(), sprite->texture()->height());
        v.uv = glm::vec2(s.x + unit.x * s.width, s.y + (1 - unit.y) * s.height) / texture;
    }
    return v;
}

void UIImage::DrawQuad(Painter& painter, const Rect& pixels, glm::vec2 from, glm::vec2 to) {
    vertices_ = {Corner(pixels, from), Corner(pixels, {to.x, from.y}), Corner(pixels, to),
                 Corner(pixels, {from.x, to.y})};
    indices_ = {0, 1, 2, 0, 2, 3};
    painter.DrawTriangles(sprite ? sprite->texture().get() : nullptr, vertices_, indices_, WholeSize(pixels));
}

glm::vec2 UIImage::WholeSize(const Rect& pixels) const {
    if (!sprite || sprite->rect().width <= 0 || sprite->rect().height <= 0) return {0, 0};
    const glm::vec2 texture(sprite->texture()->width(), sprite->texture()->height());
    // Scales up from the sprite's share to the whole texture: a sprite 64 wide in a texture 512
    // wide, drawn 128 pixels wide, gives 1024.
    return pixels.Size() * texture / sprite->rect().Size();
}

void UIImage::DrawRadial(Painter& painter, const Rect& pixels) {
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kStart[std::clamp(fillOrigin, 0, 3)];
    const float sign = fillClockwise ? -1.0f : 1.0f;
    const float sweep = fillAmount_ * 360;
    // The fan's rim runs along the rectangle's edges, so it must bend at every corner it passes.
    std::vector<float> steps{0};
    for (int k = 0; k < 4; ++k) {
        // The angle of each corner, measured along the sweep from its start; adding 720 keeps
        // fmod's input positive. Clockwise from the bottom, a quarter fill sweeps 90 and passes
        // only the corner at 45.
        float along = std::fmod((45.0f + 90.0f * k - start) * sign + 720.0f, 360.0f);
        if (along > 0 && along < sweep) steps.push_back(along);
    }
    std::sort(steps.begin(), steps.end());
    steps.push_back(sweep);
    vertices_ = {Corner(pixels, {0.5f, 0.5f})};
    for (float along : steps) {
        float a = glm::radians(start + sign * along);
        glm::vec2 d{std::cos(a), std::sin(a)};
        // Dividing by the larger component pushes the direction out to the edge of the -1..1
        // square: at 45 degrees (0.71, 0.71) becomes (1, 1), the corner.
        glm::vec2 rim = d / std::max(std::abs(d.x), std::abs(d.y));
        vertices_.push_back(Corner(pixels, (rim + 1.0f) * 0.5f));
    }
    indices_.clear();
    // The triangles share the centre, vertex 0, so three rim points give two of them.
    for (int i = 1; i + 1 < int(vertices_.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    painter.DrawTriangles(sprite ? sprite->texture().get() : nullptr, vertices_, indices_, WholeSize(pixels));
}

float UIImage::Turn() const {
    const glm::quat q = transform().LocalRotation();
    return q.w >= 1 ? 0.0f : transform().LocalEulerAngles().z;  // the upright case costs no trigonometry
}

void UIImage::Draw(Painter& painter, const Canvas& canvas) {
    RectTransform* rect = rectTransform();
    if (!rect) return;
    Rect pixels = canvas.ToPixels(rect->WorldRect());
    // A Filled image at 1 comes this way too, and so turns with its object, which the partial
    // shapes below do not.
    if (type == Type::Simple || fillAmount_ >= 1) {
        if (sprite) {
            painter.SetWaiting(!showWhenReady);
            painter.DrawTexture(*sprite->texture(), sprite->rect(), pixels, color, Turn(), pixels.Size() * 0.5f);
            // Set back so that showWhenReady does not carry over to what is drawn next.
            painter.SetWaiting(true);
        } else
            painter.FillRect(pixels, color);
        return;
    }
    if (fillAmount_ <= 0) return;
    const float f = fillAmount_;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // From the right at 0.25, the quad spans 0.75 to 1 across.
            fillOrigin == 1 ? DrawQuad(painter, pixels, {1 - f, 0}, {1, 1}) : DrawQuad(painter, pixels, {0, 0}, {f, 1});
            break;
        case FillMethod::Vertical:
            fillOrigin == 1 ? DrawQuad(painter, pixels, {0, 1 - f}, {1, 1}) : DrawQuad(painter, pixels, {0, 0}, {1, f});
            break;
        case FillMethod::Radial360:
            DrawRadial(painter, pixels);
            break;
    }
}

}  // namespace qt
