#pragma once
// Base of everything drawn in the world (sprites, lines, polygons, particles). The sorting
// layer is named (layers draw in the order Graphics lists them) and sortingOrder orders
// within a layer; later draws on top. Registers itself with its scene in Awake; Graphics calls
// Draw once per frame while it is active and enabled. Subclasses that override Awake call it.
#include <string>

#include "runtime/core/Component.h"

namespace qt {

class Painter;

class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void Awake() override;
    void OnDestroy() override;
    virtual void Draw(Painter& painter) = 0;
};

}  // namespace qt
