#pragma once
// The drawing primitives that world renderers, UI elements and overlays use: flat and
// textured rectangles and triangle lists in back-buffer pixels (origin top-left, y down), and
// the world mapping of the camera being drawn. Owned by Graphics; use it only inside
// Graphics::Render and the engine's render hooks. Counts its draw calls.
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/Color.h"
#include "runtime/Rect.h"
#include "runtime/ScreenMapping.h"

struct SDL_Renderer;
struct SDL_Vertex;

namespace qt {

class Texture;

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
    ~Painter();  // where SDL_Vertex is complete

    void SetRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }
    bool Ready() const { return renderer_ != nullptr; }

    const ScreenMapping& world() const { return world_; }
    void SetWorld(const ScreenMapping& mapping) { world_ = mapping; }

    void FillRect(const Rect& pixels, Color color);
    // Part of a texture (source in texture pixels) into dest, tinted, turned counter-clockwise
    // on screen by angle degrees about pivot (pixels from dest's top-left corner).
    void DrawTexture(const Texture& texture, const Rect& source, const Rect& dest, Color tint, float angle = 0,
                     glm::vec2 pivot = {0, 0}, bool flipX = false, bool flipY = false);
    // Triangles, three indices each (or consecutive vertices when indices is empty).
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices = {});
    // Limits drawing to a rectangle of pixels; null lifts the limit.
    void SetClip(const Rect* pixels);

    int drawCalls() const { return drawCalls_; }
    void ResetCounters() { drawCalls_ = 0; }

private:
    SDL_Renderer* renderer_ = nullptr;
    ScreenMapping world_;
    std::vector<SDL_Vertex> scratch_;
    int drawCalls_ = 0;
};

}  // namespace qt
