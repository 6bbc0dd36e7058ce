#include "runtime/ui/UiSystem.h"

#include <algorithm>

#include "runtime/core/Scene.h"
#include "runtime/render/Painter.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Selectable.h"
#include "runtime/ui/UIGraphic.h"

namespace qt {

std::vector<Canvas*> UiSystem::RootCanvases(Scene& scene) {
    std::vector<Canvas*> out;
    for (Canvas* c : scene.Registry<Canvas>())
        if (c->IsActiveAndEnabled() && c->IsRoot()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UiSystem::Draw(Scene& scene, Painter& painter) {
    for (Canvas* canvas : RootCanvases(scene)) {
        graphics_.clear();
        canvas->CollectGraphics(graphics_);
        for (UIGraphic* g : graphics_) g->Draw(painter, *canvas);
    }
}

UIGraphic* UiSystem::Raycast(Scene& scene, glm::vec2 windowPoint) {
    std::vector<Canvas*> canvases = RootCanvases(scene);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        glm::vec2 point = (*c)->FromWindowPoint(windowPoint);
        graphics_.clear();
        (*c)->CollectGraphics(graphics_);
        for (auto g = graphics_.rbegin(); g != graphics_.rend(); ++g) {
            RectTransform* rect = (*g)->rectTransform();
            if ((*g)->raycastTarget && rect && rect->WorldRect().Contains(point)) return *g;
        }
    }
    return nullptr;
}

Selectable* UiSystem::ControlOf(const UIGraphic& graphic) {
    for (const Transform* t = &graphic.transform(); t; t = t->Parent())
        for (Selectable* s : t->gameObject().GetComponents<Selectable>())
            if (s->IsActiveAndEnabled()) return s;
    return nullptr;
}

Selectable* UiSystem::ControlAt(Scene& scene, glm::vec2 windowPoint) {
    UIGraphic* hit = Raycast(scene, windowPoint);
    return hit ? ControlOf(*hit) : nullptr;
}

bool UiSystem::PointerDown(Scene& scene, glm::vec2 windowPoint) {
    UIGraphic* hit = Raycast(scene, windowPoint);
    Selectable* control = hit ? ControlOf(*hit) : nullptr;
    pressed_ = control && control->IsInteractable() ? control : nullptr;
    pressTaken_ = hit != nullptr;
    return pressTaken_;
}

bool UiSystem::PointerUp(Scene& scene, glm::vec2 windowPoint) {
    Selectable* pressed = pressed_.Get();
    pressed_.Reset();
    bool taken = pressTaken_;
    pressTaken_ = false;
    if (pressed && ControlAt(scene, windowPoint) == pressed) pressed->Press();
    return taken;
}

std::optional<glm::vec2> UiSystem::WindowCenterOf(Scene& scene, std::string_view objectName) const {
    GameObject* object = scene.Find(objectName);
    RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return std::nullopt;
    return canvas->ToWindowPoint(rect->WorldRect().Center());
}

}  // namespace qt
