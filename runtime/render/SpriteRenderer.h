#pragma once
// Draws a sprite in the world at its object's position (the sprite's pivot), turned by the
// object's rotation about z and sized by its scale (a negative scale mirrors), tinted by
// color and optionally mirrored (flipX/flipY, about the pivot). A component; none of it is
// drawn without a sprite.
#include "runtime/core/Color.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Sprite.h"

namespace qt {

class SpriteRenderer : public Renderer, public Tintable {
public:
    SpritePtr sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    Color GetTint() const override { return color; }
    void SetTint(Color tint) override { color = tint; }

    void Draw(Painter& painter) override;
};

}  // namespace qt
