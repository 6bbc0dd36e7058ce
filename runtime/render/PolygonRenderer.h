#pragma once
// Draws a filled polygon in the world (the mountain terrain): an outline of points local to
// the object, in either winding, concave allowed (a self-crossing outline fills even-odd).
// It is cut into strips once per SetPoints, when first drawn (a scene may hold many that never
// show), and drawn from cached tiles (PolygonTiles); a turned or mirrored one, and every one on
// a GPU (Painter::Accelerated: a texture read per pixel and a draw call per tile would cost more
// than the fill), is drawn as triangles. One colour, or with useGradient a vertical blend from color at the top to
// bottomColor at the bottom. A component; world units.
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Color.h"
#include "runtime/render/Painter.h"
#include "runtime/render/PolygonTiles.h"
#include "runtime/render/Renderer.h"

namespace qt {

class PolygonRenderer : public Renderer, public Tintable {
public:
    Color color = Color::White();
    bool useGradient = false;
    Color bottomColor = Color::White();

    void SetPoints(std::vector<glm::vec2> points);
    const std::vector<glm::vec2>& points() const { return points_; }
    // Three corners per triangle, local to the object.
    const std::vector<glm::vec2>& Triangles() {
        Shape();
        return triangles_;
    }

    // Cuts the outline into vertical strips between its points' x values, each a trapezoid
    // of two triangles. Unlike ear clipping this gives no long slivers, whose bounding boxes
    // the software rasteriser would walk pixel by pixel.
    static std::vector<glm::vec2> Triangulate(const std::vector<glm::vec2>& outline);

    Color GetTint() const override { return color; }
    void SetTint(Color tint) override { color = tint; }
    void Draw(Painter& painter) override;

private:
    void Shape();
    // unturned: placed by position and scale alone, so the strips out of view are left out.
    void DrawTriangles(Painter& painter, bool unturned = false);

    std::vector<glm::vec2> points_;
    std::vector<glm::vec2> triangles_;
    bool shaped_ = true;
    float bottom_ = 0, top_ = 0;
    std::vector<Vertex> vertices_;
    PolygonTiles tiles_;
};

}  // namespace qt
