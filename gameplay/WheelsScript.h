#pragma once
// On each wheel: knows whether the wheel touches the path.
#include "runtime/core/Component.h"

class WheelsScript : public qt::Component {
public:
    bool wheelIsGrounded = false;

    void OnCollisionEnter2D(const qt::Collision2D& collision) override;
    void OnCollisionExit2D(const qt::Collision2D& collision) override;
};
