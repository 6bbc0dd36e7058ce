// Tweens and easing curves.
#include <gtest/gtest.h>

#include "runtime/anim/Ease.h"
#include "runtime/anim/Tween.h"
#include "runtime/engine/Engine.h"
#include "tests/TestSupport.h"

using namespace qt;
using qt::test::TestEngine;

namespace {

// The strip is created by a member initialiser that uses t, so t has to stay declared above it.
// SetUp gives y and z values other than zero, so a tween that wrote the whole position would be
// noticed.
struct TweenTest : ::testing::Test {
    TestEngine t;
    GameObject* strip = t.scene().CreateObject("strip");
    int completions = 0;
    void SetUp() override { strip->transform().SetLocalPosition({0, 7, 3}); }
    float X() const { return strip->transform().LocalPosition().x; }
};

TEST_F(TweenTest, MoveLocalXIsLinearAndLandsExactlyWithOneCompletion) {
    Tween::MoveLocalX(*strip, -1000, 0.5f, Ease::Linear, [this] { ++completions; });
    // Fifteen frames of 1/60 s are 0.25 s, half of the 0.5 s tween, so x is near -500. Midway a
    // tolerance allows for float sums, but the end is compared exactly: the last step has to give
    // the target itself.
    t.Frames(15);
    EXPECT_NEAR(X(), -500, 1e-2);
    EXPECT_EQ(completions, 0);
    t.Frames(15);
    EXPECT_EQ(X(), -1000);
    EXPECT_EQ(strip->transform().LocalPosition(), glm::vec3(-1000, 7, 3));  // other axes untouched
    EXPECT_EQ(completions, 1);
    t.Frames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(strip->GetComponent<Tween>(), nullptr);  // removed itself
}

TEST_F(TweenTest, ScaledTweensHoldAtTimeScaleZeroAndDieWithTheirObject) {
    Tween::MoveLocalX(*strip, 10, 1, Ease::InOutQuad, [this] { ++completions; });
    Tween::MoveLocalX(*t.scene().CreateObject("menu"), 10, 0.1f, Ease::Linear, [this] {
        ++completions;
    })->unscaledTime = true;
    t.Frames(30);
    t->time().timeScale = 0;
    // Half of the one-second tween has run, so x is read in mid-flight, near 5, where further
    // movement would show.
    const float held = X();
    t.Frames(30);
    EXPECT_EQ(X(), held);
    EXPECT_EQ(completions, 1);  // the unscaled one finished anyway
    // Time runs again before the 60 frames, so a tween that outlived its strip would have time to
    // finish and raise the count.
    t->time().timeScale = 1;
    t.scene().Destroy(strip);
    t.Frames(60);
    EXPECT_EQ(completions, 1);
}

TEST(Ease, CurvesStartAtZeroEndAtOneAndHaveTheirShapes) {
    const Ease all[] = {Ease::Linear,    Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
                        Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,
                        Ease::OutSine,   Ease::InOutSine, Ease::InBack,     Ease::OutBack,
                        Ease::InOutBack, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic};
    for (Ease e : all) {
        EXPECT_EQ(EaseValue(e, 0), 0) << int(e);
        EXPECT_EQ(EaseValue(e, 1), 1) << int(e);
        EXPECT_EQ(EaseValue(e, 2), 1) << int(e);  // progress past the end is the end
    }
    // Worked values from the curve formulas: InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, OutCubic at
    // 0.5 is 1 - 0.5^3 = 0.875, and InSine at 0.5 is 1 - cos(pi/4) = 0.29289.
    const struct {
        Ease ease;
        float t, value;
    } points[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.5f, 0.5f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InOutSine, 0.5f, 0.5f}, {Ease::InSine, 0.5f, 0.29289f},
    };
    for (const auto& p : points) EXPECT_NEAR(EaseValue(p.ease, p.t), p.value, 1e-4) << int(p.ease) << " at " << p.t;
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0);  // pulls back first
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1);  // overshoots before settling
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1);
}

}  // namespace
