#pragma once
// An open chain of edges, as for the mountain path: smooth for wheels rolling along it and
// one-sided. Bodies collide on the left of the direction the points run, so a path listed
// from left to right holds them up from below. Owned by its GameObject; points in metres
// in the object's local space; hundreds of points are fine.
#include <vector>

#include <glm/glm.hpp>

#include "runtime/physics/Collider2D.h"

namespace qt {

class ChainCollider2D : public Collider2D {
public:
    ChainCollider2D() = default;
    explicit ChainCollider2D(std::vector<glm::vec2> points) : points_(std::move(points)) {}

    const std::vector<glm::vec2>& points() const { return points_; }
    void SetPoints(std::vector<glm::vec2> points);

protected:
    void CreateShapes() override;

private:
    std::vector<glm::vec2> points_;
};

}  // namespace qt
