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
#include "state/LevelFlow.h"

Props& PropsManagerScript::CurrentLevel() { return props[GameConstants::levelNo - 1]; }

void PropsManagerScript::Awake() {
    qt::Ref<PropsManagerScript> self(this);
    gamePlay->flow->offerDeclined = [self](VideoType declined) {
        if (self) self->OfferDeclined(declined);
    };
}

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
    if (!gamePlay->flow->Complete()) return;  // the level has already ended
    StartCoroutine(gamePlay->CallLevelComplete(4));
}

void PropsManagerScript::CheckLevelFailed() {
    if (!gamePlay->flow->InPlay()) return;
    log().Info("PropsManagerLevelFailed");
    gamePlay->flow->Fail();
    StartCoroutine(gamePlay->CallFailed(2));
}

void PropsManagerScript::OfferedAt(PropsScript* prop, glm::vec2 contact) {
    crashedInto_ = prop;
    crashContact_ = contact;
}

// A declined revive leaves the car against the prop, where no new contact will ever begin:
// the crash happens now, the way it would have with no video.
void PropsManagerScript::OfferDeclined(VideoType declined) {
    if (declined != VideoType::revive) return;
    if (PropsScript* prop = crashedInto_.Get())
        prop->Crash(crashContact_);
    else
        CheckLevelFailed();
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
    crashedInto_ = nullptr;
    gamePlay->flow->Continue();
}
