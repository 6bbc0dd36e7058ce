/*
 * Draws the SVG icon asset at a requested pixel size and shapes it as rounded, full or inset.
 * RenderAppIcon converts the drawing to ARGB8888 before any shaping, because the corner code reads
 * alpha from the top byte. Ownership moves from step to step: whoever receives the surface last
 * frees it, as WriteAppIconPng does after saving.
 */
#include "runtime/render/AppIcon.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#include "runtime/core/Assets.h"

namespace qt {

namespace {

constexpr float kCornerRadius = 0.22f;  // of the side, as launchers round their own icons

// Multiplies each corner's alpha by how much of the pixel lies inside the rounded square.
void RoundCorners(SDL_Surface* s) {
    const float r = kCornerRadius * float(s->w);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // The nearest point of the inner square that the corner arcs are centred on. Away from
            // the corners the distance to it never exceeds r - 0.5, so the pixel is kept whole.
            // With a side of 128, r is 28.16: pixel (0, 0) lies about 39.1 from its centre and
            // becomes transparent.
            const float cx = std::clamp(px, r, float(s->w) - r), cy = std::clamp(py, r, float(s->h) - r);
            const float inside = std::clamp(r - std::hypot(px - cx, py - cy) + 0.5f, 0.0f, 1.0f);
            if (inside >= 1) continue;
            const Uint32 alpha = Uint32(std::lround(float(row[x] >> 24) * inside));
            row[x] = (row[x] & 0x00ffffffu) | (alpha << 24);
        }
    }
    SDL_UnlockSurface(s);
}

// The adaptive layer's picture side: the SVG's 80% circle over the 66 dp safe circle of 108 dp.
constexpr float kAdaptiveScale = 66.0f / 108.0f / 0.8f;

// `icon` centred on a transparent square of `size`; frees `icon`.
SDL_Surface* CentreOnTransparency(SDL_Surface* icon, int size) {
    SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (square) {
        SDL_FillRect(square, nullptr, 0);
        // Copies alpha as it is; blending onto transparency would darken the half-transparent edge
        // pixels.
        SDL_SetSurfaceBlendMode(icon, SDL_BLENDMODE_NONE);
        SDL_Rect at{(size - icon->w) / 2, (size - icon->h) / 2, icon->w, icon->h};
        SDL_BlitSurface(icon, nullptr, square, &at);
    }
    SDL_FreeSurface(icon);
    return square;
}

}  // namespace

SDL_Surface* RenderAppIcon(int size, IconShape shape, std::string& error) {
    // For size 432 the adaptive side is 330, which leaves 51 pixels on each edge.
    const int side = shape == IconShape::AdaptiveForeground ? int(std::lround(float(size) * kAdaptiveScale)) : size;
    SDL_RWops* file = Assets::Open(kAppIconAsset);
    SDL_Surface* drawn = file ? IMG_LoadSizedSVG_RW(file, side, side) : nullptr;
    // The sized SVG loader leaves the stream open, so it is closed here whether drawing worked or
    // not.
    if (file) SDL_RWclose(file);
    SDL_Surface* icon = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (drawn) SDL_FreeSurface(drawn);
    if (!icon) {
        error = "could not draw the icon " + Assets::PathOf(kAppIconAsset) + ": " + SDL_GetError();
        return nullptr;
    }
    if (shape == IconShape::Rounded) RoundCorners(icon);
    if (shape == IconShape::AdaptiveForeground) icon = CentreOnTransparency(icon, size);
    if (!icon) error = std::string("could not make the icon's square: ") + SDL_GetError();
    return icon;
}

bool WriteAppIconPng(int size, IconShape shape, const std::string& path, std::string& error) {
    SDL_Surface* icon = RenderAppIcon(size, shape, error);
    if (!icon) return false;
    const bool written = IMG_SavePNG(icon, path.c_str()) == 0;
    if (!written) error = "could not write " + path + ": " + IMG_GetError();
    SDL_FreeSurface(icon);
    return written;
}

}  // namespace qt
