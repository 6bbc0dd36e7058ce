#pragma once
// One frame's drawing, written down before it reaches the renderer: each call with the
// state it needs (clip, blend, tint), a running hash of everything up to it, and its cost in
// pixels. Painter records into it and runs it at the end of the frame, so a frame that
// repeats the start of the one before can take that start from a finished picture. Textures
// are named by the id of their raster, never by address, so a freed and remade texture never
// passes for the old one. Owned by Painter; main thread.
#include <cstdint>
#include <vector>

#include <SDL_render.h>

namespace qt {

class DrawList {
public:
    void Clear();
    // Calls in back-buffer pixels; clip null for none.
    void Fill(const SDL_FRect& rect, SDL_Color color, const SDL_Rect* clip);
    void ClearScreen(SDL_Color color, float pixels);
    void Copy(SDL_Texture* texture, std::uint64_t id, SDL_Color tint, const SDL_Rect& src, const SDL_FRect& dst,
              double angle, SDL_FPoint centre, SDL_RendererFlip flip, const SDL_Rect* clip);
    void Geometry(SDL_Texture* texture, std::uint64_t id, const SDL_Vertex* vertices, int vertexCount,
                  const int* indices, int indexCount, bool opaque, const SDL_Rect* clip);

    size_t size() const { return calls_.size(); }
    // The hash of calls [0, n); 0 for n == 0.
    std::uint64_t HashUpTo(size_t n) const { return n == 0 ? 0 : calls_[n - 1].hash; }
    // What calls [0, n) cost, in pixels weighted by how dear the software renderer makes them.
    double CostUpTo(size_t n) const { return n == 0 ? 0 : calls_[n - 1].cost; }
    // Sends calls [from, to) to the renderer's current target. pixels: that target's own
    // surface when the game owns it (the headless back buffer); large see-through fills are
    // then blended here, several times faster than the software renderer blends them.
    void Run(SDL_Renderer* renderer, size_t from, size_t to, SDL_Surface* pixels = nullptr) const;

private:
    enum class Kind : std::uint8_t { Clear, Fill, Copy, Geometry };
    struct Call {
        Kind kind;
        SDL_BlendMode blend;
        SDL_Color color;
        bool clipped;
        SDL_Rect clip;
        SDL_Texture* texture;
        std::uint64_t id;
        SDL_Rect src;
        SDL_FRect dst;
        double angle;
        SDL_FPoint centre;
        SDL_RendererFlip flip;
        int firstVertex, vertexCount, firstIndex, indexCount;
        std::uint64_t hash;
        double cost;
    };
    void Add(Call call, double pixels, const void* extra = nullptr, size_t extraBytes = 0);

    std::vector<Call> calls_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace qt
