// The bot's ballistics against the real physics: the flights it predicts are the flights the
// stones fly, and the pulls it plans hit what they aim at once it has learned the bands.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bot/ShotPlanner.h"
#include "runtime/engine/Engine.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/physics/ChainCollider2D.h"
#include "runtime/physics/CircleCollider2D.h"
#include "runtime/physics/Collision2D.h"
#include "runtime/physics/Rigidbody2D.h"
#include "tests/TestSupport.h"

namespace {

// A road that climbs a 25 degree bank and levels off, with a crate on the bank's top.
std::vector<glm::vec2> Road() {
    std::vector<glm::vec2> road;
    for (float x = -2; x <= 40; x += 0.5f) {
        float y = x < 6 ? 0 : x < 9 ? (x - 6) * 0.466f : 1.4f;
        road.emplace_back(x, y);
    }
    return road;
}
const bot::PropBox kCrate{{10.5f, 1.4f + 0.35f}, {0.35f, 0.35f}};

class FirstContact : public qt::Component {
public:
    void OnCollisionEnter2D(const qt::Collision2D& c) override {
        if (!other.empty()) return;
        other = c.gameObject->name;
        at = glm::vec2(transform().Position());
    }
    std::string other;
    glm::vec2 at{0, 0};
};

TEST(ShotPlannerTest, PredictedFlightsAreTheFlightsThePhysicsFlies) {
    qt::test::TestEngine t;
    qt::Scene& scene = t.scene();
    qt::GameObject* road = scene.CreateObject("Road");
    road->AddComponent<qt::ChainCollider2D>(Road());
    qt::GameObject* crate = scene.CreateObject("Crate");
    crate->transform().SetPosition({kCrate.center, 0});
    crate->AddComponent<qt::BoxCollider2D>(kCrate.half * 2.0f);

    // A fan of throws from the flat: short into the road, onto the bank, at the crate, over it.
    struct Throw {
        glm::vec2 velocity;
        bot::Flight predicted;
        FirstContact* real;
    };
    std::vector<Throw> throws;
    const glm::vec2 from{0, 0.8f};
    for (float speed = 7; speed <= 16; speed += 0.25f)
        for (float degrees = -5; degrees <= 35; degrees += 5) {
            float a = degrees * 3.14159265f / 180;
            glm::vec2 v = speed * glm::vec2(std::cos(a), std::sin(a));
            qt::GameObject* stone = scene.CreateObject("Stone");
            stone->transform().SetPosition({from, 0});
            auto* body = stone->AddComponent<qt::Rigidbody2D>();
            body->SetBullet(true);
            stone->AddComponent<qt::CircleCollider2D>(0.2f)->SetCollisionGroup(-1);  // stones pass each other
            body->SetVelocity(v);
            throws.push_back(
                {v, bot::TraceFlight(from, v, 0.2f, Road(), {kCrate}), stone->AddComponent<FirstContact>()});
        }
    t.Seconds(3);

    int hits = 0, hitsCalledLandings = 0;
    for (const Throw& th : throws) {
        SCOPED_TRACE("velocity " + std::to_string(th.velocity.x) + ", " + std::to_string(th.velocity.y));
        ASSERT_FALSE(th.real->other.empty());
        if (th.predicted.hit == 0) {
            // A predicted hit is a hit, where the trace said: a wrong one would waste a stone.
            EXPECT_EQ(th.real->other, "Crate");
            EXPECT_LT(glm::length(th.predicted.end - th.real->at), 0.35f);
            ++hits;
        } else if (th.real->other == "Crate") {
            ++hitsCalledLandings;  // a graze the trace judges against, on purpose
        } else {
            // A landing on the road, at the place the trace said.
            EXPECT_LT(glm::length(th.predicted.end - th.real->at), 0.35f);
        }
    }
    EXPECT_GT(hits, 20);
    EXPECT_LE(hitsCalledLandings * 5, hits);
}

// The bands as the game builds them, for the test's purposes: a linear response the model
// does not know in advance.
glm::vec2 TrueVelocity(glm::vec2 push, const bot::CarState& car) {
    return {7.6f * push.x + 0.1f * push.y + 0.9f * car.velocity.x - 0.02f * car.spin,
            -0.3f * push.x + 7.9f * push.y + 0.95f * car.velocity.y - 1.3f + 1.5f * std::sin(car.tilt * 0.01745f)};
}
glm::vec2 TrueOffset(glm::vec2 push, const bot::CarState& car) {
    return {0.18f * car.velocity.x + 0.05f * push.x, 0.17f * car.velocity.y - 0.1f};
}

TEST(ShotPlannerTest, LearnsTheBandsAndPlansPullsThatHit) {
    bot::ReleaseModel model;
    unsigned seed = 7;
    auto noise = [&] {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) % 2001) / 1000.0f - 1.0f;  // -1..1
    };
    for (int i = 0; i < 300; ++i) {  // a few hundred throws, as in a run through the levels
        glm::vec2 push{0.8f + 0.7f * noise(), 0.6f * noise()};
        bot::CarState car{{4.5f + noise(), 1.5f * noise()}, 40 * noise(), 20 * noise()};
        model.Learn(push, car, TrueVelocity(push, car), TrueOffset(push, car));
    }
    bot::CarState now{{5, 0.8f}, 15, 10};
    glm::vec2 push{1.2f, 0.3f};
    EXPECT_LT(glm::length(model.Velocity(push, now) - TrueVelocity(push, now)), 0.02f);
    EXPECT_LT(glm::length(model.Offset(push, now) - TrueOffset(push, now)), 0.02f);

    // A ridge between the car and the far prop: a flat throw would hit the ridge.
    std::vector<glm::vec2> road;
    for (float x = -2; x <= 30; x += 0.5f) road.emplace_back(x, x > 6 && x < 9 ? 1.6f - std::abs(x - 7.5f) : 0.1f);
    std::vector<bot::PropBox> boxes{{{12, 0.45f}, {0.3f, 0.35f}}, {{24, 0.45f}, {0.3f, 0.35f}}};
    bot::Sling sling;
    sling.model = &model;
    sling.car = now;
    sling.anchor = {0, 1.0f};
    sling.reach = 1.65f;
    for (int target : {0, 1}) {
        SCOPED_TRACE("target " + std::to_string(target));
        auto plan = bot::PlanShot(sling, road, boxes, target);
        ASSERT_TRUE(plan);
        ASSERT_LE(glm::length(plan->pull), sling.reach + 1e-4f);
        glm::vec2 release = sling.anchor + TrueOffset(-plan->pull, now);
        bot::Flight flight = bot::TraceFlight(release, TrueVelocity(-plan->pull, now), 0.2f, road, boxes);
        EXPECT_EQ(flight.hit, target);
        EXPECT_GT(plan->tolerance, 0.0f);  // survives at least a small error every way
    }
    // Beyond what the longest pull can throw: no plan rather than a hopeful one.
    std::vector<bot::PropBox> far{{{60, 0.45f}, {0.3f, 0.35f}}};
    road.emplace_back(70, 0.1f);
    EXPECT_FALSE(bot::PlanShot(sling, road, far, 0));
}

}  // namespace
