#pragma once
// Drives the car up the path by itself while both wheels touch it, balances it with torque
// when one wheel is in the air, and remembers every prop that comes near it.
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/physics/Rigidbody2D.h"

class WheelsScript;

class CarControllerScript : public qt::Component {
public:
    qt::Ref<qt::Rigidbody2D> _rigidbody;
    qt::Ref<WheelsScript> frontWheel;
    qt::Ref<WheelsScript> backWheel;
    float torque = 0;
    glm::vec2 force{0, 0};
    float maxVelocity = 0;
    std::vector<qt::Ref<qt::GameObject>> PropsNearBy;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(qt::Collider2D& other) override;
    void ApplyForce();
    bool isApplyingTorque();
};
