/*
 * Keeps a Box2D distance joint in step with this component's settings. Connect creates it once
 * both bodies exist, Disconnect destroys it, and the setters for the connected body and the
 * anchors rebuild it through Reconnect, whereas the length can change in place. Sync retries a
 * connection that was not possible earlier and refreshes the spring constants. A null joint_ means
 * there is no joint, and the methods test it before touching Box2D.
 */
#include "runtime/SpringJoint2D.h"

#include <box2d/box2d.h>

#include "runtime/GameObject.h"
#include "runtime/PhysicsWorld.h"
#include "runtime/Rigidbody2D.h"
#include "runtime/Scene.h"

namespace qt {

namespace {
constexpr float kNoLimit = 1000.0f;  // metres: far beyond any pull
}  // namespace

void SpringJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    Reconnect();
}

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
    if (joint_) static_cast<b2DistanceJoint*>(joint_)->SetLength(metres);
}

void SpringJoint2D::Awake() {
    scene().physics().AddJoint(*this);
    registered_ = true;
}

void SpringJoint2D::OnEnable() { Connect(); }
void SpringJoint2D::OnDisable() { Disconnect(); }

void SpringJoint2D::OnDestroy() {
    Disconnect();
    // Removes only what Awake added.
    if (registered_) scene().physics().RemoveJoint(*this);
    registered_ = false;
}

void SpringJoint2D::Sync() {
    if (!joint_ && IsActiveAndEnabled()) Connect();
    if (!joint_) return;
    // Stiffness follows the masses: a kinematic stone that turns dynamic gets its pull.
    float stiffness = 0, damping = 0;
    // Stiffness is mass times (2π · frequency) squared: 1 kg against a static body at 1 Hz gives
    // about 39.5 N/m.
    b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, joint_->GetBodyA(), joint_->GetBodyB());
    auto* spring = static_cast<b2DistanceJoint*>(joint_);
    spring->SetStiffness(stiffness);
    spring->SetDamping(damping);
}

void SpringJoint2D::Connect() {
    if (joint_) return;
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    Rigidbody2D* other = connectedBody_.Get();
    b2Body* a = own ? own->EnsureBody() : nullptr;
    b2Body* b = other ? other->EnsureBody() : nullptr;
    // Box2D does not allow a joint from a body to itself.
    if (!a || !b || a == b) return;
    b2DistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA.Set(anchor_.x, anchor_.y);
    def.localAnchorB.Set(connectedAnchor_.x, connectedAnchor_.y);
    if (autoConfigureDistance_) {
        // Measured once; clearing the flag keeps this rest length when a later Reconnect finds the
        // bodies elsewhere.
        distance_ = b2Distance(a->GetWorldPoint(def.localAnchorA), b->GetWorldPoint(def.localAnchorB));
        autoConfigureDistance_ = false;
    }
    def.length = distance_;
    def.minLength = 0;
    // Box2D's own default (FLT_MAX) turns into NaN between two kinematic bodies.
    def.maxLength = kNoLimit;
    b2LinearStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, a, b);
    // Stored as a Joint2D pointer, so it must be read back as one.
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Joint2D*>(this));
    joint_ = scene().physics().Box2D().CreateJoint(&def);
    // Creating a joint wakes no body, so a sleeping one would not feel the spring.
    a->SetAwake(true);
}

void SpringJoint2D::Disconnect() {
    if (!joint_) return;
    scene().physics().Box2D().DestroyJoint(joint_);
    joint_ = nullptr;
}

void SpringJoint2D::Reconnect() {
    Disconnect();
    if (IsActiveAndEnabled()) Connect();
}

}  // namespace qt
