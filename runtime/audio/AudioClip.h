#pragma once
// A named sound: 16-bit stereo samples at 44.1 kHz, ready for the mixer. Shared (shared_ptr)
// by scenes, audio sources and the clip cache; immutable once made. Destroying a clip stops
// any channel still playing it. Lengths are in seconds. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace qt {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    static constexpr int sampleRate = 44100;
    static constexpr int channels = 2;

    // `samples` are interleaved left/right frames.
    AudioClip(std::string name, std::vector<std::int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Mono samples in [-1, 1] (clamped) to a stereo clip.
    static std::shared_ptr<AudioClip> FromMono(std::string name, std::span<const float> samples);
    // A sound file under the asset root (or an absolute path), converted to the clip's format:
    // WAV always; OGG and the other formats SDL2_mixer was built with once the device is open.
    // Null, with a short reason in `error`, for a file that cannot be read, is no sound, holds
    // none or runs longer than maxLoadSeconds.
    static constexpr float maxLoadSeconds = 600;
    static std::shared_ptr<AudioClip> Load(std::string name, const std::string& path, std::string& error);

    const std::string& name() const { return name_; }
    std::span<const std::int16_t> samples() const { return samples_; }
    std::size_t frames() const { return samples_.size() / channels; }
    float length() const { return float(frames()) / float(sampleRate); }
    Mix_Chunk* chunk() const { return chunk_; }

    // The clip played `pitch` times as fast (higher and shorter above 1), resampled once and
    // kept: the few pitches a game asks for cost nothing after their first play. 1 is the clip
    // itself; the pitch is held within 0.5 to 2 and counted in whole cents.
    std::shared_ptr<const AudioClip> AtPitch(float pitch) const;

    // A RIFF/WAVE file of the clip, for listening to it outside the game. False if unwritable.
    bool WriteWav(const std::string& path) const;

private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    Mix_Chunk* chunk_ = nullptr;  // points into samples_
    struct Variant {
        int cents;
        std::shared_ptr<const AudioClip> clip;
    };
    static constexpr std::size_t variantsKept = 8;
    mutable std::vector<Variant> variants_;  // the latest pitches asked for, newest last
};

}  // namespace qt
