#pragma once
// One image on the renderer together with the recipe that makes it (a file, a shape, a line
// of text), so that it can be made again after the render device is reset. Made and tracked
// by TextureCache, shared by the sprites and texts that show it. Sizes in pixels.
#include <functional>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace qt {

class Texture {
public:
    // Makes a new surface that the texture then owns, or returns null (SDL's error set).
    using Source = std::function<SDL_Surface*()>;

    Texture(std::string name, Source source);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Null until built, after a failed build, or once released.
    SDL_Texture* Handle() const { return handle_; }

    // (Re)makes the image from its source. False when the source failed; the old image stays.
    // A null renderer only measures (the size is known, nothing is drawn). smooth: sampled
    // linearly when drawn at another size, else nearest pixel.
    bool Build(SDL_Renderer* renderer, bool smooth = true);
    void SetSource(Source source) { source_ = std::move(source); }
    // Drops the image; the renderer it was made on is about to go.
    void Release();

private:
    std::string name_;
    Source source_;
    SDL_Texture* handle_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace qt
