// Objects, components, activation, frame order, routines, references and scene loads.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/engine/Engine.h"
#include "tests/TestSupport.h"

using namespace qt;
using qt::test::TestEngine;

namespace {

// One list for every Recorder, so the order of hooks across objects can be compared as well as the
// order within one. It outlives a single test, which is why SetUp empties it.
std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    std::string id;
    explicit Recorder(std::string name = "r") : id(std::move(name)) {}
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

class Waiter : public Component {
public:
    std::vector<double> resumedAt;
    // Notes the scene's clock, not real time, each time it resumes, so a test can tell when each
    // wait ended.
    Routine WaitTwice(float seconds) {
        co_await WaitForSeconds(seconds);
        resumedAt.push_back(time().time);
        co_await WaitForSeconds(seconds);
        resumedAt.push_back(time().time);
    }
    // Counts before it suspends, so starting the routine already adds one. It has no end of its
    // own and stops only from outside, and the counter has to outlive it.
    Routine EveryFrame(int* counter) {
        for (;;) {
            ++*counter;
            co_await NextFrame();
        }
    }
};

struct CoreTest : ::testing::Test {
    TestEngine t;
    void SetUp() override { g_calls.clear(); }
};

TEST_F(CoreTest, FrameRunsHooksInOrderAndStartOnlyOnce) {
    t.scene().CreateObject("a")->AddComponent<Recorder>("a");
    // Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first
    // frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    t.Frames(2);
    // Headless frames are 1/60 s, one physics step each; the first step comes before Start.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.FixedUpdate", "a.Update",
                                                 "a.LateUpdate"}));
}

// A component runs in a pass when it is live as the pass reaches its place in creation order;
// one made during the pass waits for the next frame.
TEST_F(CoreTest, HooksThatSwitchObjectsMidPassKeepCreationOrder) {
    struct Switcher : Recorder {
        using Recorder::Recorder;
        std::function<void()> onUpdate;
        void Update() override {
            Recorder::Update();
            // The callback is taken out of the field before it is called, so it acts in one frame
            // only. The component's own Update is recorded first, which places the effects of the
            // switch after it in the list.
            if (onUpdate) std::exchange(onUpdate, nullptr)();
        }
    };
    auto make = [&](const char* name) { return t.scene().CreateObject(name)->AddComponent<Switcher>(name); };
    Switcher* z = make("z");
    Switcher* a = make("a");
    Switcher* b = make("b");
    Switcher* c = make("c");
    Switcher* d = make("d");
    // Gets the Start calls of all five out of the way, so they do not appear in the lists below.
    t.Frames(1);
    z->gameObject().SetActive(false);
    b->gameObject().SetActive(false);
    // This runs in a's turn, before the pass reaches b and c. So b, just switched on, still gets
    // its Update in this frame, and c, just switched off, loses its own.
    a->onUpdate = [&] {
        b->gameObject().SetActive(true);
        c->gameObject().SetActive(false);
    };
    // The pass has gone by z when d switches it on, so z misses Update but joins LateUpdate, which
    // is a pass of its own. The new e gets Awake and OnEnable at once and no other hook until the
    // next frame.
    d->onUpdate = [&] {
        z->gameObject().SetActive(true);
        make("e");
    };
    g_calls.clear();
    t.Frames(1);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate", "a.Update", "b.OnEnable",
                                        "c.OnDisable", "b.Update", "d.Update", "z.OnEnable", "e.Awake", "e.OnEnable",
                                        "z.LateUpdate", "a.LateUpdate", "b.LateUpdate", "d.LateUpdate"}));
    g_calls.clear();
    t.Frames(1);
    // The first five entries are enough: z and b are back in their places in creation order, c is
    // still off, and e has its Start without a FixedUpdate before it.
    EXPECT_EQ(
        std::vector<std::string>(g_calls.begin(), g_calls.begin() + 5),
        (std::vector<std::string>{"z.FixedUpdate", "a.FixedUpdate", "b.FixedUpdate", "d.FixedUpdate", "e.Start"}));
}

TEST_F(CoreTest, LookupsByTypeFindSubclassesInCreationOrderAndForgetTheDestroyed) {
    struct Base : Component {};
    struct Derived : Base {};
    GameObject* first = t.scene().CreateObject("first");
    Derived* derived = first->AddComponent<Derived>();
    EXPECT_EQ(t.scene().FindObjectsOfType<Base>(), (std::vector<Base*>{derived}));
    GameObject* hidden = t.scene().CreateObject("hidden");
    hidden->SetActive(false);
    Base* inactive = hidden->AddComponent<Base>();
    Base* later = t.scene().CreateObject("later")->AddComponent<Base>();
    // Components on inactive objects are left out unless the argument is true, and then they stand
    // at their place in creation order, not at the end.
    EXPECT_EQ(t.scene().FindObjectsOfType<Base>(), (std::vector<Base*>{derived, later}));
    EXPECT_EQ(t.scene().FindObjectsOfType<Base>(true), (std::vector<Base*>{derived, inactive, later}));
    EXPECT_EQ(t.scene().FindObjectOfType<Derived>(), derived);
    // DestroyImmediate takes effect before it returns, so the lookups that follow need no frame,
    // and first and derived must not be used again. The plain Destroy further down does need one.
    t.scene().DestroyImmediate(first);
    EXPECT_EQ(t.scene().FindObjectOfType<Base>(), later);
    EXPECT_EQ(t.scene().FindObjectOfType<Derived>(), nullptr);
    t.scene().Destroy(later);
    t.Frames(1);
    EXPECT_EQ(t.scene().FindObjectOfType<Base>(true), inactive);
}

TEST_F(CoreTest, InactiveObjectsGetNoHooksAndWakeOnFirstActivation) {
    GameObject* parent = t.scene().CreateObject("parent");
    // The parent is switched off before the child exists, so the child's component is never live
    // and even its Awake is held back until the parent comes on.
    parent->SetActive(false);
    GameObject* child = t.scene().CreateObject("child", parent);
    child->AddComponent<Recorder>("c");
    t.Frames(3);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    t.Frames(1);
    EXPECT_EQ(g_calls.back(), "c.LateUpdate");
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "c.Start"), g_calls.end());
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(CoreTest, ConstructionDefersAwakeUntilFieldsAreFilled) {
    struct Filled : Component {
        int value = 0;
        // Starting at -1 tells an Awake that did not run apart from one that ran too early and saw
        // the 0.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Filled* f = nullptr;
    // Hooks are held back while the builder runs. Outside of Instantiate, AddComponent would
    // already have called Awake before the value was set to 7. The position given is applied to
    // the object that the builder returns.
    GameObject* copy = t.scene().Instantiate(
        [&](Scene& s) {
            GameObject* o = s.CreateObject("copy");
            f = o->AddComponent<Filled>();
            f->value = 7;
            return o;
        },
        glm::vec3(3, 4, 0));
    EXPECT_EQ(f->seenInAwake, 7);
    EXPECT_FLOAT_EQ(copy->transform().Position().x, 3);
}

TEST_F(CoreTest, TransformsComposeThroughParents) {
    GameObject* parent = t.scene().CreateObject("p");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 0, 90});
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* child = t.scene().CreateObject("c", parent);
    child->transform().SetLocalPosition({1, 0, 0});
    // The child's (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and moved by
    // the parent's 10, which gives (10, 2, 0).
    glm::vec3 p = child->transform().Position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    child->transform().SetPosition({0, 0, 0});
    // The same way back: the world origin lies at (-10, 0, 0) from the parent, turning by -90
    // degrees gives (0, 10, 0), and halving for the scale gives a local y of 5.
    EXPECT_NEAR(child->transform().LocalPosition().y, 5, 1e-5);
    // Reparenting keeps the world placement.
    child->transform().SetParent(nullptr);
    EXPECT_NEAR(child->transform().Position().x, 0, 1e-5);
    EXPECT_NEAR(child->transform().EulerAngles().z, 90, 1e-3);
}

// The physics reads a held stone's world pose in one walk: it must be the very bits of the two.
TEST_F(CoreTest, AWorldPoseInOneWalkIsPositionAndRotationToTheBit) {
    GameObject* o = t.scene().CreateObject("root");
    o->transform().SetPosition({3.7f, -1.3f, 0.25f});
    for (int depth = 1; depth <= 4; ++depth) {
        o = t.scene().CreateObject("level " + std::to_string(depth), o);
        // The uneven fractions round in binary, so a different order of operations would show in
        // the last bits. The uneven scales and the half turn about y at depth 2 keep the chain
        // from being a simple case.
        o->transform().SetLocalPosition({0.31f * float(depth), 0.77f, -0.1f});
        o->transform().SetLocalEulerAngles({0, depth == 2 ? 180.0f : 0.0f, 17.3f * float(depth)});
        o->transform().SetLocalScale({1.0f + 0.13f * float(depth), 0.9f, 1});
        const Transform& tr = o->transform();
        const Transform::Pose pose = tr.WorldPose();
        // Compared with == and no tolerance, because the pose has to match to the bit. A change to
        // how Position or Rotation multiplies has to be made in WorldPose too.
        EXPECT_EQ(pose.position, tr.Position()) << depth;
        EXPECT_EQ(pose.rotation, tr.Rotation()) << depth;
        EXPECT_EQ(Transform::Angle2DOf(pose.rotation), tr.Angle2D()) << depth;
    }
}

TEST_F(CoreTest, RefsReadNullOnceTheTargetIsGone) {
    GameObject* o = t.scene().CreateObject("o");
    Recorder* r = o->AddComponent<Recorder>();
    Ref<GameObject> objectRef(o);
    Ref<Component> componentRef(r);
    t.scene().Destroy(o, 0.5f);
    // The removal is due after 0.5 s, so the object is checked at 0.4 s and again at 0.6 s. By
    // then o and r dangle, and only the Refs may be asked.
    t.Seconds(0.4);
    EXPECT_TRUE(objectRef);
    t.Seconds(0.2);
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(componentRef == nullptr);
    EXPECT_EQ(t.scene().Find("o"), nullptr);
}

TEST_F(CoreTest, DestroyRemovesChildrenWithHooks) {
    GameObject* p = t.scene().CreateObject("p");
    p->AddComponent<Recorder>("p");
    t.scene().CreateObject("c", p)->AddComponent<Recorder>("c");
    g_calls.clear();
    t.scene().DestroyImmediate(p);
    // The whole tree is disabled first, parent before child, and then destroyed in the same order.
    // When an OnDestroy runs, every component in the tree has already had its OnDisable.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    // Objects() may still hold null entries right after the removal, and they are cleared out by
    // the next frame. Code that walks the list has to allow for null.
    EXPECT_TRUE(t.scene().Objects().empty() ||
                std::all_of(t.scene().Objects().begin(), t.scene().Objects().end(), [](auto& o) { return !o; }));
    t.Frames(1);
    EXPECT_TRUE(t.scene().Objects().empty());
}

TEST_F(CoreTest, RoutinesWaitInScaledTimeAndHoldAtScaleZero) {
    Waiter* w = t.scene().CreateObject("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->WaitTwice(1.0f));
    t.Seconds(0.5);
    t.engine->time().timeScale = 0;
    t.Frames(600);  // ten real seconds at scale 0 change nothing
    EXPECT_TRUE(w->resumedAt.empty());
    t.engine->time().timeScale = 1;
    // Scaled time now stands at about 1.1 s, just past the first wait of 1 s.
    t.Seconds(0.6);
    ASSERT_EQ(w->resumedAt.size(), 1u);
    // A routine resumes on a frame, not at the exact moment, so it may be up to one frame late.
    EXPECT_NEAR(w->resumedAt[0], 1.0, 1.0 / 60 + 1e-6);
    t.Seconds(1.1);
    EXPECT_EQ(w->resumedAt.size(), 2u);
}

TEST_F(CoreTest, ZeroWaitResumesOnALaterFrame) {
    struct Once : Component {
        int step = 0;
        Routine Go() {
            step = 1;
            // Even a wait of zero gives up control, so the code after it cannot run inside
            // StartCoroutine.
            co_await WaitForSeconds(0);
            step = 2;
        }
    };
    Once* o = t.scene().CreateObject("o")->AddComponent<Once>();
    o->StartCoroutine(o->Go());
    EXPECT_EQ(o->step, 1);  // ran at once up to the wait
    t.Frames(1);
    EXPECT_EQ(o->step, 2);
}

TEST_F(CoreTest, RoutinesEndWithTheirOwner) {
    int destroyedCount = 0, deactivatedCount = 0, stoppedCount = 0;
    Waiter* a = t.scene().CreateObject("a")->AddComponent<Waiter>();
    Waiter* b = t.scene().CreateObject("b")->AddComponent<Waiter>();
    Waiter* c = t.scene().CreateObject("c")->AddComponent<Waiter>();
    a->StartCoroutine(a->EveryFrame(&destroyedCount));
    b->StartCoroutine(b->EveryFrame(&deactivatedCount));
    c->StartCoroutine(c->EveryFrame(&stoppedCount));
    t.Frames(3);
    t.scene().Destroy(&a->gameObject());
    b->gameObject().SetActive(false);
    c->StopAllCoroutines();
    // Read after the three endings, so any later growth comes from a routine that went on.
    // Switching off and StopAllCoroutines end it at once, while Destroy leaves it one more turn,
    // since removals come after routines in a frame.
    int before[3] = {destroyedCount, deactivatedCount, stoppedCount};
    t.Frames(5);
    b->gameObject().SetActive(true);  // reactivation does not bring a routine back
    t.Frames(5);
    EXPECT_EQ(destroyedCount, before[0] + 1);  // the frame of the Destroy call still ran it
    EXPECT_EQ(deactivatedCount, before[1]);
    EXPECT_EQ(stoppedCount, before[2]);
    // Ended routines are dropped from the scene as well, not just left suspended.
    EXPECT_EQ(t.scene().RoutineCount(), 0u);
}

TEST_F(CoreTest, SceneLoadDestroysAllButSurvivors) {
    t.engine->RegisterScene("One", [](Scene& s) {
        s.CreateObject("keep")->AddComponent<Recorder>("keep");
        s.CreateObject("gone")->AddComponent<Recorder>("gone");
        s.DontDestroyOnLoad(s.Find("keep"));
    });
    t.engine->RegisterScene("Two", [](Scene& s) { s.CreateObject("fresh"); });
    ASSERT_TRUE(t.engine->LoadSceneNow("One"));
    // A Ref is taken because a raw pointer could not be tested after the load has destroyed the
    // object.
    Ref<GameObject> gone(t.scene().Find("gone"));
    t.Frames(1);
    t.engine->LoadScene("Two");
    EXPECT_EQ(t.scene().name(), "One");  // at the end of the frame, not at once
    t.Frames(1);
    EXPECT_EQ(t.scene().name(), "Two");
    EXPECT_FALSE(gone);
    EXPECT_NE(t.scene().Find("keep"), nullptr);
    EXPECT_NE(t.scene().Find("fresh"), nullptr);
    t.engine->LoadSceneAsync("One");
    t.Frames(1);
    EXPECT_EQ(t.scene().name(), "Two");  // the old scene keeps running a frame
    t.Frames(1);
    EXPECT_EQ(t.scene().name(), "One");
    // The load of "One" builds a second keep beside the survivor, while fresh goes with "Two".
    EXPECT_EQ(t.scene().FindGameObjectsWithTag("Untagged").size(), 3u);  // keep, plus the new keep and gone
}

TEST_F(CoreTest, FixedStepsFollowScaledTimeWithACatchUpCap) {
    int steps = 0;
    // The count is kept outside the component, so the test can reset it between the scales.
    struct Counter : Component {
        int* n;
        explicit Counter(int* c) : n(c) {}
        void FixedUpdate() override { ++*n; }
    };
    t.scene().CreateObject("c")->AddComponent<Counter>(&steps);
    t.Frames(1);  // Start happens in the first frame's update
    steps = 0;
    t.Frames(60);
    EXPECT_EQ(steps, 60);
    t.engine->time().timeScale = 0.5f;
    steps = 0;
    t.Frames(60);
    // Sixty frames at half scale are 0.5 s of scaled time, or 30 steps. One step more or less may
    // come from time carried over between frames.
    EXPECT_NEAR(steps, 30, 1);
    t.engine->time().timeScale = 0;
    steps = 0;
    t.Frames(60);
    EXPECT_EQ(steps, 0);
    t.engine->time().timeScale = 20;  // 20 steps owed per frame; at most 5 run
    steps = 0;
    t.Frames(2);
    // Two frames of 5 steps. Without the cap, the 20 steps owed in each frame would make 40.
    EXPECT_EQ(steps, 10);
}

}  // namespace

// The core needs no engine: a scene given only a log and a clock runs its hooks, routines and
// delayed removals by that clock, and its components log into that log.
TEST(CoreAlone, SceneRunsOnTheLogAndClockItIsGiven) {
    // The log, clock and services are declared before the scene, so they are destroyed after it
    // and stay valid for as long as it lives.
    Log log;
    Time time;
    Services services;
    services.Provide(log);
    services.Provide(time);
    Scene scene(services, nullptr);
    GameObject* o = scene.CreateObject("w");
    auto* waiter = o->AddComponent<Waiter>();
    waiter->StartCoroutine(waiter->WaitTwice(0.5f));
    waiter->log().Info("alone");
    scene.Destroy(scene.CreateObject("doomed"), 0.75f);
    for (int frame = 1; frame <= 60; ++frame) {
        // The time is worked out from the frame number and not added up, so it carries no growing
        // error and the resume times below can be compared exactly.
        time.time = frame / 60.0;
        time.frameCount = frame;
        // The test drives the passes itself, in this order: updates, then routines, then removals.
        scene.RunStartAndUpdate();
        scene.RunRoutines();
        scene.RunRemovals();
        // Frame 44 is at 0.733 s, the last one before the removal falls due at 0.75 s, which is
        // frame 45.
        if (frame == 44) {
            EXPECT_NE(scene.Find("doomed"), nullptr);
        }
    }
    // The first wait of 0.5 s starts at time 0 and ends on frame 30. The second starts there and
    // ends on frame 60, the last one of the loop.
    EXPECT_EQ(waiter->resumedAt, (std::vector<double>{30 / 60.0, 60 / 60.0}));
    EXPECT_EQ(scene.Find("doomed"), nullptr);
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().back().text, "alone");
}
