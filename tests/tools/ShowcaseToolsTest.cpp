// The showcase tools: angle clamping, the orbit camera's pull-in in front of obstacles, the
// smoothed turn, the self-pausing clip and a prepared picture made into a sprite.
#include <gtest/gtest.h>

#include "runtime/anim/Animation.h"
#include "runtime/engine/Engine.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/render/Graphics.h"
#include "runtime/ui/UIImage.h"
#include "tests/TestSupport.h"
#include "tools/AnimationHandler.h"
#include "tools/CameraSmoothRotation.h"
#include "tools/HiResScreenShots.h"
#include "tools/OrbitCamera.h"

namespace {

TEST(ClampAngle, WrapsOnceThenClampsInBothTools) {
    struct Case {
        float angle, min, max, expected;
    };
    // At most one full turn is added or taken off: -370 becomes -10 and lies within its limits,
    // while -740 becomes -380, not -20, and passes only because the last row's limits are wide.
    const Case cases[] = {{-370, -20, 80, -10}, {370, -20, 80, 10}, {100, -20, 80, 80},
                          {-30, -20, 80, -20},  {45, -20, 80, 45},  {-740, -400, 400, -380}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(OrbitCamera::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
        EXPECT_FLOAT_EQ(CameraSmoothRotation::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
    }
}

TEST(OrbitCamera, AnObstacleShortensTheDistanceAndTheNextFrameKeepsIt) {
    qt::test::TestEngine t;
    qt::Scene& scene = t.scene();
    qt::GameObject* target = scene.CreateObject("Target");
    qt::GameObject* wall = scene.CreateObject("Wall");
    wall->transform().SetPosition({2, 0, 0});
    wall->AddComponent<qt::BoxCollider2D>(glm::vec2(1, 4));  // its near face is 1.5 m from the target
    qt::GameObject* camera = scene.CreateObject("Camera");
    camera->transform().SetPosition({5, 0, 0});
    auto* orbit = camera->AddComponent<OrbitCamera>();
    orbit->target = target;
    orbit->distance = 3;
    t.Frames(1);
    EXPECT_NEAR(orbit->distance, 1.5f, 1e-3f);
    // Without any turning the camera is placed at minus the distance along z, so this shows the
    // shortened distance took effect in the same frame.
    EXPECT_NEAR(camera->transform().Position().z, -1.5f, 1e-3f);
    t.Frames(1);  // now straight behind the target: nothing in the way
    // Camera and target now share x and y, so the 2D ray has no length and is skipped; the
    // distance also does not spring back to 3.
    EXPECT_NEAR(orbit->distance, 1.5f, 1e-3f);
}

TEST(OrbitCamera, ShiftTurnsFasterUntilReleasedUnlessRSwitchedItOn) {
    qt::test::TestEngine t;
    qt::GameObject* camera = t.scene().CreateObject("Camera");
    auto* orbit = camera->AddComponent<OrbitCamera>();
    orbit->target = t.scene().CreateObject("Target");
    // Injects one press or release from inside a frame, so that the camera's Update sees it as
    // that frame's change. `done` makes the hook act once, since later frames may call it again.
    auto key = [&](qt::Key k, bool down) {
        t->AddFrameHook([&, k, down, done = false]() mutable {
            if (!done) t->input().InjectKey(k, down);
            done = true;
        });
        t.Frames(1);
    };
    // Lets Start run first, because it records the normal speed that releasing Shift brings back.
    t.Frames(1);
    key(qt::Key::LeftShift, true);
    EXPECT_TRUE(orbit->autoRotateOn);
    EXPECT_FLOAT_EQ(orbit->autoRotateSpeed, orbit->autoRotateSpeedFast);
    key(qt::Key::LeftShift, false);
    EXPECT_FALSE(orbit->autoRotateOn);
    EXPECT_FLOAT_EQ(orbit->autoRotateSpeed, 1);
    // R switches on its release, so it takes both the press and the release to turn it on.
    key(qt::Key::R, true);
    key(qt::Key::R, false);
    EXPECT_TRUE(orbit->autoRotateOn && orbit->rkeyActive);
    key(qt::Key::LeftShift, true);
    key(qt::Key::LeftShift, false);
    // R's choice outlasts Shift: the release restores the normal speed but leaves the turning on.
    EXPECT_TRUE(orbit->autoRotateOn);
    EXPECT_GT(orbit->rotationYAxis, 0);
}

TEST(CameraSmoothRotation, FactorOneJumpsAndZeroNeverMoves) {
    for (float factor : {1.0f, 0.0f}) {
        qt::test::TestEngine t;
        qt::GameObject* pivot = t.scene().CreateObject("Pivot");
        auto* look = pivot->AddComponent<CameraSmoothRotation>();
        look->playerCamera = pivot;
        // Both limits are 0 by default, so with limits on the wanted 60 would be clamped to 0.
        look->useLimits = false;
        look->smoothValue = factor;
        look->rotationY = 60;
        t.Frames(1);
        float expected = factor == 1 ? 60 : 0;
        EXPECT_NEAR(pivot->transform().LocalEulerAngles().y, expected, 1e-3f) << factor;
    }
    // From 350 to 10 is -340, which wraps to +20; half of that gives 360, and the result is not
    // brought back to 0.
    EXPECT_FLOAT_EQ(CameraSmoothRotation::LerpAngle(350, 10, 0.5f), 360);  // the short way round
}

TEST(AnimationHandler, AClipThatPausesItselfHoldsForOneSecond) {
    qt::test::TestEngine t;
    qt::GameObject* o = t.scene().CreateObject("Banner");
    auto* animation = o->AddComponent<qt::Animation>();
    auto* handler = o->AddComponent<AnimationHandler>();
    qt::AnimationClip clip("Slide");
    // Ten units in one second, so the event at 0.5 s stops the banner near x = 5.
    clip.Position("", {{0, {0, 0, 0}}, {1, {10, 0, 0}}});
    clip.Event(0.5f, [handler] { handler->PauseAnimation(); });
    animation->AddClip(std::move(clip));
    t.Seconds(0.6);
    float held = o->transform().LocalPosition().x;
    EXPECT_NEAR(held, 5, 0.3f);
    // 1.4 s have passed in all, and the hold that began at 0.5 s lasts until about 1.5 s.
    t.Seconds(0.8);
    EXPECT_FLOAT_EQ(o->transform().LocalPosition().x, held);
    // At 1.8 s the clip has been running again for about 0.3 s, enough to move well over one unit.
    t.Seconds(0.4);
    EXPECT_GT(o->transform().LocalPosition().x, held + 1);
}

TEST(HiResScreenShots, A512By256PictureBecomesACentredSpriteOf512By256Centimetres) {
    qt::test::TestEngine t;
    qt::GameObject* o = t.scene().CreateObject("Preview");
    auto* image = o->AddComponent<qt::UIImage>();
    auto* shot = o->AddComponent<HiResScreenShots>();
    shot->screenshotImage = image;
    // Both fields are filled before the first frame, because the sprite is made when the component
    // starts.
    shot->texture2D = t->graphics().textures().Load("sprites/rockmode/title_art.svg");
    ASSERT_EQ(shot->texture2D->width(), 512);
    t.Frames(1);
    ASSERT_TRUE(shot->screenshotSprite);
    EXPECT_EQ(image->sprite, shot->screenshotSprite);
    // 512 pixels at 100 to the world unit make 5.12 units, and 256 make 2.56.
    EXPECT_FLOAT_EQ(shot->screenshotSprite->WorldSize().x, 5.12f);
    EXPECT_FLOAT_EQ(shot->screenshotSprite->WorldSize().y, 2.56f);
    EXPECT_EQ(shot->screenshotSprite->pivot(), glm::vec2(0.5f, 0.5f));
}

}  // namespace
