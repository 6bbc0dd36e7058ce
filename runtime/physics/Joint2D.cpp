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

void Joint2D::Connect() {
    if (joint_) return;
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    Rigidbody2D* other = connectedBody_.Get();
    b2Body* a = own ? own->EnsureBody() : nullptr;
    b2Body* b = other ? other->EnsureBody() : nullptr;
    if (!a || !b || a == b) return;
    joint_ = MakeJoint(*a, *b);
    a->SetAwake(true);
}

void Joint2D::Disconnect() {
    if (!joint_) return;
    scene().physics().Box2D().DestroyJoint(joint_);
    joint_ = nullptr;
}

void Joint2D::Reconnect() {
    Disconnect();
    if (IsActiveAndEnabled()) Connect();
}

}  // namespace qt
