/*
 * Maps world units to back-buffer pixels and back, pinning the view's centre to the viewport's
 * centre. One scale, taken from the viewport's height, serves both axes. WorldToPixel and
 * PixelToWorld undo each other and both flip y.
 */
#include "runtime/render/ScreenMapping.h"

#include <algorithm>
#include <cmath>

namespace qt {

ScreenMapping::ScreenMapping(glm::vec2 windowPoints, glm::vec2 outputPixels, float aspect, glm::vec2 viewCentre,
                             float halfHeight)
    : viewport_(Letterbox(outputPixels, aspect)), viewCentre_(viewCentre) {
    if (windowPoints.x > 0 && windowPoints.y > 0) pixelsPerPoint_ = outputPixels / windowPoints;
    // A 1000 pixel high viewport with halfHeight 5 gives 100 pixels a unit; the floor keeps a zero
    // halfHeight from dividing by zero.
    pixelsPerUnit_ = viewport_.height / (2.0f * std::max(halfHeight, 1e-6f));
}

ScreenMapping ScreenMapping::InViewport(const Rect& viewport, glm::vec2 pixelsPerPoint, glm::vec2 viewCentre,
                                        float halfHeight) {
    ScreenMapping m;
    m.viewport_ = viewport;
    m.pixelsPerPoint_ = pixelsPerPoint;
    m.viewCentre_ = viewCentre;
    m.pixelsPerUnit_ = viewport.height / (2.0f * std::max(halfHeight, 1e-6f));
    return m;
}

ScreenMapping ScreenMapping::Widened(const Rect& area) const {
    ScreenMapping m = *this;
    // Asked of the old viewport, since m's centre must be the world point already under the area's
    // middle.
    m.viewCentre_ = PixelToWorld(area.Center());
    m.viewport_ = area;
    return m;
}

Rect ScreenMapping::Letterbox(glm::vec2 outputPixels, float aspect) {
    glm::vec2 size = glm::max(outputPixels, glm::vec2(1, 1));
    if (aspect <= 0) return {0, 0, size.x, size.y};
    // 2000 x 1000 at aspect 1.5 is too wide: the width becomes 1500, with bars of 250 on either
    // side.
    if (size.x / size.y > aspect) {
        float width = std::round(size.y * aspect);
        return {std::floor((size.x - width) / 2), 0, width, size.y};
    }
    float height = std::round(size.x / aspect);
    return {0, std::floor((size.y - height) / 2), size.x, height};
}

Rect ScreenMapping::VisibleWorld() const {
    glm::vec2 size = viewport_.Size() / pixelsPerUnit_;
    return {viewCentre_.x - size.x / 2, viewCentre_.y - size.y / 2, size.x, size.y};
}

glm::vec2 ScreenMapping::WorldToPixel(glm::vec2 world) const {
    glm::vec2 d = (world - viewCentre_) * pixelsPerUnit_;
    glm::vec2 c = viewport_.Center();
    return {c.x + d.x, c.y - d.y};
}

glm::vec2 ScreenMapping::PixelToWorld(glm::vec2 pixel) const {
    glm::vec2 c = viewport_.Center();
    return viewCentre_ + glm::vec2(pixel.x - c.x, c.y - pixel.y) / pixelsPerUnit_;
}

}  // namespace qt
