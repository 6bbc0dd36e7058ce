/*
 * Builds a Box2D distance joint that acts as a spring between two anchors. Moving an anchor
 * reconnects the joint, while a new rest length goes straight into a live one.
 */
#include "runtime/physics/SpringJoint2D.h"

#include <box2d/box2d.h>

namespace qt {

namespace {
constexpr float kNoLimit = 1000.0f;  // metres: far beyond any pull
}  // namespace

void SpringJoint2D::SetAnchor(glm::vec2 local) {
    anchor_ = local;
    Reconnect();
}

void SpringJoint2D::SetConnectedAnchor(glm::vec2 local) {
    connectedAnchor_ = local;
    Reconnect();
}

void SpringJoint2D::SetDistance(float metres) {
    distance_ = metres;
    if (joint()) static_cast<b2DistanceJoint*>(joint())->SetLength(metres);
}

b2Joint* SpringJoint2D::MakeJoint(b2Body& own, b2Body& other) {
    b2DistanceJointDef def;
    def.localAnchorA.Set(anchor_.x, anchor_.y);
    def.localAnchorB.Set(connectedAnchor_.x, connectedAnchor_.y);
    // Measured once: clearing the flag makes later reconnects reuse this length, so a spring
    // remade while stretched keeps its rest distance.
    if (autoConfigureDistance_) {
        distance_ = b2Distance(own.GetWorldPoint(def.localAnchorA), other.GetWorldPoint(def.localAnchorB));
        autoConfigureDistance_ = false;
    }
    def.length = distance_;
    def.minLength = 0;
    // Box2D's own default (FLT_MAX) turns into NaN between two kinematic bodies.
    def.maxLength = kNoLimit;
    return Create(def, own, other, def.stiffness, def.damping);
}

}  // namespace qt
