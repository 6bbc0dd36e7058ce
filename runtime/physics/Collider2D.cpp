/*
 * Ties a collider's settings to live Box2D fixtures. Attach picks a body, lets the subclass build
 * its shapes in that body's frame, then tells the world and updates the mass; Detach undoes this
 * in turn. Friction, bounciness, density, filter and trigger changes edit the existing fixtures in
 * place, while an offset change rebuilds them. The settings are kept in fields as well, so
 * fixtures built later start with the same values.
 */
#include "runtime/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/Rigidbody2D.h"

namespace qt {

void Collider2D::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    for (b2Fixture* f : fixtures_) f->SetSensor(trigger);
    if (!fixtures_.empty()) scene().physics().ShapesChanged();
}

void Collider2D::SetFriction(float friction) {
    friction_ = friction;
    ApplyMaterial();
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    ApplyMaterial();
}

void Collider2D::SetDensity(float density) {
    density_ = std::max(0.0f, density);
    ApplyMaterial();
    // Box2D does not recompute a body's mass when a fixture's density changes, so the body has to
    // be told.
    if (attachedBody_) attachedBody_->ApplyMass();
}

void Collider2D::SetCollisionGroup(int group) {
    // Box2D stores the group in 16 bits. Clamping turns 40000 into 32767, where a bare cast would
    // wrap it to -25536 and make the group one that never collides.
    collisionGroup_ = std::clamp(group, -32768, 32767);
    ApplyFilter();
}

void Collider2D::SetCollisionLayers(std::uint16_t category, std::uint16_t mask) {
    category_ = category;
    mask_ = mask;
    ApplyFilter();
}

void Collider2D::ApplyFilter() {
    for (b2Fixture* f : fixtures_) {
        b2Filter filter;
        filter.categoryBits = category_;
        filter.maskBits = mask_;
        filter.groupIndex = static_cast<int16>(collisionGroup_);
        f->SetFilterData(filter);
    }
}

void Collider2D::SetOffset(glm::vec2 offset) {
    offset_ = offset;
    Rebuild();
}

void Collider2D::ApplyMaterial() {
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(friction_);
        f->SetRestitution(bounciness_);
        f->SetDensity(density_);
    }
}

Bounds2D Collider2D::bounds() const {
    glm::vec2 p(transform().Position());
    Bounds2D out{p, p};
    // The first fixture box replaces the starting point instead of growing from it: an object at
    // (0, 0) with a shape from (2, 2) to (3, 3) gets just that box. Without fixtures the result is
    // an empty box at the object's position.
    bool any = false;
    for (const b2Fixture* f : fixtures_) {
        const b2Shape* shape = f->GetShape();
        for (int i = 0; i < shape->GetChildCount(); ++i) {
            b2AABB box;
            shape->ComputeAABB(&box, body_->GetTransform(), i);
            glm::vec2 lo(box.lowerBound.x, box.lowerBound.y), hi(box.upperBound.x, box.upperBound.y);
            out.min = any ? glm::min(out.min, lo) : lo;
            out.max = any ? glm::max(out.max, hi) : hi;
            any = true;
        }
    }
    return out;
}

bool Collider2D::OverlapPoint(glm::vec2 world) const {
    return std::any_of(fixtures_.begin(), fixtures_.end(), [&](const b2Fixture* f) {
        return f->TestPoint({world.x, world.y});
    });
}

void Collider2D::OnEnable() { Attach(); }
void Collider2D::OnDisable() { Detach(); }
void Collider2D::OnDestroy() { Detach(); }

void Collider2D::Attach() {
    if (attached_) return;
    PhysicsWorld& world = scene().physics();
    world.CancelAttach(*this);
    ChooseBody();
    attached_ = true;
    id_ = world.NextColliderId();  // a fresh id: pairs from an earlier life cannot match
    // Needs the body and frame set by ChooseBody. If the subclass rejects its shape, the collider
    // still counts as attached, so a later Rebuild tries again.
    CreateShapes();
    world.ShapesChanged();
    if (attachedBody_) attachedBody_->ApplyMass();
}

void Collider2D::Detach() {
    PhysicsWorld& world = scene().physics();
    // Comes before the attached check because a collider queued by ForgetBody is not attached, yet
    // must leave the queue when it is disabled or destroyed.
    world.CancelAttach(*this);
    if (!attached_) return;
    attached_ = false;
    // Fixtures go one by one, since a Rigidbody2D's body may carry other colliders' fixtures too.
    for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
    fixtures_.clear();
    world.ShapesChanged();
    if (ownsBody_) {
        world.RemoveStaticCollider(*this);
        world.Box2D().DestroyBody(body_);
    } else if (attachedBody_) {
        attachedBody_->RemoveCollider(*this);
        attachedBody_->ApplyMass();
    }
    body_ = nullptr;
    ownsBody_ = false;
    attachedBody_ = nullptr;
}

void Collider2D::Reattach() {
    Detach();
    Attach();
}

void Collider2D::ForgetBody(bool requeue) {
    // Only drops the pointers; destroying the fixtures here as Detach does would free them twice.
    fixtures_.clear();
    body_ = nullptr;
    ownsBody_ = false;
    attachedBody_ = nullptr;
    attached_ = false;
    if (requeue && IsActiveAndEnabled() && !gameObject().IsBeingDestroyed()) scene().physics().QueueAttach(*this);
}

void Collider2D::ChooseBody() {
    Rigidbody2D* rigidbody = gameObject().GetComponentInParent<Rigidbody2D>();
    // A Rigidbody2D that cannot supply a body counts as none, and the collider becomes static.
    if (!rigidbody || !rigidbody->EnsureBody()) {
        CreateOwnBody();
        return;
    }
    attachedBody_ = rigidbody;
    body_ = rigidbody->Body();
    rigidbody->AddCollider(*this);
    const Transform& t = rigidbody->transform();
    framePosition_ = glm::vec2(t.Position());
    frameAngle_ = glm::radians(t.Angle2D());
}

void Collider2D::CreateOwnBody() {
    // Must come first: the body definition below is filled from the recorded pose.
    RecordPose();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(syncedPosition_.x, syncedPosition_.y);
    def.angle = glm::radians(syncedAngle_);
    PhysicsWorld& world = scene().physics();
    body_ = world.Box2D().CreateBody(&def);
    ownsBody_ = true;
    world.AddStaticCollider(*this);
    framePosition_ = syncedPosition_;
    frameAngle_ = def.angle;
}

void Collider2D::RecordPose() {
    syncedPosition_ = glm::vec2(transform().Position());
    syncedAngle_ = transform().Angle2D();
    syncedStamp_ = transform().WorldChangeStamp();
}

void Collider2D::Follow(std::uint64_t worldStamp) {
    // Stored even if the pose turns out equal, so a change that leaves position and angle alone,
    // such as scaling, is compared only once.
    syncedStamp_ = worldStamp;
    glm::vec2 p(transform().Position());
    float angle = transform().Angle2D();
    if (p == syncedPosition_ && angle == syncedAngle_) return;
    syncedPosition_ = p;
    syncedAngle_ = angle;
    body_->SetTransform({p.x, p.y}, glm::radians(angle));
}

void Collider2D::AddShape(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = density_;
    def.friction = friction_;
    def.restitution = bounciness_;
    def.isSensor = isTrigger_;
    def.filter.categoryBits = category_;
    def.filter.maskBits = mask_;
    def.filter.groupIndex = static_cast<int16>(collisionGroup_);
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // Box2D copies the shape, so subclasses can pass one from their stack.
    fixtures_.push_back(body_->CreateFixture(&def));
}

glm::vec2 Collider2D::ToBody(glm::vec2 local) const {
    // Takes the point to world space, then undoes the body's position and rotation. With the frame
    // at (2, 0) turned 90 degrees, world point (2, 1) gives d = (0, 1) and the result (1, 0).
    glm::vec2 d = glm::vec2(transform().TransformPoint(glm::vec3(local + offset_, 0))) - framePosition_;
    float c = std::cos(frameAngle_), s = std::sin(frameAngle_);
    return {c * d.x + s * d.y, -s * d.x + c * d.y};
}

float Collider2D::WorldScale() const {
    glm::vec3 s = transform().LossyScale();
    // Mirrored objects have negative scale; a scale of (-2, 1) gives 2.
    return std::max(std::abs(s.x), std::abs(s.y));
}

void Collider2D::RejectShape(std::string_view why) const {
    log().Warning("collider on \"" + gameObject().name + "\" has no shape: " + std::string(why));
}

void Collider2D::Rebuild() {
    // While detached nothing is needed, as the next Attach reads the current settings.
    if (attached_) Reattach();
}

}  // namespace qt
