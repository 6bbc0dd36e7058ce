#pragma once
// On every prop: breaks it when a stone touches it, and fails the level (or offers the
// revive) when the car runs into it.
#include "runtime/Component.h"
#include "runtime/Scene.h"

class PropsManagerScript;

class PropsScript : public qt::Component {
public:
    qt::Ref<PropsManagerScript> propsManager;
    qt::ObjectTemplate CollisionParticles;

    void Start() override;
    void OnCollisionEnter2D(const qt::Collision2D& collision) override;
};
