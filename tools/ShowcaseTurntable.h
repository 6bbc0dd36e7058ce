#pragma once
// Shows the showcase orbit in a flat view as a car on show: the orbit's yaw (plus the look
// camera's turn) sways the car a little towards and away from the viewer, never further than
// a flat picture can stand for, while its body bobs on the suspension above wheels that keep
// to the ground, the car rocks a hand's width to and fro on them, and its shadow breathes with
// the bob (the body is not tilted: a turned picture costs the software renderer a rotation). The
// orbit's distance zooms the view camera. Also names the car on show and marks the one the
// player drives. Degrees and metres; the view's size in world units per unit of orbit distance.
#include <string>
#include <vector>

#include "runtime/Camera.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/UIText.h"
#include "tools/OrbitCamera.h"

class ShowcaseTurntable : public qt::Component {
public:
    qt::Ref<OrbitCamera> orbit;
    qt::Ref<qt::GameObject> look;   // the camera CameraSmoothRotation turns
    qt::Ref<qt::GameObject> stage;  // parent of the car models, one active at a time
    qt::Ref<qt::Camera> view;
    qt::Ref<qt::UIText> nameText;
    qt::Ref<qt::GameObject> inUseBadge;  // shown while the car on show is the one in use
    std::vector<std::string> carNames;   // one per model, in the stage's child order
    float sizePerDistance = 0.8f;
    float swingDegrees = 28;  // the furthest the car turns from side-on
    std::vector<float> wheelRadii;       // metres, one per model: the roll turns the wheels by it

    void LateUpdate() override;

    // The car's x and y scale seen from that yaw and pitch: a sway of at most swingDegrees.
    static glm::vec2 TurnScale(float yaw, float pitch, float swingDegrees);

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
