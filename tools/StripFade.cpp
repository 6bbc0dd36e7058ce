/*
 * Works out one alpha per item from how far it sticks out of the window, then writes it to the
 * graphics gathered under that item. The gathering is repeated only when the number of items
 * changes, and each graphic finds its alpha by item index.
 */
#include "tools/StripFade.h"

#include <algorithm>
#include <cmath>

#include "runtime/ui/UIGraphic.h"

float StripFade::Visibility(const qt::RectTransform& item) const {
    const float halfWindow = window->Size().x * 0.5f - inset;
    const float width = item.Size().x;
    // With a half window of 380, a tile 100 wide centred 355 away is 25 outside, giving 0.5.
    const float outside = std::abs(item.WorldPosition().x - window->WorldPosition().x) + width * 0.5f - halfWindow;
    return std::clamp(1 - 2 * outside / width, 0.0f, 1.0f);  // gone once half of it is out
}

void StripFade::LateUpdate() {
    if (!collected_ || collectedItems_ != items.size()) {
        graphics_.clear();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i])
                for (qt::UIGraphic* graphic : items[i]->GetComponentsInChildren<qt::UIGraphic>(true))
                    graphics_.push_back({i, graphic});
        collected_ = true;
        collectedItems_ = items.size();
    }
    alphas_.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const qt::Ref<qt::GameObject>& item = items[i];
        alphas_[i] = Visibility(*item->GetComponent<qt::RectTransform>());
        if (auto* face = item->GetComponent<qt::UIGraphic>()) face->raycastTarget = alphas_[i] > 0;
    }
    for (const Faded& f : graphics_)
        if (qt::UIGraphic* graphic = f.graphic.Get()) graphic->color.a = alphas_[f.item];
}
