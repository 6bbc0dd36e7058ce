#pragma once
// Base of the joint components: a sprung joint between this object's Rigidbody2D and a
// connected body, in the world while the component is enabled and both bodies exist. The physics world
// keeps every joint in one list, brings it up to date before each step, and tells it when
// Box2D freed its joint along with a body. Owned by its GameObject; main thread only.
#include "runtime/core/Component.h"
#include "runtime/core/Ref.h"

class b2Body;
class b2Joint;
struct b2JointDef;

namespace qt {

class Rigidbody2D;

class Joint2D : public Component {
public:
    // The body at the other end; with none the joint does nothing.
    Rigidbody2D* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    // The joint is in the world now (enabled, both bodies present).
    bool IsConnected() const { return joint_ != nullptr; }
    // The spring's oscillation frequency with the bodies' masses (must be above 0), and its
    // damping: 0 oscillates freely, 1 settles without overshoot.
    float frequency() const { return frequency_; }
    void SetFrequency(float hertz) { frequency_ = hertz; }
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float ratio) { dampingRatio_ = ratio; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // For the world, before each step: connect if waiting, then follow the bodies' masses
    // (a kinematic body that turns dynamic gets its pull).
    void Sync();
    // Box2D destroyed the joint with one of its bodies: forget it, never free it.
    void JointLost() {
        joint_ = nullptr;
        refreshed_ = {};
    }

protected:
    Joint2D(float frequency, float dampingRatio) : frequency_(frequency), dampingRatio_(dampingRatio) {}
    // Creates the Box2D joint between the two bodies (own first), ending with Create.
    virtual b2Joint* MakeJoint(b2Body& own, b2Body& other) = 0;
    // Puts the joint in the world: the bodies, the spring's stiffness and damping from their
    // masses (the def's own fields), this as its user data.
    b2Joint* Create(b2JointDef& def, b2Body& own, b2Body& other, float& stiffness, float& damping);
    // A setting changed: rebuild the joint if it is in the world.
    void Reconnect();
    b2Joint* joint() const { return joint_; }

private:
    void Connect();
    void Disconnect();
    void Refresh(b2Joint& joint);

    b2Joint* joint_ = nullptr;
    // What the spring was last worked out from: while these hold, it is right as it is.
    struct SpringInputs {
        float massA = -1, massB = -1, frequency = 0, dampingRatio = 0;
        bool operator==(const SpringInputs&) const = default;
    } refreshed_;
    Ref<Rigidbody2D> connectedBody_;
    float frequency_;
    float dampingRatio_;
    bool registered_ = false;
};

}  // namespace qt
