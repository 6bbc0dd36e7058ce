/*
 * Maps points and rectangles between canvas units, back-buffer pixels and window points, and
 * gathers a UI tree's graphics. The conversions read the output size and scale afresh on each
 * call, so they follow a resize. Canvas y points up and pixel y down, hence the flips against the
 * output height.
 */
#include "runtime/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Scene.h"
#include "runtime/render/Graphics.h"
#include "runtime/ui/UIGraphic.h"

namespace qt {

namespace {
void Collect(const GameObject& object, std::vector<UIGraphic*>& out) {
    // An inactive object prunes its whole subtree, while a disabled graphic drops out alone and
    // its children are still visited.
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.Components())
        if (auto* g = dynamic_cast<UIGraphic*>(c.get()); g && g->IsActiveAndEnabled()) out.push_back(g);
    for (const Transform* child : object.transform().Children()) Collect(child->gameObject(), out);
}
}  // namespace

// The floor of one pixel keeps log2 finite and the scale above zero when the output has no size.
glm::vec2 Canvas::OutputPixels() const { return glm::max(services().Get<Graphics>().OutputSize(), glm::vec2(1, 1)); }

float Canvas::ScaleFactor() const {
    // With reference 1280x720, output 2560x720 and match 0.5, the ratios 2 and 1 blend to 2^0.5,
    // about 1.41.
    glm::vec2 ratio = OutputPixels() / glm::max(referenceResolution, glm::vec2(1, 1));
    // Blending in log space keeps a 2x-wide and a 2x-tall screen symmetric.
    return std::exp2(glm::mix(std::log2(ratio.x), std::log2(ratio.y), matchWidthOrHeight));
}

glm::vec2 Canvas::Size() const { return OutputPixels() / ScaleFactor(); }

Rect Canvas::SafeRect() const {
    const Insets in = services().Get<Graphics>().SafeAreaPixels() * (1 / ScaleFactor());
    const glm::vec2 size = Size();
    return {in.left, in.bottom, std::max(0.0f, size.x - in.left - in.right),
            std::max(0.0f, size.y - in.top - in.bottom)};
}

glm::vec2 Canvas::ToPixel(glm::vec2 canvasPoint) const {
    float s = ScaleFactor();
    return {canvasPoint.x * s, OutputPixels().y - canvasPoint.y * s};
}

Rect Canvas::ToPixels(const Rect& canvasRect) const {
    float s = ScaleFactor();
    // A pixel rectangle starts at its top, so the canvas rectangle's upper edge is converted.
    glm::vec2 topLeft = ToPixel({canvasRect.x, canvasRect.y + canvasRect.height});
    return {topLeft.x, topLeft.y, canvasRect.width * s, canvasRect.height * s};
}

glm::vec2 Canvas::FromWindowPoint(glm::vec2 windowPoint) const {
    glm::vec2 pixel = windowPoint * services().Get<Graphics>().PixelsPerPoint();
    return glm::vec2(pixel.x, OutputPixels().y - pixel.y) / ScaleFactor();
}

glm::vec2 Canvas::ToWindowPoint(glm::vec2 canvasPoint) const {
    return ToPixel(canvasPoint) / services().Get<Graphics>().PixelsPerPoint();
}

// Collect() descends through nested canvases, so their graphics already come with the outer one.
bool Canvas::IsRoot() const {
    for (const Transform* t = transform().Parent(); t; t = t->Parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::CollectGraphics(std::vector<UIGraphic*>& out) const { Collect(gameObject(), out); }

void Canvas::Awake() { scene().Registry<Canvas>().push_back(this); }

void Canvas::OnDestroy() { scene().Unregister(this); }

}  // namespace qt
