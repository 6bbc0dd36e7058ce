#pragma once
// The blast area of a bomb: notes every prop it touches, and breaks them all at once when
// the bomb hits the path or a prop.
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Scene.h"

class PropsManagerScript;

class BombTriggerScript : public qt::Component {
public:
    qt::Ref<PropsManagerScript> propsManager;
    qt::ObjectTemplate PropsCollisionParticles;
    std::vector<qt::Ref<qt::GameObject>> PropsInRangeOfBomb;

    void Start() override;
    void OnTriggerEnter2D(qt::Collider2D& other) override;
    // Breaks every prop it noted; returns how many of them were still standing.
    int DestroyTheProps();

private:
    glm::vec2 BlastPush(glm::vec3 prop) const;
};
