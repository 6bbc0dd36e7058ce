/*
 * Holds one state per clip and advances the enabled ones by each frame's delta time. Clips are
 * found by a linear search on their name, so of two with the same name the first one added is
 * used. Play rewinds the other enabled states before it begins the chosen one.
 */
#include "runtime/anim/Animation.h"

#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"

namespace qt {

AnimationState& Animation::AddClip(AnimationClip newClip) {
    if (clip.empty()) clip = newClip.name;
    // Each state has its own allocation, so references handed out earlier stay valid when the list
    // grows.
    states_.push_back(std::make_unique<AnimationState>(&gameObject(), std::move(newClip)));
    return *states_.back();
}

AnimationState* Animation::Find(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

void Animation::WarnMissing(std::string_view name) {
    // emplace reports true only for a name not seen before, which limits the warning to one per
    // name.
    if (warned_.emplace(name).second)
        log().Warning("no animation clip \"" + std::string(name) + "\" on " + gameObject().name);
}

bool Animation::Play() { return Play(clip); }

bool Animation::Play(std::string_view name) {
    AnimationState* state = Find(name);
    if (!state) {
        WarnMissing(name);
        return false;
    }
    // A stopped state whose time was set is not enabled, so it is passed over and keeps that time.
    for (const auto& s : states_)
        if (s.get() != state && s->enabled) s->Rewind();
    state->Begin();
    return true;
}

void Animation::Stop() {
    for (const auto& s : states_) s->Rewind();
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = Find(name)) s->Rewind();
}

bool Animation::IsPlaying() const {
    for (const auto& s : states_)
        if (s->enabled) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    AnimationState* s = Find(name);
    return s && s->enabled;
}

AnimationState& Animation::State(std::string_view name) {
    if (AnimationState* s = Find(name)) return *s;
    WarnMissing(name);
    // Writes to it go nowhere; it samples an empty clip.
    if (!detached_) detached_ = std::make_unique<AnimationState>(&gameObject(), AnimationClip(""));
    // One detached state serves every unknown name, so a speed set through one is seen through
    // another.
    return *detached_;
}

void Animation::Start() {
    if (playAutomatically && !clip.empty()) Play();
}

void Animation::Update() {
    const float dt = time().deltaTime;
    // By index: an event may add a clip.
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i]->enabled) states_[i]->Advance(dt);
}

}  // namespace qt
