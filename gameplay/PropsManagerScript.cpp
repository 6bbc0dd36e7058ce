#include "gameplay/PropsManagerScript.h"

#include <algorithm>
#include <cmath>

#include "gameplay/CarControllerScript.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/PropsScript.h"
#include "gameplay/StoneManager.h"
#include "gameplay/StressReceiver.h"
#include "results/GameOverScript.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/physics/Rigidbody2D.h"
#include "state/GameConstants.h"
#include "state/GameCounts.h"
#include "state/LevelFlow.h"

namespace {
// A revive bursts the props it clears forwards, so the car drives on through their pieces.
constexpr glm::vec2 kClearedAhead{7, 3};
}  // namespace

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

bool PropsManagerScript::Standing(const qt::GameObject* obj) {
    const auto& list = CurrentLevel().LevelProps;
    return std::any_of(list.begin(), list.end(), [obj](const qt::Ref<qt::GameObject>& p) { return p.Get() == obj; });
}

void PropsManagerScript::RemovePropFromList(qt::GameObject* obj) {
    auto& list = CurrentLevel().LevelProps;
    auto it =
        std::find_if(list.begin(), list.end(), [obj](const qt::Ref<qt::GameObject>& p) { return p.Get() == obj; });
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

void PropsManagerScript::CheckLevelFailed(float delay) {
    LevelFlow& flow = *gamePlay->flow;
    if (!flow.InPlay() && !flow.Crashing()) return;
    log().Info("PropsManagerLevelFailed");
    flow.Fail();
    // A car stopped by a prop that no stone was left for ran out of stones, not of aim.
    const bool stonesLeft = stoneManager && stoneManager->TotalStones > 0;
    gamePlay->gameOverScript->failReason =
        stonesLeft ? GameOverScript::Ending::Crashed : GameOverScript::Ending::OutOfStones;
    StartCoroutine(gamePlay->CallFailed(delay));
}

void PropsManagerScript::CarRanInto(PropsScript* prop, glm::vec2 contact, glm::vec2 blow) {
    Impact(*prop, blow);
    if (GameConstants::isLoaded && gamePlay->flow->Crash()) {
        prop->CrashEffect(contact);
        StartCoroutine(OfferAfterBeat(crashBeat));
    } else {
        prop->Crash(contact);
    }
}

// What a player sees of a crash: the car thrown back a little, chips off the prop, the view shaken.
void PropsManagerScript::Impact(PropsScript& prop, glm::vec2 blow) {
    prop.Shatter(blow, true);
    if (auto* car = gamePlay->Cars[GameConstants::carNo - 1]->GetComponent<qt::Rigidbody2D>()) {
        float back = std::clamp(0.25f * glm::length(blow), 0.8f, 1.6f);
        car->SetVelocity({-back, car->velocity().y + 0.8f});
        car->SetAngularVelocity(car->angularVelocity() + 35);
    }
    if (StoneManager* stones = stoneManager.Get(); stones && stones->shaker) {
        stones->shaker->shakeBool = true;
        stones->StartCoroutine(stones->StopShakeDelay(0.35f));
    }
}

// The beat lets the crash be seen before the dialog covers it. A load, a win by a blast or
// a video gone meanwhile change the ending.
qt::Routine PropsManagerScript::OfferAfterBeat(float beat) {
    co_await qt::WaitForSeconds(beat);
    LevelFlow& flow = *gamePlay->flow;
    if (!flow.Crashing()) co_return;
    if (GameConstants::isLoaded && flow.Offer(VideoType::revive)) {
        GameOverScript* results = gamePlay->gameOverScript.Get();
        results->reviveDialogue_Text->text = "WATCH VIDEO TO Continue.";
        results->revive_Dialog->SetActive(true);
    } else {
        CheckLevelFailed();
    }
}

// An unpaid revive leaves the car against the prop, where no new contact will ever begin: the
// crash was seen before the offer, so the level fails now, the HUD gone, and the results follow.
void PropsManagerScript::OfferDeclined(VideoType declined) {
    if (declined != VideoType::revive) return;
    if (qt::GameObject* hud = gamePlay->gameOverScript->gamePlay_UI.Get()) hud->SetActive(false);
    CheckLevelFailed(afterDecline);
}

void PropsManagerScript::ReviveFromCollision() {
    auto* car = gamePlay->Cars[GameConstants::carNo - 1]->GetComponent<CarControllerScript>();
    std::vector<qt::Ref<qt::GameObject>> nearBy;
    nearBy.swap(car->PropsNearBy);
    for (auto& prop : nearBy) {
        qt::GameObject* p = prop.Get();
        if (!p) continue;  // already broken and removed
        if (auto* script = p->GetComponent<PropsScript>()) script->Shatter(kClearedAhead);  // out of the car's way
        RemovePropFromList(p);
        scene().DestroyImmediate(p);
    }
    gamePlay->gameOverScript->revives += 1;
    gamePlay->flow->Continue();
}
