#pragma once
// Keeps the gameplay camera locked on the car at a fixed offset; with no target the camera
// stays where it is (that is how it stops at level complete).
#include <glm/glm.hpp>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"

class CameraCustomFollow2d : public qt::Component {
public:
    qt::Ref<qt::GameObject> target;
    glm::vec3 offset{0, 0, 0};

    void Update() override;
};
