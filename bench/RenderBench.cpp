// Rendering cost in the headless software renderer at 1280 x 720: a busy frame (200 sprites,
// 50 texts, a terrain polygon), and whether frames whose texts do not change render any text.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/Camera.h"
#include "runtime/Canvas.h"
#include "runtime/Engine.h"
#include "runtime/PolygonRenderer.h"
#include "runtime/RectTransform.h"
#include "runtime/SpriteRenderer.h"
#include "runtime/UIText.h"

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

    explicit BusyScene(qt::Engine& engine) {
        qt::Scene& scene = engine.scene();
        auto* camera = scene.CreateObject("camera")->AddComponent<qt::Camera>();
        camera->aspect = 1.5f;
        AddTerrain(scene);
        AddSprites(engine);
        AddTexts(scene);
    }
    static void AddTerrain(qt::Scene& scene) {
        std::vector<glm::vec2> outline{{-8, -6}};
        for (int i = 0; i <= 200; ++i) outline.push_back({-8 + i * 0.08f, -2 + std::sin(i * 0.15f) + 0.01f * i});
        outline.push_back({8, -6});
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

// (b) One frame drawn: clear, world, UI, present.
void BM_RenderBusyFrame(benchmark::State& state) {
    qt::Engine engine(BenchConfig());
    engine.log().SetEcho(false);
    BusyScene scene(engine);
    qt::Graphics& graphics = engine.graphics();
    graphics.Render(engine.scene());  // the texts' first rendering is not what is measured
    for (auto _ : state) {
        graphics.Render(engine.scene());
        graphics.Present();
    }
    state.counters["draw_calls"] = double(graphics.painter().drawCalls());
}
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond);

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

}  // namespace
