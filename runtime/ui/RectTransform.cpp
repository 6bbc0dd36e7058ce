/*
 * Resolves a UI object's rectangle by climbing the tree. Place asks ParentFrame for the box above,
 * which calls Place on the nearest RectTransform ancestor, until a canvas ends the climb. Nothing
 * is cached, so a call costs more the deeper the object sits. The setters work backwards from that
 * same layout to the anchored position or sizeDelta.
 */
#include "runtime/ui/RectTransform.h"

#include "runtime/core/GameObject.h"
#include "runtime/ui/Canvas.h"

namespace qt {

namespace {
glm::vec2 SafeDivide(glm::vec2 a, glm::vec2 b) { return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0}; }
}  // namespace

glm::vec2 RectTransform::anchoredPosition() const { return {transform().LocalPosition()}; }

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    glm::vec3 local = transform().LocalPosition();
    transform().SetLocalPosition({position, local.z});
}

RectTransform::Frame RectTransform::ParentFrame() const {
    // Plain objects between UI objects only group them; the nearest rectangle above counts.
    for (const Transform* t = transform().Parent(); t; t = t->Parent()) {
        const GameObject& o = t->gameObject();
        if (const auto* rect = o.GetComponent<RectTransform>()) {
            Placement p = rect->Place();
            // The parent's box around its own pivot: 200 wide with pivot 0.25 runs from -50 to
            // 150.
            return {p.position, -p.size * rect->pivot, p.size * (1.0f - rect->pivot), p.scale};
        }
        if (const auto* c = o.GetComponent<Canvas>()) return {{0, 0}, {0, 0}, c->Size(), {1, 1}};
    }
    return {{0, 0}, {0, 0}, {0, 0}, {1, 1}};
}

glm::vec2 RectTransform::AnchorPoint(const Frame& parent) const {
    glm::vec2 span = parent.max - parent.min;
    glm::vec2 aMin = parent.min + anchorMin * span;
    glm::vec2 aMax = parent.min + anchorMax * span;
    // The pivot picks the point between the anchors: anchors at 0 and 200 with pivot 0.25 give 50.
    return aMin + (aMax - aMin) * pivot;
}

RectTransform::Placement RectTransform::Place() const {
    if (const auto* own = GetComponent<Canvas>(); own && own->IsRoot()) {
        glm::vec2 size = own->Size();
        return {pivot * size, size, {1, 1}};
    }
    Frame parent = ParentFrame();
    glm::vec2 span = parent.max - parent.min;
    glm::vec2 size = (anchorMax - anchorMin) * span + sizeDelta;
    glm::vec2 local = AnchorPoint(parent) + anchoredPosition();
    glm::vec2 scale = parent.scale * glm::vec2(transform().LocalScale());
    // The object's own scale is left out of the position, as it acts about the pivot.
    return {parent.origin + parent.scale * local, size, scale};
}

Rect RectTransform::WorldRect() const {
    Placement p = Place();
    glm::vec2 size = p.size * glm::abs(p.scale);
    glm::vec2 min = p.position - pivot * size;
    return {min.x, min.y, size.x, size.y};
}

void RectTransform::SetWorldPosition(glm::vec2 canvasPoint) {
    glm::vec2 scale = ParentFrame().scale;
    // Canvas distance becomes parent units: 30 under a scale of 2 moves the object 15. An axis
    // with zero scale stays put.
    SetAnchoredPosition(anchoredPosition() + SafeDivide(canvasPoint - WorldPosition(), scale));
}

void RectTransform::SetSize(glm::vec2 size) {
    Frame parent = ParentFrame();
    // Place's size formula solved for sizeDelta: 80 wide between anchors 200 apart stores -120.
    sizeDelta = size - (anchorMax - anchorMin) * (parent.max - parent.min);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

Canvas* RectTransform::canvas() const {
    Canvas* root = nullptr;
    // Climbs on after a match, so the top-most canvas wins over nested ones.
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace qt
