#include "runtime/render/PolygonRenderer.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/GameObject.h"

namespace qt {

namespace {

using Crossing = PolygonTiles::Crossing;

// Files each edge under the strips between xs that it spans, in edge order, so that a long
// outline costs its length rather than its length squared (the road is rebuilt on every load).
std::vector<std::vector<Crossing>> CrossingsByStrip(const std::vector<glm::vec2>& pts, const std::vector<float>& xs) {
    std::vector<std::vector<Crossing>> strips(xs.size() - 1);
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        glm::vec2 p = pts[j], q = pts[i];
        if (p.x > q.x) std::swap(p, q);
        if (p.x == q.x) continue;
        const float slope = (q.y - p.y) / (q.x - p.x);
        const auto first = size_t(std::lower_bound(xs.begin(), xs.end(), p.x) - xs.begin());
        const auto last = size_t(std::lower_bound(xs.begin(), xs.end(), q.x) - xs.begin());
        for (size_t s = first; s < last; ++s)
            strips[s].push_back({p.y + (xs[s] - p.x) * slope, p.y + (xs[s + 1] - p.x) * slope});
    }
    // Bottom to top: inside a strip no two edges of a simple outline cross, so the order at
    // the middle holds across it.
    for (auto& crossings : strips)
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.left + a.right < b.left + b.right; });
    return strips;
}

PolygonTiles::Shape Strips(const std::vector<glm::vec2>& pts) {
    PolygonTiles::Shape shape;
    if (pts.size() < 3) return shape;
    for (glm::vec2 p : pts) shape.xs.push_back(p.x);
    std::sort(shape.xs.begin(), shape.xs.end());
    shape.xs.erase(std::unique(shape.xs.begin(), shape.xs.end()), shape.xs.end());
    shape.strips = CrossingsByStrip(pts, shape.xs);
    shape.bottom = shape.top = pts[0].y;
    for (glm::vec2 p : pts) {
        shape.bottom = std::min(shape.bottom, p.y);
        shape.top = std::max(shape.top, p.y);
    }
    return shape;
}

std::vector<glm::vec2> Trapezoids(const PolygonTiles::Shape& shape) {
    std::vector<glm::vec2> out;
    const std::vector<float>& xs = shape.xs;
    const std::vector<std::vector<Crossing>>& strips = shape.strips;
    for (size_t s = 0; s < strips.size(); ++s) {
        const float x0 = xs[s], x1 = xs[s + 1];
        const std::vector<Crossing>& crossings = strips[s];
        // Between the first and second crossing is inside, between the second and third
        // outside, and so on.
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const Crossing& low = crossings[k];
            const Crossing& high = crossings[k + 1];
            out.insert(out.end(), {{x0, low.left}, {x1, low.right}, {x1, high.right}});
            out.insert(out.end(), {{x0, low.left}, {x1, high.right}, {x0, high.left}});
        }
    }
    return out;
}

}  // namespace

std::vector<glm::vec2> PolygonRenderer::Triangulate(const std::vector<glm::vec2>& pts) {
    return Trapezoids(Strips(pts));
}

void PolygonRenderer::SetPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    shaped_ = false;
}

void PolygonRenderer::Shape() {
    if (shaped_) return;
    shaped_ = true;
    PolygonTiles::Shape shape = Strips(points_);
    triangles_ = Trapezoids(shape);
    bottom_ = shape.bottom;
    top_ = shape.top;
    tiles_.SetShape(std::move(shape));
}

void PolygonRenderer::Draw(Painter& painter) {
    Shape();
    if (triangles_.empty()) return;
    const glm::vec2 scale(transform().LossyScale());
    // Tiles hold the fill as it sits unturned; a turned or mirrored polygon is drawn as triangles.
    const float turn = std::fmod(std::abs(transform().Angle2D()), 360.0f);
    if (std::min(turn, 360 - turn) > 1e-3f || scale.x <= 0 || scale.y <= 0) return DrawTriangles(painter);
    if (painter.Accelerated()) return DrawTriangles(painter, true);
    const PolygonTiles::Shape& shape = tiles_.shape();
    if (shape.color != color || shape.bottomColor != bottomColor || shape.gradient != useGradient) {
        PolygonTiles::Shape recoloured = shape;
        recoloured.color = color;
        recoloured.bottomColor = bottomColor;
        recoloured.gradient = useGradient;
        tiles_.SetShape(std::move(recoloured));
    }
    const ScreenMapping& view = painter.world();
    tiles_.Draw(painter, view.WorldToPixel(glm::vec2(transform().Position())), scale * view.PixelsPerUnit());
}

void PolygonRenderer::DrawTriangles(Painter& painter, bool unturned) {
    const ScreenMapping& view = painter.world();
    const float height = std::max(top_ - bottom_, 1e-6f);
    // Unturned, the strips run left to right: only those in view are sent (a road is hundreds).
    const glm::vec2 at(transform().Position()), scale(transform().LossyScale());
    const Rect seen = view.VisibleWorld();
    vertices_.clear();
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        if (unturned) {
            const float x0 = at.x + std::min({triangles_[i].x, triangles_[i + 1].x, triangles_[i + 2].x}) * scale.x;
            const float x1 = at.x + std::max({triangles_[i].x, triangles_[i + 1].x, triangles_[i + 2].x}) * scale.x;
            if (x1 < seen.x || x0 > seen.x + seen.width) continue;
        }
        for (size_t k = i; k < i + 3; ++k) {
            const glm::vec2 p = triangles_[k];
            Color c = useGradient ? Lerp(bottomColor, color, (p.y - bottom_) / height) : color;
            const glm::vec2 world = unturned ? at + p * scale : glm::vec2(transform().TransformPoint(glm::vec3(p, 0)));
            vertices_.push_back({view.WorldToPixel(world), c});
        }
    }
    if (!vertices_.empty()) painter.DrawTriangles(nullptr, vertices_);
}

}  // namespace qt
