#pragma once
// The root of a UI tree, drawn over the world. Canvas units: the reference resolution scaled
// to the back buffer (the width and height ratios blended geometrically by matchWidthOrHeight,
// 0 = width, 1 = height), origin bottom-left, y up. The UI objects are the Canvas object's
// descendants that carry a RectTransform. A component; canvases draw in sortingOrder.
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Component.h"
#include "runtime/core/Rect.h"

namespace qt {

class UIGraphic;

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    float ScaleFactor() const;  // back-buffer pixels per canvas unit
    glm::vec2 Size() const;  // canvas units

    // The canvas less the screen's safe-area insets (Graphics::SafeArea), canvas units.
    Rect SafeRect() const;

    Rect ToPixels(const Rect& canvasRect) const;
    glm::vec2 ToPixel(glm::vec2 canvasPoint) const;
    glm::vec2 FromWindowPoint(glm::vec2 windowPoint) const;
    glm::vec2 ToWindowPoint(glm::vec2 canvasPoint) const;

    // A canvas inside another one is drawn as part of it.
    bool IsRoot() const;
    // The active, enabled graphics of this tree in draw order: parents before children,
    // siblings in order, so a later one covers an earlier one.
    void CollectGraphics(std::vector<UIGraphic*>& out) const;

    void Awake() override;
    void OnDestroy() override;

private:
    glm::vec2 OutputPixels() const;
};

}  // namespace qt
