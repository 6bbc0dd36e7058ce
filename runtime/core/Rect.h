#pragma once
// An axis-aligned rectangle given by its minimum corner and its size. A plain value; its unit
// is that of the space it lives in (window points, back-buffer pixels or canvas units).
#include <glm/glm.hpp>

namespace qt {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open, so two rectangles that share an edge never both contain a point on it.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool Overlaps(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

// How far in from each edge of a rectangle (the screen's safe area: notches, rounded corners).
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;

    Insets operator*(float k) const { return {left * k, top * k, right * k, bottom * k}; }
    bool operator==(const Insets&) const = default;
};

}  // namespace qt
