/*
 * Keeps a Box2D joint between this object's body and the connected one while the component is
 * enabled. Connect makes it through the subclass's MakeJoint, Sync retries a connection that could
 * not be made earlier and keeps the spring tuned, and Disconnect destroys it.
 */
#include "runtime/physics/Joint2D.h"

#include <box2d/box2d.h>

#include "runtime/core/GameObject.h"
#include "runtime/core/Scene.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/Rigidbody2D.h"

namespace qt {

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    Reconnect();
}

void Joint2D::Awake() {
    scene().physics().AddJoint(*this);
    registered_ = true;
}

void Joint2D::OnEnable() { Connect(); }
void Joint2D::OnDisable() { Disconnect(); }

void Joint2D::OnDestroy() {
    Disconnect();
    if (registered_) scene().physics().RemoveJoint(*this);
    registered_ = false;
}

void Joint2D::Sync() {
    if (!joint_ && IsActiveAndEnabled()) Connect();
    if (joint_) Refresh(*joint_);
}

b2Joint* Joint2D::Create(b2JointDef& def, b2Body& own, b2Body& other, float& stiffness, float& damping) {
    def.bodyA = &own;
    def.bodyB = &other;
    // Stiffness depends on both masses: two 2 kg bodies act as 1 kg, so 1 Hz needs about 39.5 N/m.
    b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, &own, &other);
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    return own.GetWorld()->CreateJoint(&def);
}

// Box2D's sprung joints share no base that has the setters.
void Joint2D::Refresh(b2Joint& joint) {
    const SpringInputs inputs{joint.GetBodyA()->GetMass(), joint.GetBodyB()->GetMass(), frequency_, dampingRatio_};
    // A changed mass alone calls for new values, or the spring would drift from its set frequency.
    if (inputs == refreshed_) return;
    refreshed_ = inputs;
    float stiffness = 0, damping = 0;
    b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, joint.GetBodyA(), joint.GetBodyB());
    auto set = [&](auto& sprung) {
        sprung.SetStiffness(stiffness);
        sprung.SetDamping(damping);
    };
    if (joint.GetType() == e_distanceJoint) set(static_cast<b2DistanceJoint&>(joint));
    if (joint.GetType() == e_wheelJoint) set(static_cast<b2WheelJoint&>(joint));
}

void Joint2D::Connect() {
    if (joint_) return;
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    Rigidbody2D* other = connectedBody_.Get();
    b2Body* a = own ? own->EnsureBody() : nullptr;
    b2Body* b = other ? other->EnsureBody() : nullptr;
    // Leaves joint_ null, so Sync tries again once both bodies exist and differ.
    if (!a || !b || a == b) return;
    own->Settle();
    other->Settle();
    joint_ = MakeJoint(*a, *b);
    refreshed_ = {};
    a->SetAwake(true);
}

void Joint2D::Disconnect() {
    if (!joint_) return;
    scene().physics().Box2D().DestroyJoint(joint_);
    // Cleared so that OnDestroy after OnDisable does not destroy the joint twice.
    joint_ = nullptr;
    refreshed_ = {};
}

void Joint2D::Reconnect() {
    Disconnect();
    if (IsActiveAndEnabled()) Connect();
}

}  // namespace qt
