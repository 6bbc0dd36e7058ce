/*
 * Stores components in the order they were added and finds them by walking that list with
 * dynamic_cast, so asking for a base class also finds derived ones. Components marked removed_ can
 * still be in the list, and the typed lookups skip them. AddComponent works out the kind number
 * and hook bits from the static type and hands them to Attach, which registers the component with
 * the scene. Whether an object is active is cached per object, so the searches through children
 * test one flag rather than climbing the parents.
 */
#pragma once
// A scene object: a name, a tag, an active flag, a Transform and its components. Owned by
// its Scene, which creates it (Scene::CreateObject) and destroys it (Scene::Destroy); game
// code holds Ref<GameObject> when a reference must outlive a wait.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"

namespace qt {

class Scene;

class GameObject : public Lifetime {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsBeingDestroyed() const { return destroying_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from qt::Component");
        // The constructor runs before Attach, so owner_ is still null there and the component
        // cannot reach its object or scene yet.
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move, since the unique_ptr is given away; the returned pointer does not
        // own the component.
        T* raw = component.get();
        Attach(std::move(component), TypeNumber<T, TypeNumbers::Kind>(), HooksOf<T>());
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        // With several matches the one added first wins, whether or not it is enabled.
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) out.push_back(t);
        return out;
    }
    // Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object hides its whole subtree, because everything below it is inactive too.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // The search begins with this object itself and then climbs to the root, without regard to
        // active flags.
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (T* found = t->gameObject().GetComponent<T>()) return found;
        return nullptr;
    }

    // The raw list, which can include components already marked removed_.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Calls f on every live (active and enabled) component, in the order they were added.
    template <class F>
    void ForEachLiveComponent(F&& f) {
        // The size is read again on every pass, so a component that f adds is visited too if it is
        // live by then.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->live_ && !c->removed_) f(*c);
        }
    }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        // All levels append to the same vector, which gives a parent's components before those of
        // its children.
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) out.push_back(t);
        for (Transform* child : transform_.Children()) child->gameObject().CollectInChildren(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component, std::uint32_t kind, std::uint8_t hooks);
    void OnParentChanged();
    // Recomputes activeInHierarchy for this subtree and runs the enable/disable hooks.
    void RefreshActive();

    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // What was asked for on this object alone; it keeps its value while a parent is inactive.
    bool activeSelf_ = true;
    // The object's own flag combined with its parent's, changed only in RefreshActive when the
    // result differs.
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool dontDestroyOnLoad_ = false;
    size_t sceneSlot_ = 0;
};

// Defined here because Component.h only forward-declares GameObject, and the body needs the full
// class.
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

}  // namespace qt
