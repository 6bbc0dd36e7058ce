/*
 * A coroutine waits 0.2 seconds, plays the splash sound and loads the main menu 3 seconds later,
 * while Update works through the clip list.
 */
#include "frontend/SplashSceen.h"

#include "frontend/GameClips.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/engine/Engine.h"
#include "state/SceneNames.h"

void SplashSceen::Start() { StartCoroutine(GoToMainMenu()); }

void SplashSceen::Update() {
    const auto clips = GameClips();
    // The index stops at the list's size, after which Update has nothing more to make.
    if (soundsMade_ < clips.size()) MakeGameClip(clips[soundsMade_++].name, log());
}

qt::Routine SplashSceen::GoToMainMenu() {
    co_await qt::WaitForSeconds(0.2f);
    if (auto* source = GetComponent<qt::AudioSource>()) source->Play();
    co_await qt::WaitForSeconds(3);
    engine().LoadScene(SceneNames::MainMenu);
}
