#pragma once
// Base of every component. The scene calls the hooks in the frame order of the engine;
// all default to nothing. A component is owned by its GameObject and lives until the object
// or the component is destroyed. Hooks run on the main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "runtime/core/Log.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Routine.h"

namespace qt {

class GameObject;
class Transform;
class Scene;
class Services;
class Engine;
class Store;
struct Time;
struct Collision2D;
class Collider2D;

class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    // The game's way to everything; the runtime's own components ask services() for what they use.
    Engine& engine() const;
    const Services& services() const;
    Log& log() const;
    Store& store() const;
    Time& time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Hooks, in the order a frame calls them (see docs/architecture.md).
    virtual void Awake() {}  // once, when the object is first active after creation
    virtual void OnEnable() {}  // each time it becomes active and enabled
    virtual void OnDisable() {}
    virtual void Start() {}  // once, before its first Update
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnPointerDown() {}  // the pointer went down on this object's collider
    virtual void OnPointerUp() {}  // the pointer that went down on it was released
    virtual void OnDestroy() {}

    // Runs the routine now up to its first wait; later resumptions are owned by this component.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;

    // Whether the class overrides any of these hooks (HookBits): the runtime calls no others.
    bool HasHooks(std::uint8_t hooks) const { return hooks_ & hooks; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    std::uint64_t order_ = 0;  // creation order in the scene: the order hooks run in
    std::uint32_t kind_ = 0;  // the exact class, for the lookups by type
    std::uint8_t hooks_ = 0;  // which per-frame hooks the class overrides (HooksOf)
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // between OnEnable and OnDisable
    bool removed_ = false;
    size_t sceneSlot_ = 0;
};

// The hooks a class overrides: only those components join a per-frame hook's list or hear
// of collisions and triggers.
enum HookBits : std::uint8_t {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kCollisionHooks = 8,  // OnCollisionEnter2D or OnCollisionExit2D
    kTriggerHooks = 16,  // OnTriggerEnter2D or OnTriggerExit2D
};

// A hook that T or a base between it and Component declares has a member-pointer type of that
// class; one nobody overrides still names Component's. When in doubt (private, overloaded), it runs.
template <class T>
constexpr std::uint8_t HooksOf() {
    std::uint8_t hooks = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
        hooks |= kFixedUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
        hooks |= kUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
        hooks |= kLateUpdateHook;
    using OnCollision = void (Component::*)(const Collision2D&);
    if constexpr (
        !requires { requires std::is_same_v<decltype(&T::OnCollisionEnter2D), OnCollision>; } ||
        !requires { requires std::is_same_v<decltype(&T::OnCollisionExit2D), OnCollision>; })
        hooks |= kCollisionHooks;
    using OnTrigger = void (Component::*)(Collider2D&);
    if constexpr (
        !requires { requires std::is_same_v<decltype(&T::OnTriggerEnter2D), OnTrigger>; } ||
        !requires { requires std::is_same_v<decltype(&T::OnTriggerExit2D), OnTrigger>; })
        hooks |= kTriggerHooks;
    return hooks;
}

// Small numbers per class, handed out on first use: one for the exact class of a component,
// and one for each class the scene is asked to find (the key of its list by type).
enum class TypeNumbers { Kind, Lookup };
std::uint32_t NextTypeNumber(TypeNumbers space);
template <class T, TypeNumbers space>
std::uint32_t TypeNumber() {
    static const std::uint32_t number = NextTypeNumber(space);
    return number;
}

}  // namespace qt
