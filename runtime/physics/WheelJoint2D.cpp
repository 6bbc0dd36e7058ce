/*
 * Builds a Box2D wheel joint from an anchor and a suspension axis; changing either reconnects it.
 */
#include "runtime/physics/WheelJoint2D.h"

#include <box2d/box2d.h>

namespace qt {

void WheelJoint2D::SetAnchor(glm::vec2 local) {
    anchor_ = local;
    Reconnect();
}

void WheelJoint2D::SetAxis(glm::vec2 local) {
    float len = glm::length(local);
    // Stored at unit length, so (0, 2) becomes (0, 1); a zero vector falls back to (0, 1) instead
    // of dividing by zero.
    axis_ = len > 0 ? local / len : glm::vec2(0, 1);
    Reconnect();
}

float WheelJoint2D::Translation() const {
    return joint() ? static_cast<b2WheelJoint*>(joint())->GetJointTranslation() : 0.0f;
}

b2Joint* WheelJoint2D::MakeJoint(b2Body& own, b2Body& other) {
    b2WheelJointDef def;
    def.localAnchorA.Set(anchor_.x, anchor_.y);
    def.localAnchorB.SetZero();
    def.localAxisA.Set(axis_.x, axis_.y);
    def.collideConnected = false;
    return Create(def, own, other, def.stiffness, def.damping);
}

}  // namespace qt
