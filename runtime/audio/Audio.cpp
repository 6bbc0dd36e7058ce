/*
 * Hands out mixer channels to owners and keeps a record for each: owner, volume, scale and the
 * clip that must stay alive. Reserved channels stay with their owner until Release, while
 * one-shots take a channel that is neither reserved nor sounding. Both ways of playing end in
 * Start, which talks to SDL_mixer. The records in channels_ are kept in step with the mixer's
 * channel count and work without a device too.
 */
#include "runtime/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "runtime/audio/AudioClip.h"
#include "runtime/core/Log.h"

namespace qt {

namespace {
// Clamps before scaling, so a volume of 0.5 becomes 64 of 128 and a loud one-shot stops at full.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

Audio::Audio(Log& log, bool headless) : log_(log), headless_(headless) {}

// The hook goes first because it holds a pointer to this object. The clips in channels_ are let go
// after this body, when playback has ended.
Audio::~Audio() {
    if (open_) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::Init() {
    channels_.assign(initialChannels, Channel{});
    // Default priority lets a driver already chosen through the environment win.
    if (headless_) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_DEFAULT);
    sdlAudio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // No format changes allowed: clips hold raw samples in exactly this format.
    open_ = sdlAudio_ && Mix_OpenAudioDevice(sampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0;
    if (!open_) {
        log_.Warning(std::string("audio off, the game runs silent: ") + SDL_GetError());
        return false;
    }
    Mix_AllocateChannels(initialChannels);
    Mix_MasterVolume(MixerVolume(listenerVolume_));
    Mix_SetPostMix(&Audio::CountOutput, this);
    return true;
}

// Runs on the audio thread, so it touches nothing but the two atomic counters. Silence in signed
// 16-bit samples is all zero bytes.
void Audio::CountOutput(void* self, unsigned char* stream, int bytes) {
    auto& audio = *static_cast<Audio*>(self);
    ++audio.mixed_;
    if (std::any_of(stream, stream + bytes, [](unsigned char b) { return b != 0; })) ++audio.audible_;
}

void Audio::SetPaused(bool paused) {
    paused_ = paused;
    if (!open_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void Audio::SetListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_MasterVolume(MixerVolume(listenerVolume_));
}

int Audio::ReserveChannel(const void* owner) {
    int channel = FreeChannel();
    if (channel < 0) channel = Grow();
    channels_[channel] = Channel{owner, true, 1, 1, nullptr};
    return channel;
}

// Halts first, while the records still name the owner, then clears them, which also drops their
// clips. The clearing happens without a device as well.
void Audio::Release(const void* owner) {
    Stop(owner);
    for (Channel& c : channels_)
        if (c.owner == owner) c = Channel{};
}

void Audio::PlayOn(int channel, std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
    channels_[channel].volume = volume;
    Start(channel, std::move(clip), loop ? -1 : 0);
}

void Audio::PlayOneShot(const void* owner, std::shared_ptr<const AudioClip> clip, float volume, float scale) {
    int channel = FreeChannel();
    if (channel < 0) channel = Grow();
    // The scale is kept apart so that SetVolume can redo the product: volume 0.5 and scale 0.5
    // start at 0.25, and a later volume of 1 gives 0.5.
    channels_[channel] = Channel{owner, false, volume * scale, scale, nullptr};
    Start(channel, std::move(clip), 0);
}

void Audio::Stop(const void* owner) {
    if (!open_) return;
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].owner == owner) Mix_HaltChannel(static_cast<int>(i));
}

void Audio::SetVolume(const void* owner, float volume) {
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].owner != owner) continue;
        channels_[i].volume = volume * channels_[i].scale;
        ApplyVolume(static_cast<int>(i));
    }
}

float Audio::AppliedVolume(int channel) const {
    // Rejects -1, the index of a source that has reserved nothing; SDL_mixer would take it to mean
    // all channels.
    if (channel < 0 || channel >= ChannelCount()) return 0;
    if (!open_)
        return MixerVolume(channels_[channel].volume) * MixerVolume(listenerVolume_) /
               float(MIX_MAX_VOLUME * MIX_MAX_VOLUME);
    return Mix_Volume(channel, -1) * Mix_MasterVolume(-1) / float(MIX_MAX_VOLUME * MIX_MAX_VOLUME);
}

// Neither reserved nor still sounding a one-shot; -1 when every channel is busy.
int Audio::FreeChannel() const {
    for (size_t i = 0; i < channels_.size(); ++i)
        if (!channels_[i].reserved && !(open_ && Mix_Playing(static_cast<int>(i)))) return static_cast<int>(i);
    return -1;
}

// Returns the first new index: with 32 channels in use the table grows to 64 and channel 32 is
// handed out.
int Audio::Grow() {
    int first = ChannelCount();
    channels_.resize(channels_.size() + initialChannels);
    if (open_) Mix_AllocateChannels(ChannelCount());
    return first;
}

void Audio::Start(int channel, std::shared_ptr<const AudioClip> clip, int loops) {
    if (!open_ || clip->frames() == 0) return;
    // Set before playing, or the sound could begin at the volume of the channel's previous use.
    ApplyVolume(channel);
    if (Mix_PlayChannel(channel, clip->chunk(), loops) < 0) {
        log_.Warning("could not play \"" + clip->name() + "\": " + Mix_GetError());
        return;
    }
    // Replaced only once the mixer has moved to the new chunk, so the old clip outlives its
    // playback. A failed start leaves the record as it was.
    channels_[channel].clip = std::move(clip);
    if (paused_) Mix_Pause(channel);  // a sound asked for in the background waits for the foreground
}

void Audio::ApplyVolume(int channel) {
    if (open_) Mix_Volume(channel, MixerVolume(channels_[channel].volume));
}

}  // namespace qt
