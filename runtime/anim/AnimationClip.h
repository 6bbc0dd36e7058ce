#pragma once
// A named animation: keyframe tracks on the animated object or a child (found by a
// relative path such as "Bar/Fill"), sampled with linear interpolation, and events that
// call a function when playback crosses their time. Built by scene code, then owned by an
// Animation component. Times in seconds, positions in local units, angles in degrees.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Color.h"

namespace qt {

class GameObject;

enum class WrapMode {
    Once,  // stops at the end and keeps the end pose
    Loop,  // starts again from the other end
    PingPong,  // turns round at each end
    ClampForever,  // keeps playing, holding the end pose
};

template <class V>
struct Keyframe {
    float time;
    V value;
};

struct AnimationEvent {
    float time;
    std::function<void()> call;
};

class AnimationClip {
public:
    enum class Property { Position, Rotation, Scale, Tint, Active };

    explicit AnimationClip(std::string name, WrapMode wrapMode = WrapMode::Once);

    std::string name;
    WrapMode wrapMode;
    // Grows to cover every key and event; set it to make a clip longer than its keys.
    float length = 0;

    // Each returns the clip, so a scene can chain the tracks it needs. "" is the object itself.
    AnimationClip& Position(std::string path, const std::vector<Keyframe<glm::vec3>>& keys);
    // About z only (x and y held at 0), the angle a 2D object turns by.
    AnimationClip& Rotation(std::string path, const std::vector<Keyframe<float>>& zDegrees);
    AnimationClip& EulerRotation(std::string path, const std::vector<Keyframe<glm::vec3>>& degrees);
    AnimationClip& Scale(std::string path, const std::vector<Keyframe<glm::vec3>>& keys);
    // Drives the first component of the target that implements Tintable.
    AnimationClip& Tint(std::string path, const std::vector<Keyframe<Color>>& keys);
    // Steps, no blending: the value of the last key at or before the time.
    AnimationClip& Active(std::string path, const std::vector<Keyframe<bool>>& keys);
    AnimationClip& Event(float time, std::function<void()> call);

    // Applies the pose at clip time t (already wrapped into [0, length]) to root's tree.
    void Sample(GameObject& root, float t) const;
    const std::vector<AnimationEvent>& Events() const { return events_; }

private:
    struct Track {
        std::string path;
        Property property;
        std::vector<float> times;
        std::vector<glm::vec4> values;
    };
    AnimationClip& AddTrack(std::string path, Property property, std::vector<Keyframe<glm::vec4>> keys);
    static glm::vec4 Evaluate(const Track& track, float t);
    static void Apply(const Track& track, GameObject& target, glm::vec4 value);

    std::vector<Track> tracks_;
    std::vector<AnimationEvent> events_;
};

}  // namespace qt
