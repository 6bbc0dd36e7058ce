#include "runtime/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <box2d/box2d.h>

#include "runtime/core/GameObject.h"
#include "runtime/core/Scene.h"
#include "runtime/physics/Collider2D.h"
#include "runtime/physics/PhysicsWorld.h"

namespace qt {

namespace {

b2BodyType ToBox2D(BodyType type) {
    switch (type) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

b2Vec2 ToB2(glm::vec2 v) { return {v.x, v.y}; }
glm::vec2 ToGlm(const b2Vec2& v) { return {v.x, v.y}; }

// An angle's difference the short way round.
float Turn(float difference, float fullTurn = 2 * b2_pi) {
    return std::abs(difference) <= fullTurn / 2 ? difference : std::remainder(difference, fullTurn);
}

// A dynamic body on a joint to this one feels where it is held.
bool JointedToDynamic(const b2Body& body) {
    for (const b2JointEdge* j = body.GetJointList(); j; j = j->next)
        if (j->other->GetType() == b2_dynamicBody) return true;
    return false;
}

int DepthOf(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

}  // namespace

void Rigidbody2D::SetBodyType(BodyType type) {
    if (type == type_) return;
    // Settle where the old type put it first: a dragged kinematic stone starts from the drag.
    PushTransform();
    const BodyType old = type_;
    type_ = type;
    leadDisplacement_ = {0, 0};
    leadTurn_ = 0;
    if (!body_) return;
    body_->SetType(ToBox2D(type));
    scene().physics().ShapesChanged();
    ApplyMass();
    RecordPose();
    // A body carried along by a moving one (a stone in the slingshot of a driving car) keeps
    // the carrier's motion when it is let go, as a thrown thing does.
    if (old != BodyType::Dynamic && type == BodyType::Dynamic)
        if (Rigidbody2D* carrier = Carrier()) body_->SetLinearVelocity(ToB2(carrier->GetPointVelocity(position())));
}

Rigidbody2D* Rigidbody2D::Carrier() const {
    for (const Transform* t = transform().Parent(); t; t = t->Parent()) {
        auto* carrier = t->gameObject().GetComponent<Rigidbody2D>();
        if (carrier && carrier->bodyType() == BodyType::Dynamic && carrier->Body()) return carrier;
    }
    return nullptr;
}

glm::vec2 Rigidbody2D::GetPointVelocity(glm::vec2 world) const {
    return body_ ? ToGlm(body_->GetLinearVelocityFromWorldPoint(ToB2(world))) : initialVelocity_;
}

glm::vec2 Rigidbody2D::velocity() const { return body_ ? ToGlm(body_->GetLinearVelocity()) : initialVelocity_; }

void Rigidbody2D::SetVelocity(glm::vec2 v) {
    initialVelocity_ = v;
    if (body_) body_->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? glm::degrees(body_->GetAngularVelocity()) : initialAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    initialAngularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(glm::radians(degreesPerSecond));
}

float Rigidbody2D::mass() const { return body_ ? body_->GetMass() : massOverride_; }

void Rigidbody2D::SetMass(float kilograms) {
    massOverride_ = std::max(0.0f, kilograms);
    ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (!body_) return;
    body_->SetFixedRotation(freeze);
    ApplyMass();
}

void Rigidbody2D::SetBullet(bool bullet) {
    bullet_ = bullet;
    if (body_) body_->SetBullet(bullet);
}

glm::vec2 Rigidbody2D::position() const {
    if (unplaced_) return glm::vec2(transform().WorldPose().position);
    if (offPlacement_) return syncedWorldPosition_;
    return body_ ? ToGlm(body_->GetPosition()) : glm::vec2(transform().Position());
}

float Rigidbody2D::rotation() const { return body_ ? glm::degrees(angleRadians()) : transform().Angle2D(); }

float Rigidbody2D::angleRadians() const {
    if (unplaced_) return glm::radians(Transform::Angle2DOf(transform().WorldPose().rotation));
    if (offPlacement_) return syncedBodyAngle_;
    return body_ ? body_->GetAngle() : glm::radians(transform().Angle2D());
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::AddForce(glm::vec2 force, ForceMode mode) {
    if (!body_) return;
    if (mode == ForceMode::Impulse)
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddRelativeForce(glm::vec2 force, ForceMode mode) {
    if (body_) AddForce(ToGlm(body_->GetWorldVector(ToB2(force))), mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
    if (!body_) return;
    if (mode == ForceMode::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

void Rigidbody2D::Awake() { EnsureBody(); }

void Rigidbody2D::OnEnable() {
    if (!EnsureBody()) return;
    body_->SetEnabled(true);
    scene().physics().BodiesChanged();
}

void Rigidbody2D::OnDisable() {
    if (!body_) return;
    body_->SetEnabled(false);
    scene().physics().BodiesChanged();
}

void Rigidbody2D::OnDestroy() { DestroyBody(); }

b2Body* Rigidbody2D::EnsureBody() {
    if (!body_ && gameObject().activeInHierarchy() && !gameObject().IsBeingDestroyed()) CreateBody();
    return body_;
}

void Rigidbody2D::CreateBody() {
    const Transform& t = transform();
    b2BodyDef def;
    def.type = ToBox2D(type_);
    def.position = ToB2(glm::vec2(t.Position()));
    def.angle = glm::radians(t.Angle2D());
    def.linearVelocity = ToB2(initialVelocity_);
    def.angularVelocity = glm::radians(initialAngularVelocity_);
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.fixedRotation = freezeRotation_;
    def.bullet = bullet_;
    def.gravityScale = gravityScale_;
    def.enabled = enabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    PhysicsWorld& world = scene().physics();
    body_ = world.Box2D().CreateBody(&def);
    world.AddBody(*this);
    led_ = offPlacement_ = unplaced_ = false;
    syncedBodyAngle_ = def.angle;
    RecordPose();
    ApplyMass();
    AdoptColliders();
}

void Rigidbody2D::DestroyBody() {
    if (!body_) return;
    // Box2D frees the colliders' fixtures with the body; they find a new body later.
    std::vector<Collider2D*> colliders;
    colliders.swap(colliders_);
    for (Collider2D* c : colliders) c->ForgetBody(true);
    PhysicsWorld& world = scene().physics();
    world.RemoveBody(*this);
    world.Box2D().DestroyBody(body_);
    body_ = nullptr;
    led_ = offPlacement_ = unplaced_ = false;
}

void Rigidbody2D::ForgetBody() {
    for (Collider2D* c : colliders_) c->ForgetBody(false);
    colliders_.clear();
    body_ = nullptr;
    led_ = offPlacement_ = unplaced_ = false;
}

// Colliders below this object that attached before it had a body move onto it.
void Rigidbody2D::AdoptColliders() {
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>())
        if (c->IsAttached() && c->attachedRigidbody() != this &&
            c->gameObject().GetComponentInParent<Rigidbody2D>() == this)
            c->Reattach();
}

void Rigidbody2D::RemoveCollider(Collider2D& collider) { std::erase(colliders_, &collider); }

void Rigidbody2D::ApplyMass() {
    if (!body_) return;
    body_->ResetMassData();
    if (massOverride_ <= 0 || type_ != BodyType::Dynamic) return;
    b2MassData data;
    body_->GetMassData(&data);
    // Keep the shape of the inertia, scaled to the chosen mass.
    float scale = data.mass > 0 ? massOverride_ / data.mass : 1.0f;
    data.mass = massOverride_;
    data.I *= scale;
    body_->SetMassData(&data);
}

void Rigidbody2D::RecordPose() {
    RecordLocalPose();
    if (!FollowsTransform()) return;
    syncedWorldPosition_ = glm::vec2(transform().Position());
    syncedWorldAngle_ = transform().Angle2D();
}

void Rigidbody2D::RecordLocalPose() {
    const Transform& t = transform();
    syncedLocalPosition_ = t.LocalPosition();
    syncedLocalRotation_ = t.LocalRotation();
    depth_ = DepthOf(t);
    syncedStamp_ = FollowsTransform() ? t.WorldChangeStamp() : t.ChangeStamp();
}

bool Rigidbody2D::PushTransform() { return Place(false); }

bool Rigidbody2D::Place(bool keepNear) {
    if (!body_ || !body_->IsEnabled()) return false;
    const Transform& t = transform();
    const std::uint64_t stamp = FollowsTransform() ? t.WorldChangeStamp() : t.ChangeStamp();
    // A led body has left its placement in the step; one kept near it has not reached it; an
    // unplaced one was not put there.
    const bool away = led_ || offPlacement_ || unplaced_;
    if (stamp == syncedStamp_ && !away) return false;
    bool moved = false;
    if (std::exchange(unplaced_, false) || stamp != syncedStamp_) {
        syncedStamp_ = stamp;
        glm::vec2 position;
        float angle;
        if (FollowsTransform()) {
            const Transform::Pose pose = t.WorldPose();
            position = glm::vec2(pose.position);
            angle = Transform::Angle2DOf(pose.rotation);
            moved = position != syncedWorldPosition_ || angle != syncedWorldAngle_;
        } else {
            moved = t.LocalPosition() != syncedLocalPosition_ || t.LocalRotation() != syncedLocalRotation_;
            position = glm::vec2(t.Position());
            angle = t.Angle2D();
        }
        if (moved) {
            syncedBodyAngle_ = glm::radians(angle);
            RecordLocalPose();
            syncedWorldPosition_ = position;
            syncedWorldAngle_ = angle;
        }
    }
    if (!moved && !away) return false;
    const b2Vec2 to = ToB2(syncedWorldPosition_);
    offPlacement_ = keepNear && b2DistanceSquared(to, body_->GetPosition()) <= b2_linearSlop * b2_linearSlop &&
                    std::abs(Turn(syncedBodyAngle_ - body_->GetAngle())) <= b2_angularSlop;
    if (!offPlacement_) {
        body_->SetTransform(to, syncedBodyAngle_);
        if (type_ != BodyType::Static) body_->SetAwake(true);
    }
    return moved;
}

// A body in the broad phase that no dynamic body hangs on or touches: Box2D may carry it, and
// it may end a step a little off its placement without anything feeling the difference. (A
// body without shapes has no broad-phase proxy to spare: it is placed exactly.)
bool Rigidbody2D::MayBeLed() const {
    if (!body_->GetFixtureList() || JointedToDynamic(*body_)) return false;
    for (const b2ContactEdge* c = body_->GetContactList(); c; c = c->next)
        if (c->contact->IsTouching() && c->other->GetType() == b2_dynamicBody) return false;
    return true;
}

// Kinematic, without shapes, with no dynamic body on a joint to it: where Box2D holds it
// changes nothing in the step (nothing can touch it, and the joint's other end does not move
// for it either).
bool Rigidbody2D::NothingFeelsIt() const {
    if (type_ != BodyType::Kinematic || !body_ || body_->GetFixtureList()) return false;
    if (body_->GetLinearVelocity() != b2Vec2_zero || body_->GetAngularVelocity() != 0) return false;
    return !JointedToDynamic(*body_);
}

void Rigidbody2D::Settle() {
    if (unplaced_) PushTransform();
}

void Rigidbody2D::PrepareStep(float dt) {
    if (NothingFeelsIt()) {
        unplaced_ = true;  // placed once something could (a change of type, a query, a joint)
        return;
    }
    const bool leads = type_ == BodyType::Kinematic && body_ && body_->IsEnabled() && dt > 0 &&
                       (leadDisplacement_ != glm::vec2(0, 0) || leadTurn_ != 0) &&
                       body_->GetLinearVelocity() == b2Vec2_zero && body_->GetAngularVelocity() == 0 && MayBeLed();
    if (!leads) {
        PushTransform();
        return;
    }
    Place(true);
    // Aimed at where the parents will hold it if they go on as in the last step: what it is
    // still off its placement is made up in the same step.
    const glm::vec2 to = syncedWorldPosition_ + leadDisplacement_ - ToGlm(body_->GetPosition());
    const float turn = Turn(syncedBodyAngle_ + leadTurn_ - body_->GetAngle());
    body_->SetLinearVelocity(ToB2(to / dt));
    body_->SetAngularVelocity(turn / dt);
    led_ = true;
}

void Rigidbody2D::FollowParents() {
    if (unplaced_) return;
    if (NothingFeelsIt()) {
        unplaced_ = true;
        return;
    }
    const glm::vec2 from = syncedWorldPosition_;
    const float fromAngle = syncedWorldAngle_;
    const bool moved = Place(led_);
    led_ = false;
    leadDisplacement_ = moved ? syncedWorldPosition_ - from : glm::vec2(0, 0);
    leadTurn_ = moved ? glm::radians(Turn(syncedWorldAngle_ - fromAngle, 360.0f)) : 0.0f;
}

void Rigidbody2D::PullTransform() {
    if (!body_ || type_ == BodyType::Static || !body_->IsEnabled()) return;
    if (led_) {  // its velocity was the lead's; FollowParents places it
        body_->SetLinearVelocity(b2Vec2_zero);
        body_->SetAngularVelocity(0);
        return;
    }
    Transform& t = transform();
    // A sleeping root stays put; a child may have been carried off by its parent.
    if (!body_->IsAwake() && !t.Parent()) return;
    if (type_ == BodyType::Kinematic && body_->GetLinearVelocity() == b2Vec2_zero && body_->GetAngularVelocity() == 0)
        return;
    glm::vec2 p = ToGlm(body_->GetPosition());
    float z = t.Parent() ? t.Position().z : t.LocalPosition().z;
    t.SetPosition({p.x, p.y, z});
    float angle = body_->GetAngle();
    if (angle != syncedBodyAngle_) {
        // Turn about z only, so a tilt or flip about x or y survives.
        t.SetRotation(glm::angleAxis(angle - syncedBodyAngle_, glm::vec3(0, 0, 1)) * t.Rotation());
        syncedBodyAngle_ = angle;
    }
    RecordPose();
}

}  // namespace qt
