#pragma once
// The real "RockSmash" scene loaded headless, with input that goes in at the start of a frame
// (where platform events arrive) and handles on the mode's parts.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameplay/GamePlayScript.h"
#include "results/GameOverScript.h"
#include "rockmode/HammerController.h"
#include "rockmode/RockManager.h"
#include "runtime/engine/Engine.h"
#include "runtime/input/Input.h"
#include "runtime/render/Graphics.h"
#include "runtime/ui/UiSystem.h"
#include "scenes/GameScenes.h"
#include "state/GameConstants.h"
#include "tests/TestSupport.h"
#include "tests/ads/AdTestSupport.h"

namespace rocktest {

struct RockScene : ::testing::Test {
    // Unless a test says otherwise the network has no video: no revive is offered.
    explicit RockScene(const std::string& ads = "nofill") : t(qt::test::AdsConfig(ads)) {}

    qt::test::TestEngine t;
    std::vector<std::function<void()>> pending;

    void SetUp() override {
        // Consent was answered on an earlier run: no dialog covers the mode.
        t->store().SetInt(qt::SimulatedAdNetwork::kConsentKey, int(qt::ConsentStatus::Consented));
        GameConstants::isSound = true;
        GameConstants::isLoaded = false;
        GameConstants::levelNo = 1;
        GameConstants::carNo = 1;
        t->AddFrameHook([this] {
            auto due = std::move(pending);
            pending.clear();
            for (auto& f : due) f();
        });
        RegisterGameScenes(*t.engine);
        ASSERT_TRUE(t->LoadSceneNow("RockSmash"));
        t.Frames(2);
    }
    void Tap(const std::string& name) {
        auto at = t->ui().WindowCenterOf(t.scene(), name);
        ASSERT_TRUE(at) << name << " is not on screen";
        glm::vec2 p = *at;
        pending.emplace_back([this, p] { t->input().InjectPointerDown(p); });
        t.Frames(1);
        pending.emplace_back([this, p] { t->input().InjectPointerUp(p); });
        t.Frames(1);
    }
    // Keys that go down together in one frame and come up in the next.
    void Keys(const std::vector<qt::Key>& keys) {
        pending.emplace_back([this, keys] {
            for (qt::Key k : keys) t->input().InjectKey(k, true);
        });
        t.Frames(1);
        pending.emplace_back([this, keys] {
            for (qt::Key k : keys) t->input().InjectKey(k, false);
        });
    }
    RockManager& Rocks() { return *t.scene().FindObjectOfType<RockManager>(); }
    HammerController& Hammer() { return *t.scene().FindObjectOfType<HammerController>(); }
    GamePlayScript& GamePlay() { return *t.scene().FindObjectOfType<GamePlayScript>(); }
    bool Shown(const std::string& name) {
        qt::GameObject* o = t.scene().Find(name);
        return o && o->activeInHierarchy();
    }
    int Count(const std::string& name) {
        int n = 0;
        for (const auto& o : t.scene().Objects())
            if (o->name == name && !o->IsBeingDestroyed()) ++n;
        return n;
    }
    int LeftRocks() { return Rocks().LeftSpawnPoint->transform().ChildCount(); }
    int RightRocks() { return Rocks().RightSpawnPoint->transform().ChildCount(); }
    void DestroyRocks() {
        for (qt::GameObject* point : {Rocks().LeftSpawnPoint.Get(), Rocks().RightSpawnPoint.Get()})
            for (qt::Transform* c : point->transform().Children()) t.scene().Destroy(&c->gameObject());
    }
    // A short table: each side's quantity and start delay; rocks stand still unless pushed.
    static RockWaves Wave(int left, float leftDelay, int right, float rightDelay, std::string cheer = "") {
        RockWaves w;
        w.LeftRockQuantity = left;
        w.LeftWaveStartDelay = leftDelay;
        w.RightRockQuantity = right;
        w.RightWaveStartDelay = rightDelay;
        w.LeftRockTimeDelay = w.RightRockTimeDelay = 0.2f;
        w.AchevementText = std::move(cheer);
        return w;
    }
};

}  // namespace rocktest
