/*
 * Keeps a Box2D wheel joint between this object's body and the connected one. Changing the body,
 * anchor or axis destroys the joint and makes a new one, while Sync pushes spring settings into
 * the existing joint. Awake registers the component with the physics world, and OnDestroy takes it
 * out again.
 */
#include "runtime/WheelJoint2D.h"

#include <box2d/box2d.h>

#include "runtime/GameObject.h"
#include "runtime/PhysicsWorld.h"
#include "runtime/Rigidbody2D.h"
#include "runtime/Scene.h"

namespace qt {

void WheelJoint2D::SetConnectedBody(Rigidbody2D* wheel) {
    connectedBody_ = wheel;
    Reconnect();
}

void WheelJoint2D::SetAnchor(glm::vec2 local) {
    anchor_ = local;
    Reconnect();
}

void WheelJoint2D::SetAxis(glm::vec2 local) {
    float len = glm::length(local);
    // (3, 4) becomes (0.6, 0.8); a zero vector has no direction and falls back to local up.
    axis_ = len > 0 ? local / len : glm::vec2(0, 1);
    Reconnect();
}

float WheelJoint2D::Translation() const {
    return joint_ ? static_cast<b2WheelJoint*>(joint_)->GetJointTranslation() : 0.0f;
}

void WheelJoint2D::Awake() {
    scene().physics().AddJoint(*this);
    registered_ = true;
}

void WheelJoint2D::OnEnable() { Connect(); }
void WheelJoint2D::OnDisable() { Disconnect(); }

void WheelJoint2D::OnDestroy() {
    Disconnect();
    if (registered_) scene().physics().RemoveJoint(*this);
    registered_ = false;
}

void WheelJoint2D::Sync() {
    // Connect gives up quietly when a body is missing, so it is tried again here.
    if (!joint_ && IsActiveAndEnabled()) Connect();
    if (!joint_) return;
    float stiffness = 0, damping = 0;
    // The result depends on both bodies' masses as well as the frequency, so it is worked out
    // afresh each time.
    b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, joint_->GetBodyA(), joint_->GetBodyB());
    auto* wheel = static_cast<b2WheelJoint*>(joint_);
    wheel->SetStiffness(stiffness);
    wheel->SetDamping(damping);
}

void WheelJoint2D::Connect() {
    if (joint_) return;
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    Rigidbody2D* other = connectedBody_.Get();
    b2Body* a = own ? own->EnsureBody() : nullptr;
    b2Body* b = other ? other->EnsureBody() : nullptr;
    if (!a || !b || a == b) return;
    b2WheelJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA.Set(anchor_.x, anchor_.y);
    // The wheel is held at its own body's origin.
    def.localAnchorB.SetZero();
    def.localAxisA.Set(axis_.x, axis_.y);
    def.collideConnected = false;
    b2LinearStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, a, b);
    // Cast to the base first, so that reading the pointer back as a Joint2D gives the right
    // address.
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Joint2D*>(this));
    joint_ = scene().physics().Box2D().CreateJoint(&def);
    // Creating a joint does not wake a sleeping body.
    a->SetAwake(true);
}

void WheelJoint2D::Disconnect() {
    if (!joint_) return;
    scene().physics().Box2D().DestroyJoint(joint_);
    joint_ = nullptr;
}

void WheelJoint2D::Reconnect() {
    Disconnect();
    if (IsActiveAndEnabled()) Connect();
}

}  // namespace qt
