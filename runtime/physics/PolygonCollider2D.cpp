/*
 * Turns a point outline into Box2D polygon shapes. CreateShapes moves the points into body space,
 * rejects a degenerate outline and makes the winding counter-clockwise, which the helpers below
 * rely on. A convex outline small enough for Box2D becomes one shape; otherwise it is cut into
 * triangles, and each piece goes through AddConvex.
 */
#include "runtime/physics/PolygonCollider2D.h"

#include <algorithm>

#include <box2d/box2d.h>

namespace qt {

namespace {

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum, positive for counter-clockwise: the square (0,0), (1,0), (1,1), (0,1) adds 0+1+1+0
// and gives 1.
float SignedArea(const std::vector<glm::vec2>& p) {
    float area = 0;
    for (size_t i = 0; i < p.size(); ++i) area += Cross(p[i], p[(i + 1) % p.size()]);
    return area * 0.5f;
}

// Counter-clockwise outline: every turn is to the left.
bool IsConvex(const std::vector<glm::vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        glm::vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if (Cross(b - a, c - b) < 0) return false;
    }
    return true;
}

// Points on an edge count as inside, so a corner touching a candidate ear blocks it.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Ear clipping of a counter-clockwise simple outline.
std::vector<std::vector<glm::vec2>> Triangulate(std::vector<glm::vec2> p) {
    std::vector<std::vector<glm::vec2>> triangles;
    while (p.size() > 3) {
        // ear == n means none found yet.
        size_t n = p.size(), ear = n;
        for (size_t i = 0; i < n && ear == n; ++i) {
            glm::vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            // A reflex or straight corner cannot be an ear.
            if (Cross(b - a, c - b) <= 0) continue;
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j)
                if (j != i && j != (i + 1) % n && j != (i + n - 1) % n && InTriangle(p[j], a, b, c)) empty = false;
            if (empty) ear = i;
        }
        if (ear == n) break;  // not a simple outline: keep what was cut
        triangles.push_back({p[(ear + n - 1) % n], p[ear], p[(ear + 1) % n]});
        // Dropping the tip joins its neighbours, so each pass shortens the outline by one corner:
        // five points give three triangles.
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    if (p.size() == 3) triangles.push_back(p);
    return triangles;
}

}  // namespace

void PolygonCollider2D::SetPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    Rebuild();
}

void PolygonCollider2D::CreateShapes() {
    std::vector<glm::vec2> outline;
    for (glm::vec2 p : points_) outline.push_back(ToBody(p));
    if (outline.size() < 3 || std::abs(SignedArea(outline)) < 1e-4f)
        return RejectShape("the polygon needs 3 points around an area");
    if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    if (outline.size() <= b2_maxPolygonVertices && IsConvex(outline)) return AddConvex(outline);
    for (const auto& triangle : Triangulate(outline)) AddConvex(triangle);
}

void PolygonCollider2D::AddConvex(const std::vector<glm::vec2>& outline) {
    // Slivers would trip Box2D's own checks; they carry nothing worth colliding with.
    if (SignedArea(outline) < 1e-4f) return;
    // One edge that is too short drops the whole piece, not just a corner.
    for (size_t i = 0; i < outline.size(); ++i)
        if (glm::distance(outline[i], outline[(i + 1) % outline.size()]) < 2 * b2_linearSlop) return;
    std::vector<b2Vec2> vertices;
    vertices.reserve(outline.size());
    for (glm::vec2 p : outline) vertices.emplace_back(p.x, p.y);
    b2PolygonShape polygon;
    polygon.Set(vertices.data(), static_cast<int32>(vertices.size()));
    AddShape(polygon);
}

}  // namespace qt
