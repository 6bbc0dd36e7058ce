#pragma once
// A component that plays clips: its own clip on a mixer channel of its own (Play restarts
// it) and any number of one-shots overlaid on free channels. Owned by its GameObject; the
// clips are shared. Volume is 0..1; times are unscaled seconds, so a time scale of 0 does
// not stop a sound, while a suspended engine holds both. A source that is not active and
// enabled plays nothing; disabling it stops it. Main thread only.
#include <deque>
#include <memory>
#include <string>

#include "runtime/core/Component.h"

namespace qt {

class Audio;
class AudioClip;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool mute = false;  // silent, yet still playing
    bool loop = false;  // read when playing starts
    float volume = 1;  // read when playing starts and at the end of each frame
    float pitch = 1;  // read when playing starts: 1.1 plays a tenth faster and higher
    bool playOnAwake = false;  // play the clip whenever the source becomes active and enabled

    ~AudioSource() override;

    // Plays `clip` from the start, cutting off what this source's channel played.
    void Play();
    // Plays once over whatever this source plays, without touching `clip`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    // Stops the clip and this source's one-shots.
    void Stop();
    // True from Play until the clip has run out (never for a loop) or Stop.
    bool isPlaying() const;

    // What this source started (Play and PlayOneShot), for tests; played() keeps the last few.
    const std::string& lastPlayed() const { return lastPlayed_; }
    int playCount() const { return playCount_; }
    float lastPitch() const { return lastPitch_; }
    const std::deque<std::string>& played() const { return played_; }
    // The mixer's volume on this source's channel now (mute, volume, listener), 0..1.
    float AppliedVolume() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static constexpr std::size_t playedKept = 32;
    Audio& Device();
    float EffectiveVolume() const;
    void Record(const AudioClip& started);
    void SyncVolume();
    void ReleaseChannel();

    Audio* audio_ = nullptr;  // set on first use; the engine's audio outlives every scene
    int channel_ = -1;  // reserved on the first Play
    std::shared_ptr<const AudioClip> playing_;
    double startedAt_ = 0;
    float appliedVolume_ = -1;
    std::string lastPlayed_;
    int playCount_ = 0;
    float lastPitch_ = 1;
    std::deque<std::string> played_;
};

}  // namespace qt
