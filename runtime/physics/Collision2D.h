#pragma once
// What a collision handler learns about the other side of a collision. Built by the
// PhysicsWorld after the step and passed to OnCollisionEnter2D/Exit2D; the pointers are valid
// only during that call. Units: metres, metres per second, world coordinates.
#include <array>
#include <cassert>

#include <glm/glm.hpp>

namespace qt {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    glm::vec2 point{0, 0};  // world position of the contact
    glm::vec2 normal{0, 0};  // unit, from the other collider towards this one
};

// The points of one contact: Box2D's manifold holds at most two.
struct ContactPoints2D {
    static constexpr int kMost = 2;
    std::array<ContactPoint2D, kMost> points{};
    int count = 0;
};

struct Collision2D {
    Collider2D* collider = nullptr;  // the other collider
    Collider2D* otherCollider = nullptr;  // this side's collider (the one that was hit)
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody2D* rigidbody = nullptr;  // the other collider's body, none for static colliders
    Rigidbody2D* otherRigidbody = nullptr;  // this side's body
    glm::vec2 relativeVelocity{0, 0};  // other body's velocity minus this one's, before the hit
    ContactPoints2D contacts;  // none when the collision ends

    int contactCount() const { return contacts.count; }
    const ContactPoint2D& GetContact(int i) const {
        assert(i >= 0 && i < contactCount() && "no such contact point");
        return contacts.points[static_cast<size_t>(i)];
    }
};

}  // namespace qt
