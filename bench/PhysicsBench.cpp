// What the runtime's physics layer costs on top of Box2D: 300 stones dropped onto a
// 200-point mountain path, stepped through the scene's PhysicsWorld (transform sync, event
// recording and delivery included) and, in the same binary, as bare Box2D bodies.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "runtime/engine/Engine.h"
#include "runtime/physics/ChainCollider2D.h"
#include "runtime/physics/CircleCollider2D.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/Rigidbody2D.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kStones = 300;
constexpr int kPathPoints = 200;
constexpr int kSteps = 600;  // ten seconds: the fall, the pile-up and the roll downhill
constexpr float kStep = 1.0f / 60.0f;
constexpr float kRadius = 0.25f;

// Points run left to right, half a metre apart, from x = -50 to x = 49.5. The 0.2 slope under the
// sine makes the hills climb to the right, so stones tend to roll left.
std::vector<glm::vec2> MountainPath() {
    std::vector<glm::vec2> points;
    for (int i = 0; i < kPathPoints; ++i) {
        float x = -50.0f + 0.5f * float(i);
        points.emplace_back(x, 2.0f * std::sin(0.3f * x) + 0.2f * x);
    }
    return points;
}

// Ten rows of thirty, one metre apart both ways: stone 31 starts at (-14, 17). With a radius of
// 0.25 no two stones touch at the start, and the lowest row is well above the path.
glm::vec2 StoneStart(int i) { return {-15.0f + float(i % 30), 16.0f + float(i / 30)}; }

// The path comes first and the stones follow in index order, as in BareWorld; Divergence pairs
// bodies by list position and relies on this.
void BuildRuntimeScene(qt::Scene& scene) {
    qt::GameObject* path = scene.CreateObject("Path");
    path->AddComponent<qt::ChainCollider2D>(MountainPath());
    for (int i = 0; i < kStones; ++i) {
        qt::GameObject* stone = scene.CreateObject("Stone");
        stone->transform().SetPosition({StoneStart(i), 0});
        stone->AddComponent<qt::Rigidbody2D>();
        stone->AddComponent<qt::CircleCollider2D>(kRadius);
    }
}

// The same world by hand: same shapes, material, damping and solver iterations.
struct BareWorld {
    b2World world{b2Vec2(0, -9.81f)};
    BareWorld() {
        b2BodyDef ground;
        b2Body* path = world.CreateBody(&ground);
        std::vector<b2Vec2> v;
        std::vector<glm::vec2> points = MountainPath();
        // Box2D chains collide on one side only, and the winding picks it: going right to left
        // makes the normals point up, towards the falling stones.
        for (auto it = points.rbegin(); it != points.rend(); ++it) v.emplace_back(it->x, it->y);
        b2ChainShape chain;
        // The ghost vertices extend the end segments in a straight line, so the chain, ending at x
        // = 49.5, gets a neighbour at x = 50.
        chain.CreateChain(v.data(), int32(v.size()), v.front() + (v.front() - v[1]),
                          v.back() + (v.back() - v[v.size() - 2]));
        b2FixtureDef pathFixture;
        pathFixture.shape = &chain;
        pathFixture.friction = 0.4f;
        path->CreateFixture(&pathFixture);
        b2CircleShape circle;
        circle.m_radius = kRadius;
        for (int i = 0; i < kStones; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(StoneStart(i).x, StoneStart(i).y);
            def.angularDamping = 0.05f;
            // CreateFixture clones the shape, so one circle on the stack serves every stone.
            b2Fixture* f = world.CreateBody(&def)->CreateFixture(&circle, 1.0f);
            f->SetFriction(0.4f);
        }
    }
};

// Both worlds list their bodies in the same order; equal work means equal results.
float Divergence(b2World& a, b2World& b) {
    float worst = 0;
    // The walk stops at the end of the shorter list, so a surplus body in either world goes
    // unnoticed. Rotation is not compared.
    for (b2Body *x = a.GetBodyList(), *y = b.GetBodyList(); x && y; x = x->GetNext(), y = y->GetNext())
        worst = std::max(worst, b2Distance(x->GetPosition(), y->GetPosition()));
    return worst;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void ChainPath300_RuntimeVsBare(benchmark::State& state) {
    qt::test::TestEngine t;
    t->RegisterScene("ChainPath", BuildRuntimeScene);
    double runtimeTotal = 0, bareTotal = 0;
    float divergence = 0;
    for (auto _ : state) {
        t->LoadSceneNow("ChainPath");
        BareWorld bare;
        // Taken anew after each load, since a load replaces the scene's world.
        qt::PhysicsWorld& physics = t.scene().physics();

        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) {
            physics.Step(kStep);
            physics.DeliverEvents();
        }
        auto middle = std::chrono::steady_clock::now();
        // Eight velocity and three position iterations; other counts would make the solver's work,
        // and so the results, differ.
        for (int i = 0; i < kSteps; ++i) bare.world.Step(kStep, 8, 3);
        auto end = std::chrono::steady_clock::now();

        // Read after the last clock reading, so the comparison is not timed.
        divergence = std::max(divergence, Divergence(physics.Box2D(), bare.world));
        double runtime = Seconds(middle - start), bareTime = Seconds(end - middle);
        runtimeTotal += runtime;
        bareTotal += bareTime;
        // Only the runtime's share becomes the reported time; the bare run shows up in the
        // counters alone.
        state.SetIterationTime(runtime);
    }
    double episodes = double(state.iterations());
    state.counters["runtime_ms"] = 1e3 * runtimeTotal / episodes;
    state.counters["bare_ms"] = 1e3 * bareTotal / episodes;
    state.counters["ratio"] = runtimeTotal / bareTotal;
    state.counters["divergence_m"] = divergence;
    // For example, 0.06 s per episode over 600 steps gives 100 microseconds.
    state.counters["runtime_us_per_step"] = 1e6 * runtimeTotal / (episodes * kSteps);
}
// The three-second minimum counts the manual time, so a run takes longer on the wall clock.
BENCHMARK(ChainPath300_RuntimeVsBare)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
