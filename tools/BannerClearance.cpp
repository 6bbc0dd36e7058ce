/*
 * Works out where a control must sit to clear the banner strip and moves it there. Awake records
 * the designed position before the first Apply, and every Apply starts from that record and not
 * from the current place, so the control goes back once the strip no longer reaches it.
 */
#include "tools/BannerClearance.h"

#include <algorithm>

#include "runtime/core/Scene.h"
#include "runtime/engine/Engine.h"
#include "runtime/render/Graphics.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"

glm::vec2 BannerClearance::StripSize() const {
    auto* rect = GetComponent<qt::RectTransform>();
    qt::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return {0, 0};
    return kStripUnits * scene().engine().graphics().UnitScale() / canvas->ScaleFactor();
}

void BannerClearance::Awake() {
    if (auto* rect = GetComponent<qt::RectTransform>()) designed_ = rect->anchoredPosition();
    Apply();
}

void BannerClearance::OnEnable() { Apply(); }

// Every frame too, since the window can change.
void BannerClearance::LateUpdate() { Apply(); }

void BannerClearance::Apply() {
    auto* rect = GetComponent<qt::RectTransform>();
    if (!rect) return;
    const glm::vec2 strip = StripSize();
    const glm::vec2 size = rect->sizeDelta;
    // Measured from the parent's top-left corner: the designed left edge and top edge.
    const float left = designed_.x - size.x * rect->pivot.x;
    // Negated because y grows upwards: at y = -20 with height 40 and pivot 0.5, the top edge is 0
    // below the corner.
    const float topBelow = -(designed_.y + size.y * (1 - rect->pivot.y));
    glm::vec2 place = designed_;
    if (left < strip.x + gap && topBelow < strip.y + gap) place.y = -(strip.y + gap) - size.y * (1 - rect->pivot.y);
    if (place != rect->anchoredPosition()) rect->SetAnchoredPosition(place);
}
