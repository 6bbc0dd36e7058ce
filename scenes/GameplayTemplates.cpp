/*
 * Makes the recipes from which the gameplay scene stamps out stones, bombs and effects. Each
 * public template function returns a closure that builds a new object in the scene it is given, so
 * one recipe serves many copies. The effects are sets of numbers passed through MakeBurst, some
 * adjusted afterwards, while the stone and the bomb share AddStoneBody. Settings and tints are
 * captured by value, so a recipe does not depend on its caller's variables staying alive.
 */
#include "scenes/GameplayTemplates.h"

#include <iterator>
#include <memory>

#include "gameplay/BombTriggerScript.h"
#include "gameplay/SlingShotScript.h"
#include "runtime/engine/Engine.h"
#include "runtime/physics/CircleCollider2D.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/physics/SpringJoint2D.h"
#include "runtime/render/LineRenderer.h"
#include "runtime/render/ParticleSystem.h"
#include "runtime/render/SpriteRenderer.h"
#include "state/Tags.h"

namespace templates {

namespace {

qt::SpritePtr Sprite(qt::Scene& scene, const std::string& path, qt::Color tint = qt::Color::White()) {
    return scene.engine().graphics().LoadSprite("sprites/" + path, 100, 2, tint);
}

}  // namespace

// Rescales by wrapping the loaded texture in a new Sprite with other pixels per unit, leaving the
// loaded one as it was. A picture 200 pixels wide asked for at 0.5 gets 400 pixels per unit, and
// its height follows in proportion. A sprite that failed to load comes back null, and a width of
// zero or less keeps the loaded scale.
qt::SpritePtr SizedSprite(qt::Scene& scene, const std::string& path, float worldWidth, qt::Color tint) {
    qt::SpritePtr sprite = Sprite(scene, path, tint);
    if (!sprite || worldWidth <= 0) return sprite;
    float ppu = sprite->rect().Size().x / worldWidth;
    return std::make_shared<qt::Sprite>(sprite->texture(), sprite->rect(), sprite->pivot(), ppu);
}

namespace {

// The numbers that set one effect apart from another. The pairs for lifetime, speed and size run
// from least to greatest, and the angles are in degrees, with 90 pointing up. The templates fill
// this by position, so swapping two fields of the same type would still compile and quietly change
// every effect.
struct Burst {
    const char* sprite;
    int count;
    glm::vec2 lifetime;
    glm::vec2 speed;
    glm::vec2 size;
    float direction;
    float spread;
    glm::vec2 gravity;
    qt::Color start;
    qt::Color end;
};

// A one-off effect that removes itself once its particles are gone.
qt::GameObject* MakeBurst(qt::Scene& scene, const char* name, const Burst& b) {
    qt::GameObject* o = scene.CreateObject(name);
    auto* p = o->AddComponent<qt::ParticleSystem>();
    p->sprite = Sprite(scene, b.sprite);
    p->burstCount = b.count;
    // Lasts as long as the longest-lived particle; templates that need another length overwrite it
    // after MakeBurst returns.
    p->duration = b.lifetime.y;
    p->startLifetime = b.lifetime;
    p->startSpeed = b.speed;
    p->startSize = b.size;
    p->direction = b.direction;
    p->spread = b.spread;
    p->gravity = b.gravity;
    p->startColor = b.start;
    p->endColor = b.end;
    p->destroyWhenDone = true;
    p->sortingLayerName = kFront;
    // The large odd multiplier sends neighbouring frames to distant seeds, so bursts made one
    // after another don't look alike. Frame 0 gives 17.
    p->randomSeed = static_cast<std::uint32_t>(scene.engine().time().frameCount * 2654435761u + 17);
    return o;
}

// Gives a stone or bomb everything it needs to be held, aimed and thrown; only the radius and the
// picture differ between the two.
void AddStoneBody(qt::GameObject* o, const GameplaySettings& s, float radius, const std::string& sprite) {
    o->tag = Tags::Rock;
    auto* body = o->AddComponent<qt::Rigidbody2D>();
    // While kinematic, the body is not moved by gravity or by the spring.
    body->SetKinematic(true);
    // Continuous collision keeps a small, fast stone from passing through a prop between two
    // physics steps.
    body->SetBullet(true);
    auto* spring = o->AddComponent<qt::SpringJoint2D>();
    // With no rest length, the spring pulls all the way to its anchor.
    spring->SetDistance(0);
    spring->SetFrequency(s.springHz);
    spring->SetDampingRatio(s.springDamping);
    auto* circle = o->AddComponent<qt::CircleCollider2D>(radius);
    // Density is mass over the circle's area, so the weight is stoneMass whatever the radius, for
    // the bomb too. A mass of 1 at radius 0.2 has an area of about 0.126 and so a density of about
    // 8.
    circle->SetDensity(s.stoneMass / (3.14159f * radius * radius));
    circle->SetBounciness(0.2f);
    circle->SetCollisionGroup(kCarGroup);
    // About 8 mm around it on a phone: a thumb anywhere near the slingshot takes the stone.
    circle->pressRadius = 0.75f;
    auto* look = o->AddComponent<qt::SpriteRenderer>();
    // Slightly wider than the collider's diameter: a radius of 0.3 is drawn 0.69 wide over a
    // circle 0.6 across.
    look->sprite = SizedSprite(o->scene(), sprite, 2.3f * radius);
    look->sortingLayerName = kForeground;
    look->sortingOrder = 1;  // between the back band (0) and the front band (3)
    auto* aim = o->AddComponent<qt::LineRenderer>();
    aim->SetPositionCount(2);
    aim->startWidth = 0.08f;
    aim->endWidth = 0.02f;
    aim->startColor = {1, 1, 1, 0.85f};
    aim->endColor = {1, 1, 1, 0.1f};
    aim->sortingLayerName = kFront;
    auto* sling = o->AddComponent<SlingShotScript>();
    sling->maxStretch = s.maxStretch;
    sling->multi = s.multi;
    sling->catapultOffsets = s.catapultOffsets;
    sling->CollisionParticles = ImpactEffect();
}

}  // namespace

qt::ObjectTemplate ImpactEffect() {
    return [](qt::Scene& scene) {
        return MakeBurst(scene, "Impact",
                         {"fx/spark.svg",
                          10,
                          {0.2f, 0.45f},
                          {2, 5},
                          {0.12f, 0.25f},
                          90,
                          360,
                          {0, -6},
                          {1, 0.95f, 0.7f, 1},
                          {1, 0.6f, 0.2f, 0}});
    };
}

// Chips of the prop's colour, and a puff of dust that lingers after them.
qt::ObjectTemplate BreakEffect(qt::Color tint) {
    return [tint](qt::Scene& scene) {
        // Same colour with no alpha, so the chips fade out without changing hue.
        qt::Color end = tint;
        end.a = 0;
        qt::GameObject* o =
            MakeBurst(scene, "Break",
                      {"fx/particle_soft.svg", 18, {0.4f, 0.9f}, {2, 6}, {0.12f, 0.3f}, 90, 160, {0, -12}, tint, end});
        // Light, sandy and thin: dust that settles, not smoke.
        qt::Color dust{0.62f + 0.3f * tint.r, 0.58f + 0.3f * tint.g, 0.5f + 0.3f * tint.b, 0.4f};
        // Each channel of the dust is a light base plus 30% of the tint, so a red of 0.72 becomes
        // about 0.84 and even a dark prop leaves pale dust.
        qt::GameObject* puff = MakeBurst(scene, "Dust",
                                         {"fx/smoke.svg",
                                          8,
                                          {0.7f, 1.2f},
                                          {0.8f, 2.2f},
                                          {0.35f, 0.7f},
                                          90,
                                          300,
                                          {0, 0.3f},
                                          dust,
                                          {dust.r, dust.g, dust.b, 0}});
        // The dust hangs under the chips at their origin, so placing the returned object places
        // both.
        puff->transform().SetParent(&o->transform(), false);
        // MakeBurst set 0.9 from the chips' longest life, but the dust can live for 1.2; a parent
        // removed sooner would cut it short.
        o->GetComponent<qt::ParticleSystem>()->duration = 1.2f;  // the dust goes with it
        return o;
    };
}

// The slight upward gravity makes the grey smoke rise while it fades.
qt::ObjectTemplate CrashEffect() {
    return [](qt::Scene& scene) {
        return MakeBurst(scene, "Crash",
                         {"fx/smoke.svg",
                          16,
                          {0.6f, 1.2f},
                          {1, 3},
                          {0.4f, 0.9f},
                          90,
                          120,
                          {0, 1},
                          {0.5f, 0.5f, 0.5f, 0.9f},
                          {0.3f, 0.3f, 0.3f, 0}});
    };
}

qt::ObjectTemplate BlastEffect() {
    return [](qt::Scene& scene) {
        return MakeBurst(scene, "Blast",
                         {"fx/particle_soft.svg",
                          40,
                          {0.4f, 0.9f},
                          {3, 9},
                          {0.3f, 0.7f},
                          90,
                          360,
                          {0, -2},
                          {1, 0.85f, 0.3f, 1},
                          {0.8f, 0.2f, 0.05f, 0}});
    };
}

// Confetti drifting down over the view from a strip `width` wide along its top: each copy
// takes the next colour, so a pair of strips fills the sky with mixed colours.
qt::ObjectTemplate ConfettiRain(float width) {
    static constexpr qt::Color kColours[] = {
        {1, 0.82f, 0.2f, 1}, {0.95f, 0.3f, 0.45f, 1}, {0.3f, 0.75f, 1, 1}, {0.45f, 0.9f, 0.4f, 1}, {0.8f, 0.5f, 1, 1}};
    // The counter sits behind a shared pointer so that copies of this template advance the same
    // one. Each new call of ConfettiRain starts again from the first colour.
    auto next = std::make_shared<std::size_t>(0);
    return [width, next](qt::Scene& scene) {
        // With five colours, the sixth copy takes the first one again.
        qt::Color c = kColours[(*next)++ % std::size(kColours)];
        qt::GameObject* o = MakeBurst(scene, "Confetti",
                                      {"fx/confetti.svg",
                                       24,
                                       {3.2f, 4.2f},
                                       {0.5f, 2.5f},
                                       {0.14f, 0.24f},
                                       270,
                                       50,
                                       {0, -1.6f},
                                       c,
                                       {c.r, c.g, c.b, 0.3f}});
        auto* p = o->GetComponent<qt::ParticleSystem>();
        p->emitterSize = {width, 0.4f};
        // On top of the 24 pieces of the burst, 1.6 seconds at this rate add about 48 more.
        p->rateOverTime = 30;
        // Replaces the 4.2 taken from the longest lifetime, so the rain stops early while pieces
        // already in the air finish their fall.
        p->duration = 1.6f;
        return o;
    };
}

qt::ObjectTemplate StarFountain() {
    return [](qt::Scene& scene) {
        return MakeBurst(scene, "Stars",
                         {"fx/star.svg",
                          14,
                          {1.0f, 1.8f},
                          {3, 7},
                          {0.25f, 0.45f},
                          90,
                          50,
                          {0, -6},
                          {1, 0.9f, 0.3f, 1},
                          {1, 1, 1, 0}});
    };
}

qt::ObjectTemplate Stone(const GameplaySettings& settings) {
    return [settings](qt::Scene& scene) {
        qt::GameObject* o = scene.CreateObject("Stone");
        AddStoneBody(o, settings, settings.stoneRadius, "stone.svg");
        return o;
    };
}

qt::ObjectTemplate Bomb(const GameplaySettings& settings) {
    return [settings](qt::Scene& scene) {
        qt::GameObject* o = scene.CreateObject("Bomb");
        AddStoneBody(o, settings, settings.bombRadius, "bomb.svg");
        // As a child of the bomb, the blast area travels with it.
        qt::GameObject* area = scene.CreateObject("BlastArea", o);
        auto* blast = area->AddComponent<qt::CircleCollider2D>(settings.blastRadius);
        // A trigger reports what it overlaps without pushing it, so this wide circle does not
        // knock props about by itself.
        blast->SetTrigger(true);
        // In the car's group the area ignores the car and the stones, its own bomb included.
        blast->SetCollisionGroup(kCarGroup);
        auto* trigger = area->AddComponent<BombTriggerScript>();
        trigger->PropsCollisionParticles = BlastEffect();
        return o;
    };
}

}  // namespace templates
