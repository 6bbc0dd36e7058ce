#pragma once
// Keeps a control placed near the top-left corner out from under the banner strip that the
// ad network shows at the safe area's top-left corner (320 x 50 game units), so a tap meant
// for the control never opens the ad: the control's top edge is moved down below the strip
// (plus a gap) whenever it would sit under it, and stays where it was designed otherwise. A
// component on a UI object anchored at the top of a panel that keeps to the safe area.
#include <glm/glm.hpp>

#include "runtime/core/Component.h"

class BannerClearance : public qt::Component {
public:
    static constexpr glm::vec2 kStripUnits{320, 50};
    float gap = 10;  // canvas units between the strip and the control

    // The strip in canvas units for this object's canvas (zero without one).
    glm::vec2 StripSize() const;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Apply();

    glm::vec2 designed_{0, 0};
};
