#pragma once
// The audio device (SDL2_mixer, 44.1 kHz stereo 16-bit), its mixer channels and the global
// listener volume (0..1). Owned by the Engine; audio sources borrow channels from it. Headless
// uses SDL's dummy driver through the same path. If the device cannot open, the game runs
// silent and the channel bookkeeping goes on as before. Main thread only.
#include <atomic>
#include <memory>
#include <vector>

namespace qt {

class Log;
class AudioClip;

class Audio {
public:
    static constexpr int sampleRate = 44100;
    static constexpr int initialChannels = 32;

    Audio(Log& log, bool headless);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the device. False (and one warning) if it could not: the game runs silent.
    bool Init();
    bool Open() const { return open_; }

    // Holds or resumes every channel (the app went to the background and back).
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    // What reached the speakers since the device opened: buffers mixed, and how many of them held
    // any sound (a page in a hidden tab must stay silent).
    struct Heard {
        long long buffers = 0;
        long long audible = 0;
    };
    Heard Output() const { return {mixed_.load(), audible_.load()}; }

    float ListenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);

    // A channel of the owner's own, kept until Release. Grows the mixer when all are taken.
    int ReserveChannel(const void* owner);
    // Stops everything the owner plays and gives its channels back.
    void Release(const void* owner);

    // Plays the clip from the start on a reserved channel, replacing what it played. A
    // channel keeps its last clip alive, so callers may drop theirs.
    void PlayOn(int channel, std::shared_ptr<const AudioClip> clip, bool loop, float volume);
    // Plays the clip once on any free channel; `scale` multiplies the owner's volume.
    void PlayOneShot(const void* owner, std::shared_ptr<const AudioClip> clip, float volume, float scale);
    // Stops every channel the owner plays on (its own and its one-shots).
    void Stop(const void* owner);
    // Sets the volume of every channel the owner plays on (each one-shot keeps its scale).
    void SetVolume(const void* owner, float volume);

    // What the mixer applies to the channel: channel volume times listener volume, 0..1.
    float AppliedVolume(int channel) const;
    int ChannelCount() const { return static_cast<int>(channels_.size()); }

private:
    struct Channel {
        const void* owner = nullptr;
        bool reserved = false;
        float volume = 1;  // the owner's volume times the one-shot's scale
        float scale = 1;
        std::shared_ptr<const AudioClip> clip;
    };
    int FreeChannel() const;
    int Grow();
    void Start(int channel, std::shared_ptr<const AudioClip> clip, int loops);
    void ApplyVolume(int channel);
    static void CountOutput(void* self, unsigned char* stream, int bytes);

    Log& log_;
    bool headless_;
    bool open_ = false;
    bool sdlAudio_ = false;
    bool paused_ = false;
    float listenerVolume_ = 1;
    std::vector<Channel> channels_;
    std::atomic<long long> mixed_{0}, audible_{0};  // written on the audio thread
};

}  // namespace qt
