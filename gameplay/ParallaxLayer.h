#pragma once
// Scenery that scrolls slower than the world (distant mountains, clouds): the layer keeps
// up with the camera by `follow` (0 stays in the world, 1 sticks to the screen), and its
// tiles, `tileWidth` apart, wrap so they always cover the view.
#include <glm/glm.hpp>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"

class ParallaxLayer : public qt::Component {
public:
    qt::Ref<qt::GameObject> viewer;  // the camera's object
    glm::vec2 follow{0.8f, 0.8f};
    glm::vec2 origin{0, 0};  // where the layer sits while the viewer is at the world origin
    float tileWidth = 0;  // 0: a single piece, no wrapping

    void LateUpdate() override;
};
