#pragma once
// A spring between this object's Rigidbody2D and a connected body, as a slingshot band:
// it pulls towards its rest distance from any length, with no hard limits. Owned by its
// GameObject; while disabled or removed it pulls nothing. Units: metres, hertz.
#include <glm/glm.hpp>

#include "runtime/physics/Joint2D.h"

namespace qt {

class Rigidbody2D;

class SpringJoint2D : public Joint2D {
public:
    SpringJoint2D() : Joint2D(1, 0) {}
    // Where the spring is fixed, in each body's own frame.
    glm::vec2 anchor() const { return anchor_; }
    void SetAnchor(glm::vec2 local);
    glm::vec2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(glm::vec2 local);
    // Rest length; with autoConfigureDistance it is measured when the spring first connects.
    float distance() const { return distance_; }
    void SetDistance(float metres);
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool automatic) { autoConfigureDistance_ = automatic; }

protected:
    b2Joint* MakeJoint(b2Body& own, b2Body& other) override;

private:
    glm::vec2 anchor_{0, 0};
    glm::vec2 connectedAnchor_{0, 0};
    float distance_ = 0;
    bool autoConfigureDistance_ = false;
};

}  // namespace qt
