// Rendering cost in the headless software renderer: a busy 1280 x 720 frame (200 sprites,
// 50 texts, a terrain polygon), whether frames whose texts do not change render any text, and
// what a level's ground adds to a frame.
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "runtime/engine/Engine.h"
#include "runtime/render/Camera.h"
#include "runtime/render/PolygonRenderer.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UIText.h"

namespace {

qt::EngineConfig BenchConfig() {
    qt::EngineConfig c;
    c.headless = true;
    c.dataDir = "";  // in-memory store: only frames are measured
    c.width = 1280;
    c.height = 720;
    return c;
}

struct BusyScene {
    std::vector<qt::UIText*> texts;
    qt::Camera* camera = nullptr;

    explicit BusyScene(qt::Engine& engine) {
        qt::Scene& scene = engine.scene();
        camera = scene.CreateObject("camera")->AddComponent<qt::Camera>();
        camera->aspect = 1.5f;
        AddTerrain(scene);
        AddSprites(engine);
        AddTexts(scene);
    }
    static void AddTerrain(qt::Scene& scene) {
        std::vector<glm::vec2> outline{{-8, -6}};
        for (int i = 0; i <= 200; ++i) outline.emplace_back(-8 + i * 0.08f, -2 + std::sin(i * 0.15f) + 0.01f * i);
        outline.emplace_back(8, -6);
        auto* hill = scene.CreateObject("terrain")->AddComponent<qt::PolygonRenderer>();
        hill->SetPoints(std::move(outline));
        hill->useGradient = true;
        hill->color = qt::Color::Bytes(120, 90, 60);
        hill->bottomColor = qt::Color::Bytes(60, 40, 20);
    }
    static void AddSprites(qt::Engine& engine) {
        auto& textures = engine.graphics().textures();
        qt::SpritePtr box = qt::Sprite::SolidRect(textures, qt::Color::Bytes(200, 60, 60), 64, 64);
        qt::SpritePtr ball = qt::Sprite::SolidCircle(textures, qt::Color::Bytes(60, 200, 60), 64);
        for (int i = 0; i < 200; ++i) {
            auto* r = engine.scene().CreateObject("sprite")->AddComponent<qt::SpriteRenderer>();
            r->sprite = i % 2 ? box : ball;
            r->sortingOrder = i % 7;
            r->transform().SetPosition({-7 + (i % 20) * 0.7f, -4 + (i / 20) * 0.8f, 0});
            r->transform().SetEulerAngles({0, 0, float(i * 13 % 360)});
        }
    }
    void AddTexts(qt::Scene& scene) {
        qt::GameObject* root = scene.CreateObject("Canvas");
        root->AddComponent<qt::Canvas>();
        for (int i = 0; i < 50; ++i) {
            qt::GameObject* o = scene.CreateObject("label", root);
            auto* rect = o->AddComponent<qt::RectTransform>();
            rect->anchorMin = rect->anchorMax = {0, 0};
            rect->sizeDelta = {240, 30};
            rect->SetAnchoredPosition({130 + (i % 5) * 250.0f, 40 + (i / 5) * 65.0f});
            auto* text = o->AddComponent<qt::UIText>();
            text->text = "Label " + std::to_string(i);
            text->fontSize = 22;
            text->outline = i % 3 == 0;
            texts.push_back(text);
        }
    }
};

// (b) One frame drawn: clear, world, UI, present. Arg 1: the camera moves a pixel a frame, so
// the world is drawn anew; 0: nothing changes, and the frame is the kept picture plus the UI.
void BM_RenderBusyFrame(benchmark::State& state) {
    qt::Engine engine(BenchConfig());
    engine.log().SetEcho(false);
    BusyScene scene(engine);
    qt::Graphics& graphics = engine.graphics();
    graphics.Render(engine.scene());  // the texts' first rendering is not what is measured
    graphics.Present();
    int frame = 0;
    for (auto _ : state) {
        if (state.range(0)) scene.camera->transform().SetPosition({0.02f * float(++frame % 50), 0, -10});
        graphics.Render(engine.scene());
        graphics.Present();
    }
    state.counters["draw_calls"] = double(graphics.painter().drawCalls());
    state.counters["kept_calls"] = double(graphics.painter().reusedCalls());
}
BENCHMARK(BM_RenderBusyFrame)->ArgName("moving")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// (c) Whole engine frames; with unchanged texts the text renderer must not be called at all.
void BM_FramesWithTexts(benchmark::State& state) {
    const bool changing = state.range(0) != 0;
    qt::Engine engine(BenchConfig());
    engine.log().SetEcho(false);
    BusyScene scene(engine);
    engine.Frame();
    const long before = engine.graphics().text().renderCount();
    long frame = 0;
    for (auto _ : state) {
        if (changing) scene.texts[0]->text = "Time " + std::to_string(++frame);
        engine.Frame();
    }
    state.counters["text_renders_per_frame"] =
        benchmark::Counter(double(engine.graphics().text().renderCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FramesWithTexts)->ArgName("one_text_changing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A level's ground (a 200 m road over hills, 40 m deep, a vertical gradient) under a camera
// that moves on by 0.1 m a frame, as it follows the car, beside the same frame without the
// ground. Arg 2: 0 from tiles (as drawn), 1 as triangles (the ground turned by a hair: the
// per-pixel gradient fill it replaced).
void BM_TerrainFrame(benchmark::State& state) {
    qt::EngineConfig c = BenchConfig();
    c.width = int(state.range(0));
    c.height = int(state.range(1));
    qt::Engine engine(c);
    engine.log().SetEcho(false);
    qt::Scene& scene = engine.scene();
    auto* camera = scene.CreateObject("camera")->AddComponent<qt::Camera>();
    camera->aspect = 1.5f;
    camera->orthographicSize = 5;
    std::vector<glm::vec2> outline;
    for (int i = 0; i <= 400; ++i) outline.emplace_back(i * 0.5f, 2 * std::sin(i * 0.05f) + std::sin(i * 0.31f) - 2);
    outline.emplace_back(200, -44);
    outline.emplace_back(0, -44);
    qt::GameObject* ground = scene.CreateObject("ground");
    auto* hill = ground->AddComponent<qt::PolygonRenderer>();
    hill->SetPoints(std::move(outline));
    hill->useGradient = true;
    hill->color = qt::Color::Bytes(120, 90, 60);
    hill->bottomColor = qt::Color::Bytes(60, 40, 20);
    if (state.range(2)) ground->transform().SetEulerAngles({0, 0, 0.01f});
    qt::Graphics& graphics = engine.graphics();
    auto frame = [&](float x) {
        camera->transform().SetPosition({x, 0, -10});
        graphics.Render(scene);
        graphics.Present();
    };
    float x = 10;
    for (int i = 0; i < 30; ++i) frame(x += 0.1f);
    double withGround = 0, without = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        frame(x += 0.1f);
        withGround += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        hill->SetEnabled(false);
        start = std::chrono::steady_clock::now();
        frame(x);
        without += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        hill->SetEnabled(true);
        state.ResumeTiming();
    }
    state.counters["ground_ms"] = (withGround - without) / double(state.iterations()) * 1e3;
}
BENCHMARK(BM_TerrainFrame)
    ->ArgNames({"w", "h", "triangles"})
    ->Args({1280, 720, 0})
    ->Args({2400, 1080, 0})
    ->Args({2400, 1080, 1})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
