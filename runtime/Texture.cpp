/*
 * Builds the new SDL texture from the source's surface first and only then drops the old one, so a
 * failed build leaves the previous image and size untouched.
 */
#include "runtime/Texture.h"

#include <SDL_render.h>

namespace qt {

Texture::Texture(std::string name, Source source) : name_(std::move(name)), source_(std::move(source)) {}

Texture::~Texture() { Release(); }

bool Texture::Build(SDL_Renderer* renderer, bool smooth) {
    SDL_Surface* surface = source_ ? source_() : nullptr;
    if (!surface) return false;
    SDL_Texture* made = renderer ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    const int w = surface->w, h = surface->h;
    // The surface is ours to free, and its size had to be read before this.
    SDL_FreeSurface(surface);
    if (renderer && !made) return false;
    Release();
    width_ = w;
    height_ = h;
    handle_ = made;
    if (!handle_) return true;
    SDL_SetTextureBlendMode(handle_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return true;
}

void Texture::Release() {
    if (handle_) SDL_DestroyTexture(handle_);
    handle_ = nullptr;
}

}  // namespace qt
