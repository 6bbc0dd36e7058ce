// Animation clips and states: interpolation, wrap modes, events in both directions, the
// default clip, active and tint tracks on children.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/anim/Animation.h"
#include "runtime/engine/Engine.h"
#include "tests/TestSupport.h"

using namespace qt;
using qt::test::TestEngine;

namespace {

// Stands in for something drawable: it only stores the tint, so a tint track can be checked
// without rendering.
class TintProbe : public Component, public Tintable {
public:
    Color tint = Color::White();
    Color GetTint() const override { return tint; }
    void SetTint(Color c) override { tint = c; }
};

// The members are initialised in the order they are declared, and each needs the one before it:
// the engine, then an object in its scene, then the animation on that object.
struct AnimationTest : ::testing::Test {
    TestEngine t;
    GameObject* object = t.scene().CreateObject("hammer");
    Animation* animation = object->AddComponent<Animation>();
    std::vector<std::string> calls;

    // Turns 0 -> 90 degrees over 0.5 s, with events at its start, middle and end.
    AnimationState& AddSwing(WrapMode mode = WrapMode::Once) {
        // The swing turns at 180 degrees per second, so the middle event falls at 45 degrees. The
        // events append to `calls`, which therefore records their order as well as their number.
        AnimationClip swing("Swing", mode);
        swing.Rotation("", {{0, 0}, {0.5f, 90}})
            .Event(0, [this] { calls.emplace_back("start"); })
            .Event(0.25f, [this] { calls.emplace_back("mid"); })
            .Event(0.5f, [this] { calls.emplace_back("end"); });
        // The returned reference is the state that plays, so tests change speed and time through
        // it without looking the clip up again.
        return animation->AddClip(std::move(swing));
    }
    float Angle() const { return object->transform().LocalEulerAngles().z; }
};

TEST_F(AnimationTest, EventsFireOnceEachWayAndNegativeSpeedPlaysBack) {
    animation->playAutomatically = false;
    AnimationState& swing = AddSwing();
    ASSERT_TRUE(animation->Play("Swing"));
    // 40 frames are about 0.67 s, enough to run past the end of the 0.5 s clip.
    t.Frames(40);
    EXPECT_EQ(calls, (std::vector<std::string>{"mid", "end"}));  // the starting point is not crossed
    EXPECT_NEAR(Angle(), 90, 1e-3);
    EXPECT_FALSE(animation->IsPlaying("Swing"));

    calls.clear();
    swing.speed = -1;
    swing.SetTime(swing.length());
    animation->Play("Swing");
    t.Frames(10);
    EXPECT_TRUE(animation->IsPlaying("Swing"));
    // Ten frames are 1/6 s, a third of the clip, so the hammer has come back 30 degrees and stands
    // at 60.
    EXPECT_NEAR(Angle(), 90 - 10 / 60.0f / 0.5f * 90, 1e-2);
    t.Frames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"mid", "start"}));  // the end does not fire again
    EXPECT_NEAR(Angle(), 0, 1e-3);
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(AnimationTest, AClipPutAtItsEndFinishesThereOnTheNextFrame) {
    // The hammer: mid-swing the time jumps to the end and play goes on forwards.
    animation->playAutomatically = false;
    AnimationState& swing = AddSwing();
    animation->Play("Swing");
    // Five frames reach about 0.08 s, still short of the middle event. The jump to the end passes
    // over that event without firing it, which is why only "end" is recorded.
    t.Frames(5);
    swing.SetTime(swing.length());
    EXPECT_NEAR(Angle(), 90, 1e-3);  // setting the time applies the pose
    animation->Play("Swing");  // playing: goes on from the time just set
    t.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"end"}));
    EXPECT_FALSE(animation->IsPlaying());
    // A clip that has finished must not fire its end event again while further frames run.
    t.Frames(5);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(AnimationTest, NegativeSpeedStartsARewoundClipFromItsEnd) {
    animation->playAutomatically = false;
    AnimationState& swing = AddSwing();
    swing.speed = -2;
    animation->Play("Swing");
    t.Frames(3);
    // Three frames at double speed take 0.1 s off the end, which leaves the time at 0.4 s and the
    // angle at 72 degrees.
    EXPECT_NEAR(swing.time(), 0.5f - 6 / 60.0f, 1e-4);
    EXPECT_NEAR(Angle(), (0.5f - 0.1f) / 0.5f * 90, 1e-2);
}

TEST_F(AnimationTest, TheDefaultClipPlaysAtStartAndSpeedZeroHoldsIt) {
    AnimationClip idle("Idle", WrapMode::ClampForever);
    idle.Position("", {{0, {0, 0, 0}}, {1, {2, 4, 0}}});
    animation->AddClip(std::move(idle));
    // The second clip shows that adding more clips does not replace the default.
    AddSwing();
    EXPECT_EQ(animation->clip, "Idle");  // the first clip added
    t.Frames(30);
    EXPECT_TRUE(animation->IsPlaying("Idle"));
    EXPECT_NEAR(object->transform().LocalPosition().x, 1, 1e-4);  // linear midway
    EXPECT_NEAR(object->transform().LocalPosition().y, 2, 1e-4);
    (*animation)[animation->clip].speed = 0;
    t.Frames(30);
    EXPECT_NEAR(object->transform().LocalPosition().x, 1, 1e-4);
    (*animation)["Idle"].speed = 1;
    // Play resumes from the held 0.5 s, so one more second goes past the clip's end at 1 s and the
    // clamp has to hold the last key.
    t.Frames(60);
    EXPECT_NEAR(object->transform().LocalPosition().x, 2, 1e-4);
    EXPECT_TRUE(animation->IsPlaying("Idle"));  // clamp forever keeps playing at the end
    animation->Play("Swing");
    EXPECT_FALSE(animation->IsPlaying("Idle"));
}

TEST_F(AnimationTest, TracksDriveChildrenByPathIncludingActiveAndTint) {
    GameObject* bar = t.scene().CreateObject("Bar", object);
    GameObject* fill = t.scene().CreateObject("Fill", bar);
    auto* probe = fill->AddComponent<TintProbe>();
    AnimationClip open("OpenLevelBar");
    // Paths start from the object that carries the animation, which is why the grandchild is named
    // "Bar/Fill".
    open.Active("Bar", {{0, false}, {0.5f, true}})
        .Scale("Bar", {{0, {0, 1, 1}}, {1, {1, 1, 1}}})
        .Tint("Bar/Fill", {{0, Color::White()}, {1, Color::Clear()}})
        .Position("Missing/Child", {{0, {5, 5, 5}}});  // no such child: skipped
    animation->AddClip(std::move(open));
    t.Frames(1);
    EXPECT_FALSE(bar->activeSelf());
    // With the frame before, 31 have run, so the time is 31/60 s, just past the key at 0.5 s that
    // switches the bar on. Scale and tint stand at the full 31/60, so they kept advancing while
    // the bar was inactive.
    t.Frames(30);
    EXPECT_NEAR(probe->tint.a, 1 - 31 / 60.0f, 1e-4);
    EXPECT_NEAR(bar->transform().LocalScale().x, 31 / 60.0f, 1e-4);
    EXPECT_TRUE(bar->activeSelf());  // steps on at its key
    t.Frames(40);
    EXPECT_EQ(probe->tint, Color::Clear());
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(AnimationTest, LoopAndPingPongFireAtEveryCrossing) {
    const struct {
        WrapMode mode;
        float speed;
        float eventTime;
        size_t expected;  // in 2.6 s of a 1 s clip
    } cases[] = {
        {WrapMode::Loop, 1, 0.5f, 3},  // 0.5, 1.5, 2.5
        {WrapMode::Loop, -1, 0.5f, 3},  // backwards from the end: 0.5, 1.5, 2.5 s in
        {WrapMode::PingPong, 1, 0.25f, 3},  // out at 0.25, back at 1.75, out at 2.25
        {WrapMode::PingPong, 1, 1.0f, 1},  // the turning point counts once
    };
    for (const auto& c : cases) {
        // Each case gets an engine of its own, so no other clip is playing and the times start
        // from zero.
        TestEngine e;
        Animation* a = e.scene().CreateObject("looper")->AddComponent<Animation>();
        size_t count = 0;
        AnimationClip clip("Spin", c.mode);
        clip.Rotation("", {{0, 0}, {1, 360}}).Event(c.eventTime, [&count] { ++count; });
        a->AddClip(std::move(clip)).speed = c.speed;
        // 156 frames are 2.6 s, which leaves a margin of 0.1 s after the last expected crossing at
        // 2.5 s, so rounding cannot change the count.
        e.Frames(156);
        EXPECT_EQ(count, c.expected) << int(c.mode) << " speed " << c.speed << " at " << c.eventTime;
        EXPECT_TRUE(a->IsPlaying());
    }
}

TEST_F(AnimationTest, AnEventMayRestartItsOwnClip) {
    animation->playAutomatically = false;
    int ends = 0;
    AnimationClip clip("Again");
    clip.Position("", {{0, {0, 0, 0}}, {0.25f, {1, 0, 0}}}).Event(0.25f, [&] {
        ++ends;
        // The handler stops and restarts the clip while that clip's own event is being delivered,
        // so the playback code must cope with its state changing under it.
        animation->Stop();
        animation->Play("Again");
    });
    animation->AddClip(std::move(clip));
    animation->Play("Again");
    t.Frames(40);
    // 40 frames are about 0.67 s: the clip ends at 0.25 s and 0.5 s, and the third run is still
    // under way.
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(animation->IsPlaying("Again"));
}

TEST_F(AnimationTest, UnknownClipsWarnOnceAndChangeNothing) {
    AddSwing();
    EXPECT_FALSE(animation->Play("Nope"));
    // Looking up an unknown name still yields a state that can be written to, but the writes must
    // not reach a real clip: "Swing" keeps its speed of 1.
    animation->State("Nope").speed = 3;
    animation->State("Nope").SetTime(1);
    // Three lookups of the same missing name leave a single line in the log.
    EXPECT_EQ(t->log().Count("no animation clip \"Nope\" on hammer"), 1u);
    EXPECT_EQ((*animation)["Swing"].speed, 1);
    EXPECT_EQ(Angle(), 0);
}

}  // namespace
