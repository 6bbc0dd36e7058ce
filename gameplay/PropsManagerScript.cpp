#include "gameplay/PropsManagerScript.h"

#include <algorithm>
#include <cmath>

#include "gameplay/CarControllerScript.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/PropsScript.h"
#include "runtime/Scene.h"
#include "runtime/Time.h"
#include "state/GameConstants.h"
#include "state/GameCounts.h"

Props& PropsManagerScript::CurrentLevel() { return props[GameConstants::levelNo - 1]; }

void PropsManagerScript::Start() { TotalProps = float(CurrentLevel().LevelProps.size()); }

void PropsManagerScript::Update() {
    if (GameConstants::levelNo > GameCounts::levels) return;
    gamePlay->levelFillbar->SetFillAmount(1 - float(CurrentLevel().LevelProps.size()) / TotalProps);
}

void PropsManagerScript::RemovePropFromList(qt::GameObject* obj) {
    auto& list = CurrentLevel().LevelProps;
    auto it = std::find_if(list.begin(), list.end(), [obj](const qt::Ref<qt::GameObject>& p) { return p.Get() == obj; });
    if (it != list.end()) {
        list.erase(it);
        SettleAbove(obj);
    }
    CheckLevelComplete();
}

// Props stacked on a broken one drop, each onto the place of the one below it: a stack is one
// kind of prop, so they fit where the broken one stood.
void PropsManagerScript::SettleAbove(qt::GameObject* broken) {
    auto* gone = broken ? broken->GetComponent<PropsScript>() : nullptr;
    if (!gone) return;
    float x = broken->transform().Position().x;
    std::vector<PropsScript*> above;
    for (auto& ref : CurrentLevel().LevelProps)
        if (auto* p = ref ? ref->GetComponent<PropsScript>() : nullptr;
            p && std::abs(ref->transform().Position().x - x) < 0.05f && p->restY > gone->restY)
            above.push_back(p);
    std::sort(above.begin(), above.end(), [](auto* a, auto* b) { return a->restY < b->restY; });
    float place = gone->restY;
    for (PropsScript* p : above) {
        float own = p->restY;
        p->SettleAt(place);
        place = own;
    }
}

void PropsManagerScript::CheckLevelComplete() {
    if (!CurrentLevel().LevelProps.empty()) return;
    if (!GameConstants::isGameStarted) return;
    GameConstants::isGameStarted = false;
    StartCoroutine(gamePlay->CallLevelComplete(4));
}

void PropsManagerScript::CheckLevelFailed() {
    log().Info("PropsManagerLevelFailed");
    GameConstants::isGameStarted = false;
    StartCoroutine(gamePlay->CallFailed(2));
}

void PropsManagerScript::ReviveFromCollision() {
    auto* car = gamePlay->Cars[GameConstants::carNo - 1]->GetComponent<CarControllerScript>();
    std::vector<qt::Ref<qt::GameObject>> nearBy;
    nearBy.swap(car->PropsNearBy);
    for (auto& prop : nearBy) {
        qt::GameObject* p = prop.Get();
        if (!p) continue;  // already broken and removed
        RemovePropFromList(p);
        scene().DestroyImmediate(p);
    }
    GameConstants::isGamePause = false;
    time().timeScale = 1;
}
