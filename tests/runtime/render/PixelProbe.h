#pragma once
// Reads back what the headless renderer drew: a screenshot through the engine, loaded again
// with SDL2_image, so a test checks the PNG a player's --screenshot would get.
#include <string>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "runtime/engine/Engine.h"
#include "tests/TestSupport.h"

namespace qt::test {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class PixelProbe {
public:
    // Runs one frame, drawn because it is screenshotted, and loads what it showed. Headless
    // tests draw no other frame (TestEngine).
    PixelProbe(Engine& engine, const std::string& path) {
        engine.RequestScreenshot(path);
        engine.Frame();
        Open(path);
        if (!ok()) ADD_FAILURE() << "no drawn frame to read at " << path;
    }
    explicit PixelProbe(const std::string& path) { Open(path); }
    ~PixelProbe() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    PixelProbe(const PixelProbe&) = delete;
    PixelProbe& operator=(const PixelProbe&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    Rgb At(int x, int y) const {
        if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {-1, -1, -1};
        auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
        Uint8 r, g, b;
        SDL_GetRGB(p, surface_->format, &r, &g, &b);
        return {r, g, b};
    }

private:
    void Open(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return;
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    SDL_Surface* surface_ = nullptr;
};

inline EngineConfig SizedConfig(int width, int height) {
    EngineConfig config;
    config.width = width;
    config.height = height;
    return config;
}

}  // namespace qt::test
