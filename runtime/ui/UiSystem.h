#pragma once
// Draws the scene's root canvases over the world (in sortingOrder) and routes pointer presses
// to UI controls. A press lands on the top-most (last drawn) raycast-target graphic under the
// pointer; the control on that object or its nearest ancestor gets it if it is interactable.
// Either way the UI takes the press, so a panel blocks both the controls and the world objects
// beneath it. A click fires on release over the same control. Owned by the Engine and drawn
// by Graphics as a screen layer; main thread only; positions are window points (origin
// top-left, y down).
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Ref.h"
#include "runtime/render/Graphics.h"

namespace qt {

class Canvas;
class Painter;
class Scene;
class Selectable;
class UIGraphic;

class UiSystem : public ScreenLayer {
public:
    void Draw(Scene& scene, Painter& painter) override;

    // True when the UI took the press (the world must then ignore it).
    bool PointerDown(Scene& scene, glm::vec2 windowPoint);
    // True when the press being released was the UI's. Clicks the control if still over it.
    bool PointerUp(Scene& scene, glm::vec2 windowPoint);

    UIGraphic* Raycast(Scene& scene, glm::vec2 windowPoint);
    // The control a press at this point would reach (interactable or not), or null.
    Selectable* ControlAt(Scene& scene, glm::vec2 windowPoint);
    // The centre of an active UI object, by name, in window points.
    std::optional<glm::vec2> WindowCenterOf(Scene& scene, std::string_view objectName) const;

    static std::vector<Canvas*> RootCanvases(Scene& scene);
    static void CollectRoots(Scene& scene, std::vector<Canvas*>& out);

private:
    static Selectable* ControlOf(const UIGraphic& graphic);

    Ref<Selectable> pressed_;
    bool pressTaken_ = false;
    std::vector<UIGraphic*> graphics_;
    std::vector<Canvas*> canvases_;
};

}  // namespace qt
