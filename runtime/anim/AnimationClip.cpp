/*
 * Stores keyframe tracks and timed events, and writes the pose for a given time onto a tree of
 * objects. The typed track builders widen their keys to vec4 and pass them to AddTrack, which
 * sorts them and splits them into parallel lists of times and values. Sample then finds each
 * track's target by path, lets Evaluate work out the value and Apply write it. Targets are looked
 * up again at every sample, and a track whose target is missing is skipped.
 */
#include "runtime/anim/AnimationClip.h"

#include <algorithm>
#include <cassert>
#include <string_view>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"

namespace qt {

namespace {

template <class V, class F>
std::vector<Keyframe<glm::vec4>> Widen(const std::vector<Keyframe<V>>& keys, F toVec4) {
    std::vector<Keyframe<glm::vec4>> out;
    out.reserve(keys.size());
    for (const auto& k : keys) out.push_back({k.time, toVec4(k.value)});
    return out;
}

glm::vec4 FromVec3(glm::vec3 v) { return {v, 0}; }

// "" is the root; "a/b" is child b of child a. Null when a name is missing.
GameObject* FindTarget(GameObject& root, std::string_view path) {
    Transform* t = &root.transform();
    while (t && !path.empty()) {
        size_t slash = path.find('/');
        t = t->Find(path.substr(0, slash));
        // For "Bar/Fill" the first pass finds Bar and leaves "Fill"; the second finds Fill and
        // leaves nothing, which ends the loop.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

AnimationClip::AnimationClip(std::string clipName, WrapMode mode) : name(std::move(clipName)), wrapMode(mode) {}

AnimationClip& AnimationClip::Position(std::string path, const std::vector<Keyframe<glm::vec3>>& keys) {
    return AddTrack(std::move(path), Property::Position, Widen(keys, FromVec3));
}

AnimationClip& AnimationClip::Rotation(std::string path, const std::vector<Keyframe<float>>& zDegrees) {
    return AddTrack(std::move(path), Property::Rotation,
                    Widen(zDegrees, [](float z) { return glm::vec4(0, 0, z, 0); }));
}

AnimationClip& AnimationClip::EulerRotation(std::string path, const std::vector<Keyframe<glm::vec3>>& degrees) {
    return AddTrack(std::move(path), Property::Rotation, Widen(degrees, FromVec3));
}

AnimationClip& AnimationClip::Scale(std::string path, const std::vector<Keyframe<glm::vec3>>& keys) {
    return AddTrack(std::move(path), Property::Scale, Widen(keys, FromVec3));
}

AnimationClip& AnimationClip::Tint(std::string path, const std::vector<Keyframe<Color>>& keys) {
    return AddTrack(std::move(path), Property::Tint,
                    Widen(keys, [](Color c) { return glm::vec4(c.r, c.g, c.b, c.a); }));
}

AnimationClip& AnimationClip::Active(std::string path, const std::vector<Keyframe<bool>>& keys) {
    return AddTrack(std::move(path), Property::Active, Widen(keys, [](bool b) { return glm::vec4(b ? 1 : 0); }));
}

AnimationClip& AnimationClip::Event(float time, std::function<void()> call) {
    // Kept in time order, so events crossed in one frame fire in clip order.
    auto at = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    // An event at a time already taken goes in after those there, so equal times keep the order
    // they were added in.
    events_.insert(at, {time, std::move(call)});
    length = std::max(length, time);
    return *this;
}

AnimationClip& AnimationClip::AddTrack(std::string path, Property property, std::vector<Keyframe<glm::vec4>> keys) {
    assert(!keys.empty() && "an animation track needs at least one key");
    // The assert is gone when NDEBUG is defined; this check still keeps empty tracks out, which
    // keys.back() below and Evaluate rely on.
    if (keys.empty()) return *this;
    // Stable, so two keys at the same time keep their given order and make a jump: from that time
    // on the later one counts.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    Track track{std::move(path), property, {}, {}};
    for (const auto& k : keys) {
        track.times.push_back(k.time);
        track.values.push_back(k.value);
    }
    length = std::max(length, keys.back().time);
    tracks_.push_back(std::move(track));
    return *this;
}

// With keys at 0, 1 and 3 holding 10, 20 and 40, a time of 2 gives next = 2, a span of 2 and f =
// 0.5, so the result is 30.
glm::vec4 AnimationClip::Evaluate(const Track& track, float t) {
    const auto& times = track.times;
    size_t next = std::upper_bound(times.begin(), times.end(), t) - times.begin();
    // Before its first key a track holds that key's value, Active tracks included.
    if (next == 0) return track.values.front();
    if (next == times.size() || track.property == Property::Active) return track.values[next - 1];
    float span = times[next] - times[next - 1];
    float f = span > 0 ? (t - times[next - 1]) / span : 1;
    // Rotations blend as plain degrees: halfway from 350 to 10 is 180. A short turn across 0 needs
    // keys such as 350 and 370.
    return track.values[next - 1] + (track.values[next] - track.values[next - 1]) * f;
}

void AnimationClip::Apply(const Track& track, GameObject& target, glm::vec4 v) {
    Transform& t = target.transform();
    switch (track.property) {
        case Property::Position:
            t.SetLocalPosition(glm::vec3(v));
            break;
        case Property::Rotation:
            t.SetLocalEulerAngles(glm::vec3(v));
            break;
        case Property::Scale:
            t.SetLocalScale(glm::vec3(v));
            break;
        case Property::Tint:
            if (auto* tintable = target.GetComponent<Tintable>()) tintable->SetTint({v.r, v.g, v.b, v.a});
            break;
        case Property::Active:
            // Sampling happens every frame while a clip plays, so SetActive is called only when
            // the state really changes.
            if (target.activeSelf() != (v.x > 0.5f)) target.SetActive(v.x > 0.5f);
            break;
    }
}

void AnimationClip::Sample(GameObject& root, float t) const {
    // Tracks apply in the order they were added, so the later of two on the same property wins.
    for (const Track& track : tracks_)
        if (GameObject* target = FindTarget(root, track.path)) Apply(track, *target, Evaluate(track, t));
}

}  // namespace qt
