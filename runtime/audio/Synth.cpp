/*
 * Renders sounds into a mono float buffer of fixed length. Note adds one voice through oscillator,
 * filters and envelope, and Sequence parses a melody and calls Note for each pitch. The remaining
 * passes change the whole buffer in place, so their order matters: an echo after a fade-out, for
 * example, can bring sound back into the faded end. Values may go beyond 1 while layers add up;
 * ToClip clamps what is left over, so Normalise belongs last.
 */
#include "runtime/audio/Synth.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <cmath>

#include "runtime/audio/AudioClip.h"
#include "runtime/core/CharConv.h"

namespace qt {

namespace {

constexpr float kTau = 6.28318530718f;

// The state must not be 0, since the shifts would then give 0 for ever.
struct NoiseSource {
    std::uint32_t state;
    float Next() {  // xorshift32: cheap, and the same on every machine
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Uses the top 24 bits, which a float holds exactly, to give a value from -1 up to just
        // below 1.
        return float(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
};

// Smooths the jump of a saw or square edge, so high notes do not alias into a buzz.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

struct Oscillator {
    float phase = 0;  // 0..1
    float Next(const Voice& v, float frequency, NoiseSource& noise) {
        // The cap of half a cycle per sample keeps the two PolyBlep zones from overlapping and
        // lets a single subtraction wrap the phase.
        const float dt = std::min(frequency / Synth::sampleRate, 0.5f);
        const float t = phase;
        phase += dt;
        if (phase >= 1) phase -= 1;
        switch (v.wave) {
            case Wave::Sine:
                return std::sin(kTau * t);
            case Wave::Triangle:
                return t < 0.5f ? 4 * t - 1 : 3 - 4 * t;
            case Wave::Saw:
                return 2 * t - 1 - PolyBlep(t, dt);
            case Wave::Square: {
                // Shifts the phase so that the falling edge at pulseWidth sits at a whole number:
                // width 0.25 and t = 0.25 give u = 1, whose fraction is 0. The rising edge at 0
                // adds its correction and the falling one subtracts it.
                float u = t + 1 - v.pulseWidth;
                float s = (t < v.pulseWidth ? 1.0f : -1.0f) + PolyBlep(t, dt) - PolyBlep(u - std::floor(u), dt);
                return s;
            }
            case Wave::Noise:
                return noise.Next();
        }
        return 0;
    }
};

struct OnePole {
    float y = 0;
    float LowPass(float x, float a) { return y += a * (x - y); }
};

// A cutoff of 0 gives 0, which freezes the filter; high cutoffs approach 1, which lets the input
// through.
float Coefficient(float cutoff) { return 1 - std::exp(-kTau * cutoff / Synth::sampleRate); }

float HeldLevel(const Envelope& e, float t) {
    const float attack = std::max(e.attack, 1e-4f);
    if (t < attack) return t / attack;
    const float x = (t - attack) / std::max(e.decay, 1e-4f);
    if (x >= 1) return e.sustain;
    return e.sustain + (1 - e.sustain) * (1 - x) * (1 - x);
}

float EnvelopeLevel(const Envelope& e, float t, float hold) {
    if (t < hold) return HeldLevel(e, t);
    const float x = (t - hold) / std::max(e.release, 1e-4f);
    // Releases from the level reached at `hold`, so a note let go during its attack does not jump:
    // with attack 0.1 and hold 0.05 the release starts at 0.5.
    return x >= 1 ? 0 : HeldLevel(e, hold) * (1 - x) * (1 - x);
}

// Vibrato depths stay under a semitone, where a short series is as good as exp2.
float SemitoneRatio(float semitones) {
    float x = semitones * 0.0577623f;  // ln 2 / 12
    return 1 + x + x * x * 0.5f;
}

std::size_t SampleAt(double seconds) {
    return static_cast<std::size_t>(std::max(0.0, std::round(seconds * Synth::sampleRate)));
}

}  // namespace

Synth::Synth(float seconds) : samples_(SampleAt(seconds), 0.0f) {}

// Adds to what the buffer already holds, so overlapping notes mix. The note lasts hold plus
// release and is cut at the end of the buffer.
void Synth::Note(const Voice& v, float frequency, float at, float hold) {
    const float total = hold + v.envelope.release;
    const std::size_t begin = SampleAt(at);
    const std::size_t end = std::min(samples_.size(), begin + SampleAt(total));
    // Also catches a length that rounds to no samples, before `steps` is divided into.
    if (begin >= end) return;
    const float steps = total * sampleRate;
    // Applied once per sample, this multiplies up to `sweep` over the whole note: 0.5 ends an
    // octave lower, 1 holds the pitch.
    const float pitchStep = std::pow(v.sweep, 1 / steps);
    const float cutoffEnd = v.lowPassEnd > 0 ? v.lowPassEnd : v.lowPass;
    const float cutoffStep = v.lowPass > 0 ? std::pow(cutoffEnd / v.lowPass, 1 / steps) : 1;
    const float detuneRatio = std::exp2(v.detune / 1200.0f);
    const float highPass = v.highPass > 0 ? Coefficient(v.highPass) : 0;
    Oscillator first, second;
    // A quarter cycle apart, so the detuned pair does not start in phase.
    second.phase = v.detune != 0 ? 0.25f : 0;
    // Seed 0 becomes 1, as the generator cannot leave 0.
    NoiseSource noise{v.seed ? v.seed : 1};
    OnePole lp1, lp2, hp;
    float f = frequency, cutoff = v.lowPass, a = 1;
    for (std::size_t i = begin; i < end; ++i) {
        const float t = float(i - begin) / sampleRate;
        float pitch = v.vibrato > 0 ? f * SemitoneRatio(v.vibrato * std::sin(kTau * v.vibratoRate * t)) : f;
        float s = first.Next(v, pitch, noise);
        if (v.detune != 0) s = 0.5f * (s + second.Next(v, pitch * detuneRatio, noise));
        if (v.lowPass > 0) {
            // The exponential is costly, so the sweeping cutoff is refreshed every 32 samples.
            // Counting from `begin` makes the first sample set `a` before it is used.
            if (((i - begin) & 31) == 0) a = Coefficient(std::min(cutoff, 0.45f * sampleRate));
            // Two filters in series cut more steeply than one.
            s = lp2.LowPass(lp1.LowPass(s, a), a);
        }
        // Taking the low part away from the signal leaves the high part.
        if (highPass > 0) s -= hp.LowPass(s, highPass);
        samples_[i] += s * v.amplitude * EnvelopeLevel(v.envelope, t, hold);
        f *= pitchStep;
        cutoff *= cutoffStep;
    }
}

// Tokens are split by spaces; "C4+E4:2" is a chord lasting 2 beats, "-" is a rest, and the length
// is 1 without a colon. At 120 bpm with gate 0.5, "C4:2" is held for 0.5 s while the next token
// starts 1 s later. Returns the time the melody ends, so another can follow on from it.
float Synth::Sequence(const Voice& voice, std::string_view notes, float bpm, float at, float gate) {
    const double beat = 60.0 / bpm;
    double beats = 0;
    std::size_t pos = 0;
    while (pos < notes.size()) {
        std::size_t start = notes.find_first_not_of(' ', pos);
        if (start == std::string_view::npos) break;
        std::size_t stop = std::min(notes.find(' ', start), notes.size());
        std::string_view token = notes.substr(start, stop - start);
        pos = stop;
        float length = 1;
        if (auto colon = token.find(':'); colon != std::string_view::npos) {
            FromChars(token.data() + colon + 1, token.data() + token.size(), length);
            token = token.substr(0, colon);
        }
        const float startAt = at + float(beats * beat);
        for (std::size_t p = 0; p <= token.size();) {
            std::size_t plus = std::min(token.find('+', p), token.size());
            std::string_view pitch = token.substr(p, plus - p);
            float frequency = NoteFrequency(pitch);
            // With asserts compiled out, an unreadable pitch is skipped like a rest.
            assert((frequency > 0 || pitch == "-") && "a melody token is not a pitch");
            if (frequency > 0) Note(voice, frequency, startAt, float(length * beat * gate));
            // Past the last pitch this is one more than the token's size, which ends the loop.
            p = plus + 1;
        }
        beats += length;
    }
    return at + float(beats * beat);
}

void Synth::Mix(const Synth& other, float gain, float at) {
    const std::size_t begin = SampleAt(at);
    for (std::size_t i = 0; i < other.samples_.size() && begin + i < samples_.size(); ++i)
        samples_[begin + i] += gain * other.samples_[i];
}

void Synth::LowPass(float cutoff, bool circular) {
    const float a = Coefficient(cutoff);
    OnePole filter;
    if (circular)  // one lap to reach the state the loop's end hands to its start
        for (float s : samples_) filter.LowPass(s, a);
    for (float& s : samples_) s = filter.LowPass(s, a);
}

void Synth::Echo(float delay, float feedback) {
    // At least one sample, or each sample would be added to itself.
    const std::size_t d = std::max<std::size_t>(1, SampleAt(delay));
    // Goes forward over samples already echoed, so repeats feed on each other: feedback 0.5 gives
    // 0.5, then 0.25. The buffer does not grow, so later repeats are lost.
    for (std::size_t i = d; i < samples_.size(); ++i) samples_[i] += feedback * samples_[i - d];
}

void Synth::FadeIn(float seconds) {
    const std::size_t n = std::min(samples_.size(), SampleAt(seconds));
    for (std::size_t i = 0; i < n; ++i) samples_[i] *= float(i) / float(n);
}

void Synth::FadeOut(float seconds) {
    const std::size_t n = std::min(samples_.size(), SampleAt(seconds));
    for (std::size_t i = 0; i < n; ++i) samples_[samples_.size() - 1 - i] *= float(i) / float(n);
}

void Synth::Normalise(float peakDb) {
    const float peak = Peak();
    // Silence stays as it is; scaling it would divide by zero.
    if (peak <= 0) return;
    // A peakDb of 0 brings the peak to 1, and -6 to about 0.5.
    const float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
    for (float& s : samples_) s *= gain;
}

float Synth::Peak() const {
    float peak = 0;
    for (float s : samples_) peak = std::max(peak, std::fabs(s));
    return peak;
}

std::shared_ptr<AudioClip> Synth::ToClip(std::string name) const {
    return AudioClip::FromMono(std::move(name), samples_);
}

// Note 69 is 440 Hz, and every 12 notes double it: 81 gives 880.
float Synth::MidiFrequency(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

// Accepts a MIDI number such as "69" or a capital letter with an optional # or b and an octave.
// Returns 0 for anything else, including trailing characters.
float Synth::NoteFrequency(std::string_view pitch) {
    if (pitch.empty()) return 0;
    int number = 0;
    const char* end = pitch.data() + pitch.size();
    if (std::isdigit(static_cast<unsigned char>(pitch[0]))) {
        auto [p, ec] = std::from_chars(pitch.data(), end, number);
        return ec == std::errc() && p == end ? MidiFrequency(float(number)) : 0;
    }
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = pitch[0];
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = kSemitones[letter - 'A'];
    std::size_t i = 1;
    if (i < pitch.size() && (pitch[i] == '#' || pitch[i] == 'b')) semitone += pitch[i++] == '#' ? 1 : -1;
    int octave = 0;
    auto [p, ec] = std::from_chars(pitch.data() + i, end, octave);
    if (ec != std::errc() || p != end) return 0;
    // Octaves start at C, so "A4" is 12 * 5 + 9 = 69 and "C4" is 60.
    return MidiFrequency(float(12 * (octave + 1) + semitone));
}

}  // namespace qt
