/*
 * Walks the root canvases forwards to draw them and backwards to find what lies under a pointer,
 * so what was drawn last is hit first. A press is split over two calls: PointerDown remembers the
 * control and whether the UI took the press, and PointerUp reads and clears both. The list of
 * graphics is a scratch buffer shared by drawing and raycasting, refilled for each canvas.
 */
#include "runtime/ui/UiSystem.h"

#include <algorithm>

#include "runtime/core/Scene.h"
#include "runtime/render/Painter.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Selectable.h"
#include "runtime/ui/UIGraphic.h"

namespace qt {

void UiSystem::CollectRoots(Scene& scene, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : scene.Registry<Canvas>())
        if (c->IsActiveAndEnabled() && c->IsRoot()) out.push_back(c);
    // A handful of canvases, sorted in place: equal orders stay as made, and nothing is
    // allocated in a frame (a stable sort takes a buffer).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j - 1]->sortingOrder > out[j]->sortingOrder; --j) std::swap(out[j - 1], out[j]);
}

std::vector<Canvas*> UiSystem::RootCanvases(Scene& scene) {
    std::vector<Canvas*> out;
    CollectRoots(scene, out);
    return out;
}

void UiSystem::Draw(Scene& scene, Painter& painter) {
    CollectRoots(scene, canvases_);
    for (Canvas* canvas : canvases_) {
        graphics_.clear();
        canvas->CollectGraphics(graphics_);
        for (UIGraphic* g : graphics_) g->Draw(painter, *canvas);
    }
}

UIGraphic* UiSystem::Raycast(Scene& scene, glm::vec2 windowPoint) {
    // A local list, so a raycast leaves the canvas list that Draw walks untouched.
    std::vector<Canvas*> canvases = RootCanvases(scene);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        // Rectangles are compared in the canvas's own space, so the window point is converted anew
        // for each canvas.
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

// Climbs from the graphic's own object to the root. A disabled control is passed over and the
// climb goes on, but one that is enabled and not interactable still ends it.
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
    // A control that is not interactable is not remembered, yet the press still counts as taken
    // because a graphic was hit.
    pressed_ = control && control->IsInteractable() ? control : nullptr;
    pressTaken_ = hit != nullptr;
    return pressTaken_;
}

bool UiSystem::PointerUp(Scene& scene, glm::vec2 windowPoint) {
    // Both fields are cleared before Press runs, so whatever it sets off finds no press pending.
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
    // A missing object, one without a RectTransform and one outside a canvas all end here.
    if (!canvas) return std::nullopt;
    return canvas->ToWindowPoint(rect->WorldRect().Center());
}

}  // namespace qt
