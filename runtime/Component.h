#pragma once
// Base of every component. The scene calls the hooks in the frame order of the engine;
// all default to nothing. A component is owned by its GameObject and lives until the object
// or the component is destroyed. Hooks run on the main thread only.
#include <string>
#include <string_view>

#include "runtime/Log.h"
#include "runtime/Ref.h"
#include "runtime/Routine.h"

namespace qt {

class GameObject;
class Transform;
class Scene;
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
    Engine& engine() const;
    Log& log() const;
    Store& store() const;
    Time& time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Hooks, in the order a frame calls them (see docs/architecture.md).
    virtual void Awake() {}     // once, when the object is first active after creation
    virtual void OnEnable() {}  // each time it becomes active and enabled
    virtual void OnDisable() {}
    virtual void Start() {}     // once, before its first Update
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnPointerDown() {}  // the pointer went down on this object's collider
    virtual void OnPointerUp() {}    // the pointer that went down on it was released
    virtual void OnDestroy() {}

    // Runs the routine now up to its first wait; later resumptions are owned by this component.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // between OnEnable and OnDisable
    bool removed_ = false;
    size_t sceneSlot_ = 0;
};

}  // namespace qt
