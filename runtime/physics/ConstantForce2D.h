#pragma once
// Pushes its object's Rigidbody2D by the same amounts every fixed step (wind, thrust).
// Owned by its GameObject; fields may be changed at any time. Newtons and newton-metres.
#include <glm/glm.hpp>

#include "runtime/core/Component.h"

namespace qt {

class ConstantForce2D : public Component {
public:
    glm::vec2 force{0, 0};  // world axes
    glm::vec2 relativeForce{0, 0};  // the body's own axes
    float torque = 0;  // positive counter-clockwise

    void FixedUpdate() override;
};

}  // namespace qt
