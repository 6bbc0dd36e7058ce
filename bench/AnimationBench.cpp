// Cost of the per-frame animation work, the noise behind camera shake, and script parsing.
#include <string>

#include <benchmark/benchmark.h>

#include "runtime/anim/Animation.h"
#include "runtime/core/Noise.h"
#include "runtime/input/InputScript.h"
#include "tests/TestSupport.h"

namespace {

void BM_PerlinNoise(benchmark::State& state) {
    float t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(qt::PerlinNoise(3, t));
        t += 0.41f;
    }
}
BENCHMARK(BM_PerlinNoise);

// One frame of a scene whose objects each play a looping clip with three tracks on a child.
void BM_AnimationFrame(benchmark::State& state) {
    qt::test::TestEngine t;
    for (int i = 0; i < state.range(0); ++i) {
        qt::GameObject* root = t.scene().CreateObject("animated");
        t.scene().CreateObject("Arm", root);
        qt::AnimationClip clip("Wave", qt::WrapMode::PingPong);
        clip.Position("Arm", {{0, {0, 0, 0}}, {0.5f, {1, 0, 0}}, {1, {0, 1, 0}}})
            .Rotation("Arm", {{0, 0}, {1, 45}})
            .Scale("", {{0, {1, 1, 1}}, {1, {2, 2, 1}}})
            .Event(0.5f, [] {});
        root->AddComponent<qt::Animation>()->AddClip(std::move(clip));
    }
    for (auto _ : state) t.Frames(1);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimationFrame)->Arg(1)->Arg(100);

void BM_InputScriptParse(benchmark::State& state) {
    std::string text;
    for (int i = 1; i <= 1000; ++i)
        text += "at " + std::to_string(i * 3) + (i % 2 ? " drag 1.5 2.0 -> -1.0 0.5 over 2\n" : " key Escape\n");
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(qt::InputScript::Parse(text, error));
    }
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_InputScriptParse);

}  // namespace
