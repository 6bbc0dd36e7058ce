#pragma once
// A small synthesiser: oscillators, ADSR envelopes, pitch sweeps, filters and a note
// sequencer, mixed into one mono buffer at 44.1 kHz that becomes an AudioClip. The same
// calls give the same samples on every run. A plain value; any thread. Times are seconds,
// frequencies Hz, amplitudes linear (1 is full scale).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qt {

class AudioClip;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    float attack = 0.005f;  // seconds from silence to the peak
    float decay = 0.05f;  // seconds from the peak down to the sustain level
    float sustain = 0.8f;  // level held while the note is held, 0..1
    float release = 0.05f;  // seconds from the end of the hold to silence
};

// How a note sounds.
struct Voice {
    Wave wave = Wave::Sine;
    Envelope envelope;
    float amplitude = 0.5f;
    float sweep = 1;  // pitch ratio reached when the note has faded (0.5: an octave down)
    float lowPass = 0;  // cut-off at the start, Hz; 0 leaves the sound open
    float lowPassEnd = 0;  // cut-off when the note has faded; 0 keeps the start's
    float highPass = 0;  // Hz; 0 for none
    float vibrato = 0;  // depth in semitones
    float vibratoRate = 5.5f;  // Hz
    float pulseWidth = 0.5f;  // of the square wave, 0..1
    float detune = 0;  // cents of a second oscillator beside the first; 0 for one
    std::uint32_t seed = 1;  // of the noise
};

class Synth {
public:
    static constexpr int sampleRate = 44100;

    explicit Synth(float seconds);

    // Mixes in one note from `at`, held `hold` seconds and then released. Tails past the
    // end of the buffer are cut off.
    void Note(const Voice& voice, float frequency, float at, float hold);
    // Mixes in a melody. Tokens are separated by spaces: a pitch ("C4", "F#3", "Bb2", or a
    // MIDI number such as "60"), pitches joined by '+' for a chord, or '-' for a rest, each
    // with an optional ":beats" (default 1). Each note is held `gate` of its beats.
    // Returns the time at the end of the melody.
    float Sequence(const Voice& voice, std::string_view notes, float bpm, float at = 0, float gate = 0.9f);
    // Adds another buffer, scaled by `gain`, from `at`.
    void Mix(const Synth& other, float gain = 1, float at = 0);

    // Whole-buffer effects. A circular filter treats the buffer as a loop, so its end
    // flows into its start without a seam.
    void LowPass(float cutoff, bool circular = false);
    void Echo(float delay, float feedback);
    void FadeIn(float seconds);
    void FadeOut(float seconds);
    // Scales the buffer so that its peak sits at `peakDb` dB below full scale.
    void Normalise(float peakDb = -3);

    float Peak() const;
    float length() const { return float(samples_.size()) / float(sampleRate); }
    std::span<const float> Samples() const { return samples_; }
    std::span<float> Samples() { return samples_; }
    std::shared_ptr<AudioClip> ToClip(std::string name) const;

    // "A4" (or "69") is 440 Hz; 0 for text that is not a pitch.
    static float NoteFrequency(std::string_view pitch);
    static float MidiFrequency(float midi);

private:
    std::vector<float> samples_;
};

}  // namespace qt
