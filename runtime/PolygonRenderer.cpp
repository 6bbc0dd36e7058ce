#include "runtime/PolygonRenderer.h"

#include <algorithm>

#include "runtime/GameObject.h"

namespace qt {

namespace {

struct Crossing {
    float left, right;  // the edge's y at the strip's two sides
};

// Where the edges that span the strip [x0, x1] cross it, bottom to top. Inside a strip no
// two edges of a simple outline cross, so the order at the middle holds across it.
void Crossings(const std::vector<glm::vec2>& pts, float x0, float x1, std::vector<Crossing>& out) {
    out.clear();
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        glm::vec2 p = pts[j], q = pts[i];
        if (p.x > q.x) std::swap(p, q);
        if (p.x > x0 || q.x < x1 || p.x == q.x) continue;
        float slope = (q.y - p.y) / (q.x - p.x);
        out.push_back({p.y + (x0 - p.x) * slope, p.y + (x1 - p.x) * slope});
    }
    std::sort(out.begin(), out.end(),
              [](const Crossing& a, const Crossing& b) { return a.left + a.right < b.left + b.right; });
}

}  // namespace

std::vector<glm::vec2> PolygonRenderer::Triangulate(const std::vector<glm::vec2>& pts) {
    std::vector<glm::vec2> out;
    if (pts.size() < 3) return out;
    std::vector<float> xs;
    for (glm::vec2 p : pts) xs.push_back(p.x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<Crossing> crossings;
    for (size_t s = 0; s + 1 < xs.size(); ++s) {
        const float x0 = xs[s], x1 = xs[s + 1];
        Crossings(pts, x0, x1, crossings);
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
