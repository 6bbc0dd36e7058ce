#pragma once
// A UI window onto part of the world: draws the renderers under `world` as `camera` sees
// them (its position is the view's centre, orthographicSize half the rectangle's height in
// world units), clipped to the element's rectangle. The camera's background is not painted,
// so what lies under the element shows through. A component on a UI object; the camera need
// not be the main one.
#include <vector>

#include "runtime/core/GameObject.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/UIGraphic.h"

namespace qt {

class Renderer;

class UIWorldView : public UIGraphic {
public:
    Ref<Camera> camera;
    Ref<GameObject> world;

    UIWorldView() { raycastTarget = false; }
    void Draw(Painter& painter, const Canvas& canvas) override;

private:
    std::vector<Renderer*> shown_;
};

}  // namespace qt
