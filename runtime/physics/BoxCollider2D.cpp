#include "runtime/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

namespace qt {

void BoxCollider2D::SetSize(glm::vec2 size) {
    size_ = size;
    Rebuild();
}

void BoxCollider2D::CreateShapes() {
    glm::vec2 h = size_ * 0.5f;
    b2Vec2 corners[4];
    const glm::vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    for (int i = 0; i < 4; ++i) {
        glm::vec2 p = ToBody(local[i]);
        corners[i].Set(p.x, p.y);
    }
    // Box2D merges corners closer than its slop; a box that thin is no box.
    if (b2Distance(corners[0], corners[1]) < 2 * b2_linearSlop ||
        b2Distance(corners[1], corners[2]) < 2 * b2_linearSlop)
        return RejectShape("the box is thinner than 1 cm");
    b2PolygonShape box;
    box.Set(corners, 4);
    AddShape(box);
}

}  // namespace qt
