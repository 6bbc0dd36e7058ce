/*
 * Supplies the slingshot with stones and shows how many are left and how full the bomb meter is. A
 * released stone calls NextStone, which takes one off the count and, after a pause, hangs a new
 * stone or, when none is left, may offer a video for more. Stone_Ins_Index and BombCounter are
 * shared with the stones: they write them on release and impact, and this code reads them to pick
 * the next stone and draw the meter.
 */
#include "gameplay/StoneManager.h"

#include <algorithm>
#include <cmath>

#include "gameplay/BombTriggerScript.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/PropsManagerScript.h"
#include "gameplay/SlingShotScript.h"
#include "gameplay/StressReceiver.h"
#include "results/GameOverScript.h"
#include "runtime/core/Time.h"
#include "runtime/engine/Engine.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/physics/SpringJoint2D.h"
#include "state/GameConstants.h"
#include "state/LevelFlow.h"

void StoneManager::Start() {
    log().Info("Level NO :" + std::to_string(GameConstants::levelNo));
    log().Info("Car NO :" + std::to_string(GameConstants::carNo));
    // Two more than the props, counting the stone already in the slingshot: five props give 7, and
    // the first release leaves 6.
    TotalStones = int(propsManagerScript->props[GameConstants::levelNo - 1].LevelProps.size()) + 2;
    if (GameOverScript* results = gamePlayScript->gameOverScript.Get()) results->stonesGiven = TotalStones;
}

void StoneManager::Update() {
    gamePlayScript->StonesLeft->text = std::to_string(TotalStones);
    // From the release that filled the meter until the bomb leaves the slingshot, the bomb
    // waits: the meter stays full and glows, and says so.
    bool bombReady = Stone_Ins_Index == 1;
    // The clamp is needed because the counter is -1 after a release that earns a bomb. Otherwise 2
    // of 4 shows as 0.5.
    value = bombReady ? 1.0f : std::clamp(float(BombCounter) / float(BombCounterFillValue), 0.0f, 1.0f);
    qt::UIImage& bar = *gamePlayScript->BombFillBar;
    bar.SetFillAmount(value);
    // The sine is moved into 0 to 1 for the colour and scale below; unscaled time keeps it pulsing
    // when game time is slowed or stopped.
    float glow = bombReady ? 0.5f + 0.5f * std::sin(float(engine().time().unscaledTime) * 8.0f) : 0.0f;
    bar.color = {1, 0.55f + 0.35f * glow, 0.2f + 0.5f * glow, 1};
    if (qt::UIText* ready = gamePlayScript->bombReady_Text.Get()) {
        ready->gameObject().SetActive(bombReady);
        ready->transform().SetLocalScale(glm::vec3(1 + 0.08f * glow));
    }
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
    // The car and the kind of stone are read after the wait, so the values at that moment decide.
    const StonesData& sd = stonesData[GameConstants::carNo - 1];
    qt::GameObject* stone = scene().Instantiate(Stones[Stone_Ins_Index], sd.parent.Get());
    stone->transform().SetRotation(glm::quat(1, 0, 0, 0));
    stone->transform().SetLocalPosition(glm::vec3(0));
    auto* sling = stone->GetComponent<SlingShotScript>();
    if (Stone_Ins_Index == 1) sling->bombScript = stone->GetComponentInChildren<BombTriggerScript>(true);
    // The lines must be in place before the sling's own Start, which reads their positions.
    sling->stoneManager = this;
    sling->catapultLineBack = sd.backLineRenderer;
    sling->catapultLineFront = sd.frontLineRenderer;
    auto* anchor = sd.backLineRenderer->GetComponent<qt::Rigidbody2D>();
    // The spring and the sling get the same anchor, the back band's object, so the stone is pulled
    // to the point its drag is measured from.
    stone->GetComponent<qt::SpringJoint2D>()->SetConnectedBody(anchor);
    sling->catapult = &anchor->gameObject();
    // Release switched the bands off with the previous stone.
    sd.backLineRenderer->SetEnabled(true);
    sd.frontLineRenderer->SetEnabled(true);
    log().Info("Finishing");
}

// Stones cannot help a level that was won or lost in the meantime (the last stone often breaks
// the last prop), and the offer waits for a video.
qt::Routine StoneManager::ReviveDialogueDelay(float time) {
    co_await qt::WaitForSeconds(time);
    LevelFlow& flow = *gamePlayScript->flow;
    if (!GameConstants::isLoaded || !flow.InPlay()) co_return;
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
    // The count is replaced, while stonesGiven below adds up over the level: 7 and a gift of 3
    // make 10.
    TotalStones = stones;
    if (GameOverScript* results = gamePlayScript->gameOverScript.Get()) results->stonesGiven += stones;
    NextStone();
}
