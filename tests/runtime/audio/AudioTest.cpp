// Audio sources on the real mixer (SDL's dummy driver), the listener volume, and the
// synthesised game clips.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "frontend/GameClips.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/audio/Synth.h"
#include "tests/TestSupport.h"

using namespace qt;
using qt::test::TestEngine;

namespace {

struct AudioTest : ::testing::Test {
    TestEngine t;
    // The component is already awake and enabled when its clip is filled in, so a test has to call
    // Play, or switch the source off and on with playOnAwake set, before anything sounds.
    AudioSource* NewSource(const char* clip, const char* name = "speaker") {
        auto* source = t.scene().CreateObject(name)->AddComponent<AudioSource>();
        source->clip = MakeGameClip(clip, t->log());
        return source;
    }
};

TEST_F(AudioTest, SourcePlaysOnTheMixerAndReportsUntilTheClipRunsOut) {
    ASSERT_TRUE(t->audio().Open()) << "headless audio goes through the dummy driver";
    AudioSource* once = NewSource("GroundHitSound");
    AudioSource* looping = NewSource("GroundHitSound");
    looping->loop = true;
    once->Play();
    looping->Play();
    EXPECT_TRUE(once->isPlaying());
    EXPECT_EQ(once->lastPlayed(), "GroundHitSound");
    EXPECT_EQ(once->playCount(), 1);
    EXPECT_GT(once->AppliedVolume(), 0.99f);
    // The extra 0.05 s is three frames, enough to be past the end of the clip. The looping source
    // began with the same clip at the same moment, so it shows that looping alone makes the
    // difference.
    t.Seconds(once->clip->length() + 0.05);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looping->isPlaying());
    looping->Stop();
    EXPECT_FALSE(looping->isPlaying());
}

// A pitched play is the clip resampled: shorter and higher by the pitch, made once and reused.
TEST_F(AudioTest, APitchedPlayIsTheClipFasterAndHigherMadeOnce) {
    // Half a second of a 441 Hz sine. At 44100 samples a second one cycle takes exactly 100
    // samples.
    std::vector<float> tone(AudioClip::sampleRate / 2);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(6.2831853f * 441.0f * float(i) / 44100.0f);
    auto clip = AudioClip::FromMono("tone", tone);
    // Counts sign changes, two for each cycle, so dividing by the length gives about 882 a second
    // for the unpitched tone and about 1102 at pitch 1.25. The step of two stays on one channel of
    // the interleaved samples, and the loop starts at 2 because it looks back one frame.
    auto crossings = [](const AudioClip& c) {
        int n = 0;
        auto s = c.samples();
        for (std::size_t i = 2; i < s.size(); i += 2) n += (s[i - 2] < 0) != (s[i] < 0);
        return n;
    };
    // Pitch 1 hands back the clip itself, not an equal copy, which is why the pointers are
    // compared.
    EXPECT_EQ(clip->AtPitch(1).get(), clip.get());
    for (float pitch : {0.8f, 1.25f}) {
        auto high = clip->AtPitch(pitch);
        EXPECT_EQ(high->name(), "tone");
        EXPECT_NEAR(high->length(), clip->length() / pitch, 0.002f) << pitch;
        EXPECT_NEAR(float(crossings(*high)) / high->length(), pitch * float(crossings(*clip)) / clip->length(), 6.0f)
            << pitch << ": the tone moves with the pitch";
        EXPECT_EQ(clip->AtPitch(pitch).get(), high.get()) << pitch << ": made once";
    }
    AudioSource* source = NewSource("GroundHitSound");
    source->clip = clip;
    source->pitch = 1.25f;
    source->Play();
    EXPECT_EQ(source->lastPitch(), 1.25f);
    // The clip lasts 0.5 s, or 0.4 s at pitch 1.25. The wait of 0.43 s falls between the two, so a
    // source that ignored the pitch would still be playing.
    t.Seconds(clip->length() / 1.25 + 0.03);
    EXPECT_FALSE(source->isPlaying()) << "the faster clip runs out sooner";
}

TEST_F(AudioTest, OneShotOverlaysWithoutReplacingTheClip) {
    AudioSource* source = NewSource("mainmenu");
    source->Play();
    source->PlayOneShot(MakeGameClip("buttonClick", t->log()));
    // A one-shot goes into lastPlayed() and played() just as a normal play does, but the source's
    // own clip stays what it was.
    EXPECT_EQ(source->clip->name(), "mainmenu");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->lastPlayed(), "buttonClick");
    EXPECT_EQ(source->played(), (std::deque<std::string>{"mainmenu", "buttonClick"}));
    t.Seconds(0.5);
    EXPECT_TRUE(source->isPlaying()) << "the click ran out, the music did not";
}

TEST_F(AudioTest, SecondPlayRestartsWithOnlyTheNewClip) {
    AudioSource* source = NewSource("mainmenu");
    source->Play();
    source->clip = MakeGameClip("buttonClick", t->log());
    source->Play();
    // The click is over within 0.2 s, while the menu music would go on for longer, so silence here
    // means that the second Play replaced the first sound and did not overlay it.
    t.Seconds(0.2);
    EXPECT_FALSE(source->isPlaying()) << "the music was cut off by the click";

    source->clip = MakeGameClip("GroundHitSound", t->log());
    source->Play();
    t.Seconds(0.3);
    source->Play();  // the same clip again starts over
    // By now 0.6 s have passed since the first hit, more than the clip lasts, but only 0.3 s since
    // the restart. The source is still playing only because Play went back to the beginning. The
    // count of 4 below includes that repeat.
    t.Seconds(0.3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->playCount(), 4);
}

TEST_F(AudioTest, InactiveOrDisabledSourcesStayQuietAndDisablingStops) {
    AudioSource* disabled = NewSource("mainmenu");
    disabled->SetEnabled(false);
    AudioSource* inactive = NewSource("mainmenu");
    inactive->gameObject().SetActive(false);
    for (AudioSource* s : {disabled, inactive}) {
        // Both calls are refused while the source is off. They leave no trace in playCount either,
        // so a refused sound is not started late when the source comes on.
        s->Play();
        s->PlayOneShot(MakeGameClip("buttonClick", t->log()));
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->playCount(), 0);
    }
    AudioSource* playing = NewSource("mainmenu");
    // The source was enabled before this flag was set, so it has not played yet. Switching the
    // component off and on gives the first play and switching the object off and on gives the
    // second, hence the count of 2.
    playing->playOnAwake = true;
    playing->SetEnabled(false);
    playing->SetEnabled(true);  // play on awake: each time it comes on
    EXPECT_TRUE(playing->isPlaying());
    playing->gameObject().SetActive(false);
    EXPECT_FALSE(playing->isPlaying());
    playing->gameObject().SetActive(true);
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_EQ(playing->playCount(), 2);
}

TEST_F(AudioTest, MuteSilencesTheChannelButKeepsPlaying) {
    AudioSource* source = NewSource("mainmenu");
    source->volume = 0.5f;
    source->Play();
    EXPECT_NEAR(source->AppliedVolume(), 0.5f, 0.01f);
    source->mute = true;
    // Mute is a plain field, so a frame is run before the channel's volume is read.
    t.Frames(1);
    EXPECT_EQ(source->AppliedVolume(), 0.0f);
    EXPECT_TRUE(source->isPlaying());
    source->mute = false;
    t.Frames(1);
    EXPECT_NEAR(source->AppliedVolume(), 0.5f, 0.01f);
}

TEST_F(AudioTest, ListenerVolumeClampsAndScalesEveryChannel) {
    AudioSource* source = NewSource("mainmenu");
    source->volume = 0.8f;
    source->Play();
    struct Case {
        float set, expected;
    };
    // Values outside 0 to 1 are clamped: -1 becomes 0 and 2 becomes 1. The order matters, as going
    // from 0 back to 1 shows that the source keeps its own 0.8. No frame runs between setting and
    // reading, so the new volume has to reach the channel at once.
    for (Case c : {Case{0.5f, 0.5f}, Case{-1, 0}, Case{2, 1}, Case{0, 0}, Case{1, 1}}) {
        t->audio().SetListenerVolume(c.set);
        EXPECT_EQ(t->audio().ListenerVolume(), c.expected) << c.set;
        EXPECT_NEAR(source->AppliedVolume(), 0.8f * c.expected, 0.015f) << c.set;
    }
}

TEST_F(AudioTest, SuspendHoldsAudioAndItsClock) {
    AudioSource* source = NewSource("GroundHitSound");
    source->Play();
    t->SendLifeEvent(LifeEvent::Background);
    EXPECT_TRUE(t->audio().Paused());
    // Sixty frames are a full second, longer than the clip, which is over within the 0.5 s given
    // after the return to the foreground. It can still be playing here only if its clock stood
    // still.
    t.Frames(60);
    EXPECT_TRUE(source->isPlaying()) << "no time passes in the background";
    t->SendLifeEvent(LifeEvent::Foreground);
    EXPECT_FALSE(t->audio().Paused());
    t.Seconds(0.5);
    EXPECT_FALSE(source->isPlaying());
}

// The device's own thread mixes in real time: wait (bounded) for that many more buffers.
Audio::Heard AfterBuffers(const Audio& audio, long long more) {
    // The target is counted from the moment of the call, so buffers mixed earlier do not shorten
    // the wait.
    const long long until = audio.Output().buffers + more;
    // Polls every 5 ms and gives up after about 5 s. On a timeout the counts are returned as they
    // stand, so the caller's expectations fail instead of the test hanging.
    for (int waited = 0; audio.Output().buffers < until && waited < 5000; waited += 5) SDL_Delay(5);
    return audio.Output();
}

TEST_F(AudioTest, OutputCountsWhatReachesTheSpeakersAndPausedIsSilent) {
    ASSERT_TRUE(t->audio().Open());
    AudioSource* music = NewSource("GroundHitSound");
    music->loop = true;
    music->Play();
    Audio::Heard playing = AfterBuffers(t->audio(), 4);
    EXPECT_GT(playing.audible, 0) << "a looping clip is heard";
    t->audio().SetPaused(true);
    const Audio::Heard before = AfterBuffers(t->audio(), 2);  // a buffer mixed before the pause may still come
    const Audio::Heard paused = AfterBuffers(t->audio(), 6);
    EXPECT_GE(paused.buffers, before.buffers + 6) << "the device goes on mixing silence";
    EXPECT_EQ(paused.audible, before.audible) << "nothing is heard while paused";
    t->audio().SetPaused(false);
    // The counts are running totals, so sound after the pause shows as growth over the last paused
    // reading, not as a value above zero.
    EXPECT_GT(AfterBuffers(t->audio(), 4).audible, paused.audible);
}

TEST_F(AudioTest, ChannelsGrowForManySourcesAndComeBackWhenTheyGo) {
    std::vector<GameObject*> objects;
    // Four sources more than the initial channels force the pool to grow. They loop so that none
    // can end and free its channel while the others start.
    for (int i = 0; i < Audio::initialChannels + 4; ++i) {
        AudioSource* s = NewSource("CarSound");
        s->loop = true;
        s->Play();
        objects.push_back(&s->gameObject());
    }
    const int grown = t->audio().ChannelCount();
    EXPECT_GT(grown, Audio::initialChannels);
    for (GameObject* o : objects) t.scene().Destroy(o);
    // Destroy takes effect at the end of a frame, so the channels are not free until one has run.
    t.Frames(1);
    // The same number of sources starts again. An unchanged channel count means that they took
    // over the freed channels; if these had leaked, the pool would have grown further.
    for (int i = 0; i < Audio::initialChannels + 4; ++i) NewSource("CarSound")->Play();
    EXPECT_EQ(t->audio().ChannelCount(), grown);
}

TEST(AudioDeviceTest, WithoutADeviceTheGameRunsSilentAndSourcesStillReport) {
    std::optional<std::string> previous;
    // The value is copied into a string because the pointer from getenv may stop being valid once
    // setenv changes the variable.
    if (const char* d = std::getenv("SDL_AUDIODRIVER")) previous = d;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);  // the environment outranks the engine's hint
    {
        // The inner scope keeps the engine's whole life inside the changed environment: it is
        // built after the variable is set and gone before the variable is restored.
        TestEngine t;
        EXPECT_FALSE(t->audio().Open());
        EXPECT_EQ(std::count_if(t->log().Entries().begin(), t->log().Entries().end(),
                                [](const LogEntry& e) { return e.text.starts_with("audio off"); }),
                  1);
        auto* source = t.scene().CreateObject("speaker")->AddComponent<AudioSource>();
        source->clip = MakeGameClip("CarSound", t->log());
        source->Play();
        source->PlayOneShot(MakeGameClip("buttonClick", t->log()));
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(source->played(), (std::deque<std::string>{"CarSound", "buttonClick"}));
    }
    // A variable that was unset before is removed again and not set to an empty text, so later
    // tests in this process see the environment they started with.
    if (previous)
        setenv("SDL_AUDIODRIVER", previous->c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// --- the synthesiser ----------------------------------------------------------------------

TEST(GameClipsTest, EveryClipIsAudibleUnclippedAndLoopsMeetAtSilence) {
    Log log;
    for (const GameClipInfo& info : GameClips()) {
        SCOPED_TRACE(std::string(info.name));
        auto clip = MakeGameClip(info.name, log);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), info.name);
        auto s = clip->samples();
        ASSERT_GT(s.size(), 0u);
        double energy = 0;
        int peak = 0;
        for (std::int16_t v : s) {
            // The squares are summed as doubles, since a clip's worth of 16-bit squares would
            // overflow an int. The root of their mean is the loudness that has to exceed 0.02 *
            // 32767, about 655.
            energy += double(v) * v;
            peak = std::max(peak, std::abs(int(v)));
        }
        EXPECT_GT(std::sqrt(energy / double(s.size())), 0.02 * 32767) << "audible";
        // A level of -3 dBFS is 10^(-3/20), about 0.708 of full scale.
        EXPECT_NEAR(peak / 32767.0, 0.708, 0.01) << "peaks at -3 dBFS, far from clipping";
        EXPECT_LT(std::abs(s.back()), 0.02 * 32767) << "ends at silence";
        if (info.loop) {
            // With the first and last samples both below about 655, the jump when the loop wraps
            // stays under about 1311, too small to be a loud click.
            EXPECT_LT(std::abs(s.front()), 0.02 * 32767) << "the seam is silent";
        }
    }
    // These compare pointers: a second request for a name gives the same clip object, while a name
    // that has no clip gives null.
    EXPECT_EQ(MakeGameClip("mainmenu", log), MakeGameClip("mainmenu", log)) << "one shared clip";
    EXPECT_EQ(MakeGameClip("timerwarning", log), nullptr);
    EXPECT_EQ(MakeGameClip("", log), nullptr);
}

TEST(GameClipsTest, SynthesisIsDeterministic) {
    // This calls the synthesiser directly. MakeGameClip would return one shared clip twice, and
    // the comparison would be of a clip with itself.
    auto a = SynthesiseGameClip("BombHit"), b = SynthesiseGameClip("BombHit");
    EXPECT_TRUE(std::ranges::equal(a->samples(), b->samples()));
}

TEST(SynthTest, PitchNames) {
    struct Case {
        const char* pitch;
        float hz;
    };
    // A plain number is read as a MIDI note: 60 is middle C, the same as C4, at 440 * 2^((60 - 69)
    // / 12) = 261.63 Hz. Text that is not a complete note gives 0: an unknown letter, a missing
    // octave, trailing characters or a lone dash.
    for (Case c : {Case{"A4", 440}, Case{"C4", 261.63f}, Case{"60", 261.63f}, Case{"F#3", 185.0f}, Case{"Bb2", 116.54f},
                   Case{"A0", 27.5f}, Case{"H2", 0}, Case{"C", 0}, Case{"", 0}, Case{"C4x", 0}, Case{"-", 0}})
        EXPECT_NEAR(Synth::NoteFrequency(c.pitch), c.hz, 0.01f) << c.pitch;
}

TEST(SynthTest, SequenceKeepsTimeAndEnvelopesStartAndEndAtSilence) {
    Synth s(2.0f);
    Voice v;
    v.envelope = {0.01f, 0.05f, 0.8f, 0.1f};
    // At 120 beats a minute the one-beat rest fills 0 to 0.5 s, the half-beat chord 0.5 to 0.75 s,
    // and the last rest, which has no length of its own and takes one beat, ends at 1.25 s.
    const float end = s.Sequence(v, "-:1 A4+E5:0.5 -", 120, 0, 1);  // half a second a beat
    EXPECT_FLOAT_EQ(end, 1.25f);
    auto samples = s.Samples();
    auto at = [&](float seconds) { return std::fabs(samples[std::size_t(seconds * Synth::sampleRate)]); };
    float before = 0, during = 0, after = 0;
    for (float x = 0; x < 0.5f; x += 0.001f) before = std::max(before, at(x));
    // The three windows avoid the edges of the note. The chord is held until 0.75 s and its
    // release of 0.1 s ends at 0.85 s, so the last window starts at 0.86 s.
    for (float x = 0.55f; x < 0.7f; x += 0.001f) during = std::max(during, at(x));
    for (float x = 0.86f; x < 2.0f; x += 0.001f) after = std::max(after, at(x));
    EXPECT_EQ(before, 0.0f);
    EXPECT_GT(during, 0.5f);
    EXPECT_EQ(after, 0.0f) << "held a quarter second, released in a tenth";
    EXPECT_LT(at(0.5f), 0.01f) << "the attack starts from silence";
}

}  // namespace
