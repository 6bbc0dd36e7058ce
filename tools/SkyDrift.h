#pragma once
// Gives a backdrop some life: clouds drift across and come round again from the other side of
// their parent's rectangle, whatever the window's width, and the sun turns slowly. Canvas
// units and degrees per second of unscaled time. A component on the node that holds them.
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/RectTransform.h"

class SkyDrift : public qt::Component {
public:
    struct Cloud {
        qt::Ref<qt::RectTransform> rect;
        float speed;  // canvas units a second, rightwards
    };
    std::vector<Cloud> clouds;
    qt::Ref<qt::GameObject> sun;
    float sunDegreesPerSecond = -3;
    float stepSeconds = 0.2f;

    void Update() override;

private:
    void Drift(const Cloud& cloud, float seconds, float halfWidth) const;

    float pending_ = 0;
};
