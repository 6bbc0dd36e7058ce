#pragma once
// A rectangle collider, centred on the object (plus offset) and turned with it. Owned by its
// GameObject; size in metres in the object's local space, scaled with the object.
#include <glm/glm.hpp>

#include "runtime/physics/Collider2D.h"

namespace qt {

class BoxCollider2D : public Collider2D {
public:
    explicit BoxCollider2D(glm::vec2 size = {1, 1}) : size_(size) {}

    glm::vec2 size() const { return size_; }
    void SetSize(glm::vec2 size);

protected:
    void CreateShapes() override;

private:
    glm::vec2 size_;
};

}  // namespace qt
