#include "runtime/physics/ChainCollider2D.h"

#include <box2d/box2d.h>

namespace qt {

void ChainCollider2D::SetPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    Rebuild();
}

void ChainCollider2D::CreateShapes() {
    // Box2D collides on the right of a chain's direction: hand it the points reversed.
    std::vector<b2Vec2> v;
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        glm::vec2 p = ToBody(*it);
        b2Vec2 q(p.x, p.y);
        // Points closer than Box2D's slop would break its edges.
        if (v.empty() || b2Distance(v.back(), q) >= 2 * b2_linearSlop) v.push_back(q);
    }
    if (v.size() < 2) return RejectShape("the chain needs 2 points at least 1 cm apart");
    b2Vec2 before = v.front() + (v.front() - v[1]);
    b2Vec2 after = v.back() + (v.back() - v[v.size() - 2]);
    b2ChainShape chain;
    chain.CreateChain(v.data(), static_cast<int32>(v.size()), before, after);
    AddShape(chain);
}

}  // namespace qt
