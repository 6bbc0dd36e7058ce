#pragma once
// Builds levels into a fresh headless scene and throws a fast stone down onto every prop, so a
// test sees whether the world the game builds from its data stands (no endless scenery) and
// takes hits (no physics abort).
#include <vector>

#include "runtime/physics/CircleCollider2D.h"
#include "runtime/physics/Rigidbody2D.h"
#include "scenes/GameplayWorld.h"
#include "scenes/LevelData.h"
#include "tests/TestSupport.h"

namespace qt::test {

inline void BuildAndHit(const GameData& data, const std::vector<const LevelSpec*>& levels) {
    TestEngine t;
    Props props;
    GameObject* viewer = t.scene().CreateObject("Viewer");
    int number = 0;
    for (const LevelSpec* level : levels) BuildLevel(t.scene(), ++number, *level, data, viewer, props)->SetActive(true);
    for (const Ref<GameObject>& prop : props.LevelProps) {
        GameObject* stone = t.scene().CreateObject("Stone");
        stone->transform().SetPosition(prop->transform().Position() + glm::vec3(0, 2, 0));
        stone->AddComponent<CircleCollider2D>(0.2f);
        auto* body = stone->AddComponent<Rigidbody2D>();
        body->SetBullet(true);
        body->SetVelocity({0, -30});
    }
    t.Frames(20);
}

}  // namespace qt::test
