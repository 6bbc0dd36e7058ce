#pragma once
// A polygon collider from an outline, convex or not (a concave outline is cut into
// triangles). Owned by its GameObject; points in metres in the object's local space, in
// either winding, without repeating the first point.
#include <vector>

#include <glm/glm.hpp>

#include "runtime/physics/Collider2D.h"

namespace qt {

class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<glm::vec2> points) : points_(std::move(points)) {}

    const std::vector<glm::vec2>& points() const { return points_; }
    void SetPoints(std::vector<glm::vec2> points);

protected:
    void CreateShapes() override;

private:
    void AddConvex(const std::vector<glm::vec2>& outline);

    std::vector<glm::vec2> points_;
};

}  // namespace qt
