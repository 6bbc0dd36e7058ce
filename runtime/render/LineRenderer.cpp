/*
 * Widens a list of points into one triangle mesh per draw. Draw flattens the points to 2D,
 * measures the distance along them, then places two vertices per point in world units before
 * mapping them to pixels. Its working buffers are members refilled on each call.
 */
#include "runtime/render/LineRenderer.h"

#include <algorithm>

#include "runtime/core/GameObject.h"

namespace qt {

namespace {
// Unit vector a quarter turn from the direction: (3, 0) gives (0, 1). Points no more than 1e-6
// apart give zero instead of a division by zero.
glm::vec2 Normal(glm::vec2 from, glm::vec2 to) {
    glm::vec2 d = to - from;
    float length = glm::length(d);
    return length > 1e-6f ? glm::vec2(-d.y, d.x) / length : glm::vec2(0, 0);
}
}  // namespace

void LineRenderer::SetPositionCount(int count) { positions_.resize(size_t(std::max(0, count)), glm::vec3(0)); }

void LineRenderer::SetPosition(int index, glm::vec3 position) {
    if (index >= 0 && index < positionCount()) positions_[size_t(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[size_t(index)] : glm::vec3(0);
}

void LineRenderer::Draw(Painter& painter) {
    if (positions_.size() < 2) return;
    points_.clear();
    for (const glm::vec3& p : positions_) points_.emplace_back(useWorldSpace ? p : transform().TransformPoint(p));
    along_.assign(1, 0.0f);
    for (size_t i = 1; i < points_.size(); ++i)
        along_.push_back(along_.back() + glm::distance(points_[i - 1], points_[i]));
    // Coinciding points add up to length 0; the floor keeps t finite.
    const float total = std::max(along_.back(), 1e-6f);
    const ScreenMapping& view = painter.world();
    vertices_.clear();
    indices_.clear();
    for (size_t i = 0; i < points_.size(); ++i) {
        // Each joint shares the mean of its two segments' normals, so the strip has no gaps.
        glm::vec2 before = i > 0 ? Normal(points_[i - 1], points_[i]) : glm::vec2(0);
        glm::vec2 after = i + 1 < points_.size() ? Normal(points_[i], points_[i + 1]) : glm::vec2(0);
        glm::vec2 n = before + after;
        float len = glm::length(n);
        // Where the line doubles straight back the normals cancel, so the earlier segment's is
        // used.
        n = len > 1e-6f ? n / len : (glm::length(before) > 0 ? before : after);
        // A right-angle turn gives 0.707, an offset of 1.41 half widths; the 0.5 floor stops it at
        // two.
        float cosHalf = std::max(glm::dot(n, glm::length(after) > 0 ? after : before), 0.5f);  // cap sharp mitres
        float t = along_[i] / total;
        glm::vec2 offset = n * (glm::mix(startWidth, endWidth, t) * 0.5f / cosHalf);
        Color c = Lerp(startColor, endColor, t);
        vertices_.push_back({view.WorldToPixel(points_[i] + offset), c});
        vertices_.push_back({view.WorldToPixel(points_[i] - offset), c});
        if (i == 0) continue;
        int b = int(2 * i);
        // For i = 1, b is 2: triangles 0, 1, 2 and 1, 3, 2.
        indices_.insert(indices_.end(), {b - 2, b - 1, b, b - 1, b + 1, b});
    }
    painter.DrawTriangles(nullptr, vertices_, indices_);
}

}  // namespace qt
