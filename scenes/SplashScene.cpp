#include "scenes/SplashScene.h"

#include "frontend/GameClips.h"
#include "frontend/SplashSceen.h"
#include "runtime/anim/Animation.h"
#include "runtime/anim/AnimationClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/render/Camera.h"
#include "scenes/AdRig.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RotateHintCard.h"
#include "scenes/UiKit.h"
#include "state/ClipNames.h"

using ui::At;

namespace {

// The emblem settles in with a small overshoot; the title follows it.
void AddEntrance(qt::GameObject* target, float delay) {
    auto* animation = target->AddComponent<qt::Animation>();
    qt::AnimationClip clip("SplashIn");
    clip.Scale(
        "",
        {{0, glm::vec3(0)}, {delay, glm::vec3(0)}, {delay + 0.35f, glm::vec3(1.12f)}, {delay + 0.5f, glm::vec3(1)}});
    animation->AddClip(std::move(clip));
}

// The splash darkens in its last moments, and the menu comes up out of the same dark.
void AddFadeOut(qt::GameObject* canvas) {
    // Change this together with those waits, or the screen goes dark too early or is cut off
    // mid-fade.
    constexpr float kLoadsAt = 3.2f;  // the splash routine's two waits
    // Both ends share one colour and differ in alpha alone, so the tint changes opacity and not
    // hue.
    qt::Color clear = ui::palette::ink, dark = ui::palette::ink;
    clear.a = 0;
    qt::UIImage* curtain = ui::Backdrop(canvas, "FadeOut", "", clear);
    auto* animation = curtain->gameObject().AddComponent<qt::Animation>();
    qt::AnimationClip clip("SplashOut");
    // Clear until 2.8 s and fully dark at 3.15 s, just before the next scene loads.
    clip.Tint("", {{0, clear}, {kLoadsAt - 0.4f, clear}, {kLoadsAt - 0.05f, dark}});
    animation->AddClip(std::move(clip));
}

}  // namespace

void BuildSplashScene(qt::Scene& scene) {
    qt::GameObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->AddComponent<qt::Camera>()->backgroundColor = ui::palette::ink;

    qt::GameObject* canvas = ui::MakeCanvas(scene, "SplashCanvas", 0);
    // Too large to make within a frame: it comes in when the worker has made it.
    ui::Backdrop(canvas, "SplashBackground", "ui/splash_background.svg")->showWhenReady = true;
    qt::UIImage* logo = ui::Image(canvas, "Logo", At({0.5f, 0.5f}, {0, 60}, {340, 340}), "ui/logo_mark.svg");
    AddEntrance(&logo->gameObject(), 0);
    qt::UIText* title =
        ui::Label(canvas, "Title", At({0.5f, 0.5f}, {0, -170}, {900, 110}), "QUARRYTREK", 92, ui::palette::gold);
    title->outline = true;
    title->outlineColor = {0.35f, 0.1f, 0.05f, 0.9f};
    title->outlineWidth = 4;
    AddEntrance(&title->gameObject(), 0.25f);
    ui::Label(canvas, "Tagline", At({0.5f, 0}, {0, 60}, {900, 50}), "AIM  -  FLING  -  CLIMB", 30, ui::palette::cream);
    AddFadeOut(canvas);

    qt::GameObject* splash = scene.CreateObject("SplashSceen");
    auto* sound = splash->AddComponent<qt::AudioSource>();
    sound->clip = MakeGameClip(Sounds::splash, scene.log());
    sound->playOnAwake = false;
    splash->AddComponent<SplashSceen>();
    AddAdListener(scene, nullptr, nullptr);  // the SDK starts here and reports its start to it
    BuildRotateHint(scene);
    // The splash waits about three seconds anyway: the menu's pictures are made meanwhile.
    // After the sounds, one a frame (the menu's own are among them).
    ui::WarmScreens(scene, BuildMainMenuScene, 12, int(GameClips().size()) + 2);
}
