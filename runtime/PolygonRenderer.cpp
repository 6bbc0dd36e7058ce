#include "runtime/PolygonRenderer.h"

#include <algorithm>

#include "runtime/GameObject.h"

namespace qt {

namespace {

struct Crossing {
    float left, right;  // the edge's y at the strip's two sides
};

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

}  // namespace

std::vector<glm::vec2> PolygonRenderer::Triangulate(const std::vector<glm::vec2>& pts) {
    std::vector<glm::vec2> out;
    if (pts.size() < 3) return out;
    std::vector<float> xs;
    for (glm::vec2 p : pts) xs.push_back(p.x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    const std::vector<std::vector<Crossing>> strips = CrossingsByStrip(pts, xs);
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

void PolygonRenderer::SetPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    triangles_ = Triangulate(points_);
    bottom_ = top_ = points_.empty() ? 0 : points_[0].y;
    for (glm::vec2 p : points_) {
        bottom_ = std::min(bottom_, p.y);
        top_ = std::max(top_, p.y);
    }
}

void PolygonRenderer::Draw(Painter& painter) {
    if (triangles_.empty()) return;
    const ScreenMapping& view = painter.world();
    const float height = std::max(top_ - bottom_, 1e-6f);
    vertices_.clear();
    for (glm::vec2 p : triangles_) {
        Color c = useGradient ? Lerp(bottomColor, color, (p.y - bottom_) / height) : color;
        vertices_.push_back({view.WorldToPixel(glm::vec2(transform().TransformPoint(glm::vec3(p, 0)))), c});
    }
    painter.DrawTriangles(nullptr, vertices_);
}

}  // namespace qt
