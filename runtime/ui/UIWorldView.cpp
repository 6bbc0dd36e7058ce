#include "runtime/ui/UIWorldView.h"

#include <algorithm>

#include "runtime/core/Scene.h"
#include "runtime/render/Painter.h"
#include "runtime/render/Renderer.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"

namespace qt {

void UIWorldView::Draw(Painter& painter, const Canvas& canvas) {
    RectTransform* rect = rectTransform();
    // Rehearsing, the view is not shown yet: every look it can show is made ready.
    const bool all = painter.Rehearsing();
    if (!rect || !camera || !world || (!all && !camera->IsActiveAndEnabled())) return;
    const Rect pixels = canvas.ToPixels(rect->WorldRect());
    shown_.clear();
    if (all)
        shown_ = world->GetComponentsInChildren<Renderer>(true);
    else
        for (Renderer* r : scene().Registry<Renderer>())
            if (r->IsActiveAndEnabled() && r->transform().IsChildOf(world->transform())) shown_.push_back(r);
    // A few renderers, sorted in place (a stable sort takes a buffer each frame).
    for (size_t i = 1; i < shown_.size(); ++i)
        for (size_t j = i; j > 0 && shown_[j - 1]->sortingOrder > shown_[j]->sortingOrder; --j)
            std::swap(shown_[j - 1], shown_[j]);
    const ScreenMapping outer = painter.world();
    painter.SetWorld(ScreenMapping::InViewport(pixels, outer.PixelsPerPoint(),
                                               glm::vec2(camera->transform().Position()), camera->orthographicSize));
    painter.SetClip(&pixels);
    painter.MovingFromHere();  // the view's world moves on its own
    for (Renderer* r : shown_) r->Draw(painter);
    painter.SetClip(nullptr);
    painter.SetWorld(outer);
}

}  // namespace qt
