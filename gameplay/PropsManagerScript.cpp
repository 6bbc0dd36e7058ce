#include "gameplay/PropsManagerScript.h"

#include <algorithm>

#include "gameplay/CarControllerScript.h"
#include "gameplay/GamePlayScript.h"
#include "runtime/Scene.h"
#include "runtime/Time.h"
#include "state/GameConstants.h"

Props& PropsManagerScript::CurrentLevel() { return props[GameConstants::levelNo - 1]; }

void PropsManagerScript::Start() { TotalProps = float(CurrentLevel().LevelProps.size()); }

void PropsManagerScript::Update() {
    if (GameConstants::levelNo > 50) return;
    gamePlay->levelFillbar->SetFillAmount(1 - float(CurrentLevel().LevelProps.size()) / TotalProps);
}

void PropsManagerScript::RemovePropFromList(qt::GameObject* obj) {
    auto& list = CurrentLevel().LevelProps;
    auto it = std::find_if(list.begin(), list.end(), [obj](const qt::Ref<qt::GameObject>& p) { return p.Get() == obj; });
    if (it != list.end()) list.erase(it);
    CheckLevelComplete();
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
