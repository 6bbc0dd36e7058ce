#pragma once
// The one conversion between window points (origin top-left, y down: what pointer events
// report), back-buffer pixels (points times the display's pixel density) and world units
// (y up) for a camera's letterboxed viewport. A value; Graphics makes one per camera and frame.
#include <glm/glm.hpp>

#include "runtime/core/Rect.h"

namespace qt {

class ScreenMapping {
public:
    ScreenMapping() = default;
    // aspect: the view's width over height; 0 takes the back buffer's own. halfHeight: world
    // units from the view's centre to its top edge.
    ScreenMapping(glm::vec2 windowPoints, glm::vec2 outputPixels, float aspect, glm::vec2 viewCentre, float halfHeight);

    // A view drawn into a given rectangle of the back buffer (a window onto the world in the UI).
    static ScreenMapping InViewport(const Rect& viewport, glm::vec2 pixelsPerPoint, glm::vec2 viewCentre,
                                    float halfHeight);

    // The same world at the same scale, drawn into `area` instead of the viewport (the whole
    // back buffer, for what shows in the bars too).
    ScreenMapping Widened(const Rect& area) const;

    // The largest centred rectangle of that aspect in whole pixels; the rest is bars.
    static Rect Letterbox(glm::vec2 outputPixels, float aspect);

    const Rect& Viewport() const { return viewport_; }
    glm::vec2 PixelsPerPoint() const { return pixelsPerPoint_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // The world rectangle the viewport shows.
    Rect VisibleWorld() const;

    glm::vec2 PointToPixel(glm::vec2 point) const { return point * pixelsPerPoint_; }
    glm::vec2 PixelToPoint(glm::vec2 pixel) const { return pixel / pixelsPerPoint_; }
    glm::vec2 WorldToPixel(glm::vec2 world) const;
    glm::vec2 PixelToWorld(glm::vec2 pixel) const;
    glm::vec2 WorldToPoint(glm::vec2 world) const { return PixelToPoint(WorldToPixel(world)); }
    glm::vec2 PointToWorld(glm::vec2 point) const { return PixelToWorld(PointToPixel(point)); }

private:
    Rect viewport_{0, 0, 1, 1};
    glm::vec2 pixelsPerPoint_{1, 1};
    glm::vec2 viewCentre_{0, 0};
    float pixelsPerUnit_ = 1;
};

}  // namespace qt
