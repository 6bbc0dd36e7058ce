#pragma once
// The drawing primitives that world renderers, UI elements and overlays use: flat and
// textured rectangles and triangle lists in back-buffer pixels (origin top-left, y down), and
// the world mapping of the camera being drawn. Owned by Graphics; use it only inside
// Graphics::Render and the engine's render hooks. Counts its draw calls.
// Calls are written down and sent at the end of the frame (Finish). When the start of a frame
// repeats the two before it (the world under a pause dialog, say), that start is drawn once
// into a picture of the screen and the following frames copy it instead, until it changes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Color.h"
#include "runtime/core/Rect.h"
#include "runtime/render/ScreenMapping.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace qt {

class Texture;
class TextureCache;

// A corner of a triangle: pixel position, colour (multiplies the texture) and texture
// coordinate (0..1 across the texture, v down).
struct Vertex {
    glm::vec2 position;
    Color color;
    glm::vec2 uv{0, 0};
};

class Painter {
public:
    Painter();
    ~Painter();
    // pixels: the surface the renderer draws the screen into, when the game owns it (headless).
    void SetRenderer(SDL_Renderer* renderer, SDL_Surface* pixels = nullptr);
    bool Ready() const { return renderer_ != nullptr; }
    // Drawing goes through a GPU (or the browser's GL), where a triangle costs its pixels and a
    // draw call per texture; not SDL's software renderer, where copies of finished pictures
    // are much cheaper than filled triangles.
    bool Accelerated() const { return accelerated_; }
    // Where drawing code makes the textures it caches (null before Graphics starts).
    TextureCache* textures() const { return textures_; }
    void SetTextures(TextureCache* textures) { textures_ = textures; }

    const ScreenMapping& world() const { return world_; }
    void SetWorld(const ScreenMapping& mapping) { world_ = mapping; }

    // Once per frame, before drawing: forgets what was not sent.
    void BeginFrame();
    // The whole back buffer, clip or not.
    void Clear(Color color);
    void FillRect(const Rect& pixels, Color color);
    // Part of a texture (source in texture pixels) into dest, tinted, turned counter-clockwise
    // on screen by angle degrees about pivot (pixels from dest's top-left corner).
    // A scalable texture is drawn from pixels made at the size drawn.
    void DrawTexture(Texture& texture, const Rect& source, const Rect& dest, Color tint, float angle = 0,
                     glm::vec2 pivot = {0, 0}, bool flipX = false, bool flipY = false);
    // Triangles, three indices each (or consecutive vertices when indices is empty). drawn: the
    // pixel size the whole texture is shown at (0: its own size), for a scalable texture.
    void DrawTriangles(Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices = {},
                       glm::vec2 drawn = {0, 0});
    // While rehearsing, drawing calls draw nothing: they only make the pixels the textures
    // would be drawn from (Texture::Prepare), so that a screen shown later draws at once.
    // onScreen: what is rehearsed is shown now, and its own drawing makes what it needs; its
    // size may be one it passes through (a dialog popping in), so nothing new is made for it.
    void SetRehearsing(bool rehearsing, bool onScreen = false) {
        rehearsing_ = rehearsing;
        holdOnly_ = rehearsing && onScreen;
    }
    // Not waiting, a picture whose pixels are still being made on the worker is not drawn
    // (it appears when ready) instead of holding the frame up.
    void SetWaiting(bool waiting) { waiting_ = waiting; }
    long frame() const { return frame_; }  // frames drawn so far
    // What is drawn from here on in this frame moves (a showcase turning): it is never made
    // part of the kept picture, even in frames where it happens to stand still.
    void MovingFromHere();
    bool Rehearsing() const { return rehearsing_; }
    // Limits drawing to a rectangle of pixels; null lifts the limit.
    void SetClip(const Rect* pixels);

    // Sends the frame's calls to the renderer (before a screenshot and before Present).
    void Finish();
    // The kept picture is no good any more (device reset, new size); Release drops it, before
    // the renderer goes.
    void Forget() { keptCalls_ = 0; }
    void Release();

    int drawCalls() const { return drawCalls_; }
    // How many of the last frame's calls came from the kept picture.
    size_t reusedCalls() const { return reused_; }

private:
    size_t SameStart() const;
    bool MakeKept(int width, int height);
    void ShowKept();
    // Draws calls [from, calls) on top of the kept picture and keeps the result; the screen
    // then shows it. Returns the calls now on screen.
    size_t Keep(size_t from, size_t calls, int width, int height);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* pixels_ = nullptr;
    bool accelerated_ = false;
    TextureCache* textures_ = nullptr;
    ScreenMapping world_;
    // The frame written down, in SDL's own types (Painter.cpp), so this header needs no SDL.
    struct Recording;
    std::unique_ptr<Recording> rec_;
    int drawCalls_ = 0;
    long frame_ = 0;
    bool rehearsing_ = false;
    bool holdOnly_ = false;
    bool waiting_ = true;
    size_t movingFrom_ = SIZE_MAX;  // the first call of this frame that moves
    // The kept picture: the first keptCalls_ calls of a frame whose hash was keptHash_.
    SDL_Texture* kept_ = nullptr;
    int keptWidth_ = 0, keptHeight_ = 0;
    size_t keptCalls_ = 0;
    std::uint64_t keptHash_ = 0;
    size_t reused_ = 0;
    // The running hashes of the last two frames' calls.
    std::vector<std::uint64_t> last_, beforeLast_;
};

}  // namespace qt
