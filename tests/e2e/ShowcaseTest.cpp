// The garage's showcase moves the car on show by itself (the body bobs on its springs), its
// orbit turns by itself, and R stops and restarts the turn.
#include <gtest/gtest.h>

#include "runtime/engine/Engine.h"
#include "runtime/input/Input.h"
#include "scenes/GameScenes.h"
#include "tests/TestSupport.h"
#include "tests/ads/AdTestSupport.h"
#include "tools/OrbitCamera.h"

namespace {

using qt::test::TestEngine;

glm::vec3 BodyAt(TestEngine& t) { return t.scene().Find("Hammer 1")->transform().Find("Body")->Position(); }

TEST(ShowcaseTest, TheGarageCarTurnsByItselfAndRTogglesTheTurn) {
    TestEngine t;
    bool pressR = false;
    t->AddFrameHook([&] {
        if (pressR)
            t->input().InjectKey(qt::Key::R, true);
        else if (t->input().GetKey(qt::Key::R))
            t->input().InjectKey(qt::Key::R, false);
    });
    RegisterGameScenes(*t.engine);
    t->LoadSceneNow("MainMenu");
    t.Frames(2);
    ASSERT_TRUE(qt::test::PressUi(t, "GarageButton"));
    auto* orbit = t.scene().FindObjectOfType<OrbitCamera>();
    ASSERT_TRUE(orbit && orbit->gameObject().activeInHierarchy());
    const glm::vec3 body = BodyAt(t);
    t.Seconds(1);
    const float turned = orbit->rotationYAxis;
    EXPECT_GT(turned, 5) << "it turns by itself";
    EXPECT_NE(BodyAt(t), body) << "the car on show is alive, not a still picture";

    pressR = true;
    t.Frames(1);
    pressR = false;
    t.Frames(1);
    EXPECT_FALSE(orbit->autoRotateOn);
    t.Seconds(4);  // the spin dies away
    const float stopped = orbit->rotationYAxis;
    t.Seconds(1);
    EXPECT_NEAR(orbit->rotationYAxis, stopped, 0.5f);

    pressR = true;
    t.Frames(1);
    pressR = false;
    t.Seconds(1);
    EXPECT_TRUE(orbit->autoRotateOn);
    EXPECT_GT(orbit->rotationYAxis, stopped + 5);
}

}  // namespace
