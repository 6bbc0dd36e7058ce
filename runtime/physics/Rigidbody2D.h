#pragma once
// A 2D rigid body on a scene object: dynamic bodies drive their transform, kinematic and
// static bodies follow it. Owned by its GameObject; settings may be made before the body
// exists and are applied when it is created. Units: metres, seconds, kilograms, degrees.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "runtime/core/Component.h"

class b2Body;

namespace qt {

class Collider2D;

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode { Force, Impulse };

class Rigidbody2D : public Component {
public:
    BodyType bodyType() const { return type_; }
    void SetBodyType(BodyType type);
    bool isKinematic() const { return type_ == BodyType::Kinematic; }
    // true: kinematic; false: dynamic.
    void SetKinematic(bool kinematic) { SetBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }

    glm::vec2 velocity() const;
    void SetVelocity(glm::vec2 metresPerSecond);
    float angularVelocity() const;  // degrees per second, positive counter-clockwise
    // The velocity of the body's material at a world point: its own plus what its spin adds.
    glm::vec2 GetPointVelocity(glm::vec2 world) const;
    // The nearest dynamic body among the parents: what carries this one along while it
    // follows its transform, and whose motion it keeps when it turns dynamic. None if none.
    Rigidbody2D* Carrier() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Derived from the colliders' density unless set; SetMass(0) goes back to that.
    float mass() const;
    void SetMass(float kilograms);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float drag() const { return drag_; }  // linear damping
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // Continuous collision against other moving bodies, for fast stones.
    bool isBullet() const { return bullet_; }
    void SetBullet(bool bullet);

    // The body's pose as the last step left it (the transform's, before the first step).
    glm::vec2 position() const;
    float rotation() const;  // degrees
    bool IsAwake() const;
    void WakeUp();

    // Newtons (Force: over the next step) or newton-seconds (Impulse), world axes.
    void AddForce(glm::vec2 force, ForceMode mode = ForceMode::Force);
    // The same in the body's own axes, so it turns with the body.
    void AddRelativeForce(glm::vec2 force, ForceMode mode = ForceMode::Force);
    // Newton-metres (or N·m·s for Impulse), positive counter-clockwise.
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // For the physics components: the Box2D body, created on first need.
    b2Body* EnsureBody();
    b2Body* Body() const { return body_; }
    void AddCollider(Collider2D& collider) { colliders_.push_back(&collider); }
    void RemoveCollider(Collider2D& collider);
    // Mass from the colliders, then the override if one is set.
    void ApplyMass();
    // Before the step: a transform moved by the game (or, for kinematic and static bodies,
    // by its parent) places the body. True when the placement had moved.
    bool PushTransform();
    // Before a step of dt: PushTransform, and a kinematic body that its parents carried in the
    // last step is led: it gets, for this step only, the velocity that takes it where they
    // will hold it if they go on so, and Box2D moves it, giving its broad-phase box room in
    // the direction of travel (moved by SetTransform it gets none, and is taken out of the
    // tree and put back nearly every step). A body with a velocity of the game's is not led.
    void PrepareStep(float dt);
    // After the step: a moving body places its transform (a led body gets its velocity back).
    void PullTransform();
    // After the step, for the bodies that follow their transform: placed where the parents now
    // hold them, and that move kept as the next lead. A led body that ended within Box2D's
    // slop of there stays where it is (the next lead makes up the rest); position(),
    // rotation(), queries and a change of type see it exactly where it is placed.
    void FollowParents();
    // A body left unplaced while nothing could feel it is put where it is placed (before a
    // joint is made on it).
    void Settle();
    // The body's angle as position() gives its position.
    float angleRadians() const;
    bool offPlacement() const { return offPlacement_; }
    // Parents are written back before their children.
    int Depth() const { return depth_; }
    // The world is going away while this body survives it: forget the Box2D objects.
    void ForgetBody();

private:
    void CreateBody();
    void DestroyBody();
    void AdoptColliders();
    // To the transform; keepNear leaves a led body that is near enough where it is.
    bool Place(bool keepNear);
    bool MayBeLed() const;
    bool NothingFeelsIt() const;
    void RecordPose();
    void RecordLocalPose();  // all of it but the world pose, which only followers keep
    bool FollowsTransform() const { return type_ != BodyType::Dynamic; }

    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    BodyType type_ = BodyType::Dynamic;
    glm::vec2 initialVelocity_{0, 0};
    float initialAngularVelocity_ = 0;
    float massOverride_ = 0;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    bool bullet_ = false;
    // The transform as the body last matched it: local pose for dynamic bodies (a moving
    // parent does not drag them), world pose for the bodies that follow their transform.
    glm::vec3 syncedLocalPosition_{0, 0, 0};
    glm::quat syncedLocalRotation_{1, 0, 0, 0};
    glm::vec2 syncedWorldPosition_{0, 0};
    float syncedWorldAngle_ = 0;
    float syncedBodyAngle_ = 0;  // radians, unwrapped
    // The transform's stamp at that match (its world stamp for the bodies that follow it):
    // while it holds, nothing has moved the transform and the pose need not be compared.
    std::uint64_t syncedStamp_ = 0;
    int depth_ = 0;
    // How the parents carried it in the last step (metres, radians); whether it is led in the
    // step under way; whether it was left near, not at, its placement.
    glm::vec2 leadDisplacement_{0, 0};
    float leadTurn_ = 0;
    bool led_ = false;
    bool offPlacement_ = false;
    // Left where it was while nothing in the world could feel where it is (NothingFeelsIt).
    bool unplaced_ = false;
};

}  // namespace qt
