// World rendering: letterboxed cameras, screen/world conversions, sprites from files and from
// code, sorting, lines, terrain polygons, particles and the text cache, read back from the
// PNG screenshots the headless renderer writes.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "runtime/core/Assets.h"
#include "runtime/engine/Engine.h"
#include "runtime/render/Camera.h"
#include "runtime/render/LineRenderer.h"
#include "runtime/render/ParticleSystem.h"
#include "runtime/render/PolygonRenderer.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UIImage.h"
#include "runtime/ui/UIText.h"
#include "runtime/ui/UIWorldView.h"
#include "tests/TestSupport.h"
#include "tests/runtime/render/PixelProbe.h"

using namespace qt;
using qt::test::PixelProbe;
using qt::test::Rgb;
using qt::test::SizedConfig;
using qt::test::TestEngine;

namespace {

size_t LogLines(Engine& engine, std::string_view part) {
    size_t n = 0;
    for (const LogEntry& e : engine.log().Entries()) n += e.text.find(part) != std::string::npos;
    return n;
}

constexpr Rgb kBlack{0, 0, 0}, kBlue{0, 0, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kYellow{255, 255, 0};

// A 300 x 100 window and a camera of aspect 1.5 and half height 5: the view is the 150 x 100
// pixels from x = 75, ten pixels per world unit, world (0, 0) at pixel (150, 50).
struct RenderTest : ::testing::Test {
    // These tests are about what drawing does, frame by frame.
    TestEngine t{SizedConfig(300, 100), qt::test::Drawing::EveryFrame};
    Camera* camera = nullptr;
    void SetUp() override {
        GameObject* o = t.scene().CreateObject("Main Camera");
        o->transform().SetPosition({0, 0, -10});
        camera = o->AddComponent<Camera>();
        camera->aspect = 1.5f;
        camera->orthographicSize = 5;
        camera->backgroundColor = Color::Bytes(0, 0, 255);
    }
    TextureCache& textures() { return t->graphics().textures(); }
    SpriteRenderer* Square(glm::vec2 at, Color color, std::string layer = "Default", int order = 0) {
        GameObject* o = t.scene().CreateObject("square");
        o->transform().SetPosition({at, 0});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::SolidRect(textures(), color, 100, 100);  // 1 x 1 units
        r->sortingLayerName = std::move(layer);
        r->sortingOrder = order;
        return r;
    }
    std::string Path(const std::string& name) { return t.dir / name; }
};

TEST_F(RenderTest, ScreenshotThroughTheEngineShowsBarsBackgroundAndSprite) {
    qt::test::TempDir dir;
    std::string shot = dir / "frame.png";
    EngineConfig config = SizedConfig(300, 100);
    config.screenshots = {{2, shot}};  // what --screenshot 2:PATH asks for
    TestEngine run(config);
    GameObject* cam = run.scene().CreateObject("camera");
    auto* c = cam->AddComponent<Camera>();
    c->aspect = 1.5f;
    c->backgroundColor = Color::Bytes(0, 0, 255);
    auto* red = run.scene().CreateObject("red")->AddComponent<SpriteRenderer>();
    red->sprite = Sprite::SolidRect(run->graphics().textures(), Color::Bytes(255, 0, 0), 100, 100);
    red->transform().SetPosition({2, 1, 0});
    run.Frames(2);

    PixelProbe image(shot);
    ASSERT_TRUE(image.ok());
    EXPECT_EQ(image.width(), 300);
    EXPECT_EQ(image.height(), 100);
    EXPECT_EQ(image.At(10, 50), kBlack);  // left bar
    EXPECT_EQ(image.At(74, 50), kBlack);
    EXPECT_EQ(image.At(75, 50), kBlue);  // first column of the view
    EXPECT_EQ(image.At(224, 50), kBlue);  // last column of the view
    EXPECT_EQ(image.At(225, 50), kBlack);  // right bar
    EXPECT_EQ(image.At(170, 40), kRed);  // world (2, 1)
    EXPECT_EQ(image.At(164, 40), kBlue);  // just left of the 10-pixel square
    EXPECT_EQ(image.At(170, 46), kBlue);  // just below it
}

TEST_F(RenderTest, BarsAreClearedEveryFrame) {
    camera->aspect = 0;  // first the whole window is view
    t.Frames(1);
    EXPECT_EQ(PixelProbe(*t.engine, Path("full.png")).At(10, 50), kBlue);
    camera->aspect = 1.5f;
    t.Frames(1);
    EXPECT_EQ(PixelProbe(*t.engine, Path("boxed.png")).At(10, 50), kBlack);
    camera->SetEnabled(false);  // no camera: nothing but black
    t.Frames(1);
    EXPECT_EQ(PixelProbe(*t.engine, Path("none.png")).At(150, 50), kBlack);
}

TEST_F(RenderTest, AFillingCameraDrawsTheWholeWorldBesideItsFrameAtTheFramesScale) {
    // The 1.5 frame keeps its scale and centre; the bars show world like the frame does.
    camera->fillScreen = true;
    Square({-10, 0}, Color::Bytes(255, 0, 0), "Middle");
    Square({10, 0}, Color::Bytes(0, 255, 0), "Front");
    t.Frames(1);
    PixelProbe image(*t.engine, Path("filled.png"));
    EXPECT_EQ(image.At(50, 50), kRed);  // world -10, left of the frame
    EXPECT_EQ(image.At(250, 50), kGreen);  // world 10, right of it
    EXPECT_EQ(image.At(10, 90), kBlue);  // the sky fills the whole window
    glm::vec3 world = camera->ScreenToWorldPoint({50, 50});  // the pointer meets the same world
    EXPECT_NEAR(world.x, -10, 1e-4f);
    EXPECT_NEAR(world.y, 0, 1e-4f);
}

TEST_F(RenderTest, SortingLayersThenOrderDecideWhatIsOnTop) {
    Square({-4, 0}, Color::Bytes(255, 255, 0), "Default", 50);
    Square({-4, 0}, Color::Bytes(0, 255, 0), "Front", -5);  // a later layer beats any order
    Square({0, 0}, Color::Bytes(255, 0, 0), "Middle", 2);
    Square({0, 0}, Color::Bytes(0, 255, 0), "Middle", 1);
    Square({4, 0}, Color::Bytes(255, 0, 0), "Middle", 0);
    Square({4, 0}, Color::Bytes(255, 255, 0), "Middle", 0);  // same place in the order: creation order
    SpriteRenderer* hidden = Square({4, 0}, Color::Bytes(0, 255, 0), "Front");
    hidden->SetEnabled(false);
    t.Frames(1);
    PixelProbe image(*t.engine, Path("sorted.png"));
    EXPECT_EQ(image.At(110, 50), kGreen);
    EXPECT_EQ(image.At(150, 50), kRed);
    EXPECT_EQ(image.At(190, 50), kYellow);
}

TEST_F(RenderTest, UnknownSortingLayerIsReportedOnceAndDrawnFirst) {
    Square({0, 0}, Color::Bytes(255, 0, 0), "Default");
    Square({0, 0}, Color::Bytes(0, 255, 0), "Sky");
    t.Frames(3);
    EXPECT_EQ(LogLines(*t.engine, "unknown sorting layer \"Sky\""), 1u);
    EXPECT_EQ(PixelProbe(*t.engine, Path("layers.png")).At(150, 50), kGreen);  // same layer, created later
}

TEST_F(RenderTest, ScreenAndWorldPointsConvertBothWays) {
    struct Case {
        float aspect;
        glm::vec3 cameraAt;
        glm::vec2 windowPoint;
        glm::vec2 world;
    };
    const Case cases[] = {
        {1.5f, {0, 0, -10}, {150, 50}, {0, 0}},
        {1.5f, {0, 0, -10}, {75, 0}, {-7.5f, 5}},  // top-left of the letterboxed view
        {1.5f, {10, 5, -10}, {225, 100}, {17.5f, 0}},  // bottom-right, camera moved
        {0.0f, {0, 0, -10}, {0, 50}, {-15, 0}},  // the window's own aspect: no bars
    };
    for (const Case& c : cases) {
        camera->aspect = c.aspect;
        camera->transform().SetPosition(c.cameraAt);
        glm::vec3 world = camera->ScreenToWorldPoint(c.windowPoint);
        EXPECT_NEAR(world.x, c.world.x, 1e-4f) << c.windowPoint.x;
        EXPECT_NEAR(world.y, c.world.y, 1e-4f) << c.windowPoint.y;
        glm::vec2 back = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, c.windowPoint.x, 1e-3f);
        EXPECT_NEAR(back.y, c.windowPoint.y, 1e-3f);
        glm::vec3 viaGraphics = t->graphics().ScreenToWorld(t.scene(), c.windowPoint);
        EXPECT_NEAR(viaGraphics.x, c.world.x, 1e-4f);
    }
}

TEST(ScreenMappingTest, HighDensityDisplaysMapPointsThroughPixels) {
    // A 150 x 50 point window backed by 300 x 100 pixels, letterboxed to 1.5.
    ScreenMapping m({150, 50}, {300, 100}, 1.5f, {0, 0}, 5);
    EXPECT_EQ(m.Viewport(), (Rect{75, 0, 150, 100}));
    EXPECT_EQ(m.PointToPixel({75, 25}), glm::vec2(150, 50));
    EXPECT_EQ(m.PointToWorld({75, 25}), glm::vec2(0, 0));
    EXPECT_EQ(m.PointToWorld({37.5f, 0}), glm::vec2(-7.5f, 5));
    // A window taller than the aspect gets bars above and below.
    EXPECT_EQ(ScreenMapping::Letterbox({300, 400}, 1.5f), (Rect{0, 100, 300, 200}));
}

TEST_F(RenderTest, SpritesScaleTurnAndMirrorAboutTheirPivot) {
    auto texture = textures().Make("half", [] {
        // Left half red, right half green: shows mirroring.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect left{0, 0, 50, 100}, right{50, 0, 50, 100};
        SDL_FillRect(s, &left, SDL_MapRGB(s->format, 255, 0, 0));
        SDL_FillRect(s, &right, SDL_MapRGB(s->format, 0, 255, 0));
        return s;
    });
    auto sprite =
        std::make_shared<Sprite>(texture, Rect{0, 0, 100, 100}, glm::vec2(0, 0), 50.0f);  // 2 x 2, pivot bottom-left
    auto place = [&](glm::vec2 at, glm::vec3 scale, float angle, bool flipX) {
        auto* r = t.scene().CreateObject("s")->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->flipX = flipX;
        r->transform().SetPosition({at, 0});
        r->transform().SetLocalScale(scale);
        r->transform().SetEulerAngles({0, 0, angle});
    };
    place({-7, -4}, {1, 1, 1}, 0, false);  // covers x -7..-5, y -4..-2
    place({-1, -4}, {1, 1, 1}, 0, true);  // mirrored about its pivot: x -3..-1
    place({1, 0}, {1, 1, 1}, 90, false);  // turned a quarter: x -1..1, y 0..2, red on the bottom
    place({3, -4}, {2, 1, 1}, 0, false);  // twice as wide: x 3..7
    t.Frames(1);
    PixelProbe image(*t.engine, Path("pivot.png"));
    auto at = [&](float x, float y) { return image.At(int(150 + x * 10), int(50 - y * 10)); };
    EXPECT_EQ(at(-6.5f, -3), kRed);
    EXPECT_EQ(at(-5.5f, -3), kGreen);
    EXPECT_EQ(at(-2.5f, -3), kGreen);  // mirrored: red ends up on the right
    EXPECT_EQ(at(-1.5f, -3), kRed);
    EXPECT_EQ(at(0, 0.5f), kRed);
    EXPECT_EQ(at(0, 1.5f), kGreen);
    EXPECT_EQ(at(4, -3), kRed);
    EXPECT_EQ(at(6, -3), kGreen);
    EXPECT_EQ(at(7.3f, -3), kBlue);
}

TEST_F(RenderTest, SpritesLoadFromPngAndSvgAndAMissingFileDrawsMagenta) {
    std::string png = Path("wide.png");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 512, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 255, 0));
    ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0);
    SDL_FreeSurface(s);
    std::string svg = Path("box.svg");
    std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                       << R"(<rect width="40" height="20" fill="#ff0000"/></svg>)";

    SpritePtr fromPng = t->graphics().LoadSprite(png);
    EXPECT_EQ(fromPng->WorldSize(), glm::vec2(5.12f, 2.56f));
    SpritePtr fromSvg = t->graphics().LoadSprite(svg, 10, 2.0f);  // rasterised at twice its size
    EXPECT_EQ(fromSvg->texture()->width(), 80);
    EXPECT_EQ(fromSvg->WorldSize(), glm::vec2(4, 2));
    EXPECT_EQ(t->graphics().LoadSprite(png)->texture(), fromPng->texture());  // loaded once

    SpritePtr missing = t->graphics().LoadSprite(Path("nope.svg"));
    t->graphics().LoadSprite(Path("nope.svg"));
    EXPECT_EQ(LogLines(*t.engine, "could not load image"), 1u);

    auto show = [&](SpritePtr sprite, glm::vec2 at) {
        auto* r = t.scene().CreateObject("s")->AddComponent<SpriteRenderer>();
        r->sprite = std::move(sprite);
        r->transform().SetPosition({at, 0});
    };
    show(fromSvg, {-4, 0});
    show(missing, {4, 0});
    t.Frames(1);
    PixelProbe image(*t.engine, Path("loaded.png"));
    EXPECT_EQ(image.At(110, 50), kRed);
    EXPECT_EQ(image.At(190, 50), (Rgb{255, 0, 255}));
}

TEST_F(RenderTest, ATintedSvgIsRasterisedInItsTint) {
    EXPECT_EQ(TextureCache::TintedSvg(R"x(<g fill="#ff8040" stroke="#fff"><path fill="url(#abcdef)"/></g>)x",
                                      {0.5f, 1, 0.25f, 1}),
              R"x(<g fill="#808010" stroke="#80ff40"><path fill="url(#abcdef)"/></g>)x");
    std::string svg = Path("box.svg");
    std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                       << R"(<rect width="40" height="20" fill="#ffff00"/></svg>)";
    SpritePtr plain = t->graphics().LoadSprite(svg, 10);
    SpritePtr red = t->graphics().LoadSprite(svg, 10, 1, {1, 0, 0, 1});
    EXPECT_NE(red->texture(), plain->texture());
    EXPECT_EQ(t->graphics().LoadSprite(svg, 10, 1, {1, 0, 0, 1})->texture(), red->texture());  // made once
    auto* r = t.scene().CreateObject("s")->AddComponent<SpriteRenderer>();
    r->sprite = red;
    t.Frames(1);
    EXPECT_EQ(PixelProbe(*t.engine, Path("tinted.png")).At(150, 50), kRed);
}

TEST_F(RenderTest, TexturesAreRebuiltAfterARenderDeviceReset) {
    Square({0, 0}, Color::Bytes(255, 0, 0));
    t.Frames(1);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    t.Frames(1);
    EXPECT_EQ(LogLines(*t.engine, "render device reset"), 1u);
    EXPECT_EQ(PixelProbe(*t.engine, Path("reset.png")).At(150, 50), kRed);
}

TEST_F(RenderTest, LinesAndPolygonsFillWhatTheyCover) {
    auto* line = t.scene().CreateObject("line")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(0, {-7, 4, 0});
    line->SetPosition(1, {-3, 4, 0});
    line->SetPosition(2, {-3, 0, 0});  // a bend: the joint has no gap
    line->SetWidth(1);
    line->SetColor(Color::Bytes(255, 255, 0));

    GameObject* local = t.scene().CreateObject("local line");
    local->transform().SetPosition({0, -4, 0});
    auto* band = local->AddComponent<LineRenderer>();
    band->useWorldSpace = false;
    band->SetPositions({{-2, 0, 0}, {2, 0, 0}});
    band->startWidth = 0.2f;
    band->endWidth = 1.4f;
    band->SetColor(Color::Bytes(0, 255, 0));

    // A U-shaped hill: concave, given clockwise.
    auto* hill = t.scene().CreateObject("hill")->AddComponent<PolygonRenderer>();
    hill->transform().SetPosition({4, 0, 0});
    hill->SetPoints({{-2, -3}, {-2, 3}, {-1, 3}, {-1, -1}, {1, -1}, {1, 3}, {2, 3}, {2, -3}});
    hill->color = Color::Bytes(255, 0, 0);
    t.Frames(1);

    PixelProbe image(*t.engine, Path("shapes.png"));
    auto at = [&](float x, float y) { return image.At(int(std::floor(150 + x * 10)), int(std::floor(50 - y * 10))); };
    EXPECT_EQ(at(-5, 4), kYellow);
    EXPECT_EQ(at(-5, 4.8f), kBlue);
    EXPECT_EQ(at(-2.7f, 4.3f), kYellow);  // the outer corner of the bend
    EXPECT_EQ(at(-3, 1), kYellow);
    EXPECT_EQ(at(-1.8f, -4.3f), kBlue);  // narrow at the start
    EXPECT_EQ(at(1.8f, -4.5f), kGreen);  // wide at the end
    EXPECT_EQ(at(4 - 1.5f, 2), kRed);  // left arm
    EXPECT_EQ(at(4, 2), kBlue);  // the notch stays empty
    for (float x = 2.05f; x < 6; x += 0.1f) EXPECT_EQ(at(x, -2), kRed) << x;  // the base, seamless
}

TEST(TriangulateTest, TrianglesCoverThePolygonExactly) {
    auto area = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        return std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    };
    struct Case {
        const char* name;
        std::vector<glm::vec2> outline;
        float area;
    };
    std::vector<glm::vec2> terrain{{0, -5}};
    for (int i = 0; i <= 100; ++i) terrain.emplace_back(i * 0.5f, 2 + std::sin(i * 0.7f) + 0.05f * i);
    terrain.emplace_back(50, -5);
    float terrainArea = 0;
    for (size_t i = 0, j = terrain.size() - 1; i < terrain.size(); j = i++)
        terrainArea += terrain[j].x * terrain[i].y - terrain[i].x * terrain[j].y;
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"triangle", {{0, 0}, {4, 0}, {1, 3}}, 6},
        {"overhang", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {3, 2}, {0, 2}}, 6},
        {"clockwise L", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 3},
        {"collinear points", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}, 2},
        {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 11},
        {"terrain", terrain, std::abs(terrainArea) / 2},
    };
    for (const Case& c : cases) {
        std::vector<glm::vec2> tris = PolygonRenderer::Triangulate(c.outline);
        ASSERT_EQ(tris.size() % 3, 0u) << c.name;
        float sum = 0;
        for (size_t i = 0; i < tris.size(); i += 3) sum += area(tris[i], tris[i + 1], tris[i + 2]);
        EXPECT_NEAR(sum, c.area, c.area * 1e-4f) << c.name;
    }
}

TEST_F(RenderTest, ParticlesBurstEmitFallExpireAndRepeatWithTheSeed) {
    auto make = [&](std::uint32_t seed) {
        auto* p = t.scene().CreateObject("fx")->AddComponent<ParticleSystem>();
        p->burstCount = 20;
        p->rateOverTime = 60;
        p->duration = 0.5f;
        p->startLifetime = {0.75f, 0.75f};
        p->startSpeed = {1, 1};
        p->direction = 90;
        p->spread = 0;
        p->gravity = {0, -10};
        p->randomSeed = seed;
        return p;
    };
    ParticleSystem* a = make(7);
    ParticleSystem* b = make(7);
    ParticleSystem* c = make(8);
    c->spread = 180;
    a->Play();
    b->Play();
    c->Play();
    t.Frames(1);
    EXPECT_EQ(a->particleCount(), 21);  // the burst and one frame's worth of the rate
    t.Seconds(0.5);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(a->particleCount(), 20 + 30);
    // Launched up at 1 unit/s against gravity 10: the oldest are falling by now.
    EXPECT_LT(a->particles().front().velocity.y, 0);
    for (size_t i = 0; i < a->particles().size(); ++i)
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
    EXPECT_NE(a->particles()[5].position, c->particles()[5].position);
    t->time().timeScale = 0;  // a pause holds them
    t.Frames(60);
    EXPECT_EQ(a->particleCount(), 50);
    t->time().timeScale = 1;
    t.Seconds(0.8);
    EXPECT_EQ(a->particleCount(), 0);
}

TEST_F(RenderTest, ParticlesLoopAndCanRemoveTheirObject) {
    auto* looping = t.scene().CreateObject("loop")->AddComponent<ParticleSystem>();
    looping->loop = true;
    looping->duration = 0.25f;
    looping->burstCount = 5;
    looping->startLifetime = {10, 10};
    GameObject* once = t.scene().CreateObject("once");
    auto* oneShot = once->AddComponent<ParticleSystem>();  // plays on enable
    oneShot->startLifetime = {0.2f, 0.2f};
    oneShot->duration = 0.1f;
    oneShot->destroyWhenDone = true;
    Ref<GameObject> onceRef(once);
    t.Seconds(1.0);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_EQ(looping->particleCount(), 5 * 4);
    EXPECT_FALSE(onceRef);
}

TEST_F(RenderTest, TextIsRenderedOncePerChange) {
    GameObject* root = t.scene().CreateObject("Canvas");
    root->AddComponent<Canvas>();
    GameObject* label = t.scene().CreateObject("label", root);
    label->AddComponent<RectTransform>()->sizeDelta = {200, 40};
    auto* text = label->AddComponent<UIText>();
    text->text = "Stones: 5";
    const TextRenderer& renderer = t->graphics().text();
    t.Frames(1);
    long first = renderer.renderCount();
    EXPECT_EQ(first, 1);
    t.Frames(10);
    EXPECT_EQ(renderer.renderCount(), first);
    // A colour that keeps changing (a pulse) tints the white glyphs as they are copied.
    for (int i = 0; i < 10; ++i) {
        text->color = Color::Bytes(255, 0, std::uint8_t(20 * i));
        t.Frames(1);
    }
    EXPECT_EQ(renderer.renderCount(), first);
    text->color = Color::Bytes(255, 0, 0);
    label->transform().SetLocalScale({1.5f, 1.5f, 1});
    t.Frames(1);
    EXPECT_EQ(renderer.renderCount(), first);
    // One that holds is drawn from glyphs made in it, once: a plain copy from then on.
    t.Frames(10);
    EXPECT_EQ(renderer.renderCount(), first + 1);
    text->text = "Stones: 4";
    t.Frames(3);
    EXPECT_EQ(renderer.renderCount(), first + 2);
    text->outline = true;  // the outline is one more texture, made once
    t.Frames(3);
    EXPECT_EQ(renderer.renderCount(), first + 3);
}

TEST_F(RenderTest, TextDrawsInItsColourWhereItsAlignmentPutsIt) {
    GameObject* root = t.scene().CreateObject("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {300, 100};
    GameObject* label = t.scene().CreateObject("label", root);
    auto* rect = label->AddComponent<RectTransform>();
    rect->Stretch();
    auto* text = label->AddComponent<UIText>();
    text->text = "IIIIII";
    text->fontSize = 40;
    text->bold = true;
    text->color = Color::Bytes(255, 0, 0);
    text->alignment = UIText::Alignment::MiddleRight;
    t.Frames(1);
    PixelProbe image(*t.engine, Path("text.png"));
    int redLeft = 0, redRight = 0;
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 100; ++y)
            if (image.At(x, y) == kRed) (x < 150 ? redLeft : redRight)++;
    EXPECT_EQ(redLeft, 0);
    EXPECT_GT(redRight, 200);
}

}  // namespace

// The bundled font damaged in the ways a copy or a disk damages it: every text is still drawn,
// from the system's font, and the damage is one line.
TEST(FontTest, ADamagedBundledFontFallsBackToTheSystemFont) {
    namespace fs = std::filesystem;
    const std::string shipped = Assets::Root();
    const std::string good = qt::test::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const std::pair<const char*, std::string> damages[] = {
        {"empty", ""},
        {"cut short", good.substr(0, 2000)},
        {"noise", std::string(good.size(), '\x5a')},
        {"its header zeroed", std::string(64, '\0') + good.substr(64)},
        {"its tables zeroed", good.substr(0, 12) + std::string(good.size() - 12, '\0')},
    };
    for (const auto& [name, bytes] : damages) {
        SCOPED_TRACE(name);
        qt::test::TempDir root;  // the shipped assets, and a fonts/ of its own
        for (const auto& entry : fs::directory_iterator(shipped))
            fs::create_symlink(entry.path(), root / entry.path().filename().string());
        fs::create_directory(root / "fonts");
        qt::test::WriteFile(root / "fonts/DejaVuSans.ttf", bytes);
        std::string error;
        ASSERT_TRUE(Assets::Init(root.path(), error)) << error;
        {
            TestEngine t{SizedConfig(300, 100), qt::test::Drawing::EveryFrame};
            GameObject* canvas = t.scene().CreateObject("Canvas");
            canvas->AddComponent<Canvas>()->referenceResolution = {300, 100};
            for (int size : {40, 20}) {  // two sizes, one line
                GameObject* label = t.scene().CreateObject("label", canvas);
                label->AddComponent<RectTransform>()->Stretch();
                auto* text = label->AddComponent<UIText>();
                text->text = "IIIIII";
                text->fontSize = size;
                text->color = Color::Bytes(255, 0, 0);
            }
            t.Frames(1);
            PixelProbe image(*t.engine, t.dir / "text.png");
            int red = 0;
            for (int x = 0; x < 300; ++x)
                for (int y = 0; y < 100; ++y) red += image.At(x, y) == kRed;
            EXPECT_GT(red, 200);
            EXPECT_EQ(LogLines(*t.engine, "font"), 1u);
            EXPECT_EQ(LogLines(*t.engine, "font " + (root / "fonts/DejaVuSans.ttf") + " cannot be used"), 1u);
        }
        ASSERT_TRUE(Assets::Init(shipped, error)) << error;
    }
}

TEST_F(RenderTest, TerrainTilesFollowMovesAndColourChanges) {
    GameObject* o = t.scene().CreateObject("hill");
    auto* hill = o->AddComponent<PolygonRenderer>();
    hill->SetPoints({{-2, -4}, {2, -4}, {2, -1}, {-2, -1}});
    hill->color = Color::Bytes(255, 0, 0);
    hill->bottomColor = Color::Bytes(0, 255, 0);
    auto at = [&](const char* name, float x, float y) {
        return PixelProbe(*t.engine, Path(name)).At(int(std::floor(150 + x * 10)), int(std::floor(50 - y * 10)));
    };
    t.Frames(1);
    EXPECT_EQ(at("still.png", 0, -2), kRed);
    o->transform().SetPosition({3, 0, 0});
    t.Frames(1);
    EXPECT_EQ(at("moved.png", 4.5f, -2), kRed);
    EXPECT_EQ(at("moved.png", -1.5f, -2), kBlue);
    hill->useGradient = true;  // red at the top, green at the bottom
    t.Frames(1);
    EXPECT_EQ(at("top.png", 3, -1.05f), (Rgb{251, 4, 0}));
    EXPECT_EQ(at("bottom.png", 3, -3.95f), (Rgb{4, 251, 0}));
}

TEST_F(RenderTest, AStillFrameUnderADimIsKeptUntilSomethingBeneathChanges) {
    SpriteRenderer* square = Square({0, 0}, Color::Bytes(255, 0, 0));
    GameObject* canvas = t.scene().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* dim = t.scene().CreateObject("dim", canvas);
    dim->AddComponent<RectTransform>()->Stretch();
    dim->AddComponent<UIImage>()->color = {0, 0, 0, 0.5f};
    constexpr Rgb kDimRed{127, 0, 0}, kDimBlue{0, 0, 127};  // 255 * (255 - 128) / 255
    t.Frames(4);
    EXPECT_GT(t->graphics().painter().reusedCalls(), 0u);
    EXPECT_EQ(PixelProbe(*t.engine, Path("kept.png")).At(150, 50), kDimRed);
    square->transform().SetPosition({3, 0, 0});
    t.Frames(1);
    EXPECT_EQ(t->graphics().painter().reusedCalls(), 0u);
    PixelProbe moved(*t.engine, Path("moved.png"));
    EXPECT_EQ(moved.At(150, 50), kDimBlue);
    EXPECT_EQ(moved.At(180, 50), kDimRed);
}

// A world view's world moves on its own (the garage's car on its springs): even when it
// stands still for a while, the kept picture stops where the view starts.
TEST_F(RenderTest, AWorldViewIsNeverPartOfTheKeptPicture) {
    Square({0, 0}, Color::Bytes(255, 0, 0));
    GameObject* canvas = t.scene().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* dim = t.scene().CreateObject("dim", canvas);
    dim->AddComponent<RectTransform>()->Stretch();
    dim->AddComponent<UIImage>()->color = {0, 0, 0, 0.5f};
    GameObject* stage = t.scene().CreateObject("stage");
    stage->transform().SetPosition({0, -100, 0});
    GameObject* car = t.scene().CreateObject("car", stage);
    car->transform().SetPosition({0, -100, 0});
    car->AddComponent<SpriteRenderer>()->sprite = Sprite::SolidRect(textures(), Color::Bytes(0, 0, 255), 100, 100);
    GameObject* eye = t.scene().CreateObject("eye");
    eye->transform().SetPosition({0, -100, 0});
    auto* eyeCamera = eye->AddComponent<Camera>();
    eyeCamera->orthographicSize = 2;
    GameObject* window = t.scene().CreateObject("window", canvas);
    window->AddComponent<RectTransform>()->Stretch();
    auto* view = window->AddComponent<UIWorldView>();
    view->camera = eyeCamera;
    view->world = stage;
    t.Frames(8);
    const Painter& painter = t->graphics().painter();
    EXPECT_GT(painter.reusedCalls(), 0u);
    EXPECT_LT(painter.reusedCalls(), size_t(painter.drawCalls()));
}

// A dialog popping in passes through a new size every frame: those frames are drawn from the
// pixels at hand, and only the size it settles at gets pixels of its own.
TEST_F(RenderTest, APictureInMotionIsRasterisedOnlyWhereItSettles) {
    std::string svg = Path("panel.svg");
    std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                       << R"(<rect width="40" height="20" fill="#ff0000"/></svg>)";
    auto* r = t.scene().CreateObject("panel")->AddComponent<SpriteRenderer>();
    r->sprite = t->graphics().LoadSprite(svg, 10, 2.0f);
    constexpr int kSettle = 8;  // frames
    const float pop[] = {0.82f, 0.9f, 0.97f, 1.03f, 1.06f, 1.07f, 1.065f, 1.05f, 1.03f, 1.015f, 1.005f, 1.0f};
    for (float k : pop) {
        r->transform().SetLocalScale({k, k, 1});
        t.Frames(1);
    }
    EXPECT_EQ(textures().rasterisedCount(), 1) << "only the first frame, which had nothing to draw from";
    t.Frames(kSettle);
    EXPECT_EQ(textures().rasterisedCount(), 2);
    int w = 0, h = 0;
    SDL_QueryTexture(r->sprite->texture()->Handle(), nullptr, nullptr, &w, &h);
    EXPECT_EQ(glm::ivec2(w, h), glm::ivec2(40, 20)) << "the settled size's own pixels";
}

TEST_F(RenderTest, SvgsAreRasterisedOnceAtTheSizeTheyAreDrawn) {
    std::string svg = Path("flag.svg");
    std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                       << R"(<rect width="40" height="20" fill="#ff0000"/></svg>)";
    auto* r = t.scene().CreateObject("flag")->AddComponent<SpriteRenderer>();
    r->sprite = t->graphics().LoadSprite(svg, 10, 2.0f);  // 80 x 40 texture pixels, 4 x 2 units
    auto drawn = [&] {
        int w = 0, h = 0;
        SDL_QueryTexture(r->sprite->texture()->Handle(), nullptr, nullptr, &w, &h);
        return glm::ivec2(w, h);
    };
    t.Frames(1);
    EXPECT_EQ(drawn(), glm::ivec2(40, 20));  // 4 x 2 units at 10 pixels a unit
    EXPECT_EQ(textures().rasterisedCount(), 1);
    r->transform().SetLocalScale({2, 1, 1});  // a stretched size, once it holds, gets its own pixels
    t.Frames(10);
    EXPECT_EQ(drawn(), glm::ivec2(80, 20));
    EXPECT_EQ(textures().rasterisedCount(), 2);
    PixelProbe image(*t.engine, Path("stretched.png"));
    EXPECT_EQ(image.At(111, 41), kRed);
    EXPECT_EQ(image.At(188, 58), kRed);
    EXPECT_EQ(image.At(150, 62), kBlue);
}

// A line is as wide as its glyphs' advances, in the regular face and the bold one: the layout
// that SDL_ttf does without HarfBuzz (browser, Android) and the one HarfBuzz does (desktop)
// agree on that, and a made-up bold, spaced apart only without HarfBuzz, would not.
TEST_F(RenderTest, TextIsAsWideAsItsGlyphsAdvanceWithOrWithoutAShaper) {
    TextRenderer& renderer = t->graphics().text();
    const struct {
        const char* file;
        bool bold;
    } faces[] = {{"DejaVuSans.ttf", false}, {"DejaVuSans-Bold.ttf", true}};
    for (const auto& face : faces) {
        for (int size : {14, 29, 40, 61}) {
            TTF_Font* font = TTF_OpenFont(("/usr/share/fonts/truetype/dejavu/" + std::string(face.file)).c_str(), size);
            ASSERT_NE(font, nullptr) << face.file;
            for (const char* line :
                 {"HARD CLIMBS", "START", "AVAWAY To.", "Would you like ads that fit what you play?"}) {
                SCOPED_TRACE(fmt::format("{} {} \"{}\"", face.file, size, line));
                TextStyle style;
                style.pixelSize = size;
                style.bold = face.bold;
                std::shared_ptr<Texture> drawn = renderer.Get(line, style);
                ASSERT_NE(drawn, nullptr);
                int advances = 0;
                for (const char* c = line; *c; ++c) {
                    int advance = 0;
                    TTF_GlyphMetrics32(font, Uint32(*c), nullptr, nullptr, nullptr, nullptr, &advance);
                    advances += advance;
                }
                // Hinting moves a glyph by a pixel at most, and rarely.
                EXPECT_NEAR(drawn->width(), advances, 2);
            }
            TTF_CloseFont(font);
        }
    }
}
