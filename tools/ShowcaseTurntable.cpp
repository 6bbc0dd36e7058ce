#include "tools/ShowcaseTurntable.h"

#include <algorithm>
#include <cmath>

void ShowcaseTurntable::LateUpdate() {
    if (!orbit || !stage) return;
    const float turn = look ? look->transform().LocalEulerAngles().y : 0.0f;
    const glm::vec2 scale = TurnScale(orbit->rotationYAxis + turn, orbit->rotationXAxis, thinnest);
    stage->transform().SetLocalScale({scale, 1});
    if (view) view->orthographicSize = orbit->distance * sizePerDistance;
    ShowName();
}

glm::vec2 ShowcaseTurntable::TurnScale(float yaw, float pitch, float thinnest) {
    const float across = std::cos(glm::radians(yaw));
    const float width = std::max(std::abs(across), thinnest);
    return {across < 0 ? -width : width, std::cos(glm::radians(pitch))};
}

void ShowcaseTurntable::ShowName() {
    if (!nameText) return;
    const auto& models = stage->transform().Children();
    for (size_t i = 0; i < models.size() && i < carNames.size(); ++i)
        if (models[i]->gameObject().activeSelf()) nameText->text = carNames[i];
}
