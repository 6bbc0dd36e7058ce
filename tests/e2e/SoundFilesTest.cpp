// A sound designer's recordings: a file in the asset root's sounds/ under a clip's name plays
// in place of the synthesised clip, in the real menu scene; a file that will not play is said
// once and the game's own sound stays.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/GameClips.h"
#include "frontend/SoundManagerScript.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/core/Assets.h"
#include "scenes/GameScenes.h"
#include "state/ClipNames.h"
#include "tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using qt::test::TempDir;
using qt::test::TestEngine;

// The game's own asset root, seen through links, with a sounds/ folder of the test's own.
struct DesignerAssets {
    TempDir dir;
    std::string previous = qt::Assets::Root();
    DesignerAssets() {
        for (const fs::directory_entry& e : fs::directory_iterator(previous))
            fs::create_symlink(e.path(), fs::path(dir.path()) / e.path().filename());
        fs::create_directory(dir / "sounds");
        std::string error;
        EXPECT_TRUE(qt::Assets::Init(dir.path(), error)) << error;
    }
    ~DesignerAssets() {
        std::string error;
        qt::Assets::Init(previous, error);
    }
    std::string Sound(const std::string& file) const { return dir / ("sounds/" + file); }
};

// A 16-bit PCM WAV of a 440 Hz tone, written byte by byte as a recording tool would.
std::string Wav(int rate, int channels, float seconds) {
    std::string out;
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xff);
    };
    const auto frames = static_cast<std::uint32_t>(float(rate) * seconds);
    const std::uint32_t data = frames * std::uint32_t(channels) * 2;
    out += "RIFF";
    put(36 + data, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(std::uint32_t(channels), 2);
    put(std::uint32_t(rate), 4);
    put(std::uint32_t(rate * channels * 2), 4);
    put(std::uint32_t(channels * 2), 2);
    put(16, 2);
    out += "data";
    put(data, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double s = 0.5 * std::sin(2 * M_PI * 440 * double(i) / rate);
        for (int c = 0; c < channels; ++c) put(std::uint16_t(std::int16_t(std::lround(s * 32767))), 2);
    }
    return out;
}

// Log entries that mention `text`.
long Mentions(const qt::Log& log, const std::string& text) {
    return std::count_if(log.Entries().begin(), log.Entries().end(),
                         [&text](const qt::LogEntry& e) { return e.text.find(text) != std::string::npos; });
}

std::vector<std::int16_t> Samples(const std::shared_ptr<qt::AudioClip>& clip) {
    return {clip->samples().begin(), clip->samples().end()};
}

TEST(SoundFilesTest, AFileInTheAssetRootReplacesItsNamesakeAndABadOneKeepsTheGameSound) {
    DesignerAssets assets;
    const std::string click = Wav(44100, 2, 0.25f);
    qt::test::WriteFile(assets.Sound("buttonClick.wav"), click);
    qt::test::WriteFile(assets.Sound("levelComplete.wav"), Wav(22050, 1, 0.5f));  // converted on load
    // The mixer's decoders (OGG...) tell a file by its content; a WAV under .ogg takes that way.
    qt::test::WriteFile(assets.Sound("GroundHitSound.ogg"), Wav(48000, 2, 0.3f));
    qt::test::WriteFile(assets.Sound("BombHit.wav"), "RIFF, but no sound in it");
    qt::test::WriteFile(assets.Sound("CarCrashSound.wav"), Wav(44100, 2, 0));
    qt::test::WriteFile(assets.Sound("noSuchClip.wav"), Wav(44100, 2, 0.1f));

    TestEngine t;
    RegisterGameScenes(*t.engine);
    t->LoadSceneNow("MainMenu");
    t.Frames(2);
    auto* sound = t.scene().FindObjectOfType<SoundManagerScript>();
    ASSERT_TRUE(sound);

    struct Case {
        std::shared_ptr<qt::AudioClip> clip;
        const char* name;
        float fileSeconds;  // 0: the file will not play, the synthesised clip stays
    };
    const Case cases[] = {
        {sound->buttonClick_Clip, Sounds::buttonClick, 0.25f},
        {sound->levelComplete_Clip, Sounds::levelComplete, 0.5f},
        {sound->GroundHitSound, Sounds::GroundHitSound, 0.3f},
        {sound->BombHit, Sounds::BombHit, 0},
        {sound->CarCrashSound, Sounds::CarCrashSound, 0},
        {sound->levelFailed_Clip, Sounds::levelFailed, 0},  // no file at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.clip);
        EXPECT_EQ(c.clip->name(), c.name);
        if (c.fileSeconds > 0) {
            EXPECT_NEAR(c.clip->length(), c.fileSeconds, 0.002);
            EXPECT_NE(Samples(c.clip), Samples(SynthesiseGameClip(c.name)));
        } else {
            EXPECT_EQ(Samples(c.clip), Samples(SynthesiseGameClip(c.name)));
        }
    }
    std::vector<std::int16_t> recorded((click.size() - 44) / 2);  // after the header, little-endian
    std::memcpy(recorded.data(), click.data() + 44, recorded.size() * 2);
    EXPECT_EQ(Samples(sound->buttonClick_Clip), recorded) << "the game's own format plays sample for sample";

    const auto& log = t->log();
    for (const char* bad : {"BombHit.wav", "CarCrashSound.wav"})
        EXPECT_EQ(Mentions(log, std::string("sounds/") + bad), 1) << bad << ": one line";
    EXPECT_EQ(Mentions(log, "noSuchClip"), 0) << "a name the game never plays is left alone";

    t->LoadSceneNow("MainMenu");  // a scene made again says nothing new
    t.Frames(1);
    EXPECT_EQ(Mentions(log, "sounds/BombHit.wav"), 1);
}

}  // namespace
