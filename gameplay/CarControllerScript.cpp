/*
 * The car is driven by forces rather than by setting its speed: each frame of a running level it
 * gets either a balancing torque or the driving force, not both.
 */
#include "gameplay/CarControllerScript.h"

#include "gameplay/WheelsScript.h"
#include "runtime/physics/Collider2D.h"
#include "state/GameConstants.h"
#include "state/Tags.h"

void CarControllerScript::Start() { _rigidbody = GetComponent<qt::Rigidbody2D>(); }

void CarControllerScript::Update() {
    if (GameConstants::isGameStarted && !GameConstants::isGamePause) ApplyForce();
}

void CarControllerScript::ApplyForce() {
    // Not a mere query: it applies the torque itself, and with both wheels airborne it returns
    // true without any, so no drive follows.
    if (isApplyingTorque()) return;
    if (glm::length(_rigidbody->velocity()) <= maxVelocity) _rigidbody->AddRelativeForce(force);
}

bool CarControllerScript::isApplyingTorque() {
    bool front = frontWheel->wheelIsGrounded;
    bool back = backWheel->wheelIsGrounded;
    if (front && back) return false;
    if (front) _rigidbody->AddTorque(torque);
    if (back && !front) _rigidbody->AddTorque(-torque);
    return true;
}

void CarControllerScript::OnTriggerEnter2D(qt::Collider2D& other) {
    if (other.gameObject().CompareTag(Tags::Prop)) PropsNearBy.emplace_back(&other.gameObject());
}
