#pragma once
// Shows the showcase orbit in a flat view: the orbit's yaw (plus the look camera's turn)
// turns the car like a card on a turntable (squashed by the cosine, mirrored past 90
// degrees), the pitch squashes it a little in height, and the orbit's distance zooms the view
// camera. Also names the car on show. Degrees; the view's size in world units per unit of
// orbit distance.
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
    std::vector<std::string> carNames;  // one per model, in the stage's child order
    float sizePerDistance = 0.8f;
    float thinnest = 0.08f;  // edge-on the car keeps a sliver, so it never vanishes

    void LateUpdate() override;

    // The car's x and y scale seen from that yaw and pitch.
    static glm::vec2 TurnScale(float yaw, float pitch, float thinnest);

private:
    void ShowName();
};
