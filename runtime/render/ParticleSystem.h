#pragma once
// A particle effect: a burst at the start of each cycle and a steady rate while playing,
// each particle flying from the object's position at the time it was born (or a random point
// of the emitter box around it), in a direction
// within spread degrees of direction (0 = +x, 90 = up), slowed by nothing and pulled by
// gravity, its colour going from startColor to endColor over its lifetime. Simulated on
// scaled game time in Update, so a pause freezes it; random values come from randomSeed, so
// a run repeats exactly. Drawn as small squares (or the sprite). A component; world units.
#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Color.h"
#include "runtime/render/Painter.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Sprite.h"

namespace qt {

class ParticleSystem : public Renderer {
public:
    float duration = 1;  // seconds per cycle
    bool loop = false;
    bool playOnAwake = true;  // plays each time the object becomes active
    int burstCount = 10;  // at the start of each cycle
    float rateOverTime = 0;  // particles per second while playing
    int maxParticles = 1000;
    glm::vec2 startLifetime{1, 1};  // seconds, a random value in [x, y]
    glm::vec2 startSpeed{2, 4};  // units per second
    glm::vec2 startSize{0.1f, 0.1f};
    float direction = 90;
    float spread = 360;
    glm::vec2 emitterSize{0, 0};  // born anywhere in a box this big around the object (0: at it)
    glm::vec2 gravity{0, -9.81f};  // units per second squared
    Color startColor = Color::White();
    Color endColor = {1, 1, 1, 0};
    std::uint32_t randomSeed = 1;
    bool destroyWhenDone = false;  // remove the object once it has played and run empty
    SpritePtr sprite;

    void Play();
    // Stops emitting; the live particles run out unless clear.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return int(particles_.size()); }

    void OnEnable() override;
    void Update() override;
    void Draw(Painter& painter) override;

    struct Particle {
        glm::vec2 position;
        glm::vec2 velocity;
        float age;
        float lifetime;
        float size;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    float Random(glm::vec2 range);
    void Simulate(float dt);
    void EmitFor(float dt);

    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::mt19937 rng_{1};
    float cycleTime_ = 0;
    float rateCarry_ = 0;
    bool played_ = false;
    bool playing_ = false;
    bool burstDue_ = false;
};

}  // namespace qt
