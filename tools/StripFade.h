#pragma once
// Fades the tiles of a sliding strip out as they leave a window (the board behind the level
// tiles), and stops the faded ones from taking presses, so the pages beside the current one
// neither show nor react on wide or narrow screens. Presentation only; canvas units.
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UIGraphic.h"

class StripFade : public qt::Component {
public:
    qt::Ref<qt::RectTransform> window;
    std::vector<qt::Ref<qt::GameObject>> items;
    float inset = 20;  // the window's rim, where items start to fade

    void LateUpdate() override;

private:
    float Visibility(const qt::RectTransform& item) const;
    // The graphics under each item, found once (the tiles' trees do not change; a destroyed
    // one reads as null).
    struct Faded {
        size_t item;
        qt::Ref<qt::UIGraphic> graphic;
    };
    std::vector<Faded> graphics_;
    std::vector<float> alphas_;
    size_t collectedItems_ = 0;
    bool collected_ = false;
};
