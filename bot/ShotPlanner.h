#pragma once
// The bot's ballistics: what the slingshot does with a pull (learned from every release), how a
// free stone flies, and the pull whose flight still hits a prop when the throw comes out a
// little off.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace bot {

struct PropBox {
    glm::vec2 center{0, 0};
    glm::vec2 half{0, 0};
};

struct Flight {
    int hit = -1;  // index of the prop box touched first, or -1 (the road, or nothing in time)
    float seconds = 0;
    glm::vec2 end{0, 0};
    std::uint64_t swept = 0;  // bit i: boxes[i] came within the sweep radius on the way
};

// Steps a stone under gravity alone (velocity first, then position, 60 steps a second, as the
// physics does) until it touches the road, a box, or the time runs out. With a sweep radius
// (a bomb's blast area), also notes every box that came that near.
Flight TraceFlight(glm::vec2 from, glm::vec2 velocity, float radius, const std::vector<glm::vec2>& road,
                   const std::vector<PropBox>& boxes, float maxSeconds = 2.5f, float sweepRadius = 0);

// The flight hits a prop, and still does with its velocity off by `error` in any direction.
bool SureHit(glm::vec2 from, glm::vec2 velocity, float radius, const std::vector<glm::vec2>& road,
             const std::vector<PropBox>& boxes, float error = 0.1f);

// The car at the moment the stone is let go: the bands throw from a moving, pitching roof.
struct CarState {
    glm::vec2 velocity{0, 0};
    float spin = 0;  // degrees per second
    float tilt = 0;  // degrees
    glm::vec2 bend{0, 0};  // how the road ahead turns the car's velocity while the bands fling
};

// Where and how fast the stone leaves the bands, as a linear function of the push (anchor minus
// stone at the let-go) and the car's state, fitted by recursive least squares from a physical
// first guess, forgetting old releases slowly.
class ReleaseModel {
public:
    ReleaseModel();
    glm::vec2 Velocity(glm::vec2 push, const CarState& car) const;  // world velocity at release
    glm::vec2 Offset(glm::vec2 push, const CarState& car) const;  // release point minus anchor at let-go
    void Learn(glm::vec2 push, const CarState& car, glm::vec2 velocity, glm::vec2 offset);
    int Samples() const { return samples_; }
    // How far off, in m/s, the releases thrown at this launch angle typically come out (root
    // mean square, learned). Throws no further off than kFlatSpread (those near the level)
    // are planned at their full tolerance.
    float Spread(float degrees) const;
    static constexpr float kFlatSpread = 0.25f;
    // What throws at this angle have come out off by on the whole (learned): steep throws down
    // come out faster than a linear response says.
    glm::vec2 Bias(float degrees) const;

private:
    static constexpr int kSpreadBands = 14;  // of 10 degrees, from -60 to 80
    static constexpr float kSpreadFrom = -60, kSpreadBand = 10;
    static const std::array<float, kSpreadBands> kFirstSpread;
    static const std::array<glm::vec2, kSpreadBands> kFirstBias;
    static float Band(float degrees);  // where in the bands, counted from the first's middle
    struct Miss {
        glm::vec2 mean{0, 0};  // of the release velocity minus the model's, m/s
        float square = 0;  // mean of its squared length
    };
    Miss MissAt(float degrees) const;
    std::array<Miss, kSpreadBands> misses_{};  // per band
    static constexpr int kFeatures = 12;
    using Vec = std::array<double, kFeatures>;
    struct Fit {
        Vec weights{};
        std::array<Vec, kFeatures> p{};  // inverse information
        double Predict(const Vec& x) const;
        void Learn(const Vec& x, double y);
    };
    static Vec Features(glm::vec2 push, const CarState& car);
    Fit vx_, vy_, ox_, oy_;
    int samples_ = 0;
};

struct Sling {
    const ReleaseModel* model = nullptr;
    CarState car;
    glm::vec2 anchor{0, 0};  // where the anchor will be at the let-go
    float reach = 1.6f;  // longest pull
    float radius = 0.2f;  // the stone's
    float stiffness = 83;  // the bands' pull per metre of stretch, per kilogram
    float deadline = 1e9f;  // seconds of flight the stone may take at most
};

struct PlannedShot {
    glm::vec2 pull{0, 0};  // stone minus anchor at the let-go
    glm::vec2 release{0, 0};  // expected release point
    glm::vec2 velocity{0, 0};  // expected world velocity at release
    int hit = -1;
    // m/s of release error in any direction that still hits a prop, discounted where throws at
    // this angle come out further off than those near the level (ReleaseModel::Spread)
    float tolerance = 0;
    float seconds = 0;
    float degrees = 0;
};

// The forward shot at boxes[target] that best survives release errors; ties go to the quicker
// flight. Nothing when no pull within reach gets there over the road.
std::optional<PlannedShot> PlanShot(const Sling& sling, const std::vector<glm::vec2>& road,
                                    const std::vector<PropBox>& boxes, int target);

}  // namespace bot
