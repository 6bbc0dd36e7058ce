#pragma once
// The loaded world: every scene object, the list of components in creation order (and, per
// frame hook, the live ones that have it), the timed routines, pending removals and the
// scene's physics world. Owned by the Engine,
// which keeps one Scene for its whole life and refills it on each scene load.
// Main thread only; safe to call from any hook.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "runtime/core/GameObject.h"
#include "runtime/core/Routine.h"
#include "runtime/core/Services.h"

namespace qt {

class Engine;
class Log;
class PhysicsWorld;
class Scene;
struct Time;

// The physics world sits above the scene (runtime/physics): whoever builds the scene says how
// to make one, and the scene makes a fresh one on every load.
using PhysicsPtr = std::unique_ptr<PhysicsWorld, void (*)(PhysicsWorld*)>;
using PhysicsMaker = PhysicsPtr (*)(Scene&);

// An object template: builds an object tree in the scene and returns its root.
using ObjectTemplate = std::function<GameObject*(Scene&)>;

class Scene {
public:
    // The services must provide the Log and the Time (and the Engine, for engine()); with no
    // maker the scene has no physics world (a test of the core alone).
    Scene(const Services& services, PhysicsMaker makePhysics);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return services_.Get<Engine>(); }
    const Services& services() const { return services_; }
    Log& log() const { return log_; }
    Time& time() const { return time_; }
    const std::string& name() const { return name_; }
    PhysicsWorld& physics() { return *physics_; }
    // An empty scene on the same services, beside this one (one built only to be looked at).
    std::unique_ptr<Scene> Sibling() const { return std::make_unique<Scene>(services_, makePhysics_); }

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Builds a copy of the template and places it. Awake hooks of the copy run after the
    // template has filled every field, as they do for a scene load.
    GameObject* Instantiate(const ObjectTemplate& objectTemplate, glm::vec3 position,
                            glm::quat rotation = glm::quat(1, 0, 0, 0), GameObject* parent = nullptr);
    GameObject* Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent = nullptr);

    // Removal after the frame (or after delay seconds of scaled time); Immediate removes now.
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);

    // Lookups over active objects unless includeInactive. By type, each looks through the
    // components of that type only (a list per looked-up type, kept from its first use on).
    GameObject* Find(std::string_view name, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : OfType<T>())
            if (Visible(*c, includeInactive)) return static_cast<T*>(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : OfType<T>())
            if (Visible(*c, includeInactive)) out.push_back(static_cast<T*>(c));
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    size_t ComponentCount() const { return components_.size(); }

    // Per-type lists that systems keep for fast iteration (renderers, UI, colliders...).
    // Components add themselves in Awake and remove themselves in OnDestroy.
    template <class T>
    std::vector<T*>& Registry() {
        auto& slot = registries_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<std::vector<T*>>();
        return *static_cast<std::vector<T*>*>(slot.get());
    }
    template <class T>
    void Unregister(T* item) {
        auto& list = Registry<T>();
        std::erase(list, item);
    }

    // Routines: started by Component::StartCoroutine.
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    size_t RoutineCount() const { return routines_.size(); }

    // Construction brackets: while open, Awake hooks wait until the outermost closes.
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction();

    // The engine's frame steps (see Engine::Frame).
    void RunFixedStep();
    void RunStartAndUpdate();
    void RunRoutines();
    void RunLateUpdate();
    void RunRemovals();

    // Destroys everything not marked to survive loads and starts a fresh physics world.
    void Clear(std::string newName);

private:
    friend class GameObject;
    friend class Component;
    struct RoutineEntry {
        Component* owner;
        std::weak_ptr<char> ownerToken;
        Routine::Handle handle;
        double resumeAt;
        std::int64_t suspendFrame;
        bool stopped = false;
    };
    struct PendingRemoval {
        Ref<GameObject> object;
        double at;
    };

    // Live components with a hook, in creation order; changed as components go live or not.
    struct HookList {
        std::vector<Component*> items;
        std::uint64_t version = 0;  // bumped on every change, so a walk can find its place again
        size_t LowerBound(std::uint64_t order) const;
        void Insert(Component& c);
        void Erase(Component& c);
    };
    // The components that are a T (dynamic_cast), in creation order.
    struct TypedList {
        bool (*is)(const Component&) = nullptr;
        std::vector<Component*> items;
    };
    // Per class: which of the typed lists its components belong to (bit = list's type number).
    struct KindMembership {
        std::uint64_t known = 0;
        std::uint64_t member = 0;
    };
    static constexpr std::uint32_t kTypedLists = 64;

    template <class T>
    const std::vector<Component*>& OfType() const {
        const std::uint32_t slot = TypeNumber<T, TypeNumbers::Lookup>();
        if (slot >= kTypedLists) return Scan([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        if (!(typedBuilt_ >> slot & 1))
            BuildTypedList(slot, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        return typed_[slot].items;
    }
    void BuildTypedList(std::uint32_t slot, bool (*is)(const Component&)) const;
    const std::vector<Component*>& Scan(bool (*is)(const Component&)) const;
    bool Belongs(const Component& c, std::uint32_t slot) const;
    void ListByType(Component& c);
    void UnlistByType(Component& c);
    // Joins or leaves the hook lists as the component goes live or stops being live.
    void Enlist(Component& c, bool live);
    template <class F>
    void Visit(HookList& list, std::uint64_t limit, F&& f);

    static bool Visible(const Component& c, bool includeInactive);
    void Register(Component& c);
    void Awaken(GameObject& object);
    void EnableHooks(Component& c, bool live);
    void Resume(RoutineEntry& entry);
    bool RoutineAlive(const RoutineEntry& entry) const;
    void DestroyTree(GameObject& object);
    void Compact();
    PhysicsPtr MakePhysics();

    const Services& services_;
    Log& log_;
    Time& time_;
    PhysicsMaker makePhysics_;
    std::string name_;
    PhysicsPtr physics_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::uint64_t nextOrder_ = 0;
    HookList starting_, fixedUpdates_, updates_, lateUpdates_;
    mutable std::vector<TypedList> typed_ = std::vector<TypedList>(kTypedLists);
    mutable std::vector<KindMembership> kinds_;
    mutable std::uint64_t typedBuilt_ = 0;
    mutable std::vector<Component*> scanned_;
    std::vector<Component*> awaitingAwake_;
    std::vector<RoutineEntry> routines_;
    std::vector<PendingRemoval> removals_;
    std::vector<Ref<Component>> componentRemovals_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> registries_;
    int constructionDepth_ = 0;
    bool needsCompact_ = false;
};

}  // namespace qt
