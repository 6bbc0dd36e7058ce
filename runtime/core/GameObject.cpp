/*
 * Keeps the cached activeInHierarchy_ in step with the object's own flag and its parent's.
 * SetActive and a parent change both go through RefreshActive, which handles this object's
 * components before its children.
 */
#include "runtime/core/GameObject.h"

#include "runtime/core/Scene.h"

namespace qt {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint32_t kind, std::uint8_t hooks) {
    Component& c = *component;
    c.owner_ = this;
    c.kind_ = kind;
    c.hooks_ = hooks;
    components_.push_back(std::move(component));
    // Registered last, once the owner, kind and hooks are set and the list owns the component.
    scene_->Register(c);
}

void GameObject::OnParentChanged() { RefreshActive(); }

void GameObject::RefreshActive() {
    const Transform* parent = transform_.Parent();
    bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
    bool now = activeSelf_ && parentActive;
    // Children depend on this result alone, so an unchanged one ends the walk.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        scene_->Awaken(*this);
    } else {
        // Indexing still works if a hook adds a component and the vector reallocates.
        for (size_t i = 0; i < components_.size(); ++i) scene_->EnableHooks(*components_[i], false);
    }
    // Children may be reordered by hooks; walk a snapshot.
    std::vector<Transform*> children = transform_.Children();
    for (Transform* child : children) child->gameObject().RefreshActive();
}

}  // namespace qt
