#pragma once
// Plays every sound of a scene by its short name, and carries the settings panel's
// sound and vibration toggle pairs.
#include <memory>
#include <string>

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/Toggle.h"

class SoundManagerScript : public qt::Component {
public:
    using Clip = std::shared_ptr<qt::AudioClip>;

    qt::Ref<qt::GameObject> gamePlayTrack;
    qt::Ref<qt::AudioSource> audioSource_Component;
    qt::Ref<qt::AudioSource> GameoverAudioSource_Component;
    qt::Ref<qt::AudioSource> GamePlaySound;
    Clip buttonClick_Clip;
    Clip mainmenu_Clip;
    Clip levelComplete_Clip;
    Clip levelFailed_Clip;
    qt::Ref<qt::AudioSource> GameEffects_AudioSource;
    qt::Ref<qt::AudioSource> CarSound_AudioSource;
    Clip BombHit;
    Clip BarrelBreakingSound;
    Clip CarCrashSound;
    Clip GroundHitSound;
    Clip ThrowingSound;
    Clip CarSound;
    Clip starEarned_Clip;
    qt::Ref<qt::Toggle> SoundEnableToggle;
    qt::Ref<qt::Toggle> MusicEnableToggle;
    qt::Ref<qt::Toggle> SoundDisableToggle;
    qt::Ref<qt::Toggle> MusicDisableToggle;
    qt::Ref<qt::Toggle> VibrationEnableToggle;
    qt::Ref<qt::Toggle> VibrationDisableToggle;

    // 1 = on, 0 = off; kept for the running process, nothing vibrates.
    static int Vibration;

    void Start() override;
    void PlayAudioClip(const std::string& currentClipName);
    void SoundEnable();
    void SoundDisable();
    void VibrationEnable();
    void VibrationDisable();

private:
    Clip timerWarning_Clip;
    std::size_t hits_ = 0;  // impacts played: each takes the next pitch of a short round
    std::size_t stars_ = 0;  // stars sounded in this scene: each a step up the scale
    void PlayEffect(const Clip& clip, float pitch = 1);
    void PlayHit(const Clip& clip);
    void PlayEnding(const Clip& clip);
};
