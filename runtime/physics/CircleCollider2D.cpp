/*
 * Builds one round fixture centred on the object's offset origin; a new radius goes through
 * Rebuild, which replaces the fixture only while attached.
 */
#include "runtime/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

namespace qt {

void CircleCollider2D::SetRadius(float localRadius) {
    localRadius_ = localRadius;
    Rebuild();
}

void CircleCollider2D::CreateShapes() {
    if (radius() <= 0) return RejectShape("the circle radius is not above 0");
    b2CircleShape circle;
    glm::vec2 center = ToBody({0, 0});
    circle.m_p.Set(center.x, center.y);
    circle.m_radius = radius();
    AddShape(circle);
}

}  // namespace qt
