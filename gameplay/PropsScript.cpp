#include "gameplay/PropsScript.h"

#include <algorithm>

#include "frontend/SoundManagerScript.h"
#include "gameplay/DebrisPool.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/PropsManagerScript.h"
#include "runtime/core/Time.h"
#include "runtime/physics/Collider2D.h"
#include "runtime/physics/Collision2D.h"
#include "runtime/render/SpriteRenderer.h"
#include "state/ClipNames.h"
#include "state/GameConstants.h"
#include "state/Tags.h"

namespace {
// Faster than a free fall: the stack snaps into place before the next stone can get there.
constexpr float kDropAcceleration = 30;
}  // namespace

void PropsScript::Awake() { restY = transform().Position().y; }

void PropsScript::Start() { propsManager = scene().FindObjectOfType<PropsManagerScript>(); }

void PropsScript::SettleAt(float y) {
    restY = y;
    // The prop may still be dropping when its target changes; stopping the old routine keeps two
    // falls from moving it at once.
    StopAllCoroutines();
    StartCoroutine(Fall());
}

qt::Routine PropsScript::Fall() {
    float speed = 0;
    auto drop = [&] {  // one frame's fall; true once at rest
        glm::vec3 p = transform().Position();
        speed += kDropAcceleration * time().deltaTime;
        p.y = std::max(restY, p.y - speed * time().deltaTime);
        transform().SetPosition(p);
        return p.y <= restY;
    };
    // The wait comes before the test: clang 14's optimiser crashes splitting a coroutine whose
    // loop tests its way out before it waits.
    if (drop()) co_return;
    do co_await qt::NextFrame();
    while (!drop());
}

void PropsScript::OnCollisionEnter2D(const qt::Collision2D& collision) {
    const std::string& otherTag = collision.gameObject->tag;
    glm::vec2 contact = collision.GetContact(0).point;
    if (otherTag == Tags::Rock && GameConstants::isGameStarted) {
        if (CollisionParticles) scene().Instantiate(CollisionParticles, glm::vec3(contact, -1));
        Break(collision.relativeVelocity);
    } else if (otherTag == Tags::Cars && GameConstants::isGameStarted) {
        propsManager->CarRanInto(this, contact, collision.relativeVelocity);
    }
}

void PropsScript::Break(glm::vec2 push) {
    Shatter(push);
    propsManager->RemovePropFromList(&gameObject());
    if (auto* sprite = GetComponent<qt::SpriteRenderer>()) sprite->SetEnabled(false);
    // Broken is gone: until it is destroyed it must not stop the next stone or crash the car.
    for (qt::Collider2D* shape : gameObject().GetComponents<qt::Collider2D>()) shape->SetEnabled(false);
    scene().Destroy(&gameObject(), 0.1f);
}

void PropsScript::Crash(glm::vec2 contact) {
    CrashEffect(contact);
    propsManager->CheckLevelFailed();
}

void PropsScript::CrashEffect(glm::vec2 contact) {
    if (CollisionParticles) scene().Instantiate(CollisionParticles, glm::vec3(contact, -1));
    propsManager->soundManager->PlayAudioClip(Sounds::CarCrashSound);
}

void PropsScript::Shatter(glm::vec2 push, bool standing) {
    auto* look = GetComponent<qt::SpriteRenderer>();
    DebrisPool* debris = propsManager ? propsManager->debris.Get() : nullptr;
    if (!look || !look->enabled() || !debris) return;
    glm::vec2 at(transform().Position());
    if (standing)
        debris->Chip(look->sprite, at, push, DebrisChip);
    else
        debris->Shatter(look->sprite, at, push, DebrisChip);
}
