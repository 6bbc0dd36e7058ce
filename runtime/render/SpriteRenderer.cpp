/*
 * Turns the object's transform and the sprite's size into a pixel rectangle, skips it when out of
 * view and otherwise hands it to the painter.
 */
#include "runtime/render/SpriteRenderer.h"

#include "runtime/core/GameObject.h"
#include "runtime/render/Painter.h"

namespace qt {

void SpriteRenderer::Draw(Painter& painter) {
    if (!sprite) return;
    const ScreenMapping& view = painter.world();
    const glm::vec2 scale(transform().LossyScale());
    const glm::vec2 size = sprite->WorldSize() * glm::abs(scale) * view.PixelsPerUnit();
    // A flip and a negative scale on the same axis cancel out.
    const bool mirrorX = flipX != (scale.x < 0), mirrorY = flipY != (scale.y < 0);
    glm::vec2 pivot = sprite->pivot();
    // A pivot at 0.2 moves to 0.8, so the mirrored picture still turns about the same point of
    // itself.
    if (mirrorX) pivot.x = 1 - pivot.x;
    if (mirrorY) pivot.y = 1 - pivot.y;
    const glm::vec2 inside{pivot.x * size.x, (1 - pivot.y) * size.y};  // from the top-left, y down
    const glm::vec2 at = view.WorldToPixel(glm::vec2(transform().Position()));
    // Whatever the rotation, the sprite stays within this reach of its pivot.
    const float reach = glm::length(size);
    if (!view.Viewport().Overlaps({at.x - reach, at.y - reach, 2 * reach, 2 * reach})) return;
    painter.DrawTexture(*sprite->texture(), sprite->rect(), {at.x - inside.x, at.y - inside.y, size.x, size.y}, color,
                        transform().Angle2D(), inside, mirrorX, mirrorY);
}

}  // namespace qt
