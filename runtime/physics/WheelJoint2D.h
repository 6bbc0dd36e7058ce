#pragma once
// A wheel on suspension: the connected body (the wheel) turns freely about an anchor on this
// body (the car) and slides along a sprung axis. Metres, hertz; the component sits on the car
// and lives with it. Settings may be made before the bodies exist.
#include <glm/glm.hpp>

#include "runtime/physics/Joint2D.h"

namespace qt {

class WheelJoint2D : public Joint2D {
public:
    WheelJoint2D() : Joint2D(4, 0.7f) {}
    glm::vec2 anchor() const { return anchor_; }
    void SetAnchor(glm::vec2 local);  // on this body, where the wheel's centre rests
    void SetAxis(glm::vec2 local);  // the suspension's direction in this body's axes
    // The suspension's travel from rest, metres (for tests and effects).
    float Translation() const;

protected:
    b2Joint* MakeJoint(b2Body& own, b2Body& other) override;

private:
    glm::vec2 anchor_{0, 0};
    glm::vec2 axis_{0, 1};
};

}  // namespace qt
