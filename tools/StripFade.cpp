#include "tools/StripFade.h"

#include <algorithm>
#include <cmath>

#include "runtime/ui/UIGraphic.h"

float StripFade::Visibility(const qt::RectTransform& item) const {
    const float halfWindow = window->Size().x * 0.5f - inset;
    const float width = item.Size().x;
    const float outside = std::abs(item.WorldPosition().x - window->WorldPosition().x) + width * 0.5f - halfWindow;
    return std::clamp(1 - 2 * outside / width, 0.0f, 1.0f);  // gone once half of it is out
}

void StripFade::LateUpdate() {
    for (const qt::Ref<qt::GameObject>& item : items) {
        const float alpha = Visibility(*item->GetComponent<qt::RectTransform>());
        for (qt::UIGraphic* graphic : item->GetComponentsInChildren<qt::UIGraphic>(true)) graphic->color.a = alpha;
        if (auto* face = item->GetComponent<qt::UIGraphic>()) face->raycastTarget = alpha > 0;
    }
}
