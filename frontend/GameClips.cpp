/*
 * Renders the game's sounds in code and hands them out by name. Each recipe layers voices into a
 * Synth buffer of fixed length, built from the small helpers at the top, and finishes with its
 * peak brought to one shared level. The recipe table ties a name and a loop flag to the function
 * that renders it, and the lookups go through that table. MakeGameClip is the cached way in: under
 * one lock it tries a sound file first, then a clip rendered earlier, then a fresh render.
 * SynthesiseGameClip skips both the file and the cache.
 */
#include "frontend/GameClips.h"

#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/Synth.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"
#include "state/ClipNames.h"

using namespace qt;

namespace {

// Peak level that Finish, FinishLoop and CarSound normalise to, in decibels below full scale: -3
// dB is about 0.71 of the maximum. Layer amplitudes inside a recipe therefore only set the balance
// between layers, not how loud the clip ends up.
constexpr float kPeakDb = -3;

// A struck sound: no sustain, so the hold only sets how long the decay may run.
Envelope Strike(float decay, float attack = 0.001f) { return {attack, decay, 0, 0.01f}; }

// Holds the note for exactly attack plus decay, so a Strike envelope has reached its zero sustain
// when the hold ends. Strike(0.025f, 0.002f) gives a hold of 0.027 s. Meant for voices without
// sustain; a sustained one would be cut off as soon as its decay ended, which is why TimerWarning
// calls Note itself.
void Hit(Synth& s, Voice v, float frequency, float at) {
    s.Note(v, frequency, at, v.envelope.attack + v.envelope.decay);
}

// A soft bell: a sine and two overtones that fade faster than it does. `metal` moves the
// first overtone off the harmonic series, for coins and anvils.
void Bell(Synth& s, float frequency, float at, float amplitude, float decay, float metal = 2.0f) {
    // The three partials take 1, 0.35 and 0.12 of the amplitude and 1, 0.5 and 0.3 of the decay,
    // so the tone starts bright and ends on the fundamental alone. With metal at 2.76, B5 (about
    // 988 Hz) gets its first overtone near 2726 Hz instead of 1976; the upper one stays at three
    // times the pitch.
    Hit(s, {.envelope = Strike(decay, 0.002f), .amplitude = amplitude}, frequency, at);
    Hit(s, {.envelope = Strike(decay * 0.5f, 0.002f), .amplitude = amplitude * 0.35f}, frequency * metal, at);
    Hit(s, {.envelope = Strike(decay * 0.3f, 0.002f), .amplitude = amplitude * 0.12f}, frequency * 3.0f, at);
}

// Bursts layered within one clip are given different seeds, so that they don't repeat the same run
// of noise. Keep that up when adding a layer.
Voice NoiseBurst(float amplitude, float decay, float lowPass, float lowPassEnd = 0, float highPass = 0,
                 std::uint32_t seed = 1) {
    return {.wave = Wave::Noise,
            .envelope = Strike(decay),
            .amplitude = amplitude,
            .lowPass = lowPass,
            .lowPassEnd = lowPassEnd,
            .highPass = highPass,
            .seed = seed};
}

// The low body of an impact, or a tiny click when pitched high and cut short: ButtonClick plays it
// at 2100 with a 25 ms decay, BombHit at 90 with 0.9 s.
Voice Boom(float amplitude, float decay, float sweep) {
    return {.envelope = Strike(decay, 0.002f), .amplitude = amplitude, .sweep = sweep};
}

// The space after each copy keeps the last note of one from running into the first note of the
// next: two rounds of "C3 -" give "C3 - C3 - ", not "C3 -C3 -".
std::string Repeat(std::string_view pattern, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) (out += pattern) += ' ';
    return out;
}

// For one-shot clips. The fade comes after normalising and can only lower samples, so the peak
// never rises above the shared level.
Synth Finish(Synth s) {
    s.Normalise(kPeakDb);
    s.FadeOut(0.005f);  // whatever still rings at the end stops without a click
    return s;
}

// Loops end in a short breath: every note has faded before the seam, so the end meets
// the start at silence and the first play starts from silence too.
Synth FinishLoop(Synth s) {
    // Both fades go before Normalise, so the peak is measured on what will really be heard.
    // Scaling afterwards leaves the silent ends silent.
    s.FadeIn(0.002f);
    s.FadeOut(0.01f);
    s.Normalise(kPeakDb);
    return s;
}

// --- interface ---------------------------------------------------------------------------

Synth ButtonClick() {
    Synth s(0.06f);
    Hit(s, Boom(0.7f, 0.025f, 0.55f), 2100, 0);
    Hit(s, {.wave = Wave::Triangle, .envelope = Strike(0.018f), .amplitude = 0.35f}, 850, 0);
    Hit(s, NoiseBurst(0.25f, 0.006f, 7000), 0, 0);
    return Finish(s);
}

// A held beep, not a strike: it starts at 0.01 s, holds for 0.13 s and releases over 0.04 s, so it
// is over by 0.18 s of the 0.22 s buffer.
Synth TimerWarning() {
    Synth s(0.22f);
    Voice beep{.wave = Wave::Square, .envelope = {0.003f, 0.03f, 0.75f, 0.04f}, .amplitude = 0.5f, .lowPass = 3500};
    s.Note(beep, Synth::NoteFrequency("B5"), 0.01f, 0.13f);
    return Finish(s);
}

Synth SuccessfullyPurchased() {
    Synth s(1.1f);
    Hit(s, NoiseBurst(0.5f, 0.05f, 9000, 0, 2500, 3), 0, 0);  // "cha"
    Hit(s, NoiseBurst(0.3f, 0.035f, 9000, 0, 4000, 5), 0, 0.055f);
    Bell(s, Synth::NoteFrequency("B5"), 0.1f, 0.45f, 0.5f, 2.76f);  // "ching"
    Bell(s, Synth::NoteFrequency("E6"), 0.18f, 0.5f, 0.75f, 2.76f);
    // Five faint ticks, 45 ms apart from 0.2 s to 0.38 s, each with its own seed.
    for (int i = 0; i < 5; ++i) Hit(s, NoiseBurst(0.08f, 0.012f, 12000, 0, 6000, 11 + i), 0, 0.2f + 0.045f * i);
    // The echo goes in before Finish so that normalising takes the repeats into account. The last
    // bell has decayed by about 0.93 s, which leaves the rest of the 1.1 s buffer for them.
    s.Echo(0.11f, 0.2f);
    return Finish(s);
}

// A bright two-note chime with a glitter of high bells; played a step higher for each star.
Synth StarEarned() {
    Synth s(0.45f);  // rings out before the next star's
    Bell(s, Synth::NoteFrequency("E6"), 0, 0.45f, 0.25f, 2.76f);
    Bell(s, Synth::NoteFrequency("B6"), 0.07f, 0.4f, 0.3f, 2.76f);
    // Four bells at 1, 1.12, 1.24 and 1.36 times E7, which glitter rather than form a chord. The
    // last starts at 0.22 s and is gone by about 0.42 s, inside the short buffer.
    for (int i = 0; i < 4; ++i) Bell(s, Synth::NoteFrequency("E7") * (1 + 0.12f * i), 0.1f + 0.04f * i, 0.07f, 0.2f);
    Hit(s, NoiseBurst(0.12f, 0.05f, 12000, 0, 6000, 41), 0, 0.02f);
    return Finish(s);
}

Synth Splash() {
    Synth s(2.6f);
    const char* arpeggio[] = {"G4", "C5", "E5", "G5"};
    // The four notes start at 0, 0.09, 0.18 and 0.27 s, so the full chord at 0.36 s falls on the
    // next step of the same rhythm.
    for (int i = 0; i < 4; ++i) Bell(s, Synth::NoteFrequency(arpeggio[i]), 0.09f * i, 0.3f, 0.7f);
    for (const char* pitch : {"C5", "E5", "G5", "C6"}) Bell(s, Synth::NoteFrequency(pitch), 0.36f, 0.22f, 1.6f);
    Voice pad{
        .wave = Wave::Saw, .envelope = {0.25f, 0.4f, 0.7f, 0.8f}, .amplitude = 0.09f, .lowPass = 1800, .detune = 9};
    // One beat at 170 bpm is about 0.353 s, so the leading rest brings the pad in with the chord
    // struck at 0.36 s. Changing the tempo here would pull the two apart.
    s.Sequence(pad, "-:1 C4+E4+G4:2", 170, 0, 1);
    Hit(s, Boom(0.35f, 0.9f, 0.8f), Synth::NoteFrequency("C2"), 0.36f);
    s.Echo(0.17f, 0.3f);
    return Finish(s);
}

// --- stones, props and the car ------------------------------------------------------------

Synth ThrowingSound() {
    Synth s(0.5f);
    // Air rushing past: noise whose brightness rises, then a fainter gust that falls.
    const Envelope swell{0.16f, 0.05f, 0.8f, 0.22f};
    // Note rather than Hit, because the swell envelope sustains. This gust holds for 0.2 s and
    // releases over 0.22 s, ending at 0.42 s; the second one starts at 0.12 s and ends at 0.46 s,
    // just inside the buffer.
    s.Note({.wave = Wave::Noise,
            .envelope = swell,
            .amplitude = 0.6f,
            .lowPass = 500,
            .lowPassEnd = 3200,
            .highPass = 250},
           0, 0, 0.2f);
    s.Note({.wave = Wave::Noise,
            .envelope = swell,
            .amplitude = 0.35f,
            .lowPass = 2600,
            .lowPassEnd = 700,
            .highPass = 250,
            .seed = 7},
           0, 0.12f, 0.12f);
    return Finish(s);
}

// A falling thump, a dull burst of noise and a short knock, all struck at time 0 so that they are
// heard as one blow.
Synth GroundHitSound() {
    Synth s(0.4f);
    Hit(s, Boom(0.9f, 0.28f, 0.32f), 140, 0);
    Hit(s, NoiseBurst(0.5f, 0.09f, 800, 150), 0, 0);
    Hit(s, {.wave = Wave::Triangle, .envelope = Strike(0.05f), .amplitude = 0.25f}, 230, 0);
    return Finish(s);
}

Synth StoneHitProp() {
    Synth s(0.22f);
    Hit(s, {.wave = Wave::Triangle, .envelope = Strike(0.07f), .amplitude = 0.7f, .sweep = 0.8f}, 560, 0);
    Hit(s, Boom(0.35f, 0.03f, 0.9f), 1150, 0);
    Hit(s, NoiseBurst(0.4f, 0.015f, 3500), 0, 0);
    return Finish(s);
}

Synth BarrelBreakingSound() {
    Synth s(0.8f);
    // Splinters at uneven moments, each a bright snap over a short hollow knock.
    const float times[] = {0, 0.045f, 0.07f, 0.13f, 0.19f, 0.27f, 0.36f};
    const float knocks[] = {310, 420, 260, 520, 380, 290, 450};
    // The loop count must match the length of both tables. Over the seven hits the level falls
    // from 1 to 0.4 and the starting cutoff from 3800 to 2000, while the decay cycles through 35,
    // 45 and 55 ms so that neighbouring splinters differ.
    for (int i = 0; i < 7; ++i) {
        float fade = 1 - 0.1f * i;
        Hit(s, NoiseBurst(0.6f * fade, 0.035f + 0.01f * (i % 3), 3800 - 300 * i, 1200, 300, 21 + i), 0, times[i]);
        Hit(s, {.wave = Wave::Triangle, .envelope = Strike(0.09f), .amplitude = 0.45f * fade, .sweep = 0.85f},
            knocks[i], times[i]);
    }
    Hit(s, Boom(0.5f, 0.2f, 0.5f), 120, 0);
    Hit(s, NoiseBurst(0.25f, 0.25f, 1500, 300, 0, 40), 0, 0.4f);  // the staves settling
    return Finish(s);
}

Synth CarCrashSound() {
    Synth s(1.3f);
    Hit(s, NoiseBurst(0.8f, 0.7f, 8000, 1200, 0, 9), 0, 0);
    Hit(s, Boom(0.8f, 0.35f, 0.35f), 110, 0);
    // Sheet metal rings at frequencies that are no chord.
    const float clangs[] = {347, 563, 911, 1487};
    // Higher clangs die sooner: the decays are 0.7, 0.58, 0.46 and 0.34 s. Starting them 4 ms
    // apart spreads the attack slightly.
    for (int i = 0; i < 4; ++i) {
        Voice clang{.wave = Wave::Square,
                    .envelope = Strike(0.7f - 0.12f * i),
                    .amplitude = 0.14f,
                    .lowPass = 4000,
                    .detune = 14};
        Hit(s, clang, clangs[i], 0.004f * i);
    }
    // The odd-numbered pieces come 20 ms late, so the debris lands at 0.22, 0.37, 0.48 and 0.63 s
    // instead of ticking evenly.
    for (int i = 0; i < 4; ++i)  // debris
        Hit(s, NoiseBurst(0.25f, 0.03f, 9000, 0, 3000, 60 + i), 0, 0.22f + 0.13f * i + 0.02f * (i % 2));
    return Finish(s);
}

Synth BombHit() {
    Synth s(1.8f);
    Hit(s, Boom(1.0f, 0.9f, 0.3f), 90, 0);
    Hit(s, NoiseBurst(0.9f, 1.4f, 2600, 120, 0, 13), 0, 0);
    Hit(s, NoiseBurst(0.5f, 0.06f, 9000, 3000, 0, 17), 0, 0);  // the crack at the front
    // The i % 3 term breaks up the spacing: the crackles fall at 0.15, 0.29, 0.43, 0.48, 0.62 and
    // 0.76 s, over the long rumble.
    for (int i = 0; i < 6; ++i)  // crackle
        Hit(s, NoiseBurst(0.18f, 0.02f, 5000, 0, 1500, 70 + i), 0, 0.15f + 0.11f * i + 0.03f * (i % 3));
    return Finish(s);
}

Synth HammerHit() {
    Synth s(0.55f);
    Hit(s, Boom(0.8f, 0.12f, 0.35f), 180, 0);
    Hit(s, NoiseBurst(0.8f, 0.04f, 5500, 2000, 0, 31), 0, 0);
    Hit(s, NoiseBurst(0.4f, 0.15f, 1500, 400, 0, 37), 0, 0.01f);
    // With metal at 1.5 the first overtone sits at 2475 Hz, between the 1650 Hz strike and its
    // upper partial at 4950 Hz, which gives the blow its clank.
    Bell(s, 1650, 0, 0.16f, 0.28f, 1.5f);
    return Finish(s);
}

// One second of engine that repeats exactly: 36 firings, each a short resonant pulse that
// starts and ends at zero, the cylinders alternating in strength.
Synth CarSound() {
    // Integer division: the sample rate has to be a multiple of 36 for the last firing to end
    // exactly at the seam. At 44100 samples a second the period would be 1225.
    constexpr std::size_t kPeriod = Synth::sampleRate / 36;  // samples between firings
    Synth s(1.0f);
    Synth rumble(1.0f);
    // Steady noise for the whole second: attack and decay last 0.1 ms and the sustain is full. It
    // is never mixed in by itself, only read sample by sample below and shaped by each firing.
    rumble.Note({.wave = Wave::Noise, .envelope = {0.0001f, 0.0001f, 1, 0.0001f}, .amplitude = 1, .lowPass = 900}, 0, 0,
                1.0f);
    // Six strengths go evenly into 36 firings, so the alternation also carries on unbroken across
    // the seam. A table whose length doesn't divide 36 would make the loop audible.
    const float strength[] = {1.0f, 0.78f, 0.95f, 0.82f, 1.0f, 0.74f};
    auto out = s.Samples();
    auto noise = rumble.Samples();
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t firing = i / kPeriod;
        const float x = float(i % kPeriod) / kPeriod;
        // Time restarts at each firing, so the two sines begin at phase zero every pulse and all
        // firings share one waveform apart from strength and noise.
        const float tau = float(i % kPeriod) / Synth::sampleRate;
        // The peak is at x = 0.25, where 0.25 * 0.75 * 0.75 * 0.75 * 9.5 comes to about 1.0: a
        // quick rise and a longer fall. The zero at both ends also hides the noise's own jump at
        // the seam.
        const float shape = x * (1 - x) * (1 - x) * (1 - x) * 9.5f;  // 0 at both ends, peak near 1
        const float body = std::sin(6.2831853f * 105 * tau) + 0.5f * std::sin(6.2831853f * 310 * tau);
        out[i] = strength[firing % 6] * shape * (body + 1.2f * noise[i]);
    }
    // Filtering changes the peak, so it comes before Normalise.
    s.LowPass(1800, true);
    s.Normalise(kPeakDb);  // no fades: they would dip at the seam
    return s;
}

// --- music --------------------------------------------------------------------------------

Synth Drums(float bpm, int bars) {
    // Four beats to a bar: 8 bars at 128 bpm last 15 s. Song sizes its buffer by the same formula,
    // so the kit fills the loop exactly.
    const float seconds = 4 * bars * 60 / bpm;
    Synth s(seconds);
    Voice kick = Boom(0.55f, 0.16f, 0.3f);
    Voice snare = NoiseBurst(0.3f, 0.12f, 6000, 0, 900, 5);
    Voice snareBody{.wave = Wave::Triangle, .envelope = Strike(0.07f), .amplitude = 0.25f};
    Voice hat = NoiseBurst(0.07f, 0.03f, 0, 0, 7000, 9);
    // Kick on beats one and three, snare and its body on two and four. The hat pattern is one beat
    // long, a half-beat rest and then a half-beat note, hence 4 * bars copies. The result isn't
    // normalised here, because Song still has to weigh it against the tracks.
    s.Sequence(kick, Repeat("C3 - C3 -", bars), bpm, 0, 0.2f);
    s.Sequence(snare, Repeat("- C4 - C4", bars), bpm, 0, 0.3f);
    s.Sequence(snareBody, Repeat("- G3 - G3", bars), bpm, 0, 0.2f);
    s.Sequence(hat, Repeat("-:0.5 C6:0.5", 4 * bars), bpm, 0, 0.1f);
    return s;
}

// One part of a Song. Its notes should add up to four beats for each bar, 32 for an eight-bar
// loop, rests included; the gate is handed on to Sequence.
struct Track {
    Voice voice;
    std::string notes;
    float gate;
};

// A loop of 4/4 bars over the drum kit.
Synth Song(float bpm, int bars, const std::vector<Track>& tracks, float drums) {
    Synth s(4 * bars * 60 / bpm);
    for (const Track& t : tracks) s.Sequence(t.voice, t.notes, bpm, 0, t.gate);
    s.Mix(Drums(bpm, bars), drums);
    return FinishLoop(s);
}

// Eight quavers up and down a chord, from its root.
std::string Arpeggio(std::string_view a, std::string_view b, std::string_view c, std::string_view d,
                     std::string_view e) {
    // Eight half-beat notes make exactly one bar: C4 E4 G4 C5 E5 C5 G4 E4 for a C chord. The root
    // isn't repeated at the end, so the next bar can start on its own.
    std::string out;
    for (std::string_view n : {a, b, c, d, e, d, c, b}) ((out += n) += ":0.5") += ' ';
    return out;
}

Synth MainMenu() {
    const std::string arps = Arpeggio("C4", "E4", "G4", "C5", "E5") + Arpeggio("A3", "C4", "E4", "A4", "C5") +
                             Arpeggio("F3", "A3", "C4", "F4", "A4");
    // Six quavers and a beat of rest, still four beats in all. The rest lets the figure die away
    // before the loop's seam; the other parts end in a rest too, such as the chords' 3.3 beats
    // plus 0.7.
    const std::string lastArp = "G3:0.5 B3:0.5 D4:0.5 G4:0.5 B4:0.5 G4:0.5 -:1";
    return Song(128, 8,
                {{Voice{.wave = Wave::Saw,
                        .envelope = {0.005f, 0.25f, 0.55f, 0.08f},
                        .amplitude = 0.3f,
                        .lowPass = 650,
                        .lowPassEnd = 400},
                  "C2:1.5 C2:0.5 G2 C3  A1:1.5 A1:0.5 E2 A2  F1:1.5 F1:0.5 C2 F2  G1:1.5 G1:0.5 D2 G2 "
                  "C2:1.5 C2:0.5 G2 C3  A1:1.5 A1:0.5 E2 A2  F1:1.5 F1:0.5 C2 F2  G1:1.5 G1:0.5 D2 -",
                  0.85f},
                 {Voice{.wave = Wave::Saw,
                        .envelope = {0.25f, 0.3f, 0.7f, 0.3f},
                        .amplitude = 0.1f,
                        .lowPass = 1400,
                        .detune = 12},
                  "C4+E4+G4:4 A3+C4+E4:4 F3+A3+C4:4 G3+B3+D4:4 "
                  "C4+E4+G4:4 A3+C4+E4:4 F3+A3+C4:4 G3+B3+D4:3.3 -:0.7",
                  0.92f},
                 {Voice{.wave = Wave::Triangle, .envelope = Strike(0.18f, 0.002f), .amplitude = 0.16f, .lowPass = 3000},
                  arps + Arpeggio("G3", "B3", "D4", "G4", "B4") + arps + lastArp, 0.5f},
                 {Voice{.wave = Wave::Triangle,
                        .envelope = {0.02f, 0.1f, 0.7f, 0.12f},
                        .amplitude = 0.3f,
                        .lowPass = 4000,
                        .vibrato = 0.15f,
                        .detune = 6},
                  "E5:1.5 D5:0.5 C5 G4  A4:1.5 B4:0.5 C5 E5  F5:1.5 E5:0.5 D5 C5  D5:3 - "
                  "E5:1.5 D5:0.5 C5 G5  A5:1.5 G5:0.5 E5 C5  D5:1.5 E5:0.5 F5 A5  G5:2 D5 -",
                  0.85f}},
                0.6f);
}

// Root quavers with the octave on the off-beats.
std::string Drive(std::string_view low, std::string_view high) {
    std::string out;
    for (std::string_view n : {low, low, high, low, low, high, low, high}) ((out += n) += ":0.5") += ' ';
    return out;
}

Synth GameplayMusic() {
    // Three bars. The call below plays them, a G bar, the three again and a closing bar of six
    // quavers and a beat's rest: eight bars, silent at the seam.
    const std::string drive = Drive("A1", "A2") + Drive("F1", "F2") + Drive("C2", "C3");
    return Song(
        140, 8,
        {{Voice{.wave = Wave::Saw, .envelope = {0.003f, 0.12f, 0.3f, 0.05f}, .amplitude = 0.32f, .lowPass = 750},
          drive + Drive("G1", "G2") + drive + "E1:0.5 E1:0.5 E2:0.5 E1:0.5 E1:0.5 E2:0.5 -:1", 0.8f},
         {Voice{.wave = Wave::Saw,
                .envelope = {0.1f, 0.3f, 0.6f, 0.2f},
                .amplitude = 0.08f,
                .lowPass = 1200,
                .detune = 10},
          "A3+C4+E4:4 F3+A3+C4:4 C4+E4+G4:4 G3+B3+D4:4 "
          "A3+C4+E4:4 F3+A3+C4:4 C4+E4+G4:4 E3+G#3+B3:3.2 -:0.8",
          0.92f},
         {Voice{.wave = Wave::Square,
                .envelope = {0.01f, 0.1f, 0.6f, 0.08f},
                .amplitude = 0.17f,
                .lowPass = 2600,
                .vibrato = 0.2f,
                .pulseWidth = 0.3f},
          "A4 C5:0.5 E5 D5:0.5 C5:0.5 B4:0.5  C5:1.5 A4:0.5 F4 A4  G4:0.5 C5:0.5 E5 G5 E5  D5:2 B4 G4 "
          "A4 C5:0.5 E5 A5:0.5 G5:0.5 E5:0.5  F5:1.5 E5:0.5 C5 A4  G4:0.5 C5:0.5 E5 G5 C6  G#4 B4 E5 -",
          0.85f}},
        1.0f);
}

// A fanfare up the major chord; the last note rings over the full chord and a sparkle.
Synth LevelComplete() {
    constexpr float bpm = 150;
    Synth s(3.2f);
    const Envelope brass{0.005f, 0.1f, 0.7f, 0.2f};
    s.Sequence({.wave = Wave::Square, .envelope = brass, .amplitude = 0.22f, .lowPass = 3500, .pulseWidth = 0.25f},
               "C5:0.5 E5:0.5 G5:0.5 C6:0.5 -:0.25 G5:0.25 C6:2.5", bpm, 0, 0.9f);
    s.Sequence({.wave = Wave::Triangle, .envelope = brass, .amplitude = 0.2f},
               "C4:0.5 E4:0.5 G4:0.5 C5:0.5 -:0.25 G4:0.25 C5:2.5", bpm, 0, 0.9f);
    s.Sequence(
        {.wave = Wave::Saw, .envelope = {0.02f, 0.3f, 0.7f, 0.6f}, .amplitude = 0.08f, .lowPass = 2200, .detune = 10},
        "-:2.5 C4+E4+G4+C5:2.5", bpm, 0, 0.9f);
    s.Sequence({.wave = Wave::Triangle, .envelope = {0.005f, 0.2f, 0.6f, 0.3f}, .amplitude = 0.35f},
               "C3:0.5 - G2:0.5 -:1 C3:2.5", bpm, 0, 0.9f);
    const char* sparkle[] = {"E6", "G6", "C7"};
    // At 150 bpm a beat is 0.4 s. The run up takes 2.5 beats, so the long top note, the full chord
    // and the first sparkle all arrive at 1.0 s. A new tempo needs a new start time here.
    for (int i = 0; i < 3; ++i) Bell(s, Synth::NoteFrequency(sparkle[i]), 1.0f + 0.1f * i, 0.09f, 0.5f);
    s.Echo(0.2f, 0.25f);
    // A long fade for the echo's tail; the 5 ms fade in Finish alone would cut it short.
    s.FadeOut(0.3f);
    return Finish(s);
}

// A horn sliding down by semitones, the last note wavering as it fades.
Synth LevelFailed() {
    constexpr float bpm = 120;
    Synth s(3.4f);
    Voice horn{.wave = Wave::Saw, .envelope = {0.03f, 0.1f, 0.8f, 0.25f}, .amplitude = 0.3f, .lowPass = 1400};
    // Sequence gives back the time it reached, three beats at 0.5 s or 1.5 s in, and the last note
    // starts from there. The horn is changed only after this call, so the first three notes stay
    // steady and only the E4 wavers and darkens.
    float end = s.Sequence(horn, "G4 F#4 F4", bpm, 0, 0.92f);
    horn.vibrato = 0.35f;
    horn.vibratoRate = 5;
    horn.lowPassEnd = 600;
    s.Sequence(horn, "E4:3", bpm, end, 0.9f);
    s.Sequence({.wave = Wave::Triangle, .envelope = {0.01f, 0.2f, 0.6f, 0.3f}, .amplitude = 0.35f}, "C3 B2 Bb2 A2:3",
               bpm, 0, 0.9f);
    s.FadeOut(0.2f);
    return Finish(s);
}

// A clip's public facts beside the function that renders it, so the two can't drift apart.
struct Recipe {
    GameClipInfo info;
    Synth (*make)();
};

// The single list of game clips: GameClips reports it in this order and RecipeOf searches it. A
// new sound needs a row here to be playable by name. The loop flag belongs with a recipe built to
// meet its own start, through FinishLoop or as CarSound does.
constexpr Recipe kRecipes[] = {
    {{Sounds::buttonClick, false}, ButtonClick},
    {{Sounds::mainmenu, true}, MainMenu},
    {{Sounds::gameplayMusic, true}, GameplayMusic},
    {{Sounds::levelComplete, false}, LevelComplete},
    {{Sounds::levelFailed, false}, LevelFailed},
    {{Sounds::BombHit, false}, BombHit},
    {{Sounds::BarrelBreakingSound, false}, BarrelBreakingSound},
    {{Sounds::CarCrashSound, false}, CarCrashSound},
    {{Sounds::GroundHitSound, false}, GroundHitSound},
    {{Sounds::ThrowingSound, false}, ThrowingSound},
    {{Sounds::CarSound, true}, CarSound},
    {{Sounds::StoneHitProp, false}, StoneHitProp},
    {{Sounds::splash, false}, Splash},
    {{Sounds::timerWarning, false}, TimerWarning},
    {{Sounds::successfullyPurchased, false}, SuccessfullyPurchased},
    {{Sounds::hammerHit, false}, HammerHit},
    {{Sounds::starEarned, false}, StarEarned},
};

// Both maps are touched only with the mutex held. std::less<> lets clips be searched by
// string_view without building a string.
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
    std::map<std::string, std::shared_ptr<AudioClip>> files;  // by full path; null for one that would not play
};

// A plain search of the short table; nullptr marks a name that is not a game clip.
const Recipe* RecipeOf(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (r.info.name == name) return &r;
    return nullptr;
}

}  // namespace

std::span<const GameClipInfo> GameClips() {
    // Built once, on the first call, and kept, so the returned span stays valid after the function
    // ends.
    static const std::vector<GameClipInfo> infos = [] {
        std::vector<GameClipInfo> out;
        for (const Recipe& r : kRecipes) out.push_back(r.info);
        return out;
    }();
    return infos;
}

std::shared_ptr<AudioClip> SynthesiseGameClip(std::string_view name) {
    const Recipe* r = RecipeOf(name);
    return r ? r->make().ToClip(std::string(name)) : nullptr;
}

std::string GameClipFile(std::string_view name) {
    if (!RecipeOf(name)) return "";
    for (const char* extension : {".ogg", ".wav"}) {
        std::string file = "sounds/" + std::string(name) + extension;
        if (Assets::Exists(file)) return file;
    }
    return "";
}

std::shared_ptr<AudioClip> MakeGameClip(std::string_view name, Log& log) {
    static Cache* cache = new Cache;  // never destroyed: clips may outlive every engine
    // Held through loading and rendering, so two threads asking for the same new clip get one
    // shared result instead of making it twice. The cost is that requests for other clips wait
    // meanwhile.
    std::lock_guard lock(cache->mutex);
    if (std::string file = GameClipFile(name); !file.empty()) {
        // Kept by its full path, so another asset root (a test's) finds its own file.
        auto [it, fresh] = cache->files.try_emplace(Assets::PathOf(file));
        // try_emplace has already stored a null entry. If loading fails it stays null, so later
        // calls neither retry the file nor repeat the warning, and fall through to the synthesised
        // clip.
        if (fresh) {
            std::string error;
            it->second = AudioClip::Load(std::string(name), file, error);
            if (!it->second)
                log.Warning("sound " + Quoted(it->first) + " does not play (" + error + "): the game's own \"" +
                            std::string(name) + "\" plays instead");
        }
        if (it->second) return it->second;
    }
    if (auto it = cache->clips.find(name); it != cache->clips.end()) return it->second;
    auto clip = SynthesiseGameClip(name);
    // Unknown names give null and are not stored, so the map holds only real clips.
    if (clip) cache->clips.emplace(std::string(name), clip);
    return clip;
}
