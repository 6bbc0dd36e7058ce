#include "tools/ShowcaseTurntable.h"

#include <cmath>
#include <numbers>

#include "runtime/core/Time.h"
#include "state/GameConstants.h"

namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;
}

void ShowcaseTurntable::LateUpdate() {
    if (!orbit || !stage) return;
    stage->transform().SetLocalScale({1, PitchScale(orbit->rotationXAxis), 1});
    if (view) view->orthographicSize = orbit->distance * sizePerDistance;
    const int shown = Shown();
    if (shown < 0) return;
    Rock(shown, float(time().unscaledTime));
    ShowName(shown);
}

// Seen from above or below, the side-on car is a little shorter; a vertical drag tilts the
// view. Its width never changes: every new width is a new raster of the car's pictures.
float ShowcaseTurntable::PitchScale(float pitch) { return std::cos(glm::radians(pitch)); }

int ShowcaseTurntable::Shown() const {
    const auto& models = stage->transform().Children();
    for (size_t i = 0; i < models.size(); ++i)
        if (models[i]->gameObject().activeSelf()) return int(i);
    return -1;
}

// The body floats on its springs in a slow bob, and the car rolls a hand's width to and fro,
// its wheels turning with it. Each part is moved from where the scene put it.
void ShowcaseTurntable::Rock(int model, float seconds) {
    if (parts_.size() <= size_t(model)) parts_.resize(size_t(model) + 1);
    Parts& p = parts_[size_t(model)];
    if (!p.body) {
        for (qt::Transform* part : stage->transform().Children()[size_t(model)]->Children()) {
            const std::string& name = part->gameObject().name;
            if (name == "Body") p.body = part, p.bodyAt = part->LocalPosition();
            if (name == "Shadow")
                p.shadow = part, p.shadowAt = part->LocalPosition(), p.shadowScale = part->LocalScale();
            if (name == "Wheel") p.wheels.push_back(part), p.wheelsAt.push_back(part->LocalPosition());
        }
        if (!p.body) return;
    }
    const float radius = size_t(model) < wheelRadii.size() ? wheelRadii[size_t(model)] : 0.35f;
    const float bob = 0.03f * std::sin(kTau * 0.7f * seconds);
    const float roll = 0.05f * std::sin(kTau * 0.35f * seconds);
    p.body->SetLocalPosition(p.bodyAt + glm::vec3(roll, bob, 0));
    for (size_t i = 0; i < p.wheels.size(); ++i) {
        p.wheels[i]->SetLocalPosition(p.wheelsAt[i] + glm::vec3(roll, 0, 0));
        p.wheels[i]->SetLocalEulerAngles({0, 0, glm::degrees(-roll / radius)});
    }
    if (!p.shadow) return;
    p.shadow->SetLocalPosition(p.shadowAt + glm::vec3(roll, 0, 0));
    p.shadow->SetLocalScale(p.shadowScale * glm::vec3(1 - 2 * bob, 1, 1));
}

void ShowcaseTurntable::ShowName(int model) {
    if (nameText && size_t(model) < carNames.size()) nameText->text = carNames[size_t(model)];
    if (inUseBadge) inUseBadge->SetActive(model + 1 == GameConstants::carNo);
}
