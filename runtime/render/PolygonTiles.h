#pragma once
// The pixels of a filled polygon, rasterised once into square tiles at the scale it is drawn
// and kept while they stay in view: a scrolling terrain then costs copies of finished tiles
// instead of a colour-blended triangle fill of every pixel in every frame. Tiles inside the
// fill share one texture per row (the colour depends on height only). Owned by a
// PolygonRenderer; the shape is given in the polygon's local units, tiles live in pixels
// from its origin. Main thread, inside Graphics::Render.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Color.h"
#include "runtime/core/Rect.h"
#include "runtime/render/Texture.h"

namespace qt {

class Painter;

class PolygonTiles {
public:
    static constexpr int kSize = 128;

    // An edge of the outline between two neighbouring x values: its y at both sides.
    struct Crossing {
        float left, right;
    };
    // The fill between a sorted list of x values: in each strip, crossings from bottom to top;
    // inside lies between the first and second, the third and fourth, and so on.
    struct Shape {
        std::vector<float> xs;
        std::vector<std::vector<Crossing>> strips;
        float bottom = 0, top = 0;
        Color color, bottomColor;
        bool gradient = false;
    };

    // A new shape or colours: every tile is made again when next drawn.
    void SetShape(Shape shape);
    const Shape& shape() const { return *shape_; }
    // Draws the tiles that the viewport shows. origin: the back-buffer pixel of the polygon's
    // local (0, 0); scale: pixels per local unit (both positive).
    void Draw(Painter& painter, glm::vec2 origin, glm::vec2 scale);
    size_t TileCount() const { return tiles_.size(); }

private:
    struct Tile {
        std::shared_ptr<Texture> texture;  // null: nothing of the fill in it
        bool opaque = false;
        long lastDrawn = 0;
    };
    Tile MakeTile(Painter& painter, glm::ivec2 at);
    void Forget();

    std::shared_ptr<const Shape> shape_ = std::make_shared<Shape>();
    glm::vec2 scale_{0, 0};
    // Sorted by place; a vector, so tiles coming into view and going reuse its room.
    std::vector<std::pair<std::pair<int, int>, Tile>> tiles_;
    std::map<int, std::shared_ptr<Texture>> fullRows_;
    long draws_ = 0;
};

}  // namespace qt
