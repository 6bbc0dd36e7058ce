#include "runtime/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <box2d/box2d.h>

#include "runtime/core/GameObject.h"
#include "runtime/core/Scene.h"
#include "runtime/physics/Collider2D.h"
#include "runtime/physics/Joint2D.h"
#include "runtime/physics/Rigidbody2D.h"

namespace qt {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

Collider2D* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer); }

glm::vec2 VelocityOf(const b2Fixture* fixture) {
    const b2Vec2& v = fixture->GetBody()->GetLinearVelocity();
    return {v.x, v.y};
}

ContactPoints2D ContactsOf(b2Contact* contact, bool flip) {
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    glm::vec2 normal(manifold.normal.x, manifold.normal.y);
    if (flip) normal = -normal;
    ContactPoints2D points;
    points.count = std::min(contact->GetManifold()->pointCount, ContactPoints2D::kMost);
    for (int i = 0; i < points.count; ++i)
        points.points[size_t(i)] = {{manifold.points[i].x, manifold.points[i].y}, normal};
    return points;
}

std::uint64_t PairKey(const Collider2D& x, const Collider2D& y) { return (std::uint64_t(x.id()) << 32) | y.id(); }

bool IsDynamic(const Collider2D* c) {
    return c && c->attachedRigidbody() && c->attachedRigidbody()->bodyType() == BodyType::Dynamic;
}

// Fixtures on other bodies that Box2D will not pair with a kinematic one (kinematic or
// static) and that overlap it, where one side is a trigger and the filter lets them meet. It
// walks the broad phase itself to learn which child (a chain's edge) each hit is, and tests
// that one child only, with the kinematic body where it is placed (`at`, its box `box`).
class KinematicOverlapQuery {
public:
    KinematicOverlapQuery(const b2BroadPhase& broadPhase, b2Fixture& mine, int child, const b2Transform& at,
                          const b2AABB& box, std::vector<b2Fixture*>& hits)
        : found(hits), broadPhase_(broadPhase), mine_(mine), child_(child), at_(at), box_(box) {}
    bool QueryCallback(int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase_.GetUserData(proxyId));
        b2Fixture* other = proxy->fixture;
        b2Body* body = other->GetBody();
        if (body == mine_.GetBody() || body->GetType() == b2_dynamicBody) return true;
        if (!mine_.IsSensor() && !other->IsSensor()) return true;
        if (!ColliderOf(other) || !b2ContactFilter().ShouldCollide(&mine_, other)) return true;
        if (std::find(found.begin(), found.end(), other) != found.end()) return true;
        if (b2TestOverlap(box_, proxy->aabb) &&
            b2TestOverlap(mine_.GetShape(), child_, other->GetShape(), proxy->childIndex, at_, body->GetTransform()))
            found.push_back(other);
        return true;
    }
    std::vector<b2Fixture*>& found;

private:
    const b2BroadPhase& broadPhase_;
    b2Fixture& mine_;
    int child_;
    const b2Transform& at_;
    const b2AABB& box_;
};

// What point and ray queries see: our colliders in the default layer.
Collider2D* QueriedCollider(b2Fixture* fixture) {
    return (fixture->GetFilterData().categoryBits & Collider2D::kDefaultLayer) ? ColliderOf(fixture) : nullptr;
}

class PointQuery : public b2QueryCallback {
public:
    explicit PointQuery(b2Vec2 point) : point_(point) {}
    bool ReportFixture(b2Fixture* fixture) override {
        Collider2D* c = QueriedCollider(fixture);
        if (c && fixture->TestPoint(point_) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return true;
    }
    std::vector<Collider2D*> found;

private:
    b2Vec2 point_;
};

class ClosestRay : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = QueriedCollider(fixture);
        if (!c) return -1;  // not ours, or out of the queries' layer: ignore it and go on
        hit = RaycastHit2D{c, {point.x, point.y}, {normal.x, normal.y}, fraction};
        return fraction;
    }
    std::optional<RaycastHit2D> hit;
};

}  // namespace

class PhysicsWorld::Listener : public b2ContactListener, public b2DestructionListener {
public:
    explicit Listener(PhysicsWorld& world) : world_(world) {}
    void BeginContact(b2Contact* contact) override { Timed(contact, true); }
    void EndContact(b2Contact* contact) override { Timed(contact, false); }
    // A joint goes with one of its bodies: its component must not free it a second time.
    void SayGoodbye(b2Joint* joint) override {
        if (auto* owner = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) owner->JointLost();
    }
    // Colliders hear of lost fixtures from their Rigidbody2D.
    void SayGoodbye(b2Fixture*) override {}

private:
    void Timed(b2Contact* contact, bool began) {
        if (!world_.times_) return world_.Record(contact, began);
        const Clock::time_point start = Clock::now();
        world_.Record(contact, began);
        world_.times_->listenerSeconds += SecondsSince(start);
    }
    PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Scene&)
    : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))), listener_(std::make_unique<Listener>(*this)) {
    world_->SetContactListener(listener_.get());
    world_->SetDestructionListener(listener_.get());
}

PhysicsWorld::~PhysicsWorld() {
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    // Components kept across a scene load outlive this world: they must not touch it again.
    for (Rigidbody2D* b : std::exchange(bodies_, {})) b->ForgetBody();
    for (Collider2D* c : std::exchange(staticColliders_, {})) c->ForgetBody(false);
    for (Joint2D* j : std::exchange(joints_, {})) j->JointLost();
}

glm::vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(glm::vec2 gravity) { world_->SetGravity({gravity.x, gravity.y}); }

void PhysicsWorld::Step(float dt) {
    if (times_) stepStart_ = Clock::now();
    PrepareWorld(dt);
    if (times_) {
        const double listenerBefore = times_->listenerSeconds;
        const Clock::time_point box2dStart = Clock::now();
        world_->Step(dt, kVelocityIterations, kPositionIterations);
        times_->box2dSeconds += SecondsSince(box2dStart) - (times_->listenerSeconds - listenerBefore);
        ++times_->steps;
    } else {
        world_->Step(dt, kVelocityIterations, kPositionIterations);
    }
    PullTransforms();
    // A kinematic stone on a car that just moved is put where the car now holds it.
    for (Rigidbody2D* b : LiveBodies())
        if (b->bodyType() != BodyType::Dynamic) b->FollowParents();
    CountKinematicOverlaps();
    QueuePairEvents();
}

void PhysicsWorld::PrepareWorld(float dt) {
    if (!pendingAttach_.empty()) {
        std::vector<Collider2D*> waiting;
        waiting.swap(pendingAttach_);
        for (Collider2D* c : waiting)
            if (c->IsActiveAndEnabled()) c->Attach();
    }
    // A level's props share their parents: each parent's chain is read once for its run of them.
    const Transform* parent = nullptr;
    std::uint64_t parentStamp = 0;
    for (Collider2D* c : staticColliders_) {
        const Transform& t = c->transform();
        if (t.Parent() != parent) {
            parent = t.Parent();
            parentStamp = parent ? parent->WorldChangeStamp() : 0;
        }
        c->FollowTransform(std::max(t.ChangeStamp(), parentStamp));
    }
    for (Rigidbody2D* b : LiveBodies()) {
        if (dt > 0)
            b->PrepareStep(dt);
        else
            b->PushTransform();
    }
    for (Joint2D* j : joints_) j->Sync();
}

namespace {
bool ByDepth(const Rigidbody2D* x, const Rigidbody2D* y) { return x->Depth() < y->Depth(); }
}  // namespace

const std::vector<Rigidbody2D*>& PhysicsWorld::LiveBodies() {
    if (!liveStale_) return live_;
    liveStale_ = false;
    live_.clear();
    for (Rigidbody2D* b : bodies_)
        if (b->Body() && b->Body()->IsEnabled()) live_.push_back(b);
    return live_;
}

void PhysicsWorld::PullTransforms() {
    // A new body, or one moved to another parent, sorts them again (only live ones change depth).
    const std::vector<Rigidbody2D*>& live = LiveBodies();
    if (sortPending_ || !std::is_sorted(live.begin(), live.end(), ByDepth)) {
        sortPending_ = false;
        if (!std::is_sorted(bodies_.begin(), bodies_.end(), ByDepth))
            std::stable_sort(bodies_.begin(), bodies_.end(), ByDepth);
        liveStale_ = true;
    }
    for (Rigidbody2D* b : LiveBodies()) b->PullTransform();
}

void PhysicsWorld::Record(b2Contact* contact, bool began) {
    b2Fixture* fx = contact->GetFixtureA();
    b2Fixture* fy = contact->GetFixtureB();
    Collider2D* x = ColliderOf(fx);
    Collider2D* y = ColliderOf(fy);
    if (!x || !y) return;
    bool swapped = x->id() > y->id();
    if (swapped) {
        std::swap(x, y);
        std::swap(fx, fy);
    }
    Pair& pair = Count(PairOf(*x, *y), began, VelocityOf(fy) - VelocityOf(fx));
    if (!began) return;
    pair.trigger = fx->IsSensor() || fy->IsSensor();
    pair.contacts = pair.trigger ? ContactPoints2D{} : ContactsOf(contact, swapped);
}

PhysicsWorld::Pairs::iterator PhysicsWorld::PairOf(Collider2D& x, Collider2D& y) {
    const std::uint64_t key = PairKey(x, y);
    if (auto it = pairs_.find(key); it != pairs_.end()) return it;
    Pair fresh;
    fresh.a = &x;
    fresh.b = &y;
    if (spareNodes_.empty()) return pairs_.try_emplace(key, std::move(fresh)).first;
    Pairs::node_type node = std::move(spareNodes_.back());  // an ended pair's: no allocation
    spareNodes_.pop_back();
    node.key() = key;
    node.mapped() = std::move(fresh);
    return pairs_.insert(std::move(node)).position;
}

PhysicsWorld::Pair& PhysicsWorld::Count(Pairs::iterator it, bool began, glm::vec2 relativeVelocity) {
    Pair& pair = it->second;
    if (!pair.dirty) {
        pair.dirty = true;
        pair.wasTouching = pair.touching > 0;
        dirtyPairs_.push_back(it->first);
    }
    pair.touching += began ? 1 : -1;
    pair.began = pair.began || began;
    pair.relativeVelocity = relativeVelocity;
    return pair;
}

void PhysicsWorld::CountKinematicOverlaps() {
    auto byKey = [](const Overlap& x, const Overlap& y) { return x.key < y.key; };
    auto sameKey = [](const Overlap& x, const Overlap& y) { return x.key == y.key; };
    overlapsNow_.clear();
    for (Rigidbody2D* r : LiveBodies()) {
        b2Body* body = r->Body();
        if (!body || !body->IsEnabled() || body->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            // A solid one can only meet a trigger on a body that is not dynamic: with none in the
            // world, there is nothing to look for.
            if (!f->IsSensor() && !triggersOffDynamic_) triggersOffDynamic_ = AnyTriggerOffDynamicBodies();
            if (f->IsSensor() || *triggersOffDynamic_) FindKinematicOverlaps(*f);
        }
    }
    std::sort(overlapsNow_.begin(), overlapsNow_.end(), byKey);
    overlapsNow_.erase(std::unique(overlapsNow_.begin(), overlapsNow_.end(), sameKey), overlapsNow_.end());
    const auto found = overlapsNow_.size();
    auto foundNow = [&](const Overlap& o) {
        return std::binary_search(overlapsNow_.begin(), overlapsNow_.begin() + std::ptrdiff_t(found), o, byKey);
    };
    // Ended ones are still counted in pairs_, whatever became of their colliders.
    for (const Overlap& o : kinematicOverlaps_) {
        auto it = pairs_.find(o.key);
        if (foundNow(o) || it == pairs_.end()) continue;
        Collider2D* a = it->second.a.Get();
        Collider2D* b = it->second.b.Get();
        if (!o.handingOver && a && b && (IsDynamic(a) || IsDynamic(b)))
            overlapsNow_.push_back({o.key, nullptr, nullptr, true});
        else
            Count(it, false, {0, 0});
    }
    for (std::size_t i = 0; i < found; ++i) {
        const Overlap& o = overlapsNow_[i];
        if (std::binary_search(kinematicOverlaps_.begin(), kinematicOverlaps_.end(), o, byKey)) continue;
        Pair& p = Count(PairOf(*o.a, *o.b), true, {0, 0});
        p.trigger = true;
        p.contacts = {};
    }
    std::sort(overlapsNow_.begin(), overlapsNow_.end(), byKey);
    kinematicOverlaps_.swap(overlapsNow_);
}

bool PhysicsWorld::AnyTriggerOffDynamicBodies() const {
    for (const Collider2D* c : staticColliders_)
        if (c->isTrigger()) return true;
    for (const Rigidbody2D* r : bodies_) {
        const b2Body* body = r->Body();
        if (!body || body->GetType() == b2_dynamicBody) continue;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            if (f->IsSensor()) return true;
    }
    return false;
}

void PhysicsWorld::FindKinematicOverlaps(b2Fixture& mine) {
    Collider2D* me = ColliderOf(&mine);
    if (!me) return;
    // A led body left near its placement is tested there, as if it had been put there.
    b2Transform at = mine.GetBody()->GetTransform();
    const Rigidbody2D* placed = me->attachedRigidbody();
    const bool off = placed && placed->offPlacement();
    if (off) at.Set({placed->position().x, placed->position().y}, placed->angleRadians());
    for (int i = 0; i < mine.GetShape()->GetChildCount(); ++i) {
        overlapFixtures_.clear();
        b2AABB box = mine.GetAABB(i);
        if (off) mine.GetShape()->ComputeAABB(&box, at, i);
        const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
        KinematicOverlapQuery query(broadPhase, mine, i, at, box, overlapFixtures_);
        broadPhase.Query(&query, box);
        for (b2Fixture* f : overlapFixtures_) {
            Collider2D* other = ColliderOf(f);
            auto [x, y] = me->id() < other->id() ? std::pair(me, other) : std::pair(other, me);
            overlapsNow_.push_back({PairKey(*x, *y), x, y, false});
        }
    }
}

void PhysicsWorld::QueuePairEvents() {
    for (std::uint64_t key : dirtyPairs_) {
        auto it = pairs_.find(key);
        if (it == pairs_.end() || !it->second.dirty) continue;
        Pair& p = it->second;
        p.dirty = false;
        bool touching = p.touching > 0;
        // A touch that began and ended within the step (a fast stone glancing off a prop
        // between two sub-steps) was still a touch: it is heard as an enter and an exit.
        bool glanced = !touching && !p.wasTouching && p.began;
        p.began = false;
        auto queue = [&](bool enter) {
            EventKind kind = p.trigger ? (enter ? EventKind::TriggerEnter : EventKind::TriggerExit)
                                       : (enter ? EventKind::CollisionEnter : EventKind::CollisionExit);
            events_.push_back({kind, p.a, p.b, p.relativeVelocity, enter ? p.contacts : ContactPoints2D{}});
        };
        if (touching != p.wasTouching || glanced) queue(touching || glanced);
        if (glanced) queue(false);
        if (!touching) {
            spareNodes_.push_back(pairs_.extract(it));
            spareNodes_.back().mapped() = Pair{};  // let go of the colliders
        }
    }
    dirtyPairs_.clear();
}

void PhysicsWorld::DeliverEvents() {
    // Handlers may make new events (they wait for the next step), or deliver again themselves.
    std::vector<Event> events = std::move(delivering_);
    events.clear();
    events.swap(events_);
    for (const Event& e : events) Deliver(e);
    events.clear();
    delivering_ = std::move(events);
    // Timed from the step's start: one clock reading less in every step.
    if (times_ && stepStart_) times_->totalSeconds += SecondsSince(*std::exchange(stepStart_, std::nullopt));
}

void PhysicsWorld::Deliver(const Event& event) {
    if (Collider2D* a = event.a.Get(); a && event.b) Send(event, *a, event.b, true);
    if (Collider2D* b = event.b.Get(); b && event.a) Send(event, *b, event.a, false);
}

// To the collider's object and, when it is another one, its body's object.
void PhysicsWorld::Send(const Event& event, Collider2D& mine, const Ref<Collider2D>& otherRef, bool mineIsA) {
    Ref<Collider2D> mineRef(&mine);
    Rigidbody2D* body = mine.attachedRigidbody();
    // The receivers go on the end of one shared list (a handler may send in turn) and off it after.
    const size_t first = receivers_.size();
    const bool isCollision = event.kind == EventKind::CollisionEnter || event.kind == EventKind::CollisionExit;
    const std::uint8_t hooks = isCollision ? kCollisionHooks : kTriggerHooks;
    auto collect = [&](GameObject& o) {
        o.ForEachLiveComponent([&](Component& c) {
            if (c.HasHooks(hooks)) receivers_.emplace_back(&c);
        });
    };
    collect(mine.gameObject());
    if (body && &body->gameObject() != &mine.gameObject()) collect(body->gameObject());
    const size_t end = receivers_.size();
    if (end == first) return;

    Collider2D& other = *otherRef;
    Collision2D collision;
    collision.collider = &other;
    collision.otherCollider = &mine;
    collision.gameObject = &other.gameObject();
    collision.rigidbody = other.attachedRigidbody();
    collision.otherRigidbody = body;
    // Recorded from a's side; b sees everything mirrored.
    float sign = mineIsA ? 1.0f : -1.0f;
    collision.relativeVelocity = event.relativeVelocity * sign;
    collision.contacts = event.contacts;
    for (int i = 0; i < collision.contacts.count; ++i) collision.contacts.points[size_t(i)].normal *= -sign;

    const Clock::time_point hooksStart = times_ ? Clock::now() : Clock::time_point();
    for (size_t i = first; i < end && mineRef && otherRef; ++i) {  // until a handler destroys one side
        Component* c = receivers_[i].Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        switch (event.kind) {
            case EventKind::CollisionEnter:
                c->OnCollisionEnter2D(collision);
                break;
            case EventKind::CollisionExit:
                c->OnCollisionExit2D(collision);
                break;
            case EventKind::TriggerEnter:
                c->OnTriggerEnter2D(other);
                break;
            case EventKind::TriggerExit:
                c->OnTriggerExit2D(other);
                break;
        }
    }
    if (times_) times_->hookSeconds += SecondsSince(hooksStart);
    receivers_.resize(first);
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(glm::vec2 world) {
    PrepareWorld();
    b2Vec2 p(world.x, world.y);
    PointQuery query(p);
    b2AABB box;
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    world_->QueryAABB(&query, box);
    // Nearest the camera first; at the same depth a solid shape before a trigger area.
    std::stable_sort(query.found.begin(), query.found.end(), [](const Collider2D* x, const Collider2D* y) {
        float zx = x->transform().Position().z, zy = y->transform().Position().z;
        return zx != zy ? zx < zy : (!x->isTrigger() && y->isTrigger());
    });
    return query.found;
}

Collider2D* PhysicsWorld::OverlapPoint(glm::vec2 world) {
    std::vector<Collider2D*> all = OverlapPointAll(world);
    return all.empty() ? nullptr : all.front();
}

std::optional<RaycastHit2D> PhysicsWorld::Raycast(glm::vec2 origin, glm::vec2 direction, float distance) {
    float length = glm::length(direction);
    if (length <= 0 || distance <= 0) return std::nullopt;
    PrepareWorld();
    glm::vec2 end = origin + direction / length * distance;
    ClosestRay ray;
    world_->RayCast(&ray, {origin.x, origin.y}, {end.x, end.y});
    if (ray.hit) ray.hit->distance *= distance;  // the fraction becomes metres
    return ray.hit;
}

void PhysicsWorld::AddBody(Rigidbody2D& body) {
    bodies_.push_back(&body);
    BodiesChanged();
}

void PhysicsWorld::RemoveBody(Rigidbody2D& body) {
    ShapesChanged();
    std::erase(bodies_, &body);
    std::erase(live_, &body);  // never left pointing at a body that is gone
}
void PhysicsWorld::AddStaticCollider(Collider2D& collider) {
    staticColliders_.push_back(&collider);
    ShapesChanged();
}

void PhysicsWorld::RemoveStaticCollider(Collider2D& collider) {
    std::erase(staticColliders_, &collider);
    ShapesChanged();
}
void PhysicsWorld::AddJoint(Joint2D& joint) { joints_.push_back(&joint); }
void PhysicsWorld::RemoveJoint(Joint2D& joint) { std::erase(joints_, &joint); }

void PhysicsWorld::QueueAttach(Collider2D& collider) {
    if (std::find(pendingAttach_.begin(), pendingAttach_.end(), &collider) == pendingAttach_.end())
        pendingAttach_.push_back(&collider);
}

void PhysicsWorld::CancelAttach(Collider2D& collider) { std::erase(pendingAttach_, &collider); }

}  // namespace qt
