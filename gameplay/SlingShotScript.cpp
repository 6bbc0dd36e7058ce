/*
 * Carries one stone from the slingshot through its flight to its impact. A press switches the
 * spring off and lets the pointer drag the stone; letting go switches it on again, and Update then
 * watches for the first drop in speed, where Release cuts the stone free. Until then the bands are
 * redrawn each frame; afterwards the position feeds the trace. Release and impact also drive the
 * shared StoneManager: its bomb counter, the kind of the next stone and the throw counts for the
 * results. The band lines must be set before Start runs, as it uses them unchecked.
 */
#include "gameplay/SlingShotScript.h"

#include "frontend/SoundManagerScript.h"
#include "gameplay/BombTriggerScript.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/ShotTrace.h"
#include "gameplay/StoneManager.h"
#include "gameplay/StressReceiver.h"
#include "results/GameOverScript.h"
#include "runtime/engine/Engine.h"
#include "runtime/physics/Collision2D.h"
#include "runtime/render/Camera.h"
#include "runtime/render/SpriteRenderer.h"
#include "state/ClipNames.h"
#include "state/LevelFlow.h"
#include "state/Tags.h"

namespace {
float FlatLengthSqr(glm::vec3 v) { return v.x * v.x + v.y * v.y; }
glm::vec3 Flat(glm::vec3 v) { return {v.x, v.y, 0}; }
}  // namespace

void SlingShotScript::Awake() {
    spring = GetComponent<qt::SpringJoint2D>();
    rigidbody2d = GetComponent<qt::Rigidbody2D>();
    circle = GetComponent<qt::CircleCollider2D>();
    stoneLineRenderer = GetComponent<qt::LineRenderer>();
}

glm::vec3 SlingShotScript::AnchorPosition() const { return catapult ? catapult->transform().Position() : glm::vec3(0); }

void SlingShotScript::Start() {
    glm::vec3 front = catapultLineFront->transform().Position();
    glm::vec3 back = catapultLineBack->transform().Position();
    catapultLineFront->SetPosition(0, {front.x, front.y, -catapultOffsets.z});
    catapultLineBack->SetPosition(0, {back.x, back.y, -catapultOffsets.z});
    catapultLineFront->sortingLayerName = "ForeGround";
    catapultLineBack->sortingLayerName = "ForeGround";
    catapultLineFront->sortingOrder = 3;
    catapultLineBack->sortingOrder = 0;
    // The drag is measured from the body the spring is tied to, so the stretch limit and the pull
    // share one centre.
    if (spring && spring->connectedBody()) catapult = &spring->connectedBody()->gameObject();
    rayToMouse = {AnchorPosition(), glm::vec3(0)};
    leftCatapultToProjectile = {front, glm::vec3(0)};
    maxStretchSqr = maxStretch * maxStretch;
    circleRadius = circle->radius();
}

void SlingShotScript::Update() {
    if (isReleased) {
        if (stoneManager && stoneManager->trace) stoneManager->trace->Follow(this, glm::vec2(transform().Position()));
        return;
    }
    ReleasedCheck();
    UpdateBands();
}

void SlingShotScript::OnPointerDown() {
    if (isReleased) return;
    if (stoneManager && stoneManager->trace) stoneManager->trace->Begin(this);
    // With the spring off, the bands cannot pull against the finger; OnPointerUp turns it back on.
    if (spring) spring->SetEnabled(false);
    clickedOn = true;
}

void SlingShotScript::OnPointerUp() {
    if (isReleased) return;
    if (spring) spring->SetEnabled(true);
    // The spring can only move a dynamic body, and ReleasedCheck lets no stone go while it is
    // kinematic.
    rigidbody2d->SetKinematic(false);
    clickedOn = false;
}

void SlingShotScript::Dragging() {
    qt::Camera* camera = qt::Camera::Main(scene());
    if (!camera) return;
    glm::vec3 p = camera->ScreenToWorldPoint(engine().input().PointerPosition());
    glm::vec3 d = Flat(p - AnchorPosition());
    // Past the limit the stone stays on the circle, in the pointer's direction: with maxStretch 3,
    // a pointer 5 away puts it 3 away. Comparing squares saves a root.
    if (FlatLengthSqr(d) > maxStretchSqr) {
        rayToMouse.SetDirection(d);
        p = rayToMouse.GetPoint(maxStretch);
    }
    transform().SetPosition({p.x, p.y, 0});
}

void SlingShotScript::ReleasedCheck() {
    if (clickedOn) Dragging();
    if (!spring) return;
    glm::vec2 velocity = VelocityOnCar();
    // A fall in squared speed means the peak was the frame before: speeds of 4, 7 and 6 release at
    // the third, since 49 > 36. A stone that waited kinematic has stored zero, so its first free
    // frame cannot count as slowing.
    if (!rigidbody2d->isKinematic() && glm::dot(prevVelocity, prevVelocity) > glm::dot(velocity, velocity)) {
        Release();
        velocity = VelocityOnCar();
    }
    // Both velocities are stored in the same frame, so Release can add them up to the world
    // velocity at the peak.
    if (!clickedOn) {
        prevVelocity = velocity;
        prevCarVelocity_ = CarVelocity();
    }
}

// The bands fling the stone from the car, so the peak is measured on the car: in the world, a
// stone pulled out in front slows from the start (the fling works against the car's travel)
// and would be let go at once, at the car's speed. Held kinematic, it rides with the car.
glm::vec2 SlingShotScript::VelocityOnCar() const {
    if (rigidbody2d->isKinematic()) return {0, 0};
    return rigidbody2d->velocity() - CarVelocity();
}

glm::vec2 SlingShotScript::CarVelocity() const {
    qt::Rigidbody2D* car = rigidbody2d->Carrier();
    // Taken at the stone's place, so the car's turning counts as well as its travel. Without a
    // carrier, the zero leaves the stone's speed measured in the world.
    return car ? car->GetPointVelocity(rigidbody2d->position()) : glm::vec2(0, 0);
}

void SlingShotScript::Release() {
    scene().Destroy(spring.Get());
    spring = nullptr;
    // Turns the peak back from the car's frame to the world: 7 on a car doing 3 the same way gives
    // 10. It replaces the present velocity, which has already dropped.
    rigidbody2d->SetVelocity(prevVelocity + prevCarVelocity_);
    stoneManager->soundManager->PlayAudioClip(Sounds::ThrowingSound);
    isReleased = true;
    circle->pressRadius = 0;  // in flight it is no longer the player's to grab
    catapultLineFront->SetEnabled(false);
    catapultLineBack->SetEnabled(false);
    stoneLineRenderer->SetEnabled(false);
    // With a fill value of 4, a stone released at count 3 makes the next one a bomb. The counter
    // restarts at -1 because this stone is still to land: its own prop hit brings it to 0, not 1.
    if (stoneManager->BombCounter >= stoneManager->BombCounterFillValue - 1) {
        stoneManager->BombCounter = -1;
        stoneManager->Stone_Ins_Index = 1;
    } else {
        stoneManager->Stone_Ins_Index = 0;
    }
    if (GameOverScript* results = stoneManager->gamePlayScript->gameOverScript.Get()) {
        results->stonesUsed += 1;
        if (stoneManager->gamePlayScript->flow->InPlay()) results->throwsInPlay += 1;
    }
    stoneManager->NextStone();
}

void SlingShotScript::UpdateBands() {
    glm::vec3 front = catapultLineFront->transform().Position();
    glm::vec3 back = catapultLineBack->transform().Position();
    glm::vec3 stone = transform().Position();
    // Set anew each frame in case the slingshot has moved; the next Dragging clamps from this
    // origin.
    rayToMouse = {AnchorPosition(), glm::vec3(0)};
    leftCatapultToProjectile = {front, glm::vec3(0)};
    catapultLineFront->SetPosition(0, {front.x, front.y, -catapultOffsets.z});
    catapultLineBack->SetPosition(0, {back.x, back.y, -catapultOffsets.z});
    glm::vec3 u = Flat(stone - front);
    leftCatapultToProjectile.SetDirection(u);
    // The band reaches past the stone's centre to its far side: a centre 2 from the front post and
    // a radius of 0.25 give 2.25.
    glm::vec3 holdPoint = leftCatapultToProjectile.GetPoint(glm::length(u) + circleRadius);
    catapultLineFront->SetPosition(1, holdPoint - catapultOffsets);
    catapultLineBack->SetPosition(1, holdPoint - catapultOffsets);
    directionRay.origin = back;
    glm::vec3 w = Flat(stone - back);
    directionRay.SetDirection(-w);
    // The aim line runs from the back post away from the stone: a stone 2 to the left and multi 1
    // put its end 3 to the right, before the offsets.
    glm::vec3 aim = directionRay.GetPoint(glm::length(w) + multi);
    stoneLineRenderer->SetPosition(0, {back.x, back.y, -1});
    stoneLineRenderer->SetPosition(1, aim - catapultOffsets);
}

void SlingShotScript::OnCollisionEnter2D(const qt::Collision2D& collision) {
    const bool onProp = collision.gameObject->CompareTag(Tags::Prop);
    const bool onPath = collision.gameObject->CompareTag(Tags::Path);
    if (!onProp && !onPath) return;
    glm::vec2 contact = collision.GetContact(0).point;
    if (CollisionParticles) scene().Instantiate(CollisionParticles, glm::vec3(contact, -1));
    stoneManager->shaker->shakeBool = true;
    // Started on the manager, since this stone is destroyed after 0.1 s, before the 0.2 s of
    // shaking are over.
    stoneManager->StartCoroutine(stoneManager->StopShakeDelay(0.2f));
    // The meter counts prop hits in a row: a hit on the path sets it back to zero.
    if (onProp) stoneManager->BombCounter += 1;
    if (onPath) stoneManager->BombCounter = 0;
    if (stoneManager->BombCounter < 0) stoneManager->BombCounter = 0;
    // On target when it broke a prop: the one it struck, or any its blast took.
    const int blasted = bombScript ? bombScript->DestroyTheProps() : 0;
    // Counted once: in the tenth of a second before it goes, a stone may touch a second prop.
    if ((onProp || blasted > 0) && !onTarget_) {
        onTarget_ = true;
        if (GameOverScript* results = stoneManager->gamePlayScript->gameOverScript.Get()) results->throwsOnTarget += 1;
    }
    if (onProp)
        stoneManager->soundManager->PlayAudioClip(stoneManager->StoneSoundEffect[bombScript ? 1 : 0]);
    else
        stoneManager->soundManager->PlayAudioClip(Sounds::GroundHitSound);
    if (auto* sprite = GetComponent<qt::SpriteRenderer>()) sprite->SetEnabled(false);
    scene().Destroy(&gameObject(), 0.1f);
}
