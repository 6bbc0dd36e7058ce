/*
 * Builds one manager object with its own audio source and four child sources, then hands these and
 * a set of clips to SoundManagerScript. Only the music varies with the caller's argument; the
 * other clips are made by fixed name for each scene that calls this.
 */
#include "scenes/SoundRig.h"

#include "frontend/GameClips.h"
#include "state/ClipNames.h"
#include "state/Tags.h"

namespace {
// Puts each source on a child object of its own, so that volume and looping are set apart from the
// manager's source.
qt::AudioSource* Source(qt::GameObject* parent, const std::string& name, float volume, bool loop = false) {
    qt::GameObject* o = parent->scene().CreateObject(name, parent);
    auto* source = o->AddComponent<qt::AudioSource>();
    source->volume = volume;
    source->loop = loop;
    return source;
}
}  // namespace

SoundManagerScript* BuildSoundRig(qt::Scene& scene, const std::string& music) {
    qt::GameObject* o = scene.CreateObject("SoundManager");
    o->tag = Tags::SoundManager;
    auto* own = o->AddComponent<qt::AudioSource>();
    own->volume = 0.8f;
    auto* sound = o->AddComponent<SoundManagerScript>();
    // Made before the other children, because the music has to be the manager's first child.
    qt::AudioSource* track = Source(o, "Music", 0.45f, true);
    // With an empty name the source is still made, without a clip or a start on awake, so both
    // track fields below point at a real object.
    if (!music.empty()) {
        track->clip = MakeGameClip(music, scene.log());
        track->playOnAwake = true;
    }
    sound->gamePlayTrack = &track->gameObject();
    sound->GamePlaySound = track;
    sound->GameoverAudioSource_Component = Source(o, "GameOverAudio", 0.9f);
    sound->GameEffects_AudioSource = Source(o, "Effects", 0.9f);
    sound->CarSound_AudioSource = Source(o, "CarSound", 0.35f, true);
    sound->audioSource_Component = own;
    sound->buttonClick_Clip = MakeGameClip(Sounds::buttonClick, scene.log());
    sound->mainmenu_Clip = MakeGameClip(Sounds::mainmenu, scene.log());
    sound->levelComplete_Clip = MakeGameClip(Sounds::levelComplete, scene.log());
    sound->levelFailed_Clip = MakeGameClip(Sounds::levelFailed, scene.log());
    sound->BombHit = MakeGameClip(Sounds::BombHit, scene.log());
    sound->BarrelBreakingSound = MakeGameClip(Sounds::BarrelBreakingSound, scene.log());
    sound->CarCrashSound = MakeGameClip(Sounds::CarCrashSound, scene.log());
    sound->GroundHitSound = MakeGameClip(Sounds::GroundHitSound, scene.log());
    sound->ThrowingSound = MakeGameClip(Sounds::ThrowingSound, scene.log());
    sound->starEarned_Clip = MakeGameClip(Sounds::starEarned, scene.log());
    return sound;
}
