/*
 * Turns filled rectangles, textured rectangles and triangle lists into SDL renderer calls. The
 * drawing methods return early when no renderer is set or the input is plainly invisible;
 * otherwise they first set the colour state they rely on, because SDL keeps draw colour, blend
 * mode and texture tint from one call to the next. Only submitted draws raise drawCalls_, and a
 * clip stays in force for later draws until SetClip changes it.
 */
#include "runtime/Painter.h"

#include <algorithm>
#include <cmath>

#include <SDL_render.h>

#include "runtime/Texture.h"

namespace qt {

Painter::Painter() = default;
Painter::~Painter() = default;

namespace {
Uint8 Byte(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
}  // namespace

void Painter::FillRect(const Rect& pixels, Color color) {
    if (!renderer_ || color.a <= 0) return;
    SDL_Color c = ToSdl(color);
    // Opaque fills skip blending: the software renderer's blended path is several times slower.
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect r{pixels.x, pixels.y, pixels.width, pixels.height};
    SDL_RenderFillRectF(renderer_, &r);
    ++drawCalls_;
}

void Painter::DrawTexture(const Texture& texture, const Rect& source, const Rect& dest, Color tint, float angle,
                          glm::vec2 pivot, bool flipX, bool flipY) {
    SDL_Texture* handle = texture.Handle();
    if (!renderer_ || !handle || tint.a <= 0 || dest.width == 0 || dest.height == 0) return;
    SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(handle, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(handle, c.a);
    // The source is cut to whole texels, 10.7 becoming 10, while the destination keeps its
    // fractions.
    SDL_Rect src{int(source.x), int(source.y), int(source.width), int(source.height)};
    SDL_FRect dst{dest.x, dest.y, dest.width, dest.height};
    SDL_FPoint centre{pivot.x, pivot.y};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL turns clockwise on a y-down screen; ours is counter-clockwise as in the world.
    SDL_RenderCopyExF(renderer_, handle, &src, &dst, -angle, &centre, SDL_RendererFlip(flip));
    ++drawCalls_;
}

void Painter::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    if (!renderer_ || vertices.empty()) return;
    SDL_Texture* handle = texture ? texture->Handle() : nullptr;
    if (texture && !handle) return;
    // Cleared but not freed, so later calls reuse the memory.
    scratch_.clear();
    // A texture may have transparent texels, so only untextured triangles with full alpha at each
    // vertex count as opaque.
    bool opaque = !handle;
    for (const Vertex& v : vertices) {
        scratch_.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
        opaque = opaque && scratch_.back().color.a == 255;
    }
    // Removes a tint that DrawTexture left on the texture; here colour comes from the vertices.
    if (handle) {
        SDL_SetTextureColorMod(handle, 255, 255, 255);
        SDL_SetTextureAlphaMod(handle, 255);
    }
    SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, handle, scratch_.data(), int(scratch_.size()),
                       indices.empty() ? nullptr : indices.data(), int(indices.size()));
    ++drawCalls_;
}

void Painter::SetClip(const Rect* pixels) {
    if (!renderer_) return;
    if (!pixels) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{int(std::lround(pixels->x)), int(std::lround(pixels->y)), int(std::lround(pixels->width)),
               int(std::lround(pixels->height))};
    SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace qt
