// SVG rasters kept on disk between runs: found again by a restart, missed when the file or
// the size changes, and a damaged cache file ignored and written anew; and the sizes SVG
// documents give themselves.
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "runtime/render/Camera.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextureCache.h"
#include "tests/TestSupport.h"
#include "tests/runtime/render/PixelProbe.h"

using namespace qt;
using qt::test::PixelProbe;
using qt::test::Rgb;
using qt::test::TempDir;

namespace {

// The rectangle fills the whole 40 x 20 picture, so any pixel inside it shows the fill colour.
std::string Svg(const char* fill) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)") +
           R"(<rect width="40" height="20" fill=")" + fill + R"("/></svg>)";
}

struct Outcome {
    // Both counters belong to the engine of a single run, so they start from zero at each Start.
    long rasterised, fromDisk;
    Rgb centre;
};

// One start of the game on `data`: a camera and the picture, one frame drawn.
Outcome Start(const TempDir& data, const std::string& svg) {
    // The engine lives only as long as this call. Its end stands for the game closing, and another
    // call with the same folder is a restart that finds what the last one left on disk.
    qt::test::TestEngine t(qt::test::HeadlessConfig(data.path()));
    auto* camera = t.scene().CreateObject("camera")->AddComponent<Camera>();
    camera->orthographicSize = 5;
    auto* r = t.scene().CreateObject("picture")->AddComponent<SpriteRenderer>();
    // At 10 pixels a unit the picture is 4 x 2 units in a view 10 units high, so it covers the
    // middle, where the pixel is read.
    r->sprite = t->graphics().LoadSprite(svg, 10);
    t.Frames(1);
    const TextureCache& textures = t->graphics().textures();
    PixelProbe image(*t.engine, data / "shot.png");
    // Read after the probe has run its own frame, so a raster needlessly made again on that frame
    // would be counted too.
    return {textures.rasterisedCount(), textures.diskHits(), image.At(640, 360)};
}

std::vector<std::filesystem::path> CacheFiles(const TempDir& data) {
    std::vector<std::filesystem::path> files;
    // With the error code, a missing cache folder gives an empty list instead of an exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(data / "cache", ec))
        if (e.path().extension() == ".raster") files.push_back(e.path());
    return files;
}

}  // namespace

TEST(RasterCache, ARestartReadsTheRasterAndADamagedOrStaleOneIsMadeAgain) {
    TempDir data;
    const std::string svg = data / "box.svg";
    qt::test::WriteFile(svg, Svg("#ff0000"));
    const Outcome first = Start(data, svg);
    EXPECT_EQ(first.rasterised, 1);
    EXPECT_EQ(first.centre, (Rgb{255, 0, 0}));
    // Exactly one file, so taking the first below does not depend on the order in which the folder
    // is listed.
    ASSERT_EQ(CacheFiles(data).size(), 1u);
    const std::filesystem::path file = CacheFiles(data)[0];
    const std::string good = qt::test::ReadFile(file.string());
    EXPECT_EQ(data.path() + "/cache/images", file.parent_path().string());  // beside the save, not in it

    const Outcome again = Start(data, svg);
    EXPECT_EQ(again.rasterised, 0);
    EXPECT_EQ(again.fromDisk, 1);
    EXPECT_EQ(again.centre, (Rgb{255, 0, 0}));

    struct Damage {
        const char* name;
        std::string bytes;
    };
    std::string flipped = good;
    // XOR with a nonzero value is sure to change the byte while the length stays the same, so a
    // check of the size alone would not notice this damage.
    flipped[flipped.size() / 2] ^= 0x5a;
    const Damage damages[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"a pixel changed", flipped},
        {"foreign", std::string(good.size(), 'x')},
        {"trailing bytes", good + "more"},
    };
    // Each round overwrites the file that the round before had restored, so the damages do not add
    // up. "trailing bytes" begins with the whole good file: a reader that stopped after the part
    // it expected would wrongly accept it.
    for (const Damage& d : damages) {
        qt::test::WriteFile(file.string(), d.bytes);
        const Outcome run = Start(data, svg);
        EXPECT_EQ(run.rasterised, 1) << d.name;
        EXPECT_EQ(run.centre, (Rgb{255, 0, 0})) << d.name;
        // Compared with the first run's bytes, so the cache file may hold nothing that differs
        // from run to run, such as a time.
        EXPECT_EQ(qt::test::ReadFile(file.string()), good) << d.name << ": written anew";
    }

    qt::test::WriteFile(svg, Svg("#00ff00"));  // the picture changed: the old raster is not it
    // Both colours are seven characters long, so the SVG's length has not changed: a cache that
    // told files apart by path and length alone would still show red here.
    const Outcome changed = Start(data, svg);
    EXPECT_EQ(changed.rasterised, 1);
    EXPECT_EQ(changed.centre, (Rgb{0, 255, 0}));
}

TEST(RasterCache, WithoutADataFolderThereIsNoDiskCache) {
    TempDir data;
    const std::string svg = data / "box.svg";
    qt::test::WriteFile(svg, Svg("#ff0000"));
    EngineConfig config;
    config.dataDir = "";  // progress in memory only
    qt::test::TestEngine t(config, qt::test::Drawing::EveryFrame);  // it counts what drawing does
    t.scene().CreateObject("camera")->AddComponent<Camera>();
    t.scene().CreateObject("picture")->AddComponent<SpriteRenderer>()->sprite = t->graphics().LoadSprite(svg);
    t.Frames(1);
    // The picture is still made and drawn; without the disk cache only the reuse by a later run is
    // lost.
    EXPECT_EQ(t->graphics().textures().rasterisedCount(), 1);
    EXPECT_FALSE(t->graphics().textures().disk().Enabled());
}

TEST(SvgSize, WidthAndHeightInPixelsElseTheViewBox) {
    struct Case {
        const char* svg;
        // Empty when the document gives no size in pixels.
        std::optional<glm::vec2> size;
    };
    // `stroke-width` must not be taken for `width`. A viewBox gives its last two numbers, with
    // spaces or commas between them, so "10,10,64,32" is 64 x 32. It counts only where width and
    // height are absent: at 100% the answer is no size, not the 5 x 5 of the viewBox.
    const Case cases[] = {
        {R"(<svg width="40" height="20">)", glm::vec2(40, 20)},
        {R"(<?xml version="1.0"?><!-- art --><svg xmlns="x" width='12.5px' height='8px'>)", glm::vec2(12.5f, 8)},
        {R"(<svg stroke-width="3" viewBox="0 0 300 120">)", glm::vec2(300, 120)},
        {R"(<svg viewBox="10,10,64,32">)", glm::vec2(64, 32)},
        {R"(<svg width="100%" height="100%" viewBox="0 0 5 5">)", std::nullopt},
        {R"(<svg width="4cm" height="2cm">)", std::nullopt},
        {R"(<svg>)", std::nullopt},
        {"not a picture", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TextureCache::SvgSize(c.svg), c.size) << c.svg;
}
