#pragma once
// On every prop: breaks it when a stone touches it, and fails the level (or offers the
// revive) when the car runs into it.
#include <glm/glm.hpp>

#include "runtime/core/Component.h"
#include "runtime/core/Routine.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Sprite.h"

class PropsManagerScript;

class PropsScript : public qt::Component {
public:
    qt::Ref<PropsManagerScript> propsManager;
    qt::ObjectTemplate CollisionParticles;
    qt::SpritePtr DebrisChip;  // a bit of its material, flung when it breaks or is hit
    float restY = 0;  // where it stands, or will once it has dropped

    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(const qt::Collision2D& collision) override;
    // The car ran into it with no offer to be had: the crash effect and sound, and the level fails.
    void Crash(glm::vec2 contact);
    void CrashEffect(glm::vec2 contact);
    // It breaks apart: its pieces fly along `push` (m/s) and it pops; or, `standing`, the
    // car's blow only knocks chips off it. A prop already broken (its picture hidden) leaves
    // nothing more.
    void Shatter(glm::vec2 push, bool standing = false);
    // Broken by a stone or a blast: shattered, off the road at once, gone a moment later.
    void Break(glm::vec2 push);
    // Drops it (under gravity, in game time) to stand at height y: the prop under it broke.
    void SettleAt(float y);

private:
    qt::Routine Fall();
};
