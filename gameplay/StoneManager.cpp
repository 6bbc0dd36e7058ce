#include "gameplay/StoneManager.h"

#include "gameplay/BombTriggerScript.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/PropsManagerScript.h"
#include "gameplay/SlingShotScript.h"
#include "gameplay/StressReceiver.h"
#include "results/GameOverScript.h"
#include "runtime/Rigidbody2D.h"
#include "runtime/SpringJoint2D.h"
#include "runtime/Time.h"
#include "state/GameConstants.h"
#include "state/LevelFlow.h"

void StoneManager::Start() {
    log().Info("Level NO :" + std::to_string(GameConstants::levelNo));
    TotalStones = int(propsManagerScript->props[GameConstants::levelNo - 1].LevelProps.size()) + 2;
}

void StoneManager::Update() {
    gamePlayScript->StonesLeft->text = std::to_string(TotalStones);
    value = float(BombCounter) / float(BombCounterFillValue);
    gamePlayScript->BombFillBar->SetFillAmount(value);
}

void StoneManager::NextStone() {
    TotalStones -= 1;
    if (GameConstants::isLoaded && GameConstants::isGameStarted) {
        if (TotalStones > 0)
            StartCoroutine(InstantiateNextStone(0.5f));
        else
            StartCoroutine(ReviveDialogueDelay(1));
    } else if (TotalStones >= 1) {
        StartCoroutine(InstantiateNextStone(0.5f));
    }
}

qt::Routine StoneManager::InstantiateNextStone(float time) {
    co_await qt::WaitForSeconds(time);
    const StonesData& sd = stonesData[GameConstants::carNo - 1];
    qt::GameObject* stone = scene().Instantiate(Stones[Stone_Ins_Index], sd.parent.Get());
    stone->transform().SetRotation(glm::quat(1, 0, 0, 0));
    stone->transform().SetLocalPosition(glm::vec3(0));
    auto* sling = stone->GetComponent<SlingShotScript>();
    if (Stone_Ins_Index == 1) sling->bombScript = stone->GetComponentInChildren<BombTriggerScript>(true);
    sling->stoneManager = this;
    sling->catapultLineBack = sd.backLineRenderer;
    sling->catapultLineFront = sd.frontLineRenderer;
    auto* anchor = sd.backLineRenderer->GetComponent<qt::Rigidbody2D>();
    stone->GetComponent<qt::SpringJoint2D>()->SetConnectedBody(anchor);
    sling->catapult = &anchor->gameObject();
    sd.backLineRenderer->SetEnabled(true);
    sd.frontLineRenderer->SetEnabled(true);
    log().Info("Finishing");
}

// Stones cannot help a level that was lost in the meantime, and the offer waits for a video.
qt::Routine StoneManager::ReviveDialogueDelay(float time) {
    co_await qt::WaitForSeconds(time);
    LevelFlow& flow = *gamePlayScript->flow;
    if (!GameConstants::isLoaded || flow.Underlying() == LevelPhase::Lost) co_return;
    if (!flow.Offer(VideoType::extrastones)) co_return;
    GameOverScript* results = gamePlayScript->gameOverScript.Get();
    results->reviveDialogue_Text->text = "WATCH VIDEO TO Get More Stones.";
    results->revive_Dialog->SetActive(true);
}

qt::Routine StoneManager::StopShakeDelay(float time) {
    co_await qt::WaitForSeconds(time);
    shaker->shakeBool = false;
}

void StoneManager::StopCameraShake() { StartCoroutine(StopShakeDelay(0.2f)); }

qt::Routine StoneManager::GiveStones(float time, int stones) {
    gamePlayScript->flow->Continue();
    co_await qt::WaitForSeconds(time);
    TotalStones = stones;
    NextStone();
}
