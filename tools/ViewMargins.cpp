#include "tools/ViewMargins.h"

#include <cmath>

#include "runtime/core/GameObject.h"
#include "runtime/core/Scene.h"
#include "runtime/engine/Engine.h"
#include "runtime/render/Graphics.h"
#include "runtime/ui/Canvas.h"

void ViewMargins::Place(Side& side, glm::vec2 anchor, glm::vec2 size, qt::Color sky) {
    if (!side.bar) return;
    // Under a pixel the bar is no bar: nothing to draw.
    const bool shown = size.x >= 1 && size.y >= 1;
    if (side.bar->gameObject().activeSelf() != shown) side.bar->gameObject().SetActive(shown);
    if (!shown) return;
    side.bar->anchorMin = side.bar->anchorMax = side.bar->pivot = anchor;
    side.bar->sizeDelta = size;
    side.bar->SetAnchoredPosition({0, 0});
    if (side.sky) side.sky->color = sky;
    if (side.mountains) {
        // The picture keeps its shape; only the part that fits the bar's width shows.
        const float width = side.mountains->GetComponent<qt::RectTransform>()->Size().x;
        side.mountains->SetFillAmount(width > 0 ? size.x / width : 1);
    }
}

void ViewMargins::LateUpdate() {
    auto* rect = GetComponent<qt::RectTransform>();
    qt::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!camera || !canvas) return;
    const qt::Graphics& graphics = scene().engine().graphics();
    const qt::Rect view = graphics.MappingFor(*camera).Viewport();  // pixels, y down
    const glm::vec2 output = graphics.OutputSize();
    const float scale = canvas->ScaleFactor();
    const glm::vec2 full = canvas->Size();
    // Rounded outwards by a pixel, so no dark seam stays between a bar and the view.
    const float leftWidth = std::ceil(view.x + 1) / scale;
    const float rightWidth = std::ceil(output.x - view.x - view.width + 1) / scale;
    const float topHeight = std::ceil(view.y + 1) / scale;
    const float bottomHeight = std::ceil(output.y - view.y - view.height + 1) / scale;
    qt::Color sky = camera->backgroundColor;
    sky = {sky.r * skyShade, sky.g * skyShade, sky.b * skyShade, 1};
    Place(left, {0, 0}, {view.x >= 1 ? leftWidth : 0, full.y}, sky);
    Place(right, {1, 0}, {output.x - view.x - view.width >= 1 ? rightWidth : 0, full.y}, sky);
    Place(top, {0, 1}, {full.x, view.y >= 1 ? topHeight : 0}, sky);
    Place(bottom, {0, 0}, {full.x, output.y - view.y - view.height >= 1 ? bottomHeight : 0}, sky);
}
