#pragma once
// The rectangle of a UI object, laid out in its parent's rectangle: anchors (fractions of the
// parent rectangle), pivot (fraction of its own), sizeDelta (size beyond the anchors' span)
// and the anchored position (pivot from the anchors' reference point), all in canvas units.
// The anchored position is the object's Transform local x and y, so tweens and clips that
// move a UI object's local position move it here; the local scale scales it about its pivot;
// z and rotation are ignored here (a UIImage turns its picture by the z rotation). A component
// on every object under a Canvas; a root canvas's own rectangle is the canvas. Layout is computed on each call, so it
// follows the window.
#include <glm/glm.hpp>

#include "runtime/core/Component.h"
#include "runtime/core/Rect.h"

namespace qt {

class Canvas;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100, 100};
    // What the anchors lay out in: the parent's rectangle; the whole canvas (full-screen art
    // under a panel that keeps to the safe area); or the canvas less the screen's safe-area
    // insets (notches, rounded corners), for a panel of controls. Screen and SafeArea are for
    // objects whose UI ancestors are neither moved nor scaled.
    enum class Area { Parent, Screen, SafeArea };
    Area area = Area::Parent;

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);

    struct Placement {
        glm::vec2 position;  // the pivot, in canvas units
        glm::vec2 size;  // without scale
        glm::vec2 scale;  // the local scales of this object and its UI ancestors, multiplied
    };
    Placement Place() const;
    glm::vec2 Size() const { return Place().size; }
    // On the canvas, scale applied.
    Rect WorldRect() const;

    glm::vec2 WorldPosition() const { return Place().position; }
    void SetWorldPosition(glm::vec2 canvasPoint);
    // Keeps the anchors, changes sizeDelta.
    void SetSize(glm::vec2 size);
    // Fills the parent: anchors at its corners, no extra size, no offset.
    void Stretch();

    // The root canvas this object is drawn on, or null.
    Canvas* canvas() const;

private:
    struct Frame {
        glm::vec2 origin;  // the parent's pivot on the canvas
        glm::vec2 min;  // the parent's rectangle around its pivot, unscaled
        glm::vec2 max;
        glm::vec2 scale;
    };
    Frame ParentFrame() const;
    glm::vec2 AnchorPoint(const Frame& parent) const;
};

}  // namespace qt
