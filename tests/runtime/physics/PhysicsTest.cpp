// 2D physics through the runtime: event delivery, springs, kinematic following, forces.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "runtime/engine/Engine.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/physics/ChainCollider2D.h"
#include "runtime/physics/CircleCollider2D.h"
#include "runtime/physics/Collision2D.h"
#include "runtime/physics/ConstantForce2D.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/physics/SpringJoint2D.h"
#include "tests/TestSupport.h"

using namespace qt;
using qt::test::TestEngine;

namespace {

// Writes "<object>: <event> <other object>" for every physics event its object receives.
class EventRecorder : public Component {
public:
    explicit EventRecorder(std::vector<std::string>* log) : log_(log) {}
    void OnCollisionEnter2D(const Collision2D& c) override {
        Add("enter", *c.gameObject);
        lastEnter = c;
        lockedDuringEvent = lockedDuringEvent || scene().physics().Box2D().IsLocked();
        positionAtEvent = transform().Position();
    }
    void OnCollisionExit2D(const Collision2D& c) override { Add("exit", *c.gameObject); }
    void OnTriggerEnter2D(Collider2D& other) override { Add("trigger-enter", other.gameObject()); }
    void OnTriggerExit2D(Collider2D& other) override { Add("trigger-exit", other.gameObject()); }

    Collision2D lastEnter;
    bool lockedDuringEvent = false;
    glm::vec3 positionAtEvent{0};

private:
    void Add(const char* what, const GameObject& other) {
        log_->push_back(gameObject().name + ": " + what + " " + other.name);
    }
    std::vector<std::string>* log_;
};

// A flat path from x = -10 to 10 at y = 0 with a point every metre.
GameObject* MakePath(Scene& scene) {
    std::vector<glm::vec2> points;
    for (int x = -10; x <= 10; ++x) points.emplace_back(float(x), 0);
    GameObject* path = scene.CreateObject("Path");
    path->tag = "Path";
    path->AddComponent<ChainCollider2D>(points);
    return path;
}

GameObject* MakeBall(Scene& scene, const std::string& name, glm::vec2 at, float radius = 0.5f) {
    GameObject* ball = scene.CreateObject(name);
    ball->transform().SetPosition({at, 0});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>(radius);
    return ball;
}

std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : log)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

struct PhysicsTest : ::testing::Test {
    TestEngine t;
    Scene& scene = t.scene();
    std::vector<std::string> log;
};

TEST_F(PhysicsTest, BallThroughTriggerOntoChainGetsEventsAfterTheStepInOrder) {
    GameObject* path = MakePath(scene);
    GameObject* zone = scene.CreateObject("Zone");
    zone->transform().SetPosition({0, 2.5f, 0});
    zone->AddComponent<BoxCollider2D>(glm::vec2(4, 0.2f))->SetTrigger(true);
    // Dropped onto a vertex of the path, so two edges touch it at once.
    GameObject* ball = MakeBall(scene, "Ball", {0, 4});
    ball->GetComponent<CircleCollider2D>()->SetBounciness(0.5f);  // too low to bounce back into the zone
    auto* ballEvents = ball->AddComponent<EventRecorder>(&log);
    path->AddComponent<EventRecorder>(&log);
    zone->AddComponent<EventRecorder>(&log);

    t.Seconds(1.5);

    EXPECT_EQ(Only(log, "Ball"), (std::vector<std::string>{"Ball: trigger-enter Zone", "Ball: trigger-exit Zone",
                                                           "Ball: enter Path", "Ball: exit Path"}));
    EXPECT_EQ(Only(log, "Zone"), (std::vector<std::string>{"Zone: trigger-enter Ball", "Zone: trigger-exit Ball"}));
    EXPECT_EQ(Only(log, "Path"), (std::vector<std::string>{"Path: enter Ball", "Path: exit Ball"}));

    EXPECT_FALSE(ballEvents->lockedDuringEvent);
    // Delivered after the body wrote its transform: the ball sits on the path.
    EXPECT_NEAR(ballEvents->positionAtEvent.y, 0.5f, 0.1f);
    const Collision2D& hit = ballEvents->lastEnter;
    EXPECT_EQ(hit.collider, path->GetComponent<ChainCollider2D>());
    EXPECT_EQ(hit.otherCollider, ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.otherRigidbody, ball->GetComponent<Rigidbody2D>());
    EXPECT_GT(hit.relativeVelocity.y, 5.0f);  // the path rushes up at the falling ball
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.GetContact(0).point.x, 0.0f, 0.02f);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.02f);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f);  // pushes the ball up
}

TEST_F(PhysicsTest, ColliderOnAChildMovesWithTheBodyAndReportsToBothObjects) {
    MakePath(scene);
    GameObject* car = scene.CreateObject("Car");
    car->transform().SetPosition({0, 3, 0});
    auto* body = car->AddComponent<Rigidbody2D>();
    car->AddComponent<EventRecorder>(&log);
    GameObject* wheel = scene.CreateObject("Wheel", car);
    wheel->transform().SetLocalPosition({1, 0, 0});
    auto* circle = wheel->AddComponent<CircleCollider2D>(0.25f);
    wheel->AddComponent<EventRecorder>(&log);

    t.Seconds(1.5);

    EXPECT_EQ(circle->attachedRigidbody(), body);
    // The car's origin holds no shape, so it rests a wheel radius above the path.
    EXPECT_NEAR(car->transform().Position().y, 0.25f, 0.05f);
    glm::vec2 wheelAt(wheel->transform().Position());
    EXPECT_NEAR(glm::distance(circle->bounds().center(), wheelAt), 0.0f, 1e-3f);
    EXPECT_EQ(log, (std::vector<std::string>{"Wheel: enter Path", "Car: enter Path"}));
}

// A fast ball thrown into the corner of a wall and the floor glances off the wall and drops
// onto the floor within one step, touching the wall neither before nor after it: it still met
// the wall (a stone glancing off a prop breaks it), and hears of it as an enter and an exit.
TEST_F(PhysicsTest, ATouchThatBeginsAndEndsWithinOneStepIsStillHeard) {
    GameObject* wall = scene.CreateObject("Wall");
    wall->transform().SetPosition({0.5f, 1, 0});
    wall->AddComponent<BoxCollider2D>(glm::vec2(0.1f, 2));
    GameObject* floor = scene.CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider2D>(glm::vec2(4, 1));
    GameObject* ball = MakeBall(scene, "Ball", {0, 0.3f}, 0.1f);
    auto* body = ball->GetComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetBullet(true);
    ball->GetComponent<CircleCollider2D>()->SetBounciness(1);
    ball->AddComponent<EventRecorder>(&log);
    body->SetVelocity({40, -20});

    t.Frames(1);

    EXPECT_LT(body->velocity().x, 0.0f);  // it did bounce off the wall, in the first step
    EXPECT_EQ(log, (std::vector<std::string>{"Ball: enter Wall", "Ball: exit Wall", "Ball: enter Floor"}));
}

// Builders that add a body and a collider in different orders, inside a template or not.
struct AttachCase {
    const char* name;
    bool inTemplate;
    bool colliderFirst;
    bool colliderOnChild;
};

class AttachOrderTest : public PhysicsTest, public ::testing::WithParamInterface<AttachCase> {};

TEST_P(AttachOrderTest, CollidersJoinTheirBodyWhateverTheOrder) {
    const AttachCase c = GetParam();
    CircleCollider2D* circle = nullptr;
    Rigidbody2D* body = nullptr;
    auto build = [&](Scene& s) {
        GameObject* root = s.CreateObject("Stone");
        GameObject* holder = c.colliderOnChild ? s.CreateObject("Shape", root) : root;
        if (c.colliderFirst) circle = holder->AddComponent<CircleCollider2D>(0.5f);
        body = root->AddComponent<Rigidbody2D>();
        if (!c.colliderFirst) circle = holder->AddComponent<CircleCollider2D>(0.5f);
        return root;
    };
    if (c.inTemplate)
        scene.Instantiate(build, {0, 5, 0});
    else
        build(scene)->transform().SetPosition({0, 5, 0});
    EXPECT_EQ(circle->attachedRigidbody(), body);
    EXPECT_NEAR(body->mass(), 3.14159f * 0.25f, 1e-3f);  // density 1
    t.Frames(30);
    EXPECT_LT(body->transform().Position().y, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(Orders, AttachOrderTest,
                         ::testing::Values(AttachCase{"BodyFirst", false, false, false},
                                           AttachCase{"ColliderFirst", false, true, false},
                                           AttachCase{"ChildColliderFirst", false, true, true},
                                           AttachCase{"TemplateColliderFirst", true, true, false},
                                           AttachCase{"TemplateChildColliderFirst", true, true, true}),
                         [](const auto& row) { return std::string(row.param.name); });

enum class StopSpring { Remove, Disable, DestroyAnchor };

class SpringTest : public PhysicsTest, public ::testing::WithParamInterface<StopSpring> {};

TEST_P(SpringTest, PullsTowardsTheConnectedBodyUntilStopped) {
    GameObject* anchor = scene.CreateObject("Anchor");
    auto* anchorBody = anchor->AddComponent<Rigidbody2D>();
    anchorBody->SetBodyType(BodyType::Kinematic);
    GameObject* stone = MakeBall(scene, "Stone", {4, 0}, 0.1f);
    auto* body = stone->GetComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    // Held kinematic at first, as a stone in the slingshot, then let go.
    body->SetKinematic(true);
    auto* spring = stone->AddComponent<SpringJoint2D>();
    spring->SetConnectedBody(anchorBody);
    spring->SetFrequency(1);
    t.Frames(3);
    EXPECT_EQ(body->velocity(), glm::vec2(0, 0));
    body->SetKinematic(false);

    t.Frames(10);
    float speed = glm::length(body->velocity());
    EXPECT_LT(body->velocity().x, -1.0f);  // pulled towards the anchor at x = 0
    t.Frames(5);
    EXPECT_GT(glm::length(body->velocity()), speed);

    switch (GetParam()) {
        case StopSpring::Remove:
            scene.Destroy(spring);
            break;
        case StopSpring::Disable:
            spring->SetEnabled(false);
            break;
        case StopSpring::DestroyAnchor:
            scene.DestroyImmediate(anchor);
            break;
    }
    t.Frames(1);
    glm::vec2 coasting = body->velocity();
    t.Frames(20);
    EXPECT_NEAR(body->velocity().x, coasting.x, 1e-3f);
    EXPECT_NEAR(body->velocity().y, coasting.y, 1e-3f);
    if (GetParam() != StopSpring::Remove) {
        EXPECT_FALSE(spring->IsConnected());
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, SpringTest,
                         ::testing::Values(StopSpring::Remove, StopSpring::Disable, StopSpring::DestroyAnchor));

TEST_F(PhysicsTest, KinematicChildFollowsItsMovingParentThenFallsOnItsOwnOnceDynamic) {
    GameObject* car = scene.CreateObject("Car");
    auto* carBody = car->AddComponent<Rigidbody2D>();
    carBody->SetGravityScale(0);
    carBody->SetVelocity({3, 1});
    carBody->SetAngularVelocity(20);
    GameObject* stone = MakeBall(scene, "Stone", {0, 0}, 0.2f);
    stone->transform().SetParent(&car->transform(), false);
    stone->transform().SetLocalPosition({0, 1, 0});
    auto* body = stone->GetComponent<Rigidbody2D>();
    body->SetKinematic(true);

    int leftNear = 0;
    for (int frame = 0; frame < 30; ++frame) {
        t.Frames(1);
        glm::vec2 held(car->transform().TransformPoint({0, 1, 0}));
        ASSERT_NEAR(body->position().x, held.x, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(body->position().y, held.y, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(body->rotation(), carBody->rotation(), 1e-2f) << "frame " << frame;
        // Box2D carries it itself, to within its slop of the placement, which is what the
        // game and the queries see; its velocity outside the step is its own (none).
        ASSERT_EQ(body->position(), glm::vec2(stone->transform().Position())) << "frame " << frame;
        const b2Vec2 box2d = body->Body()->GetPosition();
        ASSERT_LE(glm::distance(glm::vec2(box2d.x, box2d.y), body->position()), b2_linearSlop) << "frame " << frame;
        ASSERT_EQ(body->velocity(), glm::vec2(0, 0)) << "frame " << frame;
        leftNear += body->offPlacement();
        // A query puts it where it is placed first: the stone's edge is pressed, not beside it.
        if (frame % 10 == 9) {
            ASSERT_EQ(scene.physics().OverlapPoint(body->position() + glm::vec2(0.199f, 0)),
                      stone->GetComponent<Collider2D>());
        }
    }
    EXPECT_GT(leftNear, 0);
    EXPECT_GT(car->transform().Position().x, 1.0f);

    // Dragged by the player, then let go in the same frame: it starts from the drag.
    glm::vec3 dragged = stone->transform().Position() + glm::vec3(-0.5f, -0.25f, 0);
    stone->transform().SetPosition(dragged);
    body->SetKinematic(false);
    glm::vec2 released = body->position();
    EXPECT_NEAR(glm::distance(released, glm::vec2(dragged)), 0.0f, 1e-5f);
    // It keeps the motion the car was carrying it with: the car's velocity at that point.
    glm::vec2 carried = body->velocity();
    glm::vec2 arm = released - carBody->position();
    float spin = glm::radians(carBody->angularVelocity());
    glm::vec2 expected = carBody->velocity() + spin * glm::vec2(-arm.y, arm.x);
    EXPECT_NEAR(carried.x, expected.x, 1e-3f);
    EXPECT_NEAR(carried.y, expected.y, 1e-3f);
    for (int frame = 0; frame < 30; ++frame) {
        car->transform().SetPosition(car->transform().Position() + glm::vec3(0.05f, 0, 0));
        t.Frames(1);
    }
    // Its own flight now, not the car's drive nor its teleports: half g t squared below the line.
    EXPECT_NEAR(body->position().x, released.x + carried.x * 0.5f, 2e-2f);
    EXPECT_NEAR(released.y + carried.y * 0.5f - body->position().y, 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(stone->transform().Position().x, body->position().x, 1e-4f);
    EXPECT_NEAR(stone->transform().Position().y, body->position().y, 1e-4f);
}

// A body switched off stands still and its child stone with it; moved meanwhile and switched
// on again, it starts from where it was put, falls, and carries the stone along again.
enum class SwitchOff { Component, Object };
void PrintTo(SwitchOff way, std::ostream* os) { *os << (way == SwitchOff::Component ? "component" : "object"); }
class SwitchedOffBodyTest : public PhysicsTest, public ::testing::WithParamInterface<SwitchOff> {};

TEST_P(SwitchedOffBodyTest, StandsStillThenStartsFromWhereItWasPut) {
    GameObject* crate = MakeBall(scene, "Crate", {0, 5});
    auto* body = crate->GetComponent<Rigidbody2D>();
    GameObject* stone = MakeBall(scene, "Stone", {0, 0}, 0.2f);
    stone->transform().SetParent(&crate->transform(), false);
    stone->transform().SetLocalPosition({0, 1, 0});
    auto* stoneBody = stone->GetComponent<Rigidbody2D>();
    stoneBody->SetKinematic(true);
    auto switchTo = [&](bool on) {
        if (GetParam() == SwitchOff::Component)
            body->SetEnabled(on);
        else
            crate->SetActive(on);
    };
    t.Frames(10);
    ASSERT_LT(body->position().y, 5.0f);
    switchTo(false);
    const glm::vec3 stopped = crate->transform().Position();
    t.Frames(10);
    EXPECT_EQ(crate->transform().Position(), stopped);

    crate->transform().SetPosition({3, 8, 0});
    switchTo(true);
    t.Frames(1);
    EXPECT_NEAR(body->position().x, 3.0f, 1e-4f);
    EXPECT_LT(body->position().y, 8.0f);
    EXPECT_GT(body->position().y, 7.5f);
    t.Frames(10);
    EXPECT_NEAR(crate->transform().Position().y, body->position().y, 1e-4f);
    const glm::vec2 held(crate->transform().TransformPoint({0, 1, 0}));
    EXPECT_NEAR(stoneBody->position().x, held.x, 1e-4f);
    EXPECT_NEAR(stoneBody->position().y, held.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Ways, SwitchedOffBodyTest, ::testing::Values(SwitchOff::Component, SwitchOff::Object));

// Box2D pairs nothing unless a body is dynamic; the runtime still reports a trigger that a
// kinematic body overlaps, or that overlaps one.
enum class Other { StaticBox, KinematicBox, Path };
struct KinematicTriggerCase {
    const char* name;
    bool moverHasBody;  // kinematic; without a body the collider has a static one of its own
    bool moverTrigger;
    Other other;
    bool otherTrigger;
    int group;  // both sides
    bool reported;
};
void PrintTo(const KinematicTriggerCase& c, std::ostream* os) { *os << c.name; }

class KinematicTriggerTest : public PhysicsTest, public ::testing::WithParamInterface<KinematicTriggerCase> {};

TEST_P(KinematicTriggerTest, OverlapsAreReportedOnceEachWay) {
    const KinematicTriggerCase c = GetParam();
    Collider2D* otherShape = nullptr;
    GameObject* other = nullptr;
    if (c.other == Other::Path) {
        other = MakePath(scene);
        otherShape = other->GetComponent<ChainCollider2D>();
    } else {
        other = scene.CreateObject("Other");
        if (c.other == Other::KinematicBox) other->AddComponent<Rigidbody2D>()->SetKinematic(true);
        otherShape = other->AddComponent<BoxCollider2D>(glm::vec2(1, 1));
    }
    otherShape->SetTrigger(c.otherTrigger);
    otherShape->SetCollisionGroup(c.group);
    other->AddComponent<EventRecorder>(&log);
    GameObject* mover = scene.CreateObject("Mover");
    mover->transform().SetPosition({0, 3, 0});
    if (c.moverHasBody) mover->AddComponent<Rigidbody2D>()->SetKinematic(true);
    auto* circle = mover->AddComponent<CircleCollider2D>(0.5f);
    circle->SetTrigger(c.moverTrigger);
    circle->SetCollisionGroup(c.group);
    mover->AddComponent<EventRecorder>(&log);

    const std::string o = other->name;
    const std::vector<std::string> none;
    auto heard = [&] {
        std::vector<std::string> sorted = log;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    };
    t.Frames(3);
    EXPECT_EQ(heard(), none);
    mover->transform().SetPosition({0, 0.2f, 0});
    t.Frames(3);
    const std::vector<std::string> entered = {"Mover: trigger-enter " + o, o + ": trigger-enter Mover"};
    EXPECT_EQ(heard(), c.reported ? entered : none);
    mover->transform().SetPosition({0.1f, 0.1f, 0});  // moving inside: nothing new
    t.Frames(3);
    EXPECT_EQ(heard(), c.reported ? entered : none);
    mover->transform().SetPosition({0, 3, 0});
    t.Frames(3);
    const std::vector<std::string> all = {"Mover: trigger-enter " + o, "Mover: trigger-exit " + o,
                                          o + ": trigger-enter Mover", o + ": trigger-exit Mover"};
    EXPECT_EQ(heard(), c.reported ? all : none);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, KinematicTriggerTest,
    ::testing::Values(
        KinematicTriggerCase{"KinematicAreaOverStaticBox", true, true, Other::StaticBox, false, 0, true},
        KinematicTriggerCase{"KinematicBodyIntoStaticArea", true, false, Other::StaticBox, true, 0, true},
        KinematicTriggerCase{"KinematicAreaOverKinematicBox", true, true, Other::KinematicBox, false, 0, true},
        KinematicTriggerCase{"KinematicAreaAcrossAPath", true, true, Other::Path, false, 0, true},
        KinematicTriggerCase{"KinematicSolidsPassThrough", true, false, Other::StaticBox, false, 0, false},
        KinematicTriggerCase{"StaticAreaOverStaticBox", false, true, Other::StaticBox, false, 0, false},
        KinematicTriggerCase{"SharedNegativeGroup", true, true, Other::StaticBox, false, -1, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PhysicsTest, AKinematicAreaLetGoInsidePropsHearsEachOnceAndNothingOfADestroyedOne) {
    GameObject* kept = scene.CreateObject("Kept");
    kept->transform().SetPosition({1, 0, 0});
    kept->AddComponent<BoxCollider2D>(glm::vec2(1, 1));
    Ref<GameObject> gone = scene.CreateObject("Gone");
    gone->transform().SetPosition({-1, 0, 0});
    gone->AddComponent<BoxCollider2D>(glm::vec2(1, 1));
    // A bomb waiting in a slingshot: a small solid stone and a wide blast area on a child.
    GameObject* bomb = MakeBall(scene, "Bomb", {0, 0}, 0.2f);
    auto* body = bomb->GetComponent<Rigidbody2D>();
    body->SetKinematic(true);
    GameObject* blast = scene.CreateObject("Blast", bomb);
    blast->AddComponent<CircleCollider2D>(1.5f)->SetTrigger(true);
    blast->AddComponent<EventRecorder>(&log);

    t.Frames(3);
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"Blast: trigger-enter Gone", "Blast: trigger-enter Kept"}));
    log.clear();
    scene.DestroyImmediate(gone.Get());
    t.Frames(2);
    body->SetKinematic(false);  // let go: it falls out of the prop's reach
    t.Seconds(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Blast: trigger-exit Kept"}));
}

// Destroys, from its collision handler, its own object ("self") or the named other one.
class Destroyer : public Component {
public:
    explicit Destroyer(std::string who) : who_(std::move(who)) {}
    void OnCollisionEnter2D(const Collision2D& c) override {
        if (who_ == "self")
            scene().DestroyImmediate(&gameObject());  // this component is gone after it
        else if (who_ == c.gameObject->name)
            scene().DestroyImmediate(c.gameObject);
    }

private:
    std::string who_;
};

TEST_F(PhysicsTest, DestroyingObjectsInsideCollisionHandlersIsSafe) {
    GameObject* path = MakePath(scene);
    path->AddComponent<Destroyer>("B");
    path->AddComponent<EventRecorder>(&log);
    Ref<GameObject> a = MakeBall(scene, "A", {-3, 1});
    a->AddComponent<Destroyer>("self");
    a->AddComponent<EventRecorder>(&log);
    Ref<GameObject> b = MakeBall(scene, "B", {3, 1});
    b->AddComponent<EventRecorder>(&log);
    MakeBall(scene, "C", {0, 1})->AddComponent<EventRecorder>(&log);

    t.Seconds(1);

    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    // Nobody hears of B; A's own recorder comes after its Destroyer.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"C: enter Path", "Path: enter A", "Path: enter C"}));
}

TEST_F(PhysicsTest, OverlapPointFindsTheNearestColliderUnderThePoint) {
    MakePath(scene);
    GameObject* back = scene.CreateObject("Back");
    back->transform().SetPosition({0, 2, 1});
    auto* backBox = back->AddComponent<BoxCollider2D>(glm::vec2(2, 2));
    GameObject* front = MakeBall(scene, "Front", {0.5f, 2});
    front->transform().SetPosition({0.5f, 2, -1});
    front->GetComponent<Rigidbody2D>()->SetKinematic(true);
    auto* frontCircle = front->GetComponent<CircleCollider2D>();
    GameObject* area = scene.CreateObject("Area");
    area->transform().SetPosition({0, 2, -1});
    auto* areaBox = area->AddComponent<BoxCollider2D>(glm::vec2(3, 3));
    areaBox->SetTrigger(true);

    PhysicsWorld& physics = scene.physics();
    EXPECT_EQ(physics.OverlapPoint({0.5f, 2}), frontCircle);
    EXPECT_EQ(physics.OverlapPointAll({0.5f, 2}), (std::vector<Collider2D*>{frontCircle, areaBox, backBox}));
    EXPECT_EQ(physics.OverlapPoint({-0.8f, 2.8f}), areaBox);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);  // on the path: chains hold no area
    // Moved this frame, before any step: the query sees it where it is now.
    front->transform().SetPosition({5, 5, -1});
    EXPECT_EQ(physics.OverlapPoint({5, 5}), frontCircle);
    auto hit = physics.Raycast({5, 10}, {0, -1}, 20);  // the area is off to the side
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, frontCircle);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

class CollisionGroupTest : public PhysicsTest, public ::testing::WithParamInterface<int> {};

TEST_P(CollisionGroupTest, OnlyASharedNegativeGroupLetsCollidersPass) {
    const int group = GetParam();
    GameObject* ground = scene.CreateObject("Ground");
    ground->AddComponent<BoxCollider2D>(glm::vec2(10, 1));
    GameObject* lower = MakeBall(scene, "Lower", {0, 1});
    GameObject* upper = MakeBall(scene, "Upper", {0, 3});
    lower->GetComponent<CircleCollider2D>()->SetCollisionGroup(group);
    upper->GetComponent<CircleCollider2D>()->SetCollisionGroup(group);
    t.Seconds(2);
    float expected = group < 0 ? 1.0f : 2.0f;  // in the lower ball, or standing on it
    EXPECT_NEAR(upper->transform().Position().y, expected, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Groups, CollisionGroupTest, ::testing::Values(0, 1, -1));

// Layers: two colliders meet only when each one's mask holds the other's category, and the
// queries see only the default layer.
TEST_F(PhysicsTest, LayersLetOnlyTheNamedLayersMeetAndHideOthersFromQueries) {
    constexpr std::uint16_t kDefault = Collider2D::kDefaultLayer, kGround = 2, kPieces = 4;
    struct Case {
        const char* name;
        std::uint16_t groundCategory, groundMask, ballCategory, ballMask;
        bool stands;
    };
    const Case cases[] = {
        {"defaults", kDefault, Collider2D::kAllLayers, kDefault, Collider2D::kAllLayers, true},
        {"a piece on the ground", kDefault | kGround, Collider2D::kAllLayers, kPieces, kGround, true},
        {"a piece through a plain box", kDefault, Collider2D::kAllLayers, kPieces, kGround, false},
        {"the ground's mask refuses the piece", kGround, kDefault, kPieces, kGround, false},
    };
    for (const Case& c : cases) {
        TestEngine run;
        Scene& here = run.scene();
        auto* ground = here.CreateObject("Ground")->AddComponent<BoxCollider2D>(glm::vec2(10, 1));
        ground->SetCollisionLayers(c.groundCategory, c.groundMask);
        GameObject* ball = MakeBall(here, "Ball", {0, 2});
        ball->GetComponent<CircleCollider2D>()->SetCollisionLayers(c.ballCategory, c.ballMask);
        run.Seconds(1.5);
        EXPECT_EQ(ball->transform().Position().y > 0.9f, c.stands) << c.name;
        const bool queried = (c.ballCategory & kDefault) != 0;
        EXPECT_EQ(here.physics().OverlapPoint(glm::vec2(ball->transform().Position())) != nullptr, queried) << c.name;
    }
}

TEST_F(PhysicsTest, ForcesTorqueAndMassActAsStated) {
    GameObject* o = scene.CreateObject("Body");
    o->transform().SetEulerAngles({0, 0, 90});
    auto* body = o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>();
    body->SetGravityScale(0);
    body->SetMass(2);
    body->SetAngularDrag(0);
    EXPECT_FLOAT_EQ(body->mass(), 2);

    body->AddForce({4, 0}, ForceMode::Impulse);  // 2 m/s at once
    EXPECT_NEAR(body->velocity().x, 2.0f, 1e-5f);
    body->AddRelativeForce({0, 2}, ForceMode::Impulse);  // body's up is world -x
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-5f);
    body->AddTorque(1, ForceMode::Impulse);
    EXPECT_GT(body->angularVelocity(), 0);  // counter-clockwise

    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    auto* push = o->AddComponent<ConstantForce2D>();
    push->force = {0, 6};  // 3 m/s² on 2 kg
    t.Frames(1);  // starts the component
    float before = body->velocity().y;
    t.Frames(60);
    EXPECT_NEAR(body->velocity().y - before, 3.0f, 0.01f);
}

}  // namespace
