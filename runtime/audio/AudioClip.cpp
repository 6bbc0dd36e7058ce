/*
 * Turns sound files or generated samples into 16-bit stereo clips that the mixer can play
 * directly. Load opens the file, sends it to one of two decoders by its extension, then checks and
 * trims the result before making the clip. AtPitch resamples a finished clip and caches the copies
 * inside it, and WriteWav writes the samples back out. Each clip wraps its own sample vector in a
 * Mix_Chunk, so that vector must not be resized after construction.
 */
#include "runtime/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include <SDL.h>
#include <SDL_mixer.h>

#include "runtime/core/Assets.h"

namespace qt {

// The chunk comes from SDL's allocator because Mix_FreeChunk hands it back there.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {
    // Built by hand rather than with Mix_QuickLoad_RAW, which refuses before the device is
    // open: clips are made and cached whether or not there is a device.
    chunk_ = static_cast<Mix_Chunk*>(SDL_calloc(1, sizeof(Mix_Chunk)));
    chunk_->allocated = 0;  // the mixer must not free samples_
    chunk_->abuf = reinterpret_cast<Uint8*>(samples_.data());
    chunk_->alen = static_cast<Uint32>(samples_.size() * sizeof(std::int16_t));
    chunk_->volume = MIX_MAX_VOLUME;
}

// This body runs before samples_ is destroyed, so no channel is left reading freed memory.
AudioClip::~AudioClip() { Mix_FreeChunk(chunk_); }  // halts channels that still play it

std::shared_ptr<AudioClip> AudioClip::FromMono(std::string name, std::span<const float> samples) {
    std::vector<std::int16_t> out(samples.size() * channels);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Scaling by 32767 keeps both signs symmetric: 1 becomes 32767 and -1 becomes -32767, so
        // nothing overflows 16 bits.
        auto s = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        out[2 * i] = out[2 * i + 1] = s;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(out));
}

namespace {

// Compares from the back and lowers only the case of s, so `end` must be given in lower case:
// "Boom.WAV" matches ".wav". The size check keeps the comparison from running past the start of s.
bool EndsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && std::equal(end.rbegin(), end.rend(), s.rbegin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

std::string TooLong() {
    return "it runs longer than " + std::to_string(int(AudioClip::maxLoadSeconds / 60)) + " minutes";
}

// Copies whole samples only: 5 bytes give 2 samples and the odd byte is dropped.
std::vector<std::int16_t> SamplesOf(const Uint8* bytes, std::size_t length) {
    std::vector<std::int16_t> out(length / sizeof(std::int16_t));
    SDL_memcpy(out.data(), bytes, out.size() * sizeof(std::int16_t));
    return out;
}

// WAV through SDL itself, so it needs no device: the headless and silent runs hear the same clip.
std::optional<std::vector<std::int16_t>> DecodeWav(SDL_RWops* file, std::string& error) {
    SDL_AudioSpec wav;
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the file, on failure too.
    if (!SDL_LoadWAV_RW(file, 1, &wav, &bytes, &length)) {
        error = SDL_GetError();
        return std::nullopt;
    }
    const int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    // Measured before conversion, so an overlong file is turned away before the larger buffer is
    // allocated. For 16-bit stereo a frame is 4 bytes. The first two tests keep a zero out of the
    // divisions.
    if (frameBytes > 0 && wav.freq > 0 && double(length) / frameBytes / wav.freq > AudioClip::maxLoadSeconds) {
        error = TooLong();
        SDL_FreeWAV(bytes);
        return std::nullopt;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, AudioClip::channels,
                          AudioClip::sampleRate) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(bytes);
        return std::nullopt;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
    // times the input.
    std::vector<Uint8> buffer(std::size_t(length) * std::size_t(std::max(cvt.len_mult, 1)));
    SDL_memcpy(buffer.data(), bytes, length);
    SDL_FreeWAV(bytes);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return std::nullopt;
    }
    // Only a conversion that ran sets len_cvt; otherwise the input length still holds.
    return SamplesOf(buffer.data(), cvt.needed ? std::size_t(cvt.len_cvt) : length);
}

// Anything else through the mixer, which decodes into the open device's format: ours.
std::optional<std::vector<std::int16_t>> DecodeWithMixer(SDL_RWops* file, std::string& error) {
    int frequency = 0, channelCount = 0;
    Uint16 format = 0;
    // The query returns 0 when no device is open. The mixer decodes to the device's format, so any
    // mismatch would give samples that play at the wrong speed or as noise.
    if (!Mix_QuerySpec(&frequency, &format, &channelCount) || frequency != AudioClip::sampleRate ||
        format != AUDIO_S16SYS || channelCount != AudioClip::channels) {
        // Closed by hand because the mixer call below, which otherwise closes it, is not reached.
        SDL_RWclose(file);
        error = "only WAV plays without a sound device";
        return std::nullopt;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
    if (!chunk) {
        error = Mix_GetError();
        return std::nullopt;
    }
    auto samples = SamplesOf(chunk->abuf, chunk->alen);
    Mix_FreeChunk(chunk);
    return samples;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string name, const std::string& path, std::string& error) {
    SDL_RWops* file = Assets::Open(path);
    if (!file) {
        error = "cannot be read";
        return nullptr;
    }
    // Either decoder takes over the file and closes it on success and failure alike, so it must
    // not be used after this.
    auto samples = EndsWith(path, ".wav") ? DecodeWav(file, error) : DecodeWithMixer(file, error);
    if (!samples) return nullptr;
    const std::size_t frames = samples->size() / channels;
    if (frames == 0) {
        error = "it holds no sound";
        return nullptr;
    }
    // Checked again on the decoded frames, as the mixer path has had no length check yet.
    if (float(frames) > maxLoadSeconds * float(sampleRate)) {
        error = TooLong();
        return nullptr;
    }
    // Drops a trailing half frame: 7 samples make 3 frames, so 6 are kept.
    samples->resize(frames * channels);
    return std::make_shared<AudioClip>(std::move(name), std::move(*samples));
}

namespace {

// Linear interpolation between neighbouring frames, each channel on its own.
std::vector<std::int16_t> Resample(std::span<const std::int16_t> in, double step) {
    const std::size_t frames = in.size() / AudioClip::channels;
    // A single frame has no neighbour to blend with, and frames - 2 below would wrap around.
    if (frames < 2) return {in.begin(), in.end()};
    // Counts the output positions that fall within the input: 5 frames at step 2 give 4 / 2 + 1 =
    // 3, read at 0, 2 and 4.
    const auto outFrames = static_cast<std::size_t>(double(frames - 1) / step) + 1;
    std::vector<std::int16_t> out(outFrames * AudioClip::channels);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double at = double(i) * step;
        // Held at the last pair so that k + 1 stays in range. In the example above, position 4
        // uses k = 3 and f = 1, which is exactly the last frame.
        const auto k = std::min(static_cast<std::size_t>(at), frames - 2);
        const double f = at - double(k);
        for (int c = 0; c < AudioClip::channels; ++c) {
            const double a = in[k * AudioClip::channels + c], b = in[(k + 1) * AudioClip::channels + c];
            out[i * AudioClip::channels + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * f));
        }
    }
    return out;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::AtPitch(float pitch) const {
    // Rounding to cents makes nearly equal pitches share one cache entry: 2 gives 1200 and 1.1
    // gives 165.
    const int cents = static_cast<int>(std::lround(1200.0 * std::log2(std::clamp(pitch, 0.5f, 2.0f))));
    // The clip must already be held by a shared_ptr here, or shared_from_this throws.
    if (cents == 0) return shared_from_this();
    auto it = std::find_if(variants_.begin(), variants_.end(), [cents](const Variant& v) { return v.cents == cents; });
    if (it != variants_.end()) return it->clip;
    // Drops the variant made first; finding one in the cache does not move it back. A dropped clip
    // lives on while a source or channel still holds it.
    if (variants_.size() >= variantsKept) variants_.erase(variants_.begin());
    // Built from the rounded cents, not from `pitch`, so the result does not depend on which
    // request came first.
    auto clip = std::make_shared<const AudioClip>(name_, Resample(samples_, std::exp2(cents / 1200.0)));
    variants_.push_back({cents, clip});
    return clip;
}

namespace {
// Shifts write the low byte first whatever the machine's byte order, as WAV requires.
void Put32(std::FILE* f, std::uint32_t v) {
    unsigned char b[4] = {Uint8(v), Uint8(v >> 8), Uint8(v >> 16), Uint8(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void Put16(std::FILE* f, std::uint16_t v) {
    unsigned char b[2] = {Uint8(v), Uint8(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
}  // namespace

bool AudioClip::WriteWav(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const auto bytes = static_cast<std::uint32_t>(samples_.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    Put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, channels);
    Put32(f, sampleRate);
    Put32(f, sampleRate * channels * 2);
    Put16(f, channels * 2);
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, bytes);
    for (std::int16_t s : samples_) Put16(f, static_cast<std::uint16_t>(s));
    return std::fclose(f) == 0;
}

}  // namespace qt
