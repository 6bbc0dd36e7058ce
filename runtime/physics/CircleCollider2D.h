#pragma once
// A circle collider: the stone's shape. Owned by its GameObject; radius in metres, in the
// object's local space (the world radius grows with the larger of its x and y scale).
#include "runtime/physics/Collider2D.h"

namespace qt {

class CircleCollider2D : public Collider2D {
public:
    explicit CircleCollider2D(float localRadius = 0.5f) : localRadius_(localRadius) {}

    // In world units: the local radius times the object's scale.
    float radius() const { return localRadius_ * WorldScale(); }
    float localRadius() const { return localRadius_; }
    void SetRadius(float localRadius);

protected:
    void CreateShapes() override;

private:
    float localRadius_;
};

}  // namespace qt
