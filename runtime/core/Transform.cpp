/*
 * Converts between a transform's stored local position, rotation and scale and the world values
 * derived from them. World values are not cached: reads walk the parent links up to the root,
 * while world setters convert into the parent's space and store local values. Setters stamp only
 * the transform they change, so descendants notice a moved ancestor through the stamps along their
 * chain. Reparenting keeps each parent's child list and the child's parent link in step, and the
 * upward walks end only because that chain has no cycle.
 */
#include "runtime/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "runtime/core/GameObject.h"

namespace qt {

namespace {
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-9 plus 360 rounds to exactly 360 in float; this brings it back
    // to 0, keeping the range half-open.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
// Most of a scene's objects are only moved, neither turned nor scaled, against their parents:
// their steps up the chain are an addition (the products would give the same numbers).
bool Unturned(const glm::quat& q) { return q.w == 1 && q.x == 0 && q.y == 0 && q.z == 0; }
glm::vec3 Turn(const glm::quat& q, glm::vec3 v) { return Unturned(q) ? v : q * v; }
glm::quat Compose(const glm::quat& up, const glm::quat& q) { return Unturned(q) ? up : up * q; }
glm::vec3 Scale(glm::vec3 s, glm::vec3 v) { return s == glm::vec3(1, 1, 1) ? v : s * v; }

// An axis with divisor 0 gives 0 instead of infinity or NaN: (4, 3, 5) by (2, 0, 1) is (2, 0, 5).
glm::vec3 SafeDivide(glm::vec3 a, glm::vec3 b) {
    return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0, b.z != 0 ? a.z / b.z : 0};
}
}  // namespace

glm::vec3 Transform::ToEuler(glm::quat q) {
    glm::vec3 e = glm::degrees(glm::eulerAngles(q));
    return {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
}

glm::quat Transform::FromEuler(glm::vec3 degrees) { return glm::quat(glm::radians(degrees)); }

glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    localRotation_ = FromEuler(degrees);
    Touch();
}

glm::vec3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(glm::vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Touch();
}

glm::quat Transform::Rotation() const {
    // The root's turn, then each turned one below it, from the top down: the same products as
    // parent_->Rotation() * localRotation_ all the way up, without a call for every step.
    constexpr int kKept = 16;
    const glm::quat* turns[kKept];
    int n = 0;
    const Transform* t = this;
    for (; t->parent_; t = t->parent_) {
        if (Unturned(t->localRotation_)) continue;
        // A 17th turn does not fit, so the work restarts from the parent, which is non-null inside
        // this loop.
        if (n == kKept) return Compose(parent_->Rotation(), localRotation_);  // a deep chain of turns
        turns[n++] = &t->localRotation_;
    }
    // Here t is the root. The list was filled from the bottom up, so it is read from its end.
    glm::quat world = t->localRotation_;
    while (n > 0) world = world * *turns[--n];
    return world;
}

void Transform::SetRotation(glm::quat world) {
    // Takes the parent's turn off the left: under a parent at 90 degrees about z, a world turn of
    // 120 is stored as 30.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
    Touch();
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(FromEuler(degrees)); }

// Measures where the turned x axis points in the xy plane, so the result lies in -180 to 180: a
// turn of 270 about z reads as -90.
float Transform::Angle2DOf(glm::quat rotation) {
    glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    return glm::degrees(std::atan2(right.y, right.x));
}

Transform::Pose Transform::WorldPose() const {
    if (!parent_) return {localPosition_, localRotation_};
    return {parent_->TransformPoint(localPosition_), Rotation()};
}

glm::vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    glm::vec3 point = local;
    // Scale, then turn, then move, at each level: (1, 0, 0) with scale 2, a quarter turn about z
    // and position (5, 0, 0) becomes (5, 2, 0).
    for (const Transform* t = this; t; t = t->parent_)
        point = t->localPosition_ + Turn(t->localRotation_, Scale(t->localScale_, point));
    return point;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    // Ancestors are undone first, from the root down, then this level's move, turn and scale in
    // reverse order.
    glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const glm::vec3 unturned = Unturned(localRotation_) ? inParent - localPosition_
                                                        : glm::inverse(localRotation_) * (inParent - localPosition_);
    return localScale_ == glm::vec3(1, 1, 1) ? unturned : SafeDivide(unturned, localScale_);
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
    glm::vec3 dir = worldTarget - Position();
    // A target practically at our own position gives no direction to normalize, so the rotation
    // stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    // quatLookAtLH: +z looks at the target, as Forward() expects.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    assert(!(parent && parent->IsChildOf(*this)) && "a transform cannot become its own descendant");
    // Read before detaching, since these values come through the old parent chain.
    glm::vec3 pos = Position();
    glm::quat rot = Rotation();
    glm::vec3 scale = LossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        // World scale 2 under a parent of scale 4 is stored as 0.5.
        localScale_ = parent_ ? SafeDivide(scale, parent_->LossyScale()) : scale;
    }
    Touch();
    owner_.OnParentChanged();
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    Touch();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children_)
        if (child->owner_.name == childName) return child;
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace qt
