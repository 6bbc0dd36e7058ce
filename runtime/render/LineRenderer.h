#pragma once
// Draws a polyline in the world through its points, as a strip of quads whose width goes
// from startWidth to endWidth and whose colour goes from startColor to endColor along its
// length. The points are world positions, or with useWorldSpace off, local to the object.
// A component (the slingshot's bands and the aim line); world units.
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Color.h"
#include "runtime/render/Painter.h"
#include "runtime/render/Renderer.h"

namespace qt {

class LineRenderer : public Renderer, public Tintable {
public:
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;

    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color color) { startColor = endColor = color; }
    Color GetTint() const override { return startColor; }
    void SetTint(Color tint) override { SetColor(tint); }

    int positionCount() const { return int(positions_.size()); }
    void SetPositionCount(int count);
    // An index outside the points is ignored (GetPosition gives the origin).
    void SetPosition(int index, glm::vec3 position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> positions) { positions_ = std::move(positions); }
    const std::vector<glm::vec3>& positions() const { return positions_; }

    void Draw(Painter& painter) override;

private:
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec2> points_;
    std::vector<float> along_;  // distance along the line to each point
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace qt
