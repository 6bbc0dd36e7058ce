/*
 * Applies the set forces and torque to the object's own Rigidbody2D each fixed step, skipping zero
 * values and doing nothing without a body.
 */
#include "runtime/physics/ConstantForce2D.h"

#include "runtime/core/GameObject.h"
#include "runtime/physics/Rigidbody2D.h"

namespace qt {

void ConstantForce2D::FixedUpdate() {
    auto* body = GetComponent<Rigidbody2D>();
    if (!body) return;
    if (force != glm::vec2(0, 0)) body->AddForce(force);
    if (relativeForce != glm::vec2(0, 0)) body->AddRelativeForce(relativeForce);
    if (torque != 0) body->AddTorque(torque);
}

}  // namespace qt
