#pragma once
// Playing a level of the real GamePlay scene as a person does: the loaded stone pressed,
// pulled and let go through the pointer path.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "gameplay/GamePlayScript.h"
#include "gameplay/PropsManagerScript.h"
#include "gameplay/SlingShotScript.h"
#include "runtime/engine/Engine.h"
#include "scenes/GameScenes.h"
#include "state/GameConstants.h"
#include "tests/ads/AdTestSupport.h"

namespace qt::test {

// A player's first levels open with the objective panel: press its OK, as a player would.
inline void PastObjective(TestEngine& t) {
    auto* gamePlay = t.scene().FindObjectOfType<GamePlayScript>();
    if (!gamePlay || !gamePlay->objective_UI || !gamePlay->objective_UI->activeInHierarchy()) return;
    ASSERT_TRUE(PressUi(t, "ObjectiveOkButton"));
    t.Frames(1);
}

// The stone lying in the slingshot, ready to be pulled.
inline SlingShotScript* LoadedStone(TestEngine& t) {
    for (SlingShotScript* s : t.scene().FindObjectsOfType<SlingShotScript>())
        if (!s->isReleased) return s;
    return nullptr;
}

// Pulls the loaded stone by `pull` (world units, from the anchor) over a few frames and lets
// go, all through the pointer. Returns the stone; `eachFrame` sees it on every frame from the
// let-go until the release.
inline Ref<SlingShotScript> PullStone(TestEngine& t, glm::vec2 pull,
                                      const std::function<void(const SlingShotScript&)>& eachFrame = nullptr) {
    RunUntil(
        t, [&] { return LoadedStone(t) != nullptr; }, 120);
    Ref<SlingShotScript> stone = LoadedStone(t);
    EXPECT_TRUE(stone);
    if (!stone) return stone;
    static constexpr int kSteps = 8;
    auto step = std::make_shared<int>(0);
    Engine& engine = *t.engine;
    Ref<SlingShotScript> s = stone;
    engine.AddFrameHook([step, s, pull, &engine] {
        if (!s || *step > kSteps + 1) return;
        glm::vec3 anchor = s->catapult->transform().Position();
        float k = float(std::min(*step, kSteps)) / kSteps;
        glm::vec2 at = engine.graphics().WorldToScreen(engine.scene(), anchor + glm::vec3(pull * k, 0));
        if (*step == 0)
            engine.input().InjectPointerDown(
                engine.graphics().WorldToScreen(engine.scene(), s->transform().Position()));
        else if (*step <= kSteps)
            engine.input().InjectPointerMove(at);
        else
            engine.input().InjectPointerUp(at);
        ++*step;
    });
    t.Frames(kSteps + 2);
    for (int i = 0; i < 300 && stone && !stone->isReleased; ++i) {
        if (eachFrame) eachFrame(*stone);
        t.Frames(1);
    }
    EXPECT_TRUE(stone && stone->isReleased);
    return stone;
}

// Fires a stone and puts it, still flying, just above `prop`, so that it falls on it and the
// game's own collision breaks it.
inline void FireOnto(TestEngine& t, GameObject* prop) {
    Ref<SlingShotScript> stone = PullStone(t, {-1.2f, -0.6f});
    ASSERT_TRUE(stone);
    glm::vec3 at = prop->transform().Position();
    stone->transform().SetPosition({at.x, at.y + 1.2f, 0});
    stone->rigidbody2d->SetVelocity({0, -6});
    for (int i = 0; i < 120 && stone; ++i) t.Frames(1);
}

// The GamePlay scene of `level` with `car`, started straight from a fresh game, two frames in.
inline void StartLevel(TestEngine& t, int level, int car = 1) {
    GameConstants::ResetAllStatic();
    RegisterGameScenes(*t.engine);
    GameConstants::levelNo = level;
    GameConstants::carNo = car;
    t->LoadSceneNow("GamePlay");
    t.Frames(2);
}

// Every prop of the level gone as if broken: the level is complete a few seconds later.
inline void ClearLevel(TestEngine& t) {
    auto& props = *t.scene().FindObjectOfType<PropsManagerScript>();
    for (const Ref<GameObject>& prop : std::vector<Ref<GameObject>>(props.CurrentLevel().LevelProps)) {
        props.RemovePropFromList(prop.Get());
        t.scene().Destroy(prop.Get(), 0.1f);
    }
}

}  // namespace qt::test
