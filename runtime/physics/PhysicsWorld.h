#pragma once
// The scene's 2D physics world (Box2D). One per scene load, owned by the Scene; 1 unit = 1
// metre, angles at the API in degrees. Step runs inside the engine's fixed step and
// DeliverEvents right after it; queries may be called from any hook, never from inside Step.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Ref.h"
#include "runtime/physics/Collision2D.h"

class b2World;
class b2Contact;
class b2Fixture;

namespace qt {

class Scene;
class Collider2D;
class Component;
class Rigidbody2D;
class Joint2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    glm::vec2 point{0, 0};
    glm::vec2 normal{0, 0};
    float distance = 0;
};

// Where the time of the steps goes, for benchmarks: all of Step and DeliverEvents, and inside it
// Box2D's own b2World::Step and the game's collision and trigger hooks. The rest is the layer,
// its contact listener included: Box2D calls it from inside its step, but bare Box2D has none,
// so its time is taken out of box2dSeconds (listenerSeconds says how much).
struct PhysicsTimes {
    double totalSeconds = 0;
    double box2dSeconds = 0;
    double hookSeconds = 0;
    double listenerSeconds = 0;
    long steps = 0;
    double LayerSeconds() const { return totalSeconds - box2dSeconds - hookSeconds; }
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Transforms to bodies, one Box2D step, bodies back to transforms; events are only recorded.
    void Step(float dt);
    // Collision and trigger events recorded by Step, delivered in the order they happened.
    void DeliverEvents();

    // Adds the time of each later Step and the DeliverEvents after it to `times` (null: stop).
    // The world of the next scene load starts without.
    void MeasureInto(PhysicsTimes* times) { times_ = times; }

    glm::vec2 gravity() const;
    void SetGravity(glm::vec2 gravity);

    // The collider containing the point; of several, the one with the lowest z (nearest the
    // camera), and at equal z a solid one before a trigger. Chains contain no points.
    Collider2D* OverlapPoint(glm::vec2 world);
    // Every collider containing the point, in that order.
    std::vector<Collider2D*> OverlapPointAll(glm::vec2 world);
    // The first collider along the ray within distance metres.
    std::optional<RaycastHit2D> Raycast(glm::vec2 origin, glm::vec2 direction, float distance);

    // The rest is for the physics components themselves.
    b2World& Box2D() { return *world_; }
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    // A body was enabled or disabled: the steps' list of live bodies is made again.
    void BodiesChanged() {
        liveStale_ = true;
        sortPending_ = true;
        ShapesChanged();
    }
    // A shape was added or removed, became a trigger or not, or its body changed type.
    void ShapesChanged() { triggersOffDynamic_.reset(); }
    void AddStaticCollider(Collider2D& collider);
    void RemoveStaticCollider(Collider2D& collider);
    // Colliders that lost their body attach again before the next step or query.
    void QueueAttach(Collider2D& collider);
    void CancelAttach(Collider2D& collider);
    void AddJoint(Joint2D& joint);
    void RemoveJoint(Joint2D& joint);
    std::uint32_t NextColliderId() { return ++lastColliderId_; }

private:
    class Listener;
    enum class EventKind : std::uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
    // One pair of colliders; Box2D may report many contacts for it (every edge of a chain).
    struct Pair {
        Ref<Collider2D> a, b;  // a has the lower id
        int touching = 0;
        bool wasTouching = false;
        bool dirty = false;
        bool began = false;  // a touch began during the step, whether or not it lasted
        bool trigger = false;
        glm::vec2 relativeVelocity{0, 0};  // b's velocity minus a's
        ContactPoints2D contacts;  // normals point from a to b
    };
    struct Event {
        EventKind kind;
        Ref<Collider2D> a, b;
        glm::vec2 relativeVelocity;
        ContactPoints2D contacts;
    };
    using Pairs = std::unordered_map<std::uint64_t, Pair>;

    // Attaches waiting colliders, connects joints and moves bodies to their transforms; before
    // a step of dt, also leads the carried kinematic bodies.
    void PrepareWorld(float dt = 0);
    void PullTransforms();
    // The bodies Box2D simulates (made and enabled), in the order of bodies_: a pool of
    // disabled pieces costs the steps nothing.
    const std::vector<Rigidbody2D*>& LiveBodies();
    // Called by Box2D during the step: only counts and remembers.
    void Record(b2Contact* contact, bool began);
    // The pair of two colliders, x with the lower id, made on first need.
    Pairs::iterator PairOf(Collider2D& x, Collider2D& y);
    // One more (or one fewer) contact of a pair.
    Pair& Count(Pairs::iterator pair, bool began, glm::vec2 relativeVelocity);
    // Box2D makes no contacts unless a body is dynamic: the triggers that a kinematic body
    // overlaps (or that overlap it) on kinematic and static bodies are counted here.
    void CountKinematicOverlaps();
    void FindKinematicOverlaps(b2Fixture& mine);
    // A trigger on a static or kinematic body, the only kind a solid kinematic fixture can meet.
    bool AnyTriggerOffDynamicBodies() const;
    void QueuePairEvents();
    void Deliver(const Event& event);
    void Send(const Event& event, Collider2D& mine, const Ref<Collider2D>& other, bool mineIsA);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<Rigidbody2D*> bodies_;  // parents before children
    std::vector<Rigidbody2D*> live_;
    bool liveStale_ = true;
    bool sortPending_ = false;
    // Whether a trigger sits on a body that is not dynamic, kept until the shapes change.
    std::optional<bool> triggersOffDynamic_;
    std::vector<Collider2D*> staticColliders_;
    std::vector<Collider2D*> pendingAttach_;
    std::vector<Joint2D*> joints_;
    // Steps allocate nothing once the lists have grown: ended pairs keep their map nodes for
    // the next pair, the event lists and the receivers keep their room.
    Pairs pairs_;
    std::vector<Pairs::node_type> spareNodes_;
    std::vector<std::uint64_t> dirtyPairs_;
    struct Overlap {
        std::uint64_t key;
        Collider2D* a;  // read only in the step that found it
        Collider2D* b;
        bool handingOver;  // a body turned dynamic: Box2D's own contact begins next step
    };
    std::vector<Overlap> kinematicOverlaps_;  // sorted by key: counted in pairs_ until they end
    std::vector<Overlap> overlapsNow_;
    std::vector<b2Fixture*> overlapFixtures_;
    std::vector<Event> events_;
    std::vector<Event> delivering_;
    std::vector<Ref<Component>> receivers_;
    std::uint32_t lastColliderId_ = 0;
    PhysicsTimes* times_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> stepStart_;
};

}  // namespace qt
