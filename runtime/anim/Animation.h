#pragma once
// The Animation component: named clips played on its object's tree, one state per clip
// (animation["Name"].speed, .SetTime), a default clip that plays when the object starts.
// Advances in Update on scaled game time, so a time scale of 0 holds it. Clips are added by
// the scene builder; every call is main thread only.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/anim/AnimationClip.h"
#include "runtime/anim/AnimationState.h"
#include "runtime/core/Component.h"

namespace qt {

class Animation : public Component {
public:
    std::string clip;  // the default clip's name; the first clip added unless set
    bool playAutomatically = true;  // play the default clip at Start

    AnimationState& AddClip(AnimationClip clip);
    bool HasClip(std::string_view name) const { return Find(name) != nullptr; }

    // Plays the clip and stops the others. A stopped (rewound) clip starts from its start,
    // or from its end with a negative speed; a playing one, or one whose time was set, goes
    // on from its time. False, with a warning, for an unknown name.
    bool Play();
    bool Play(std::string_view name);
    // Stops and rewinds; the pose stays where it is.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // The state of a clip; an unknown name gives a detached state (and one warning).
    AnimationState& State(std::string_view name);
    AnimationState& operator[](std::string_view name) { return State(name); }

    void Start() override;
    void Update() override;

private:
    AnimationState* Find(std::string_view name) const;
    void WarnMissing(std::string_view name);

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::unique_ptr<AnimationState> detached_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace qt
