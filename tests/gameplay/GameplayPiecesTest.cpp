// The gameplay's small parts on their own: the two camera follows and the shake,
// the countdown's clock text and warning, and the sound manager's name table.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/SoundManagerScript.h"
#include "gameplay/CameraCustomFollow2d.h"
#include "gameplay/CameraSmoothFollow.h"
#include "gameplay/Countdown.h"
#include "gameplay/StressReceiver.h"
#include "runtime/anim/Animation.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Transform.h"
#include "scenes/GameScenes.h"
#include "scenes/SoundRig.h"
#include "state/GameConstants.h"
#include "tests/ads/AdTestSupport.h"
#include "tests/e2e/PlaySupport.h"

using namespace qt;
using namespace qt::test;

namespace {

// Each axis is checked on its own, so `eps` bounds every component rather than the distance
// between the points, and a failure names the axis and the case in `what`.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// The clock as the HUD shows it, in the real gameplay scene.
struct Clock {
    TestEngine t{AdsConfig("nofill")};
    Countdown* timer = nullptr;
    Clock() {
        // These values are static and outlive a single test, so they are put back before the scene
        // loads. Otherwise a test that ran the clock out would leave its `timeup` and
        // `isGameStarted` to the next one.
        GameConstants::ResetAllStatic();
        GameConstants::isLoaded = false;
        GameConstants::isGamePause = false;
        // The consent answer has to be in the store before the scene is loaded, because the clock
        // is reached by playing on from that load.
        t->store().SetInt(SimulatedAdNetwork::kConsentKey, int(ConsentStatus::Consented));
        RegisterGameScenes(*t.engine);
        t->LoadSceneNow("GamePlay");
        t.Frames(1);
        PastObjective(t);
        timer = t.scene().FindObjectOfType<Countdown>();
    }
    // Lets the clock tick down to exactly `left` on the next frame.
    void TickTo(float left) {
        timer->stratCountDown = true;
        // One frame takes 1/60 s off the clock, so that much is added first. For `left` = 61 the
        // clock is set to about 61.017 and reads 61 once the frame has run.
        timer->timeLeft = left + 1.0f / 60.0f;
        t.Frames(1);
    }
    Animation* WarningAnimation() {
        // The animation is found by position: it sits on the first child of the clock text's
        // parent. Reordering those children in the scene breaks this lookup.
        return timer->text->transform().Parent()->GetChild(0)->gameObject().GetComponent<Animation>();
    }
};

}  // namespace

// The rig must land on the target's position minus the offset within one frame, with no easing. A
// car at (3, 4, 0) with offset (-5.5, -1.8, 10) puts the rig at (8.5, 5.8, -10).
TEST(CameraCustomFollow2d, KeepsTheTargetAtTheOffsetAndStaysWithoutOne) {
    TestEngine t;
    GameObject* target = t.scene().CreateObject("Car");
    GameObject* rig = t.scene().CreateObject("Rig");
    auto* follow = rig->AddComponent<CameraCustomFollow2d>();
    follow->target = target;
    struct Case {
        glm::vec3 car, offset;
    };
    for (const Case& c :
         {Case{{3, 4, 0}, {-5.5f, -1.8f, 10}}, Case{{-20, 7.5f, 1}, {0, 0, 0}}, Case{{100, -3, 0}, {2, 2, -4}}}) {
        target->transform().SetPosition(c.car);
        follow->offset = c.offset;
        t.Frames(1);
        ExpectNear(rig->transform().Position(), c.car - c.offset, 1e-5f, "follow");
    }
    // The last case leaves the rig at (98, -5, 4). With the target cleared nothing may write the
    // position, so the comparison after three frames is exact although the car has moved away.
    const glm::vec3 stay = rig->transform().Position();
    follow->target = nullptr;
    target->transform().SetPosition({50, 50, 0});
    t.Frames(3);
    EXPECT_EQ(rig->transform().Position(), stay);
}

// Behind the target at its heading, whichever way round it faces; a heading change takes the
// short way round, and a damped turn closes in on the heading without swinging past the side.
TEST(CameraSmoothFollow, SitsBehindTheTargetAtEveryHeading) {
    TestEngine t;
    GameObject* target = t.scene().CreateObject("Target");
    target->transform().SetPosition({4, 1, -2});
    GameObject* rig = t.scene().CreateObject("Chase");
    auto* chase = rig->AddComponent<CameraSmoothFollow>();
    chase->target = target;
    chase->distance = 6;
    chase->height = 2;
    // Damping times the frame time gives the share of the way covered in a frame. 1000 / 60 is far
    // above 1, so the height settles at once and only the heading is left to test.
    chase->heightDamping = 1000;
    // The expected place is 6 units back along the heading and 2 above the target's y of 1.
    // Heading 0 gives (4, 3, -8) and heading 90 gives (-2, 3, -2).
    auto behind = [&](float degrees) {
        float r = glm::radians(degrees);
        return glm::vec3(4, 3, -2) - 6.0f * glm::vec3(std::sin(r), 0, std::cos(r));
    };
    chase->rotationDamping = 1000;  // snaps: the factor is clamped to 1
    // The list goes through each quarter of the circle and includes negative angles and one above
    // 180, so the place may not depend on how the heading is written.
    for (float heading : {0.0f, 45.0f, 90.0f, 135.0f, 170.0f, 180.0f, -170.0f, -100.0f, 269.0f}) {
        target->transform().SetEulerAngles({0, heading, 0});
        t.Frames(1);
        std::string what = "heading " + std::to_string(heading);
        ExpectNear(rig->transform().Position(), behind(heading), 1e-3f, what);
        // The camera looks at the target itself, not at a point level with the camera. From 2 up
        // and 6 back that is about 18 degrees downwards.
        ExpectNear(rig->transform().Forward(), glm::normalize(glm::vec3(4, 1, -2) - behind(heading)), 1e-3f, what);
    }
    // From 350 to 10 degrees half way in one frame: through 0, not back round by 180.
    target->transform().SetEulerAngles({0, 350, 0});
    t.Frames(1);
    chase->rotationDamping = 30;  // half the way in a 1/60 s frame
    target->transform().SetEulerAngles({0, 10, 0});
    t.Frames(1);
    ExpectNear(rig->transform().Position(), behind(0), 1e-3f, "350 to 10");
    // A damped turn to 170 degrees from 100: every frame nearer, never past it.
    target->transform().SetEulerAngles({0, 100, 0});
    // Snapping to 100 degrees first gives the damped turn a known start, so the gap to 170 really
    // is the 70 set below.
    chase->rotationDamping = 1000;
    t.Frames(1);
    // At 6 / 60 a tenth of the remaining gap closes each frame: 70, 63, 56.7 and so on. It drops
    // under one degree after about 41 frames, well within the 120 that are run.
    chase->rotationDamping = 6;
    target->transform().SetEulerAngles({0, 170, 0});
    float gap = 70;
    for (int frame = 0; frame < 120; ++frame) {
        t.Frames(1);
        glm::vec3 offset = rig->transform().Position() - glm::vec3(4, 3, -2);
        // The offset is -6 times (sin, 0, cos) of the heading, so negating both parts gives the
        // heading back. Between 100 and 170 degrees the result stays clear of the jump at 180.
        float heading = glm::degrees(std::atan2(-offset.x, -offset.z));
        // The small allowance is for rounding: late in the turn the gap is almost zero and may no
        // longer shrink measurably from frame to frame.
        ASSERT_LT(170 - heading, gap + 1e-3f) << "frame " << frame;
        ASSERT_GE(170 - heading, -1e-3f) << "frame " << frame;
        gap = 170 - heading;
    }
    EXPECT_LT(gap, 1.0f);
}

TEST(StressReceiver, AShakeMovesTheCameraAndPutsItBackExactly) {
    struct Case {
        float shakeing, exponent;
    };
    for (const Case& k : {Case{0.35f, 1}, Case{1, 2}, Case{0, 0}}) {  // pow(0, 0) is 1: a full shake
        TestEngine t;
        GameObject* rig = t.scene().CreateObject("Rig");
        // The camera is a child of the rig, so the shake can be measured in local space while the
        // rig travels. A shake that worked on world positions would drag the camera off `home` as
        // the rig moves.
        GameObject* cam = t.scene().CreateObject("Camera", rig);
        const glm::vec3 home{0.5f, -0.25f, -10};
        const glm::vec3 turn{0, 0, 3};
        cam->transform().SetLocalPosition(home);
        cam->transform().SetLocalEulerAngles(turn);
        auto* shaker = cam->AddComponent<StressReceiver>();
        shaker->shakeing = k.shakeing;
        shaker->TraumaExponent = k.exponent;
        // The rotation is taken before any frame has run, so it is the unshaken pose that the end
        // of each round is compared with.
        const glm::quat rotation = cam->transform().LocalRotation();
        // The second round shows that a new shake starts from the restored pose. A home position
        // picked up in mid-shake would make the camera drift from round to round.
        for (int round = 0; round < 2; ++round) {
            shaker->shakeBool = true;
            float moved = 0;
            for (int i = 0; i < 30; ++i) {
                rig->transform().SetPosition({float(i), 0, 0});  // the follow keeps moving the rig
                t.Frames(1);
                // The largest distance over 30 frames is kept, because a single frame of a shake
                // may happen to lie close to home.
                moved = std::max(moved, glm::length(cam->transform().LocalPosition() - home));
            }
            EXPECT_GT(moved, 0.01f) << k.shakeing;
            shaker->shakeBool = false;
            // The camera is put back during a frame that sees the flag cleared, so one frame has
            // to run before the pose is checked.
            t.Frames(1);
            ExpectNear(cam->transform().LocalPosition(), home, 1e-4f, "position");
            // A quaternion and its negative are the same rotation, so the absolute dot product is
            // compared with 1 instead of comparing components.
            EXPECT_NEAR(std::abs(glm::dot(cam->transform().LocalRotation(), rotation)), 1.0f, 1e-6f) << k.shakeing;
            t.Frames(5);
            ExpectNear(cam->transform().LocalPosition(), home, 1e-4f, "position stays");
        }
    }
}

TEST(Countdown, ShowsMinutesAndRoundedSeconds) {
    Clock c;
    struct Case {
        float left;
        const char* shown;
    };
    // 599.9 is the edge case: its 59.9 seconds would round to 60, yet the clock must show 9:59 and
    // neither 9:60 nor 10:00. 598.6 rounds up to 59 and 598.4 down to 58.
    for (const Case& k : {Case{600, "10:00"}, Case{599.9f, "9:59"}, Case{598.6f, "9:59"}, Case{598.4f, "9:58"},
                          Case{61, "1:01"}, Case{0.1f, "0:00"}}) {
        c.TickTo(k.left);
        c.timer->stratCountDown = false;  // hold the clock here while the display catches up
        c.t.Seconds(0.25);
        EXPECT_EQ(c.timer->text->text, k.shown) << k.left;
    }
}

TEST(Countdown, WarnsInOrangeInTheLastElevenSeconds) {
    Clock c;
    const Color orange = Color::Bytes(255, 111, 0, 255);
    struct Case {
        float left;
        bool warning;
    };
    // 11.5 and 10.9 bracket the threshold. The jump from 5 back to 30 checks that the warning also
    // switches off when time is gained, and 0.5 that it can come on again.
    for (const Case& k : {Case{11.5f, false}, Case{10.9f, true}, Case{5, true}, Case{30, false}, Case{0.5f, true}}) {
        c.TickTo(k.left);
        EXPECT_EQ(c.timer->WarningOn(), k.warning) << k.left;
        Color expected = k.warning ? orange : Color::White();
        // Only red, green and blue are compared; the test sets no rule for alpha.
        EXPECT_EQ(c.timer->text->color.r, expected.r) << k.left;
        EXPECT_EQ(c.timer->text->color.g, expected.g) << k.left;
        EXPECT_EQ(c.timer->text->color.b, expected.b) << k.left;
        EXPECT_EQ(c.WarningAnimation()->enabled(), k.warning) << k.left;
    }
    // Running out stops the clock at 0:00 with the warning on, and ends the level.
    c.TickTo(0.1f);
    // `TickTo` left the countdown running with 0.1 s to go, so half a second carries it well past
    // zero. The text must then hold at 0:00 rather than go negative.
    c.t.Seconds(0.5);
    EXPECT_TRUE(c.timer->stop);
    EXPECT_EQ(c.timer->text->text, "0:00");
    EXPECT_TRUE(c.timer->WarningOn());
    EXPECT_FALSE(GameConstants::isGameStarted);
    EXPECT_TRUE(GameConstants::timeup);
}

TEST(SoundManagerScript, PlaysEachNameOnItsSource) {
    TestEngine t;
    SoundManagerScript* sound = BuildSoundRig(t.scene(), "gameplayMusic");
    sound->CarSound = sound->ThrowingSound;  // any clip: the car's loop is not under test
    t.Frames(1);
    // The sources are read only after a frame has run, and this one is asserted first because the
    // loop below dereferences all four.
    ASSERT_NE(sound->audioSource_Component.Get(), nullptr);
    AudioSource* own = sound->audioSource_Component.Get();
    AudioSource* effects = sound->GameEffects_AudioSource.Get();
    AudioSource* ending = sound->GameoverAudioSource_Component.Get();
    AudioSource* carLoop = sound->CarSound_AudioSource.Get();
    const std::vector<AudioSource*> all{own, effects, ending, carLoop};
    // A null `source` means that the name must start nothing on any of the four sources.
    struct Case {
        const char* name;
        AudioSource* source;
        const char* clip;
    };
    // The last six rows must stay silent: two names the manager does not play, an empty one, and
    // three that differ from a valid name only in case. The match is therefore exact and
    // case-sensitive.
    const Case cases[] = {
        {"buttonClick", own, "buttonClick"},
        {"mainmenu", own, "mainmenu"},
        {"levelComplete", ending, "levelComplete"},
        {"levelFailed", ending, "levelFailed"},
        {"BombHit", effects, "BombHit"},
        {"ThrowingSound", effects, "ThrowingSound"},
        {"GroundHitSound", effects, "GroundHitSound"},
        {"BarrelBreakingSound", effects, "BarrelBreakingSound"},
        {"CarCrashSound", effects, "CarCrashSound"},
        {"timerWarning", nullptr, ""},
        {"successfullyPurchased", nullptr, ""},
        {"", nullptr, ""},
        {"buttonclick", nullptr, ""},
        {"BOMBHIT", nullptr, ""},
        {"groundHitSound", nullptr, ""},
    };
    for (const Case& c : cases) {
        std::vector<int> before;
        before.reserve(all.size());
        // Play counts add up over the cases, so each case compares against a fresh snapshot rather
        // than against zero.
        for (AudioSource* s : all) before.push_back(s->playCount());
        sound->PlayAudioClip(c.name);
        for (size_t i = 0; i < all.size(); ++i) {
            const int started = all[i]->playCount() - before[i];
            EXPECT_EQ(started, all[i] == c.source ? 1 : 0) << c.name << " on source " << i;
        }
        if (c.source) {
            // `lastPlayed()` is compared rather than the source's `clip`, because `buttonClick` is
            // laid over the music and leaves `clip` as it was.
            EXPECT_EQ(c.source->lastPlayed(), c.clip) << c.name;
        }
    }
}

TEST(SoundManagerScript, EndingsStopTheRestAndEffectsCutEachOther) {
    TestEngine t;
    SoundManagerScript* sound = BuildSoundRig(t.scene(), "gameplayMusic");
    // The clip is set before the first frame because the car loop has to be playing once that
    // frame is over.
    sound->CarSound = sound->ThrowingSound;
    t.Frames(1);
    AudioSource* effects = sound->GameEffects_AudioSource.Get();
    // The car loop and the music track must be on at this point, or the checks after `levelFailed`
    // would pass without anything having been stopped.
    ASSERT_TRUE(sound->CarSound_AudioSource->isPlaying());
    ASSERT_TRUE(sound->gamePlayTrack->activeSelf());

    sound->PlayAudioClip("ThrowingSound");
    sound->PlayAudioClip("GroundHitSound");  // the same frame: the second cuts the first off
    ASSERT_NE(effects->clip, nullptr);
    EXPECT_EQ(effects->clip->name(), "GroundHitSound");
    EXPECT_TRUE(effects->isPlaying());
    t.Frames(1);
    EXPECT_EQ(effects->clip->name(), "GroundHitSound");

    sound->PlayAudioClip("mainmenu");
    ASSERT_TRUE(sound->audioSource_Component->isPlaying());
    sound->PlayAudioClip("buttonClick");  // overlays: the menu music keeps its clip
    EXPECT_EQ(sound->audioSource_Component->clip->name(), "mainmenu");
    EXPECT_TRUE(sound->audioSource_Component->isPlaying());

    // An ending silences the manager's own source, the car loop and the gameplay track, and plays
    // on a source of its own so that it does not cut itself off.
    sound->PlayAudioClip("levelFailed");
    EXPECT_FALSE(sound->audioSource_Component->isPlaying());
    EXPECT_FALSE(sound->CarSound_AudioSource->isPlaying());
    EXPECT_FALSE(sound->gamePlayTrack->activeSelf());
    EXPECT_TRUE(sound->GameoverAudioSource_Component->isPlaying());
}
