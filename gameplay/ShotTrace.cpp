/*
 * Draws one shot's path from a pool of hidden dots made in Awake: Begin hides the old trace and
 * names the shot, then Follow reveals the next dot whenever that shot has moved far enough.
 */
#include "gameplay/ShotTrace.h"

#include "runtime/core/Scene.h"

void ShotTrace::Awake() {
    for (int i = 0; i < capacity; ++i) {
        qt::GameObject* o = scene().CreateObject("TraceDot", &gameObject());
        auto* look = o->AddComponent<qt::SpriteRenderer>();
        look->sprite = dot;
        look->color = color;
        look->sortingLayerName = "ForeGround";
        look->SetEnabled(false);
        dots_.emplace_back(look);
    }
}

void ShotTrace::Begin(const qt::Component* shot) {
    for (int i = 0; i < shown_; ++i)
        if (dots_[i]) dots_[i]->SetEnabled(false);
    shown_ = 0;
    shot_ = shot;
}

void ShotTrace::Follow(const qt::Component* shot, glm::vec2 position) {
    if (shot != shot_ || !shot) return;
    // The first dot needs no distance; after it, with spacing 0.45, a move of 0.3 adds nothing.
    if (shown_ > 0 && glm::length(position - last_) < spacing) return;
    // Once the pool is used up the trace stops growing.
    if (shown_ >= int(dots_.size()) || !dots_[shown_]) return;
    qt::SpriteRenderer& d = *dots_[shown_++];
    d.transform().SetPosition({position, 0});
    d.SetEnabled(true);
    last_ = position;
}
