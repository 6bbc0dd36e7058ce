#pragma once
// Base of the joint components: the physics world keeps them in one list, brings them up to
// date before each step, and tells them when Box2D freed their joint with a body.
// Owned by their GameObject; main thread only.
#include "runtime/Component.h"

namespace qt {

class Joint2D : public Component {
public:
    // Before each step: connect if waiting, refresh what depends on the bodies' masses.
    virtual void Sync() = 0;
    // Box2D destroyed the joint along with one of its bodies: forget it, never free it.
    virtual void JointLost() = 0;
};

}  // namespace qt
