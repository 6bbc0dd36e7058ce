/*
 * Builds sprites from image files or from shapes drawn in code. The shapes are painted into ARGB
 * surfaces inside closures handed to TextureCache::Make, which supplies the texture. Each factory
 * then wraps the whole texture with a centred pivot.
 */
#include "runtime/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include <SDL_surface.h>

#include "runtime/render/TextureCache.h"

namespace qt {

namespace {

// Coverage thins only the alpha and leaves the colour channels whole; 0.5 packs as 128.
Uint32 Pack(Color c, float coverage = 1) {
    auto byte = [](float v) { return Uint32(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return byte(c.a * coverage) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

SDL_Surface* NewSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
}

SDL_Surface* Circle(Color color, int diameter) {
    SDL_Surface* s = NewSurface(diameter, diameter);
    if (!s) return nullptr;
    // From the surface, which is at least one pixel wide even for a diameter of 0.
    const float r = s->w * 0.5f;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // Measured from pixel centres: with diameter 4, the corner is 2.12 away and gets 0.38
            // of the alpha.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            row[x] = Pack(color, std::clamp(r - d + 0.5f, 0.0f, 1.0f));  // one pixel of smooth edge
        }
    }
    return s;
}

}  // namespace

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect pixels, glm::vec2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(pixels), pivot_(pivot), pixelsPerUnit_(std::max(pixelsPerUnit, 1e-6f)) {}

// Reads the texture's size, so texture must not be null.
Sprite::Sprite(const std::shared_ptr<Texture>& texture, float pixelsPerUnit)
    : Sprite(texture, Rect{0, 0, float(texture->width()), float(texture->height())}, {0.5f, 0.5f}, pixelsPerUnit) {}

SpritePtr Sprite::Load(TextureCache& textures, const std::string& path, float pixelsPerUnit, float svgScale,
                       Color tint) {
    if (!TextureCache::IsSvg(path)) svgScale = 1;
    // At svgScale 2 and 100 pixels a unit, a 256 pixel wide SVG has 512 pixels at 200 a unit,
    // still 2.56 units.
    return std::make_shared<Sprite>(textures.Load(path, svgScale, tint), pixelsPerUnit * svgScale);
}

SpritePtr Sprite::SolidRect(TextureCache& textures, Color color, int widthPixels, int heightPixels,
                            float pixelsPerUnit) {
    auto texture = textures.Make("rectangle", [=] {
        SDL_Surface* s = NewSurface(widthPixels, heightPixels);
        if (s) SDL_FillRect(s, nullptr, Pack(color));
        return s;
    });
    return std::make_shared<Sprite>(texture, pixelsPerUnit);
}

SpritePtr Sprite::SolidCircle(TextureCache& textures, Color color, int diameterPixels, float pixelsPerUnit) {
    auto texture = textures.Make("circle", [=] { return Circle(color, diameterPixels); });
    return std::make_shared<Sprite>(texture, pixelsPerUnit);
}

}  // namespace qt
