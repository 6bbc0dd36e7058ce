#pragma once
// The audio device (SDL2_mixer) and the global listener volume. Headless uses SDL's dummy
// audio driver through the same path. Owned by the Engine.
namespace qt {

class Log;

class Audio {
public:
    Audio(Log& log, bool headless);
    ~Audio();
    bool Init();
    void SetPaused(bool paused);
    float ListenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);

private:
    Log& log_;
    bool headless_;
    float listenerVolume_ = 1;
};

}  // namespace qt
