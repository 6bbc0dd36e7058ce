/*
 * Plays clips for a game object by borrowing channels from Audio, with itself as the owner key.
 * Play and PlayOneShot look up the device on first use and fix the pitch; LateUpdate then passes
 * on volume changes. Stopping and releasing go through audio_ directly, so a source that never
 * played does not fetch the service.
 */
#include "runtime/audio/AudioSource.h"

#include <algorithm>

#include "runtime/audio/Audio.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/core/Services.h"
#include "runtime/core/Time.h"

namespace qt {

AudioSource::~AudioSource() { ReleaseChannel(); }

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    if (channel_ < 0) channel_ = Device().ReserveChannel(this);
    // The resampled clip is kept because isPlaying measures its length: a 2 second clip at pitch 2
    // runs out after about 1 second.
    playing_ = clip->AtPitch(pitch);
    startedAt_ = time().unscaledTime;
    appliedVolume_ = EffectiveVolume();
    Device().PlayOn(channel_, playing_, loop, appliedVolume_);
    Record(*clip);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !IsActiveAndEnabled()) return;
    Device().PlayOneShot(this, oneShot->AtPitch(pitch), EffectiveVolume(), std::max(0.0f, volumeScale));
    Record(*oneShot);
}

void AudioSource::Stop() {
    playing_.reset();
    if (audio_) audio_->Stop(this);
}

// Judged by the clock rather than the mixer, so the answer is the same when no device is open.
bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    return loop || time().unscaledTime - startedAt_ < playing_->length();
}

float AudioSource::AppliedVolume() const { return audio_ ? audio_->AppliedVolume(channel_) : 0.0f; }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() { SyncVolume(); }

void AudioSource::OnDestroy() { ReleaseChannel(); }

Audio& AudioSource::Device() {
    if (!audio_) audio_ = &services().Get<Audio>();
    return *audio_;
}

float AudioSource::EffectiveVolume() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Record(const AudioClip& started) {
    lastPlayed_ = started.name();
    lastPitch_ = pitch;
    ++playCount_;
    played_.push_back(started.name());
    if (played_.size() > playedKept) played_.pop_front();
}

// Mute and volume are plain fields; the mixer hears about changes once a frame.
void AudioSource::SyncVolume() {
    float v = EffectiveVolume();
    // Without a change the mixer is not called. The field starts at -1, which no effective volume
    // equals, so the first pass always gets through.
    if (v == appliedVolume_) return;
    appliedVolume_ = v;
    if (audio_) audio_->SetVolume(this, v);
}

// Called from both OnDestroy and the destructor; clearing audio_ makes the second call do nothing.
void AudioSource::ReleaseChannel() {
    if (!audio_) return;
    audio_->Release(this);
    audio_ = nullptr;
    channel_ = -1;
    playing_.reset();
}

}  // namespace qt
