#include "gameplay/BombTriggerScript.h"

#include "gameplay/PropsManagerScript.h"
#include "runtime/Collider2D.h"
#include "runtime/SpriteRenderer.h"
#include "state/Tags.h"

void BombTriggerScript::Start() { propsManager = scene().FindObjectOfType<PropsManagerScript>(); }

void BombTriggerScript::OnTriggerEnter2D(qt::Collider2D& other) {
    if (other.gameObject().CompareTag(Tags::Prop)) PropsInRangeOfBomb.emplace_back(&other.gameObject());
}

void BombTriggerScript::DestroyTheProps() {
    for (size_t i = 0; i < PropsInRangeOfBomb.size(); ++i) {
        qt::GameObject* prop = PropsInRangeOfBomb[i].Get();
        if (!prop) continue;
        glm::vec3 at = prop->transform().Position();
        if (PropsCollisionParticles) scene().Instantiate(PropsCollisionParticles, glm::vec3(at.x, at.y, -1));
        propsManager->RemovePropFromList(prop);
        if (auto* sprite = prop->GetComponent<qt::SpriteRenderer>()) sprite->SetEnabled(false);
        scene().Destroy(prop, 0.1f);
    }
}
