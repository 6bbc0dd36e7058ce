#include "results/GameOverScript.h"

#include <fmt/format.h>

#include "ads/AdsManager.h"
#include "frontend/SoundManagerScript.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/engine/Engine.h"
#include "runtime/save/Store.h"
#include "runtime/ui/RectTransform.h"
#include "state/ClipNames.h"
#include "state/GameConstants.h"
#include "state/GameCounts.h"
#include "state/LevelConstants.h"
#include "state/LevelFlow.h"
#include "state/LevelTimer.h"
#include "state/PersistentKeys.h"
#include "state/SavedProgress.h"
#include "state/SceneNames.h"

namespace keys = PersistentKeys;

namespace {
constexpr int kFirstRateUsLevel = 3;
}

void GameOverScript::Click() { soundManager_Script->PlayAudioClip(Sounds::buttonClick); }

void GameOverScript::LevelComplete() {
    log().Info("levelComplate");
    soundManager_Script->PlayAudioClip(Sounds::levelComplete);
    flow->ShowResults();  // the level ended when its last prop went
    gameOver_Dialog->SetActive(true);
    gameOverTitle_text->text = "Level Complete";
    gamePlay_UI->SetActive(false);
    flow->MarkComplete();
    const int completed = GameConstants::levelNo;
    completedLevel = completed;
    const int reward = LevelConstants::levelReward[completed - 1];
    ShowSummary(completed, completed == GameCounts::levels);
    Cash_Text->text = std::to_string(reward);
    // The reward and the unlock land together: a stop between them would pay the level twice.
    qt::Store::Transaction levelEnd(store());
    store().SetInt(keys::cash, SavedProgress::AddCash(store().GetInt(keys::cash), reward));
    TotalCash_Text->text = std::to_string(store().GetInt(keys::cash));
    if (GameConstants::levelNo < GameCounts::levels) GameConstants::levelNo += 1;
    if (GameConstants::levelNo >= store().GetInt(keys::unlockLevelNo))
        store().SetInt(keys::unlockLevelNo, GameConstants::levelNo);
    // A fresh store has no answer yet: ask once the player has enjoyed a few levels.
    if (store().GetInt(keys::rateus) == 0 && completed >= kFirstRateUsLevel) store().SetInt(keys::rateus, 1);
    levelEnd.Commit();
    if (store().GetInt(keys::rateus) == 1) rateUs_Dialog->SetActive(true);
    if (completed == GameCounts::levels) {
        NextButton->SetActive(false);
        MoveRestartIntoNextSlot();
    }
    AdsManager::Show_Interstitial(AdsManager::interstitial_MM);
}

void GameOverScript::LevelFailed() {
    log().Info("LevelFailed");
    soundManager_Script->PlayAudioClip(Sounds::levelFailed);
    flow->ShowResults();
    next_Button->SetActive(false);
    gamePlay_UI->SetActive(false);
    gameOver_Dialog->SetActive(true);
    gameOverTitle_text->text = "Game Over";
    ShowSummary(GameConstants::levelNo, false);
    MoveRestartIntoNextSlot();
    Cash_Text->text = "0";
    TotalCash_Text->text = std::to_string(store().GetInt(keys::cash));
    AdsManager::Show_Interstitial(AdsManager::interstitial_MM);
}

void GameOverScript::ShowSummary(int level, bool summit) {
    if (!summary_Text) return;
    summary_Text->text =
        summit ? fmt::format("THE SUMMIT! ALL {} LEVELS CLEARED - STONES {}/{}", level, stonesUsed, stonesGiven)
               : fmt::format("LEVEL {}   STONES {}/{}", level, stonesUsed, stonesGiven);
}

void GameOverScript::MoveRestartIntoNextSlot() {
    auto* from = next_Button->GetComponent<qt::RectTransform>();
    auto* to = restart_Button->GetComponent<qt::RectTransform>();
    to->anchorMax = from->anchorMax;
    to->anchorMin = from->anchorMin;
    restart_Button->transform().SetPosition(next_Button->transform().Position());
}

void GameOverScript::NextButton_OnClick() {
    flow->Leave(false);  // the advanced level stays
    Click();
    GameConstants::goingToLevelSelection = true;
    loading_Image->SetActive(true);
    StartCoroutine(NextDelay(2));
}

void GameOverScript::RestartButton_OnClick() {
    Click();
    // Replays the level just completed; the last level is not advanced past, so it is
    // restored rather than counted back.
    if (GameConstants::levelComplete)
        GameConstants::levelNo = completedLevel > 0 ? completedLevel : GameConstants::levelNo - 1;
    flow->Leave(false);
    if (soundManager_Script->GamePlaySound) soundManager_Script->GamePlaySound->gameObject().SetActive(true);
    loading_Image->SetActive(true);
    StartCoroutine(LoadScene(2, SceneNames::GamePlay));
}

// Leaves no level state behind: the next level, whichever the menu starts, begins afresh.
void GameOverScript::MainMenuButton_OnClick() {
    flow->Leave(false);
    StartCoroutine(LoadScene(2, SceneNames::MainMenu));
    Click();
    loading_Image->SetActive(true);
    AdsManager::ShowBanner();
    AdsManager::Load_Interstitial(AdsManager::interstitial_MM);
}

void GameOverScript::RateUs_Yes() {
    Click();
    rateUs_Dialog->SetActive(false);
    store().SetInt(keys::rateus, 3);
}

void GameOverScript::RateUs_No() {
    Click();
    rateUs_Dialog->SetActive(false);
    store().SetInt(keys::rateus, 1);
}

void GameOverScript::Revive_Yes() {
    Click();
    revive_Dialog->SetActive(false);
    flow->WatchVideo();
    AdsManager::Show_RewardedVideo();
}

// The network still holds its video, so isLoaded stays as it is: the next crash or empty
// slingshot offers it again. The flow ends the offer the way a crash without a video ends.
void GameOverScript::Revive_No() {
    Click();
    revive_Dialog->SetActive(false);
    flow->Decline();
}

void GameOverScript::FailChecker() {}

void GameOverScript::GetMoreTime() {
    flow->Begin();
    timer->startTimer(120);
}

void GameOverScript::ChangeTitle() {
    if (GameConstants::levelComplete && GameConstants::timeup) gameOverTitle_text->text = "TIME's UP";
}

qt::Routine GameOverScript::InstrantiateLevelComplete_Particles(float delay, float par_delay) {
    co_await qt::WaitForSeconds(delay);
    qt::GameObject* parent = particlesParent.Get();
    scene().Instantiate(LevelComplete_Particles[0], parOneTime->transform().Position(), glm::quat(1, 0, 0, 0), parent);
    for (size_t x = 0; x < particlesSpawnPoints.size(); ++x) {
        if (x % 2 == 0) co_await qt::WaitForSeconds(par_delay);
        scene().Instantiate(LevelComplete_Particles[1], particlesSpawnPoints[x]->transform().Position(),
                            glm::quat(1, 0, 0, 0), particlesParent.Get());
    }
}

qt::Routine GameOverScript::NextDelay(float delayTime) {
    co_await qt::WaitForSeconds(delayTime);
    engine().LoadSceneAsync(SceneNames::GamePlay);
}

qt::Routine GameOverScript::LoadScene(float time, std::string name) {
    co_await qt::WaitForSeconds(time);
    engine().LoadScene(name);
}
