/*
 * Maps a sound's name to a clip and to the audio source that plays it. Clicks and the menu track
 * share audioSource_Component, effects share GameEffects_AudioSource, and the two level endings
 * use GameoverAudioSource_Component. Impacts and stars step counters through small pitch tables,
 * whose variants Start prepares. The toggle handlers work in pairs, each switching its opposite
 * off.
 */
#include "frontend/SoundManagerScript.h"

#include <iterator>

#include "runtime/audio/Audio.h"
#include "runtime/engine/Engine.h"
#include "state/ClipNames.h"
#include "state/GameConstants.h"

int SoundManagerScript::Vibration = 1;

namespace {
// Impacts never sound twice alike in a row: up to two semitones either side of the clip, in an
// order that neither climbs nor falls.
constexpr float kHitPitches[] = {1.0f, 0.93f, 1.08f, 0.97f, 1.13f, 1.04f, 0.9f};
// A major triad's steps, so three stars ring as a chord going up.
constexpr float kStarPitches[] = {1.0f, 1.26f, 1.5f};
}  // namespace

void SoundManagerScript::Start() {
    // Replaces whatever the field held with the source on this same object, so the later null
    // checks depend on that component.
    audioSource_Component = GetComponent<qt::AudioSource>();
    // The pitched impacts are made now, not in the frame of the first hit.
    for (const Clip& clip : {BarrelBreakingSound, BombHit, GroundHitSound})
        if (clip)
            for (float pitch : kHitPitches) clip->AtPitch(pitch);
    if (starEarned_Clip)
        for (float pitch : kStarPitches) starEarned_Clip->AtPitch(pitch);
    if (CarSound_AudioSource) {
        CarSound_AudioSource->clip = CarSound;
        CarSound_AudioSource->Play();
    }
}

// A name that matches no branch is ignored without a log entry.
void SoundManagerScript::PlayAudioClip(const std::string& currentClipName) {
    if (currentClipName == Sounds::buttonClick) {
        // A one-shot leaves the source's clip field alone, which the menu track uses.
        if (audioSource_Component) audioSource_Component->PlayOneShot(buttonClick_Clip);
    } else if (currentClipName == Sounds::mainmenu) {
        if (audioSource_Component) {
            audioSource_Component->clip = mainmenu_Clip;
            audioSource_Component->Play();
        }
    } else if (currentClipName == Sounds::levelComplete) {
        PlayEnding(levelComplete_Clip);
    } else if (currentClipName == Sounds::levelFailed) {
        PlayEnding(levelFailed_Clip);
    } else if (currentClipName == Sounds::BombHit) {
        PlayHit(BombHit);
    } else if (currentClipName == Sounds::ThrowingSound) {
        PlayEffect(ThrowingSound);
    } else if (currentClipName == Sounds::GroundHitSound) {
        PlayHit(GroundHitSound);
    } else if (currentClipName == Sounds::BarrelBreakingSound) {
        PlayHit(BarrelBreakingSound);
    } else if (currentClipName == Sounds::CarCrashSound) {
        PlayEffect(CarCrashSound);
    } else if (currentClipName == Sounds::starEarned) {
        // The first three stars take 1.0, 1.26 and 1.5; a fourth wraps round to 1.0.
        PlayEffect(starEarned_Clip, kStarPitches[stars_++ % std::size(kStarPitches)]);  // over the jingle
    }
}

// All effects share one source, so each call sets clip and pitch anew. Without that, an effect at
// the default pitch would inherit the pitch of the hit before it.
void SoundManagerScript::PlayEffect(const Clip& clip, float pitch) {
    if (!GameEffects_AudioSource) return;
    GameEffects_AudioSource->clip = clip;
    GameEffects_AudioSource->pitch = pitch;
    GameEffects_AudioSource->Play();
}

// Bomb, ground and barrel hits share one counter, so different impacts in a row also differ in
// pitch. The eighth hit starts the table again at 1.0.
void SoundManagerScript::PlayHit(const Clip& clip) { PlayEffect(clip, kHitPitches[hits_++ % std::size(kHitPitches)]); }

// Silences the click and menu source and the car before the jingle starts. The gameplay track is
// switched off even when there is no source for the jingle.
void SoundManagerScript::PlayEnding(const Clip& clip) {
    if (audioSource_Component) audioSource_Component->Stop();
    if (CarSound_AudioSource) CarSound_AudioSource->Stop();
    if (GameoverAudioSource_Component) {
        GameoverAudioSource_Component->clip = clip;
        GameoverAudioSource_Component->Play();
    }
    if (gamePlayTrack) gamePlayTrack->SetActive(false);
}

void SoundManagerScript::SoundEnable() {
    // Acts only while its own toggle is on, so a call made because the toggle was switched off
    // changes nothing.
    if (!SoundEnableToggle || !SoundEnableToggle->isOn()) return;
    GameConstants::isSound = true;
    SoundDisableToggle->SetIsOn(false);
    // The volume takes effect at once, while isSound is what the main menu's Start reads for its
    // own sources.
    engine().audio().SetListenerVolume(1);
    SoundDisableToggle->interactable = true;
    // The chosen toggle is locked, so the player can change the setting only through the other one
    // and cannot leave both off.
    SoundEnableToggle->interactable = false;
}

void SoundManagerScript::SoundDisable() {
    if (!SoundDisableToggle || !SoundDisableToggle->isOn()) return;
    GameConstants::isSound = false;
    SoundEnableToggle->SetIsOn(false);
    engine().audio().SetListenerVolume(0);
    SoundEnableToggle->interactable = true;
    SoundDisableToggle->interactable = false;
}

// Follows the same pattern as the sound pair, but the choice is only stored in Vibration.
void SoundManagerScript::VibrationEnable() {
    if (!VibrationEnableToggle || !VibrationEnableToggle->isOn()) return;
    VibrationDisableToggle->SetIsOn(false);
    Vibration = 1;
    VibrationEnableToggle->interactable = false;
    VibrationDisableToggle->interactable = true;
}

void SoundManagerScript::VibrationDisable() {
    if (!VibrationDisableToggle || !VibrationDisableToggle->isOn()) return;
    VibrationEnableToggle->SetIsOn(false);
    Vibration = 0;
    VibrationEnableToggle->interactable = true;
    VibrationDisableToggle->interactable = false;
}
