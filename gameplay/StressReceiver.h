#pragma once
// Shakes its object's local placement with smooth noise while shakeBool is on, and puts it
// back exactly when the switch goes off. The gameplay only flips the switch.
#include <glm/glm.hpp>

#include "runtime/core/Component.h"

class StressReceiver : public qt::Component {
public:
    float TraumaExponent = 1;
    glm::vec3 MaximumAngularShake{5, 5, 5};
    glm::vec3 MaximumTranslationShake{0.75f, 0.75f, 0.75f};
    bool shakeBool = false;
    float shakeing = 0;

    void Update() override;
    void InduceStress(float Stress);
    float Trauma() const { return _trauma; }

private:
    float _trauma = 0;
    glm::vec3 _lastPosition{0, 0, 0};
    glm::vec3 _lastRotation{0, 0, 0};
};
