/*
 * Collects props as they enter the trigger, then breaks the whole list on one call to
 * DestroyTheProps. Start has to find the props manager first, because the count and the removal go
 * through it.
 */
#include "gameplay/BombTriggerScript.h"

#include "gameplay/PropsManagerScript.h"
#include "gameplay/PropsScript.h"
#include "runtime/physics/Collider2D.h"
#include "state/Tags.h"

void BombTriggerScript::Start() { propsManager = scene().FindObjectOfType<PropsManagerScript>(); }

void BombTriggerScript::OnTriggerEnter2D(qt::Collider2D& other) {
    if (other.gameObject().CompareTag(Tags::Prop)) PropsInRangeOfBomb.emplace_back(&other.gameObject());
}

// The blast throws each prop's pieces away from the bomb.
glm::vec2 BombTriggerScript::BlastPush(glm::vec3 prop) const {
    glm::vec2 away(prop - transform().Position());
    float d = glm::length(away);
    // An offset of (3, 4) has length 5 and gives (5.4, 7.2). A prop almost on the bomb's centre
    // has no usable direction and goes straight up.
    return d > 1e-3f ? away / d * 9.0f : glm::vec2(0, 9);
}

int BombTriggerScript::DestroyTheProps() {
    int standing = 0;
    for (size_t i = 0; i < PropsInRangeOfBomb.size(); ++i) {
        qt::GameObject* prop = PropsInRangeOfBomb[i].Get();
        // A noted prop may have been destroyed since it entered.
        if (!prop) continue;
        // Asked before the prop is broken or taken off the list.
        standing += propsManager->Standing(prop);
        glm::vec3 at = prop->transform().Position();
        if (PropsCollisionParticles) scene().Instantiate(PropsCollisionParticles, glm::vec3(at.x, at.y, -1));
        if (auto* script = prop->GetComponent<PropsScript>()) {
            script->Break(BlastPush(at));
        } else {
            propsManager->RemovePropFromList(prop);
            scene().Destroy(prop);
        }
    }
    return standing;
}
