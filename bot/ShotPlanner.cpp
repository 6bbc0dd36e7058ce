#include "bot/ShotPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include <glm/gtc/constants.hpp>

namespace bot {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kToleranceStep = 0.15f;
constexpr int kToleranceRings = 10;  // up to 1.5 m/s
constexpr int kDirections = 8;

constexpr float kMargin = 0.02f;
constexpr int kSlices = 4;

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Distance from points to the road below them, the true nearest distance wherever it could
// matter. A flight moves steadily one way, so the segment under it is found by walking.
class RoadCursor {
public:
    explicit RoadCursor(const std::vector<glm::vec2>& road) : road_(road) {}
    float Clearance(glm::vec2 p) {
        if (road_.size() < 2) return 1e9f;
        MoveTo(p.x);
        float h = HeightAt(i_, p.x);
        if (p.y < h) return p.y - h;  // under the road: as good as touching
        if (p.y - h > 0.6f) return p.y - h;  // far above: near enough is good enough
        // Over a crest the nearest point of the road may be on the next segment or a corner.
        float nearest = 1e9f;
        for (size_t k = i_ > 0 ? i_ - 1 : 0; k + 1 < road_.size() && k <= i_ + 1; ++k)
            nearest = std::min(nearest, SegmentDistance(p, road_[k], road_[k + 1]));
        return nearest;
    }

    // The highest the road gets between two x, xa <= xb.
    float Highest(float xa, float xb) {
        if (road_.size() < 2) return -1e9f;
        MoveTo(xa);
        float top = HeightAt(i_, xa);
        size_t k = i_;
        while (k + 2 < road_.size() && road_[k + 1].x < xb) top = std::max(top, road_[++k].y);
        return std::max(top, HeightAt(k, xb));
    }

private:
    void MoveTo(float x) {
        if (!placed_) {
            auto it = std::lower_bound(road_.begin(), road_.end(), x, [](glm::vec2 q, float at) { return q.x < at; });
            i_ = size_t(std::max<std::ptrdiff_t>(0, (it - road_.begin()) - 1));
            placed_ = true;
        }
        while (i_ + 2 < road_.size() && road_[i_ + 1].x < x) ++i_;
        while (i_ > 0 && road_[i_].x > x) --i_;
    }
    float HeightAt(size_t segment, float x) const {
        glm::vec2 a = road_[segment], b = road_[segment + 1];
        return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : a.y;
    }

    const std::vector<glm::vec2>& road_;
    size_t i_ = 0;
    bool placed_ = false;
};

// A box and the steps of a flight during which the stone is level with it, give or take reach.
struct Stretch {
    size_t box;
    int first, last;
};

constexpr int kGlide = 8;  // steps taken at once far from everything

// How far above the road the stone stays over the next kGlide steps, at the least.
float Aloft(glm::vec2 p, glm::vec2 v, RoadCursor& ground) {
    constexpr float t = kGlide * kStep;
    const float lowest =
        p.y + std::min(kStep * v.y - 0.5f * kGravity * kStep * kStep * 2, t * v.y - 0.5f * kGravity * t * (t + kStep));
    const float reach = t * v.x;
    return lowest - ground.Highest(std::min(p.x, p.x + reach), std::max(p.x, p.x + reach));
}

// The boxes one flight comes level with; a few fit without allocating (a trace is short and runs
// thousands of times a plan).
class NearBoxes {
public:
    void Add(const Stretch& s) {
        if (heap_.empty() && count_ < few_.size()) {
            few_[count_++] = s;
            return;
        }
        if (heap_.empty()) heap_.assign(few_.begin(), few_.end());
        heap_.push_back(s);
    }
    std::span<const Stretch> All() const {
        return heap_.empty() ? std::span<const Stretch>(few_.data(), count_) : std::span<const Stretch>(heap_);
    }

private:
    std::array<Stretch, 16> few_{};
    size_t count_ = 0;
    std::vector<Stretch> heap_;
};

// The stone's x moves steadily (nothing slows it in the air), so each box can matter only over
// one stretch of steps; boxes the flight never comes level with are left out altogether.
void FindNearBoxes(glm::vec2 from, float stepX, const std::vector<PropBox>& boxes, int steps, float reach,
                   NearBoxes& out) {
    for (size_t b = 0; b < boxes.size(); ++b) {
        const float lo = boxes[b].center.x - boxes[b].half.x - reach - from.x;
        const float hi = boxes[b].center.x + boxes[b].half.x + reach - from.x;
        int first = 1, last = steps;
        if (std::abs(stepX) > 1e-6f) {
            float a = lo / stepX, z = hi / stepX;
            // One step either side: the stone is swept from the last step's place.
            first = std::max(first, int(std::floor(std::min(a, z))) - 1);
            last = std::min(last, int(std::ceil(std::max(a, z))) + 1);
        } else if (lo > 0 || hi < 0) {
            continue;
        }
        if (first <= last) out.Add({b, first, last});
    }
}

// TraceFlight; with `propsOnly`, it stops as a miss once the stone is past every box, where
// only the road is left to touch.
Flight Trace(glm::vec2 from, glm::vec2 velocity, float radius, const std::vector<glm::vec2>& road,
             const std::vector<PropBox>& boxes, float maxSeconds, float sweepRadius, bool propsOnly);

}  // namespace

Flight TraceFlight(glm::vec2 from, glm::vec2 velocity, float radius, const std::vector<glm::vec2>& road,
                   const std::vector<PropBox>& boxes, float maxSeconds, float sweepRadius) {
    return Trace(from, velocity, radius, road, boxes, maxSeconds, sweepRadius, false);
}

namespace {

Flight Trace(glm::vec2 from, glm::vec2 velocity, float radius, const std::vector<glm::vec2>& road,
             const std::vector<PropBox>& boxes, float maxSeconds, float sweepRadius, bool propsOnly) {
    // Judged a little against a hit: a flight that only grazes a prop counts as a miss, one
    // that only grazes the road counts as landing there.
    const float propReach = radius - kMargin;
    const float roadReach = radius + kMargin;
    RoadCursor ground(road);
    Flight f;
    glm::vec2 p = from, v = velocity;
    int steps = int(maxSeconds / kStep);
    // No step is longer than the fastest the stone can fly; a little more for rounding.
    const float longestStep = (std::abs(velocity.x) + std::abs(velocity.y) + kGravity * maxSeconds) * kStep;
    const float reach = std::max(std::max(propReach, 0.0f) + longestStep, sweepRadius) + 0.05f;
    NearBoxes nearBoxes;
    FindNearBoxes(from, velocity.x * kStep, boxes, steps, reach, nearBoxes);
    const std::span<const Stretch> near = nearBoxes.All();
    int lastNear = 0;
    for (const Stretch& s : near) lastNear = std::max(lastNear, s.last);
    if (propsOnly) steps = std::min(steps, lastNear);
    // Far above the road and level with no box, a few steps at a time need no looking at.
    const float farAbove = std::max(0.6f, roadReach + longestStep) + 0.01f;
    auto levelWithABox = [&](int a, int z) {
        return std::any_of(near.begin(), near.end(), [&](const Stretch& s) { return s.first <= z && s.last >= a; });
    };
    int nextLook = 1;
    for (int i = 1; i <= steps; ++i) {
        if (i >= nextLook && i + kGlide - 1 <= steps) {
            if (!levelWithABox(i, i + kGlide - 1) && Aloft(p, v, ground) > farAbove) {
                glm::vec2 last = p;
                for (int k = 0; k < kGlide; ++k) {
                    v.y -= kGravity * kStep;
                    last = p;
                    p += v * kStep;
                }
                i += kGlide - 1;
                f.seconds = float(i) * kStep;
                f.end = last + (p - last);
                continue;
            }
            nextLook = i + kGlide / 2;  // near something: look again a little later
        }
        v.y -= kGravity * kStep;
        glm::vec2 last = p;
        p += v * kStep;
        // The physics sweeps the stone along its step; so does this, in slices, wherever the
        // stone comes near enough to something to touch it within the step.
        float travel = glm::length(p - last);
        const float clearance = ground.Clearance(p);
        bool close = clearance < roadReach + travel;
        for (const Stretch& s : near) {
            if (i < s.first || i > s.last) continue;
            const PropBox& b = boxes[s.box];
            glm::vec2 d = glm::abs(p - b.center) - b.half;
            close = close || (d.x < propReach + travel && d.y < propReach + travel);
            if (sweepRadius > 0 && s.box < 64) {
                glm::vec2 out = glm::max(d, glm::vec2(0));
                if (glm::dot(out, out) < sweepRadius * sweepRadius) f.swept |= std::uint64_t(1) << s.box;
            }
        }
        int slices = close ? kSlices : 1;
        for (int k = 1; k <= slices; ++k) {
            glm::vec2 at = last + (p - last) * (float(k) / float(slices));
            f.seconds = (float(i - 1) + float(k) / float(slices)) * kStep;
            f.end = at;
            float deepest = propReach;
            for (const Stretch& s : near) {
                if (i < s.first || i > s.last) continue;
                glm::vec2 d = glm::abs(at - boxes[s.box].center) - boxes[s.box].half;
                if (d.x >= propReach || d.y >= propReach) continue;
                float gap = d.x < 0 || d.y < 0 ? std::max(d.x, d.y) : glm::length(d);
                if (gap < deepest) {
                    deepest = gap;
                    f.hit = int(s.box);
                }
            }
            if (f.hit >= 0) return f;
            // Unsliced, the place is the step's own: its clearance is known.
            if ((at == p ? clearance : ground.Clearance(at)) < roadReach) return f;
        }
    }
    return f;
}

bool Hits(glm::vec2 from, glm::vec2 velocity, float radius, const std::vector<glm::vec2>& road,
          const std::vector<PropBox>& boxes) {
    return Trace(from, velocity, radius, road, boxes, 2.5f, 0, true).hit >= 0;
}

// The directions of a ring of release errors, evenly round.
const std::array<glm::vec2, kDirections> kRing = [] {
    std::array<glm::vec2, kDirections> ring;
    for (int k = 0; k < kDirections; ++k) {
        float a = glm::two_pi<float>() * float(k) / kDirections;
        ring[size_t(k)] = {std::cos(a), std::sin(a)};
    }
    return ring;
}();

// Every error of this size, in each of the directions, still hits a prop. The direction that
// missed last is tried first (`firstTry`): neighbouring rings and launch angles miss alike.
bool RingHits(float size, glm::vec2 from, glm::vec2 velocity, float radius, const std::vector<glm::vec2>& road,
              const std::vector<PropBox>& boxes, int& firstTry) {
    for (int n = 0; n < kDirections; ++n) {
        int k = (firstTry + n) % kDirections;
        if (!Hits(from, velocity + size * kRing[size_t(k)], radius, road, boxes)) {
            firstTry = k;
            return false;
        }
    }
    return true;
}

}  // namespace

bool SureHit(glm::vec2 from, glm::vec2 velocity, float radius, const std::vector<glm::vec2>& road,
             const std::vector<PropBox>& boxes, float error) {
    int firstTry = 0;
    return Hits(from, velocity, radius, road, boxes) && RingHits(error, from, velocity, radius, road, boxes, firstTry);
}

ReleaseModel::ReleaseModel() {
    // A first guess, fitted to a few thousand throws of earlier runs; each run refines it.
    vx_.weights = {8.0, 0.1, 1.04, -0.37, -1.1, 2.4, 0.9, -0.43, -0.15, -0.5, 0, 0};
    vy_.weights = {-0.47, 7.83, 0.1, 1.1, -0.7, -1.6, -1.9, 0.9, -0.29, -1.06, 0, 0};
    ox_.weights = {0.15, -0.04, 0.21, -0.15, 0.22, 0.98, 0.31, -0.27, 0.07, -0.17, 0, 0};
    oy_.weights = {-0.08, 0.03, 0.03, 0.18, -0.25, -0.09, -0.23, 0.07, 0.02, -0.16, 0, 0};
    const Vec spread = {1, 1, 0.1, 0.1, 4, 4, 4, 4, 4, 0.5, 1, 1};
    for (Fit* f : {&vx_, &vy_, &ox_, &oy_})
        for (int i = 0; i < kFeatures; ++i) f->p[size_t(i)][size_t(i)] = spread[size_t(i)];
    for (size_t i = 0; i < misses_.size(); ++i) {
        misses_[i].mean = kFirstBias[i];
        misses_[i].square = kFirstSpread[i] * kFirstSpread[i] + glm::dot(kFirstBias[i], kFirstBias[i]);
    }
}

// Linear in the push for any one car state, so a wanted velocity turns straight into a pull.
ReleaseModel::Vec ReleaseModel::Features(glm::vec2 push, const CarState& car) {
    double spin = car.spin / 100.0;
    double lean = std::sin(glm::radians(double(car.tilt)));
    return {push.x,        push.y, car.velocity.x, car.velocity.y, spin, lean, spin * lean, push.x * lean,
            push.y * lean, 1.0,    car.bend.x,     car.bend.y};
}

double ReleaseModel::Fit::Predict(const Vec& x) const {
    double y = 0;
    for (int i = 0; i < kFeatures; ++i) y += weights[size_t(i)] * x[size_t(i)];
    return y;
}

void ReleaseModel::Fit::Learn(const Vec& x, double y) {
    constexpr double kForget = 0.998;
    Vec px{};
    for (int i = 0; i < kFeatures; ++i)
        for (int j = 0; j < kFeatures; ++j) px[size_t(i)] += p[size_t(i)][size_t(j)] * x[size_t(j)];
    double denom = kForget;
    for (int i = 0; i < kFeatures; ++i) denom += x[size_t(i)] * px[size_t(i)];
    double error = y - Predict(x);
    for (int i = 0; i < kFeatures; ++i) weights[size_t(i)] += px[size_t(i)] / denom * error;
    for (int i = 0; i < kFeatures; ++i)
        for (int j = 0; j < kFeatures; ++j)
            p[size_t(i)][size_t(j)] = (p[size_t(i)][size_t(j)] - px[size_t(i)] * px[size_t(j)] / denom) / kForget;
}

glm::vec2 ReleaseModel::Velocity(glm::vec2 push, const CarState& car) const {
    Vec x = Features(push, car);
    return {float(vx_.Predict(x)), float(vy_.Predict(x))};
}

glm::vec2 ReleaseModel::Offset(glm::vec2 push, const CarState& car) const {
    Vec x = Features(push, car);
    return {float(ox_.Predict(x)), float(oy_.Predict(x))};
}

// Measured over many runs: throws near the level come out truest, lobs and throws down least.
const std::array<float, ReleaseModel::kSpreadBands> ReleaseModel::kFirstSpread = {
    0.6f, 0.55f, 0.55f, 0.5f, 0.27f, 0.18f, 0.15f, 0.19f, 0.34f, 0.7f, 1.0f, 1.2f, 1.4f, 1.6f};

const std::array<glm::vec2, ReleaseModel::kSpreadBands> ReleaseModel::kFirstBias = {{{0.25f, -0.1f},
                                                                                     {0.25f, -0.1f},
                                                                                     {0.6f, 0.05f},
                                                                                     {0.45f, 0.1f},
                                                                                     {0, 0},
                                                                                     {0, 0},
                                                                                     {0, 0},
                                                                                     {0, 0},
                                                                                     {0.05f, 0.05f},
                                                                                     {0, 0.5f},
                                                                                     {-0.1f, 0.7f},
                                                                                     {-0.1f, 0.8f},
                                                                                     {-0.1f, 0.8f},
                                                                                     {-0.1f, 0.8f}}};

float ReleaseModel::Band(float degrees) {
    return std::clamp((degrees - kSpreadFrom) / kSpreadBand - 0.5f, 0.0f, float(kSpreadBands - 1));
}

ReleaseModel::Miss ReleaseModel::MissAt(float degrees) const {
    float at = Band(degrees);
    size_t low = size_t(at);
    size_t high = std::min(low + 1, misses_.size() - 1);
    float f = at - float(low);
    return {misses_[low].mean * (1 - f) + misses_[high].mean * f,
            misses_[low].square * (1 - f) + misses_[high].square * f};
}

float ReleaseModel::Spread(float degrees) const {
    Miss m = MissAt(degrees);
    return std::sqrt(std::max(m.square - glm::dot(m.mean, m.mean), 1e-4f));
}

glm::vec2 ReleaseModel::Bias(float degrees) const { return MissAt(degrees).mean; }

void ReleaseModel::Learn(glm::vec2 push, const CarState& car, glm::vec2 velocity, glm::vec2 offset) {
    constexpr float kMissWeight = 0.05f;
    glm::vec2 miss = velocity - Velocity(push, car);
    Miss& band = misses_[size_t(std::lround(Band(glm::degrees(std::atan2(velocity.y, velocity.x)))))];
    band.mean += kMissWeight * (miss - band.mean);
    band.square += kMissWeight * (glm::dot(miss, miss) - band.square);
    Vec x = Features(push, car);
    vx_.Learn(x, velocity.x);
    vy_.Learn(x, velocity.y);
    ox_.Learn(x, offset.x);
    oy_.Learn(x, offset.y);
    ++samples_;
}

std::optional<PlannedShot> PlanShot(const Sling& sling, const std::vector<glm::vec2>& road,
                                    const std::vector<PropBox>& boxes, int target) {
    const ReleaseModel& model = *sling.model;
    glm::vec2 goal = boxes[size_t(target)].center;
    // The model is linear in the push: velocity = m * push + base.
    glm::vec2 base = model.Velocity({0, 0}, sling.car);
    glm::mat2 m(model.Velocity({1, 0}, sling.car) - base, model.Velocity({0, 1}, sling.car) - base);
    if (std::abs(glm::determinant(m)) < 1.0f) return std::nullopt;
    glm::mat2 inverse = glm::inverse(m);
    std::optional<PlannedShot> best;
    int firstTry = 0;
    for (float degrees = -50; degrees <= 80; degrees += 2) {
        float theta = glm::radians(degrees);
        float c = std::cos(theta), tn = std::tan(theta);
        glm::vec2 push{0, 0}, release{0, 0}, world{0, 0};
        const glm::vec2 bias = model.Bias(degrees);  // what throws this way have come out off by
        bool solved = true;
        // Where the stone leaves depends a little on the push: solve twice.
        for (int pass = 0; pass < 2 && solved; ++pass) {
            release = sling.anchor + model.Offset(push, sling.car);
            float dx = goal.x - release.x;
            float dy = goal.y - release.y;
            if (dx < 0.3f) {
                solved = false;
                break;
            }
            float denom = 2 * c * c * (dx * tn - dy);
            if (denom <= 0) {
                solved = false;
                break;
            }
            float speed = std::sqrt(kGravity * dx * dx / denom);
            // The step drops a stone a little more than the smooth curve: aim that much higher.
            float t = dx / (speed * c);
            denom = 2 * c * c * (dx * tn - dy - 0.5f * kGravity * t * kStep);
            if (denom <= 0) {
                solved = false;
                break;
            }
            speed = std::sqrt(kGravity * dx * dx / denom);
            world = speed * glm::vec2(c, std::sin(theta));
            push = inverse * (world - base - bias);
        }
        if (!solved || glm::length(push) > sling.reach) continue;
        // Throws against the car's travel are left out: the response is learnt from throws
        // forward, and those are what the road ahead needs.
        glm::vec2 kick = sling.stiffness * push + glm::vec2(0, -kGravity);
        if (glm::length(sling.car.velocity) > 0.3f && glm::dot(sling.car.velocity, kick) <= 0) continue;
        Flight nominal = TraceFlight(release, world, sling.radius, road, boxes);
        if (nominal.hit < 0 || nominal.seconds > sling.deadline) continue;
        auto ringHits = [&](int ring) {
            return RingHits(float(ring) * kToleranceStep, release, world, sling.radius, road, boxes, firstTry);
        };
        // Steeper throws come out less true, and so do short pulls (under 0.8 m, up to 2.5 times
        // as far off): a tolerance counts for what it is against the errors such throws have.
        const float shortPull = 1 + 2.5f * std::max(0.0f, 0.8f - glm::length(push));
        const float scale = std::min(1.0f, ReleaseModel::kFlatSpread / (model.Spread(degrees) * shortPull));
        // The ring a candidate must pass to beat the best so far is checked first: most fail it.
        int rings = 0;
        if (best) {
            rings = int(std::ceil(best->tolerance / scale / kToleranceStep - 1e-3f));
            if (rings > kToleranceRings || (rings > 0 && !ringHits(rings))) continue;
        }
        // The widest ring that still hits, found by halving: a wider error misses sooner.
        for (int widest = kToleranceRings; rings < widest;) {
            int ring = (rings + widest + 1) / 2;
            if (ringHits(ring))
                rings = ring;
            else
                widest = ring - 1;
        }
        float tolerance = float(rings) * kToleranceStep * scale;
        if (best && (tolerance < best->tolerance - 1e-4f ||
                     (tolerance < best->tolerance + 1e-4f && nominal.seconds >= best->seconds)))
            continue;
        best = PlannedShot{-push, release, world, nominal.hit, tolerance, nominal.seconds, degrees};
    }
    return best;
}

}  // namespace bot
