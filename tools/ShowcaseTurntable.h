#pragma once
// Shows the garage's car on show, side-on in a flat view: its body bobs on the suspension
// above wheels that keep to the ground, the car rolls a hand's width to and fro on them with its
// wheels turning, and its shadow follows and breathes with the bob. The orbit's pitch (a
// vertical drag) shortens it a little, and the orbit's distance zooms the view camera. Also
// names the car on show and marks the one the player drives. Degrees and metres; the view's
// size in world units per unit of orbit distance.
#include <string>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/UIText.h"
#include "tools/OrbitCamera.h"

class ShowcaseTurntable : public qt::Component {
public:
    qt::Ref<OrbitCamera> orbit;
    qt::Ref<qt::GameObject> stage;  // parent of the car models, one active at a time
    qt::Ref<qt::Camera> view;
    qt::Ref<qt::UIText> nameText;
    qt::Ref<qt::GameObject> inUseBadge;  // shown while the car on show is the one in use
    std::vector<std::string> carNames;  // one per model, in the stage's child order
    float sizePerDistance = 0.8f;
    std::vector<float> wheelRadii;  // metres, one per model: the roll turns the wheels by it

    void LateUpdate() override;

    // The car's height scale seen from that pitch.
    static float PitchScale(float pitch);

private:
    struct Parts {
        qt::Transform* body = nullptr;
        qt::Transform* shadow = nullptr;
        std::vector<qt::Transform*> wheels;
        glm::vec3 bodyAt{0}, shadowAt{0}, shadowScale{1};
        std::vector<glm::vec3> wheelsAt;
    };
    int Shown() const;
    void Rock(int model, float seconds);
    void ShowName(int model);

    std::vector<Parts> parts_;
};
