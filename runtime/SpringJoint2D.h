#pragma once
// A spring between this object's Rigidbody2D and a connected body, as a slingshot band:
// it pulls towards its rest distance from any length, with no hard limits. Owned by its
// GameObject; while disabled or removed it pulls nothing. Units: metres, hertz.
#include <glm/glm.hpp>

#include "runtime/Joint2D.h"
#include "runtime/Ref.h"

class b2Joint;

namespace qt {

class Rigidbody2D;

class SpringJoint2D : public Joint2D {
public:
    // The body at the other end; with none the spring pulls nothing.
    Rigidbody2D* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    // Where the spring is fixed, in each body's own frame.
    glm::vec2 anchor() const { return anchor_; }
    void SetAnchor(glm::vec2 local);
    glm::vec2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(glm::vec2 local);
    // Rest length; with autoConfigureDistance it is measured when the spring first connects.
    float distance() const { return distance_; }
    void SetDistance(float metres);
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool automatic) { autoConfigureDistance_ = automatic; }
    // Oscillation frequency of the spring with the bodies' masses (must be above 0), and
    // damping: 0 oscillates freely, 1 settles without overshoot.
    float frequency() const { return frequency_; }
    void SetFrequency(float hertz) { frequency_ = hertz; }
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float ratio) { dampingRatio_ = ratio; }
    // The spring is in the world now (enabled, both bodies present).
    bool IsConnected() const { return joint_ != nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // For the world, before each step: connect if needed and follow the bodies' masses.
    void Sync() override;
    // Box2D destroyed the joint with one of its bodies.
    void JointLost() override { joint_ = nullptr; }

private:
    void Connect();
    void Disconnect();
    void Reconnect();

    b2Joint* joint_ = nullptr;
    Ref<Rigidbody2D> connectedBody_;
    glm::vec2 anchor_{0, 0};
    glm::vec2 connectedAnchor_{0, 0};
    float distance_ = 0;
    float frequency_ = 1;
    float dampingRatio_ = 0;
    bool autoConfigureDistance_ = false;
    bool registered_ = false;
};

}  // namespace qt
