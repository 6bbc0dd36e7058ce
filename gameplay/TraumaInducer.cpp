/*
 * Waits out the delay in a coroutine, then plays the effects and goes once through the receivers
 * found in the scene at that moment, adding stress to those within Range.
 */
#include "gameplay/TraumaInducer.h"

#include <algorithm>

#include "gameplay/StressReceiver.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Scene.h"
#include "runtime/render/ParticleSystem.h"

void TraumaInducer::Start() { StartCoroutine(Burst()); }

qt::Routine TraumaInducer::Burst() {
    co_await qt::WaitForSeconds(Delay);
    PlayParticles();
    glm::vec3 here = transform().Position();
    for (StressReceiver* receiver : scene().FindObjectsOfType<StressReceiver>()) {
        float d = glm::distance(here, receiver->transform().Position());
        if (d > Range) continue;
        float r = std::clamp(d / Range, 0.0f, 1.0f);
        // The square keeps the stress high near the source: with the defaults, a distance of 22.5
        // gives r = 0.5 and 0.6 * 0.75 = 0.45, and the edge gives 0.
        receiver->InduceStress(MaximumStress * (1 - r * r));
    }
}

void TraumaInducer::PlayParticles() {
    for (qt::ParticleSystem* p : gameObject().GetComponentsInChildren<qt::ParticleSystem>()) p->Play();
    if (auto* own = GetComponent<qt::ParticleSystem>()) own->Play();
}
