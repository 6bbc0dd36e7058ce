/*
 * Ages, moves, emits and draws a set of particles held by value in one vector. Update runs
 * Simulate, then EmitFor while playing, then the check that may destroy the object; Draw turns the
 * survivors into one indexed triangle list. Play resets the generator and the cycle counters that
 * EmitFor advances, while Emit can also be called directly and needs no Play.
 */
#include "runtime/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"

namespace qt {

// Leaves live particles in place and emits nothing itself: the burst waits for EmitFor in the next
// Update.
void ParticleSystem::Play() {
    rng_.seed(randomSeed);
    played_ = true;
    playing_ = true;
    burstDue_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
}

// played_ stays set, so with destroyWhenDone a stopped effect still removes its object once the
// last particle is gone.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    burstDue_ = false;
    if (clear) Clear();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

// The top 24 bits fit a float exactly, so unit runs from 0 to 16777215/16777216 and stays below 1.
float ParticleSystem::Random(glm::vec2 range) {
    // Our own mapping from the generator's bits: the standard distributions differ by library.
    float unit = float(rng_() >> 8) * (1.0f / 16777216.0f);
    return range.x + (range.y - range.x) * unit;
}

void ParticleSystem::Emit(int count) {
    const glm::vec2 origin(transform().Position());
    const bool area = emitterSize.x > 0 || emitterSize.y > 0;
    // At maxParticles the rest of the count is dropped, not kept for later.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        glm::vec2 at = origin;
        if (area) at += glm::vec2(Random({-0.5f, 0.5f}), Random({-0.5f, 0.5f})) * emitterSize;
        // spread is the whole width of the fan: direction 90 with spread 60 gives angles from 60
        // to 120.
        float angle = glm::radians(direction + Random({-spread * 0.5f, spread * 0.5f}));
        float speed = Random(startSpeed);
        // The lower limit on lifetime keeps Draw from dividing age by zero.
        particles_.push_back({at, glm::vec2(std::cos(angle), std::sin(angle)) * speed, 0,
                              std::max(Random(startLifetime), 1e-3f), Random(startSize)});
    }
}

void ParticleSystem::Simulate(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::EmitFor(float dt) {
    if (burstDue_) {
        burstDue_ = false;
        Emit(burstCount);
    }
    // The fraction left over is carried: 25 per second at 0.1 s gives 2.5, so 2 are born and 0.5
    // stays, and the next step reaches 3.
    rateCarry_ += rateOverTime * dt;
    int due = int(rateCarry_);
    rateCarry_ -= float(due);
    Emit(due);
    cycleTime_ += dt;
    if (cycleTime_ < duration) return;
    if (loop) {
        // The overshoot is kept so cycles do not drift: 1.02 s with duration 1 goes on from 0.02.
        // A step spanning several cycles still earns one burst.
        cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
        burstDue_ = true;
    } else {
        playing_ = false;
    }
}

void ParticleSystem::Update() {
    const float dt = time().deltaTime;
    // Old particles move first, so the newborn start exactly at the emitter.
    Simulate(dt);
    if (playing_) EmitFor(dt);
    if (destroyWhenDone && played_ && !playing_ && particles_.empty()) scene().Destroy(&gameObject());
}

void ParticleSystem::Draw(Painter& painter) {
    if (particles_.empty()) return;
    const ScreenMapping& view = painter.world();
    Texture* texture = sprite ? sprite->texture().get() : nullptr;
    glm::vec2 uv0(0, 0), uv1(1, 1);
    if (sprite && texture->width() > 0 && texture->height() > 0) {
        glm::vec2 size(texture->width(), texture->height());
        uv0 = sprite->rect().Min() / size;
        uv1 = sprite->rect().Max() / size;
    }
    vertices_.clear();
    indices_.clear();
    for (const Particle& p : particles_) {
        Color c = Lerp(startColor, endColor, p.age / p.lifetime);
        glm::vec2 centre = view.WorldToPixel(p.position);
        // Half a pixel at least, so a tiny or distant particle still spans one pixel.
        float half = std::max(p.size * view.PixelsPerUnit() * 0.5f, 0.5f);
        // Four corners per particle: the third starts at b = 8 and adds 8, 9, 10 and 8, 10, 11.
        int b = int(vertices_.size());
        vertices_.push_back({centre + glm::vec2(-half, -half), c, uv0});
        vertices_.push_back({centre + glm::vec2(half, -half), c, {uv1.x, uv0.y}});
        vertices_.push_back({centre + glm::vec2(half, half), c, uv1});
        vertices_.push_back({centre + glm::vec2(-half, half), c, {uv0.x, uv1.y}});
        indices_.insert(indices_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    painter.DrawTriangles(texture, vertices_, indices_);
}

}  // namespace qt
