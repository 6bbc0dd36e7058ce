#pragma once
// The playback of one clip on one Animation component: speed (negative plays backwards),
// time, and whether it plays. Owned by its Animation; reached as animation["Name"] from any
// hook. Times in seconds of clip time.
//
// Events fire when the playhead moves onto or across their time in the direction of play;
// the point a playback starts from does not count, except that a Once clip finishing at its
// end (forwards: the length, backwards: 0) fires the events there even if it started there.
#include <cstdint>
#include <string>

#include "runtime/anim/AnimationClip.h"

namespace qt {

class GameObject;

class AnimationState {
public:
    AnimationState(GameObject* root, AnimationClip clip) : root_(root), clip_(std::move(clip)) {}

    float speed = 1;
    bool enabled = false;  // playing

    const std::string& name() const { return clip_.name; }
    float length() const { return clip_.length; }
    const AnimationClip& clip() const { return clip_; }
    float time() const { return time_; }
    // Moves the playhead and applies the pose there at once; playback goes on from it.
    void SetTime(float t);

private:
    friend class Animation;
    // Play from the start of the direction of play if the state was rewound.
    void Begin();
    void Rewind();
    void Advance(float dt);
    void FireEvents(float prev, float cur, bool finished);
    float ClipTime(float t) const;
    bool Clamped() const;

    GameObject* root_;
    AnimationClip clip_;
    float time_ = 0;
    bool rewound_ = true;
    std::uint32_t changes_ = 0;  // bumped by Play, Stop and SetTime, so events can see them
};

}  // namespace qt
