#pragma once
// A picture to draw: a rectangle of a texture, its pivot (0..1 from the bottom-left) and how
// many of its pixels make one world unit (100 by default, so a 512 x 256 image is 5.12 x 2.56
// units). Immutable and shared (SpritePtr) by sprite renderers, UI images and particles.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "runtime/core/Color.h"
#include "runtime/core/Rect.h"
#include "runtime/render/Texture.h"

namespace qt {

class Sprite;
class TextureCache;
using SpritePtr = std::shared_ptr<const Sprite>;

class Sprite {
public:
    // pixels: the part of the texture shown, in texture pixels from its top-left.
    Sprite(std::shared_ptr<Texture> texture, Rect pixels, glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
    // The whole texture, pivot at the centre.
    explicit Sprite(const std::shared_ptr<Texture>& texture, float pixelsPerUnit = 100);

    // A PNG or SVG asset. An SVG is rasterised at svgScale times its size and keeps its world
    // size (the scale only adds detail); a tint is rasterised into it (TextureCache::Load). A
    // missing file draws as a magenta box.
    static SpritePtr Load(TextureCache& textures, const std::string& path, float pixelsPerUnit = 100,
                          float svgScale = 1, Color tint = Color::White());
    // Shapes made from code, so scenes and tests can draw without files.
    static SpritePtr SolidRect(TextureCache& textures, Color color, int widthPixels, int heightPixels,
                               float pixelsPerUnit = 100);
    static SpritePtr SolidCircle(TextureCache& textures, Color color, int diameterPixels, float pixelsPerUnit = 100);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    glm::vec2 WorldSize() const { return rect_.Size() / pixelsPerUnit_; }

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    glm::vec2 pivot_;
    float pixelsPerUnit_;
};

}  // namespace qt
