// The look of each band of levels, seen on the real gameplay scene headless: the band table
// picks the look by level, the sky, trees and props show it, a broken table leaves every
// level the plain look with one line, and the bars beside the view show the same world as
// the view, dimmed.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/core/Log.h"
#include "runtime/platform/SimulatedAdNetwork.h"
#include "runtime/render/Camera.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/Texture.h"
#include "scenes/BandLook.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelData.h"
#include "state/GameConstants.h"
#include "state/Tags.h"
#include "tests/TestSupport.h"
#include "tests/runtime/render/PixelProbe.h"

using namespace qt;
using namespace qt::test;

namespace {

struct Level {
    TestEngine t;
    Level(int number, int width, int height) : t(Config(width, height)) {
        GameConstants::ResetAllStatic();
        t->store().SetInt(SimulatedAdNetwork::kConsentKey, int(ConsentStatus::Consented));
        RegisterGameScenes(*t.engine);
        GameConstants::levelNo = number;
        t->LoadSceneNow("GamePlay");
        t.Frames(3);
    }
    static EngineConfig Config(int width, int height) {
        EngineConfig config;
        config.width = width;
        config.height = height;
        config.ads = "nofill";
        return config;
    }
    std::vector<SpriteRenderer*> Named(const std::string& name) {
        std::vector<SpriteRenderer*> found;
        for (SpriteRenderer* r : t.scene().FindObjectsOfType<SpriteRenderer>())
            if (r->gameObject().name == name) found.push_back(r);
        return found;
    }
};

BandTable ShippedBands() {
    Log log;
    log.SetEcho(false);
    BandTable table = BandTable::Load("config/bands.json", 50, log);
    EXPECT_TRUE(log.Entries().empty());
    return table;
}

int Distance(Rgb a, Color b) {
    return std::abs(a.r - int(b.r * 255)) + std::abs(a.g - int(b.g * 255)) + std::abs(a.b - int(b.b * 255));
}

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(BandLook, EachLevelShowsItsBandsSkyTreesAndProps) {
    const BandTable bands = ShippedBands();
    struct Case {
        int level;
        const char* band;
        bool played;  // loaded and looked at, besides picked from the table
    };
    const Case cases[] = {{1, "spring morning", false}, {5, "spring morning", true},  {10, "spring morning", false},
                          {11, "summer noon", false},   {25, "autumn evening", true}, {35, "winter", false},
                          {45, "night", true},          {50, "night", false}};
    Log log;
    log.SetEcho(false);
    const GameData data = LoadGameData(log);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const BandLook& look = bands.ForLevel(c.level);
        EXPECT_EQ(look.name, c.band);
        if (!c.played) continue;
        Level level(c.level, 1280, 720);
        // The top of the sky is the band's, not the level's own colour at the horizon.
        PixelProbe shot(*level.t.engine, level.t.dir / "shot.png");
        const Rgb top = shot.At(640, 3);
        EXPECT_LT(Distance(top, look.skyTop), Distance(top, data.levels[size_t(c.level - 1)].sky)) << top;
        int trees = 0;
        for (SpriteRenderer* tree : level.Named("Tree")) {
            bool ofTheBand = false;
            for (const std::string& kind : look.trees) ofTheBand |= EndsWith(tree->sprite->texture()->name(), kind);
            EXPECT_TRUE(ofTheBand) << tree->sprite->texture()->name();
            ++trees;
        }
        EXPECT_GT(trees, 0);
        // Props (and so the pieces they break into) are drawn in the band's light.
        for (GameObject* prop : level.t.scene().FindGameObjectsWithTag(Tags::Prop)) {
            const std::shared_ptr<Texture>& shown = prop->GetComponent<SpriteRenderer>()->sprite->texture();
            EXPECT_EQ(shown, level.t->graphics().LoadSprite(shown->name(), 100, 2, look.propTint)->texture())
                << prop->name;
        }
    }
}

TEST(BandLook, ABrokenTableIsOneLineAndThePlainLook) {
    TempDir dir;
    struct Case {
        const char* name;
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"not JSON", "{\"bands\": [", "parse error"},
        {"a level in no band", R"({"bands": [{"name": "a", "levels": [1, 20]}, {"name": "b", "levels": [22, 50]}]})",
         "level 21 is in 0 bands; each level belongs to one"},
        {"levels in two bands", R"({"bands": [{"name": "a", "levels": [1, 30]}, {"name": "b", "levels": [30, 50]}]})",
         "level 30 is in 2 bands"},
        {"half a level", R"({"bands": [{"name": "a", "levels": [1, 49.5]}]})", "two whole numbers"},
        {"a tree that is not there", R"({"bands": [{"name": "a", "levels": [1, 50], "trees": ["scenery/palm.svg"]}]})",
         "bands[0].trees[0] is \"scenery/palm.svg\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir / "bands.json", c.text);
        Log log;
        log.SetEcho(false);
        const BandTable table = BandTable::Load(dir / "bands.json", 50, log);
        ASSERT_EQ(log.Entries().size(), 1u);
        const std::string& line = log.Entries()[0].text;
        EXPECT_NE(line.find("band file " + (dir / "bands.json") + " is broken ("), std::string::npos) << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        EXPECT_NE(line.find("every level keeps the plain look"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(table.ForLevel(45).name, "plain");
    }
}

// What a view as wide as the window would show, with the dark shade over it.
Rgb Dimmed(Rgb c) {
    constexpr float kShade = 0.32f;
    auto mix = [&](int v, float dark) { return int(std::lround(v * (1 - kShade) + dark * 255 * kShade)); };
    return {mix(c.r, 0.04f), mix(c.g, 0.03f), mix(c.b, 0.06f)};
}

TEST(BandLook, TheBarsShowTheWorldBesideTheViewDimmed) {
    struct Size {
        int width, height;
    };
    for (Size size : {Size{2400, 1080}, Size{1024, 768}}) {
        SCOPED_TRACE(size.width);
        Level level(25, size.width, size.height);
        level.t->time().timeScale = 0;  // the same moment twice
        level.t.Frames(1);
        PixelProbe boxed(*level.t.engine, level.t.dir / "boxed.png");
        Camera* camera = level.t.scene().Find("GameplayCamera")->GetComponent<Camera>();
        const Rect view = level.t->graphics().MappingFor(*camera).Viewport();
        camera->aspect = 0;  // the window's own shape, at the same scale
        camera->orthographicSize *= float(size.height) / view.height;
        level.t.Frames(1);
        PixelProbe wide(*level.t.engine, level.t.dir / "wide.png");
        // Every pixel of the bars, but for what only the view draws (car, props) and the HUD.
        int pixels = 0, same = 0;
        for (int y = 0; y < boxed.height(); y += 3)
            for (int x = 0; x < boxed.width(); x += 3) {
                if (view.Contains({x + 0.5f, y + 0.5f})) continue;
                const Rgb a = boxed.At(x, y), b = Dimmed(wide.At(x, y));
                ++pixels;
                same += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 12;
            }
        ASSERT_GT(pixels, 0);
        EXPECT_GT(same * 10, pixels * 8) << same << " of " << pixels;
    }
}

}  // namespace
