/*
 * Builds, wakes, steps and tears down the objects of a running world. A new component passes
 * through Register, which gives it a rising creation number; Awake and OnEnable follow at once, or
 * when the outermost construction bracket closes if its object is active. Going live puts it on
 * the hook lists that the Run steps walk. Destroy queues, RunRemovals carries the removal out, and
 * emptied slots stay null until Compact renumbers the rest. Hook and type lists stay sorted by
 * creation number, which lets an entry be found by binary search and a walk resume after the list
 * has changed.
 */
#include "runtime/core/Scene.h"

#include <algorithm>
#include <bit>

#include "runtime/core/Log.h"
#include "runtime/core/Time.h"

namespace qt {

// The maker runs here while objects_ and the lists declared after physics_ are not yet
// constructed, so it must not create objects or look them up through the scene it receives.
Scene::Scene(const Services& services, PhysicsMaker makePhysics)
    : services_(services), log_(services.Get<Log>()), time_(services.Get<Time>()), makePhysics_(makePhysics),
      physics_(MakePhysics()) {}

// Without a maker the result is a null world with a null deleter; unique_ptr does not call the
// deleter for a null pointer, but physics() must then not be used.
PhysicsPtr Scene::MakePhysics() { return makePhysics_ ? makePhysics_(*this) : PhysicsPtr(nullptr, nullptr); }

Scene::~Scene() {
    // Tear down with every hook, as a scene load would, so systems release what they hold.
    for (auto& o : objects_) o->dontDestroyOnLoad_ = false;
    Clear("");
    // The coroutine frames go after the objects, so OnDisable and OnDestroy hooks can still call
    // StopRoutines on intact entries.
    for (auto& r : routines_) r.handle.destroy();
    routines_.clear();
}

GameObject* Scene::CreateObject(std::string objectName, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(objectName));
    GameObject* raw = object.get();
    // The slot is the object's index in objects_; DestroyTree uses it to free the object without a
    // search, so it must match until Compact rewrites it.
    raw->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(object));
    if (parent) raw->transform().SetParent(&parent->transform(), false);
    return raw;
}

GameObject* Scene::Instantiate(const ObjectTemplate& objectTemplate, glm::vec3 position, glm::quat rotation,
                               GameObject* parent) {
    // The bracket holds back Awake until the fields, the parent and the placement are set. Inside
    // another open bracket the hooks wait for that one instead. The template must return a root,
    // since it is dereferenced here.
    BeginConstruction();
    GameObject* root = objectTemplate(*this);
    if (parent) root->transform().SetParent(&parent->transform(), false);
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    EndConstruction();
    return root;
}

GameObject* Scene::Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent) {
    BeginConstruction();
    GameObject* root = objectTemplate(*this);
    if (parent) root->transform().SetParent(&parent->transform(), false);
    EndConstruction();
    return root;
}

// Needs a fully constructed component with its kind_ set: ListByType may run a dynamic_cast on it
// and remembers the answer for its whole class. A component on an inactive object is listed but
// left unawoken, for Awaken to handle.
void Scene::Register(Component& c) {
    c.sceneSlot_ = components_.size();
    c.order_ = nextOrder_++;
    components_.push_back(&c);
    ListByType(c);
    if (constructionDepth_ > 0) {
        awaitingAwake_.push_back(&c);
        return;
    }
    if (c.owner_->activeInHierarchy()) {
        c.awoken_ = true;
        c.Awake();
        // Checked again after Awake, because that hook may have disabled the component,
        // deactivated its object or removed it.
        if (c.enabled_ && c.owner_->activeInHierarchy() && !c.removed_) EnableHooks(c, true);
    }
}

// Nested brackets only count down: with a depth of 2 the first call leaves 1 and returns, the
// second wakes everything gathered. The list is swapped out first, so an Instantiate inside an
// Awake hook gathers and wakes its own components without disturbing this walk.
void Scene::EndConstruction() {
    if (--constructionDepth_ > 0) return;
    std::vector<Component*> pending;
    pending.swap(awaitingAwake_);
    std::vector<std::weak_ptr<char>> tokens;
    tokens.reserve(pending.size());
    for (Component* c : pending) tokens.push_back(c->LifeToken());
    for (size_t i = 0; i < pending.size(); ++i) {
        // An earlier Awake in this loop may have destroyed this component or, by activating its
        // object, already woken it; the token is tested before the raw pointer is touched.
        if (tokens[i].expired()) continue;
        Component& c = *pending[i];
        if (c.removed_ || c.awoken_ || !c.owner_->activeInHierarchy()) continue;
        c.awoken_ = true;
        c.Awake();
        if (!tokens[i].expired() && c.enabled_ && c.owner_->activeInHierarchy()) EnableHooks(c, true);
    }
}

void Scene::Awaken(GameObject& object) {
    if (constructionDepth_ > 0) return;  // EndConstruction wakes them
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.removed_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        if (c.enabled_ && object.activeInHierarchy()) EnableHooks(c, true);
    }
}

// The flag and the lists change before the hook runs, so a hook that asks for the same state again
// returns at once, and one that asks for the opposite starts from a consistent state.
void Scene::EnableHooks(Component& c, bool live) {
    if (c.live_ == live || (live && c.removed_)) return;
    c.live_ = live;
    Enlist(c, live);
    if (live)
        c.OnEnable();
    else
        c.OnDisable();
}

// Index of the first item whose order is not below the given one. For orders 3, 5, 9, asking for 6
// gives 2, the place of 9; asking for 10 gives 3, the end.
size_t Scene::HookList::LowerBound(std::uint64_t order) const {
    auto at = std::lower_bound(items.begin(), items.end(), order,
                               [](const Component* c, std::uint64_t o) { return c->order_ < o; });
    return size_t(at - items.begin());
}

void Scene::HookList::Insert(Component& c) {
    items.insert(items.begin() + std::ptrdiff_t(LowerBound(c.order_)), &c);
    ++version;
}

void Scene::HookList::Erase(Component& c) {
    size_t at = LowerBound(c.order_);
    if (at == items.size() || items[at] != &c) return;
    items.erase(items.begin() + std::ptrdiff_t(at));
    ++version;
}

void Scene::Enlist(Component& c, bool live) {
    auto join = [&](HookList& list) { live ? list.Insert(c) : list.Erase(c); };
    // Start runs once in a component's life, so one that was disabled before its Start rejoins
    // this list when enabled again, and a started one does not.
    if (!c.started_) join(starting_);
    if (c.hooks_ & kFixedUpdateHook) join(fixedUpdates_);
    if (c.hooks_ & kUpdateHook) join(updates_);
    if (c.hooks_ & kLateUpdateHook) join(lateUpdates_);
}

// Visits, in creation order, each component created before `limit` that is on the list when
// the walk reaches its place: hooks may add to or take from the list as it runs.
template <class F>
void Scene::Visit(HookList& list, std::uint64_t limit, F&& f) {
    std::uint64_t seen = list.version;
    std::uint64_t next = 0;
    for (size_t i = 0;;) {
        if (list.version != seen) {
            seen = list.version;
            // Example: with orders 3, 5, 9, the hook of 5 erases 3. The old index 2 would now be
            // the end and skip 9; searching for next = 6 gives index 1, which is 9.
            i = list.LowerBound(next);
        }
        if (i >= list.items.size() || list.items[i]->order_ >= limit) return;
        Component& c = *list.items[i++];
        // Taken before the call, because the hook may destroy the component.
        next = c.order_ + 1;
        f(c);
    }
}

// Caches the type test per class and list: a clear known bit means not asked yet, so the
// dynamic_cast runs once for each pair. The list's test function must be set first, and slot must
// be below 64 to fit the mask.
bool Scene::Belongs(const Component& c, std::uint32_t slot) const {
    if (kinds_.size() <= c.kind_) kinds_.resize(c.kind_ + 1);
    KindMembership& kind = kinds_[c.kind_];
    const std::uint64_t bit = std::uint64_t(1) << slot;
    if (!(kind.known & bit)) {
        kind.known |= bit;
        if (typed_[slot].is(c)) kind.member |= bit;
    }
    return kind.member & bit;
}

void Scene::BuildTypedList(std::uint32_t slot, bool (*is)(const Component&)) const {
    TypedList& list = typed_[slot];
    list.is = is;
    list.items.clear();
    for (Component* c : components_)
        if (c && !c->removed_ && Belongs(*c, slot)) list.items.push_back(c);
    typedBuilt_ |= std::uint64_t(1) << slot;
}

// Fallback for looked-up types numbered 64 and up, which have no kept list. The result lives in a
// shared buffer that the next Scan overwrites.
const std::vector<Component*>& Scene::Scan(bool (*is)(const Component&)) const {
    scanned_.clear();
    for (Component* c : components_)
        if (c && is(*c)) scanned_.push_back(c);
    return scanned_;
}

void Scene::ListByType(Component& c) {
    // Each round takes the lowest set bit and clears it: for binary 1010 it handles list 1, then
    // list 3. Appending keeps the order, as a new component has the highest number so far.
    for (std::uint64_t lists = typedBuilt_; lists; lists &= lists - 1) {
        auto slot = std::uint32_t(std::countr_zero(lists));
        if (Belongs(c, slot)) typed_[slot].items.push_back(&c);
    }
}

void Scene::UnlistByType(Component& c) {
    if (c.kind_ >= kinds_.size()) return;
    for (std::uint64_t lists = typedBuilt_ & kinds_[c.kind_].member; lists; lists &= lists - 1) {
        auto& items = typed_[size_t(std::countr_zero(lists))].items;
        auto at = std::lower_bound(items.begin(), items.end(), c.order_,
                                   [](const Component* x, std::uint64_t o) { return x->order_ < o; });
        // The component can be absent: a list first built after it was marked removed leaves it
        // out.
        if (at != items.end() && *at == &c) items.erase(at);
    }
}

bool Scene::Visible(const Component& c, bool includeInactive) {
    if (c.removed_ || c.owner_->IsBeingDestroyed()) return false;
    return includeInactive || c.owner_->activeInHierarchy();
}

void Scene::Destroy(GameObject* object, float delay) {
    if (!object || object->destroying_) return;
    // A negative delay counts as 0. At time 12 a delay of 1.5 is due at 13.5, and the first
    // RunRemovals at or after that time removes the object.
    removals_.push_back({Ref<GameObject>(object), time_.time + std::max(0.0f, delay)});
}

void Scene::Destroy(Component* component) {
    if (component) componentRemovals_.emplace_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
    if (object && !object->destroying_) DestroyTree(*object);
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* t = &object->transform();
    while (t->Parent()) t = t->Parent();
    // The mark goes on the topmost ancestor because Clear looks at roots only; the whole tree then
    // survives.
    t->gameObject().dontDestroyOnLoad_ = true;
}

// Works in passes over the whole tree: mark, disable, OnDestroy, then free. Marking first hides
// the tree from lookups and turns nested Destroy calls on it into no-ops, and no object is freed
// until the last hook has run.
void Scene::DestroyTree(GameObject& root) {
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        tree.push_back(o);
        for (Transform* child : o->transform().Children()) stack.push_back(&child->gameObject());
    }
    for (GameObject* o : tree) o->destroying_ = true;
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) EnableHooks(*o->components_[i], false);
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_) c.OnDestroy();
            c.removed_ = true;
        }
    root.transform().DetachFromParent();
    for (GameObject* o : tree) {
        for (auto& c : o->components_) {
            UnlistByType(*c);
            // Nulled rather than erased, so the slots of all other components stay valid until
            // Compact.
            components_[c->sceneSlot_] = nullptr;
        }
        objects_[o->sceneSlot_].reset();
    }
    needsCompact_ = true;
}

GameObject* Scene::Find(std::string_view objectName, bool includeInactive) const {
    for (const auto& o : objects_)
        if (o && !o->destroying_ && o->name == objectName && (includeInactive || o->activeInHierarchy()))
            return o.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o && !o->destroying_ && o->activeInHierarchy() && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o && !o->destroying_ && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
    return out;
}

void Scene::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (!owner.gameObject().activeInHierarchy() || owner.gameObject().IsBeingDestroyed()) {
        log_.Warning("routine not started: object \"" + owner.gameObject().name + "\" is inactive");
        h.destroy();
        return;
    }
    // The first stretch runs inside this call; a routine that ends without waiting is never
    // listed.
    h.resume();
    if (h.done()) {
        h.destroy();
        return;
    }
    routines_.push_back({&owner, owner.LifeToken(), h, time_.time + h.promise().waitSeconds, time_.frameCount});
}

void Scene::StopRoutines(const Component& owner) {
    // Only marks the entry, since the caller may be the very routine being stopped and a running
    // coroutine must not be destroyed. RunRoutines frees it later.
    for (auto& r : routines_)
        if (r.owner == &owner) r.stopped = true;
}

bool Scene::RoutineAlive(const RoutineEntry& entry) const {
    if (entry.stopped || entry.ownerToken.expired()) return false;
    const GameObject& o = entry.owner->gameObject();
    return o.activeInHierarchy() && !o.IsBeingDestroyed();
}

void Scene::Resume(RoutineEntry& entry) {
    Routine::Handle h = entry.handle;
    h.resume();
    // The list may have grown while the routine ran; find the entry again by its handle.
    for (auto& r : routines_) {
        if (r.handle != h) continue;
        if (h.done()) {
            h.destroy();
            r.handle = {};
        } else {
            // The wait counts from the current time, not from when the last one was due: a routine
            // due at 10.5 but resumed at 10.6 that waits 0.5 again is due at 11.1.
            r.resumeAt = time_.time + h.promise().waitSeconds;
            r.suspendFrame = time_.frameCount;
        }
        return;
    }
}

void Scene::RunRoutines() {
    const Time& t = time_;
    // Routines started during the walk lie beyond n and wait for a later frame. Finished entries
    // keep their place with an empty handle until the end, so indices stay valid.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!routines_[i].handle) continue;
        if (!RoutineAlive(routines_[i])) {
            routines_[i].handle.destroy();
            routines_[i].handle = {};
            continue;
        }
        if (t.frameCount > routines_[i].suspendFrame && t.time >= routines_[i].resumeAt) Resume(routines_[i]);
    }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

void Scene::RunFixedStep() {
    Visit(fixedUpdates_, nextOrder_, [](Component& c) {
        if (c.started_) c.FixedUpdate();
    });
}

void Scene::RunStartAndUpdate() {
    const std::uint64_t limit = nextOrder_;
    Visit(starting_, limit, [this](Component& c) {
        if (c.started_ || !c.live_) return;
        c.started_ = true;
        // Must be done by hand: with started_ set, Enlist no longer touches this list, and a
        // component destroyed later would leave a dangling pointer in it.
        starting_.Erase(c);
        c.Start();
    });
    Visit(updates_, limit, [](Component& c) {
        if (c.started_) c.Update();
    });
}

void Scene::RunLateUpdate() {
    Visit(lateUpdates_, nextOrder_, [](Component& c) {
        if (c.started_) c.LateUpdate();
    });
}

void Scene::RunRemovals() {
    const double now = time_.time;
    // Due entries are copied out first, because OnDestroy hooks may queue more removals while the
    // trees come down. The Ref turns null if an earlier tree took the object with it or it was
    // queued twice.
    std::vector<PendingRemoval> due;
    std::erase_if(removals_, [&](const PendingRemoval& r) {
        if (!r.object) return true;
        if (r.at > now) return false;
        due.push_back(r);
        return true;
    });
    for (auto& r : due)
        if (GameObject* o = r.object.Get(); o && !o->destroying_) DestroyTree(*o);
    std::vector<Ref<Component>> components;
    components.swap(componentRemovals_);
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c || c->removed_) continue;
        EnableHooks(*c, false);
        if (c->awoken_) c->OnDestroy();
        c->removed_ = true;
        // The lists are cleared before the owner's list frees the component, since the search
        // reads its order.
        UnlistByType(*c);
        components_[c->sceneSlot_] = nullptr;
        auto& list = c->owner_->components_;
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        needsCompact_ = true;
    }
    if (needsCompact_) Compact();
}

void Scene::Compact() {
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->sceneSlot_ = i;
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneSlot_ = i;
    needsCompact_ = false;
}

void Scene::Clear(std::string newName) {
    // Roots are collected beforehand because teardown hooks may create objects and so reallocate
    // objects_.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o && !o->transform().Parent() && !o->dontDestroyOnLoad_) roots.push_back(o.get());
    for (GameObject* r : roots)
        if (!r->destroying_) DestroyTree(*r);
    removals_.clear();
    componentRemovals_.clear();
    Compact();
    // Replaced after the objects are gone, so their teardown hooks still find the old world.
    // Routines are not cleared here; RunRoutines drops those whose owner died, and the survivors'
    // go on.
    physics_ = MakePhysics();
    name_ = std::move(newName);
}

}  // namespace qt
