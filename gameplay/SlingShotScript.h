#pragma once
// On every stone and bomb: the drag in the slingshot, the release at the peak speed, the
// bands and the aim line, and the impact on the path or a prop.
#include <glm/glm.hpp>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Scene.h"
#include "runtime/physics/CircleCollider2D.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/physics/SpringJoint2D.h"
#include "runtime/render/LineRenderer.h"

class BombTriggerScript;
class StoneManager;

// An origin and a unit direction; a zero direction stays zero.
struct Ray2 {
    glm::vec3 origin{0, 0, 0};
    glm::vec3 direction{0, 0, 0};
    void SetDirection(glm::vec3 d) {
        float len = glm::length(d);
        direction = len > 0 ? d / len : glm::vec3(0);
    }
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class SlingShotScript : public qt::Component {
public:
    qt::Ref<BombTriggerScript> bombScript;
    qt::Ref<StoneManager> stoneManager;
    float maxStretch = 3.0f;
    qt::Ref<qt::LineRenderer> catapultLineFront;
    qt::Ref<qt::LineRenderer> catapultLineBack;
    glm::vec3 catapultOffsets{0, 0, 0};
    qt::ObjectTemplate CollisionParticles;
    float multi = 1;
    qt::Ref<qt::SpringJoint2D> spring;
    qt::Ref<qt::GameObject> catapult;
    Ray2 rayToMouse;
    Ray2 leftCatapultToProjectile;
    Ray2 directionRay;
    float maxStretchSqr = 0;
    float circleRadius = 0;
    bool clickedOn = false;
    glm::vec2 prevVelocity{0, 0};  // on the car that carries the stone
    qt::Ref<qt::Rigidbody2D> rigidbody2d;
    qt::Ref<qt::CircleCollider2D> circle;
    bool isReleased = false;
    qt::Ref<qt::LineRenderer> stoneLineRenderer;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnCollisionEnter2D(const qt::Collision2D& collision) override;
    void ReleasedCheck();
    void Dragging();

private:
    void Release();
    glm::vec2 VelocityOnCar() const;
    glm::vec2 CarVelocity() const;

    // The car's velocity at the stone when prevVelocity was measured: the release gives the
    // stone back the very velocity it had at its peak.
    glm::vec2 prevCarVelocity_{0, 0};
    bool onTarget_ = false;  // it broke a prop
    void UpdateBands();
    glm::vec3 AnchorPosition() const;
};
