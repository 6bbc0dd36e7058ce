#include "gameplay/GamePlayScript.h"

#include "ads/AdsManager.h"
#include "frontend/SoundManagerScript.h"
#include "gameplay/CameraCustomFollow2d.h"
#include "results/GameOverScript.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/engine/Engine.h"
#include "state/ClipNames.h"
#include "state/GameConstants.h"
#include "state/LevelFlow.h"
#include "state/PersistentKeys.h"
#include "state/SceneNames.h"

void GamePlayScript::Awake() {
    InitialValues();
    SoundSetup();
}

void GamePlayScript::Start() {
    AdsManager::HideBanner();
    AdsManager::Load_RewardedVideo();
    AdsManager::Load_Interstitial(AdsManager::interstitial_MM);
}

void GamePlayScript::InitialValues() {
    flow->Begin();
    pauseDialog_UI->SetActive(false);
    objective_Text->text = "";
    pause_Text->text = "";
    ShowChosen();
    GameplayCamera->GetComponentInParent<CameraCustomFollow2d>()->target = Cars[GameConstants::carNo - 1];
    if (ShowsObjective()) ShowObjective();
}

void GamePlayScript::ShowChosen() {
    Levels[GameConstants::levelNo - 1]->SetActive(true);
    GameplayCamera->backgroundColor = LevelsSkyColor[GameConstants::levelNo - 1];
    Cars[GameConstants::carNo - 1]->SetActive(true);
    SetCameraAspects();
}

// Until a player has cleared a guided level, it waits under the objective panel for OK.
bool GamePlayScript::ShowsObjective() const {
    return objective_UI && GameConstants::levelNo <= kGuidedLevels &&
           GameConstants::levelNo >= store().GetInt(PersistentKeys::unlockLevelNo);
}

const char* GamePlayScript::ObjectiveFor(int level) {
    // Broken by hand into short lines: wrapped at the panel's width, a sentence's last word sat
    // alone.
    if (level <= 1) return "Press the stone, pull it back\nand let go.\nBreak every prop before\nyour car hits it!";
    return "Every hit fills the bomb meter.\nWhen it is full, a bomb\nbreaks all it lands near!";
}

// The level holds (a pause of the flow) while the player reads; OK lets the car go.
void GamePlayScript::ShowObjective() {
    objective_Text->text = ObjectiveFor(GameConstants::levelNo);
    objective_UI->SetActive(true);
    if (objectiveHand) objectiveHand->SetActive(true);
    flow->Pause();
}

void GamePlayScript::SetCameraAspects() { GameplayCamera->aspect = 1.5f; }

void GamePlayScript::SoundSetup() {
    qt::GameObject& manager = soundManager_Script->gameObject();
    qt::AudioSource* own = manager.GetComponent<qt::AudioSource>();
    qt::Transform* child = manager.transform().GetChild(0);
    qt::AudioSource* childSource = child ? child->gameObject().GetComponent<qt::AudioSource>() : nullptr;
    bool mute = !GameConstants::isSound;
    if (own) own->mute = mute;
    if (childSource) childSource->mute = mute;
}

void GamePlayScript::Click() { soundManager_Script->PlayAudioClip(Sounds::buttonClick); }

void GamePlayScript::OkObjectiveButton_OnClick() {
    Click();
    flow->Resume();  // the clock runs and the car sets off
    objective_UI->SetActive(false);
    if (objectiveHand) objectiveHand->SetActive(false);
}

// The pause and the freeze of the clock are one step of the flow.
void GamePlayScript::PauseButton_OnClick() {
    Click();
    if (!flow->CanPause()) return;  // an offer is open, or a load is pending
    AdsManager::Show_Interstitial(AdsManager::interstitial_MM);
    OpenPauseDialog();
}

// Whatever already holds the level (a dialog, the objective panel, the consent question) lets
// it go itself, so it stays in charge.
void GamePlayScript::PutAway() {
    if (!flow->Held() && flow->CanPause()) OpenPauseDialog();
}

void GamePlayScript::OpenPauseDialog() {
    flow->Pause();
    pauseDialog_UI->SetActive(true);
    rewardText->gameObject().SetActive(false);
}

void GamePlayScript::ResumeButton_OnClick() {
    flow->Resume();
    AdsManager::Load_Interstitial(AdsManager::interstitial_MM);
    Click();
    pauseDialog_UI->SetActive(false);
}

// From here the level takes no more turns: the car stops counting, nothing crashes and no
// offer opens, so the load always comes.
void GamePlayScript::RestartButton_OnClick() {
    Click();
    flow->Leave(false);
    pauseDialog_UI->SetActive(false);
    LoadingImage->SetActive(true);
    StartCoroutine(LoadScene(2, SceneNames::GamePlay));
}

void GamePlayScript::MainMenuButton_OnClick() {
    flow->Leave(true);  // also the level and the car back to 1
    Click();
    pauseDialog_UI->SetActive(false);
    GameConstants::goingToLevelSelection = false;
    AdsManager::ShowBanner();
    AdsManager::Load_Interstitial(AdsManager::interstitial_MM);
    LoadingImage->SetActive(true);
    StartCoroutine(LoadScene(2, SceneNames::MainMenu));
}

qt::Routine GamePlayScript::CallLevelComplete(float delayTime) {
    GameplayCamera->GetComponentInParent<CameraCustomFollow2d>()->target = nullptr;
    StartCoroutine(gameOverScript->InstrantiateLevelComplete_Particles(1, 0.5f));
    co_await qt::WaitForSeconds(delayTime);
    if (flow->Leaving()) co_return;  // the player left during the wait: no results, no reward
    flow->MarkComplete();
    gameOverScript->LevelComplete();
}

qt::Routine GamePlayScript::CallFailed(float delayTime) {
    co_await qt::WaitForSeconds(delayTime);
    if (flow->Leaving()) co_return;
    gameOverScript->LevelFailed();
}

void GamePlayScript::DisplayTextAnimation(const std::string& Text) {
    rewardText->gameObject().SetActive(true);
    rewardText->text = Text;
    _animation->Stop();  // rewinds, so the clip plays from its start
    _animation->Play();
}

qt::Routine GamePlayScript::LoadScene(float time, std::string name) {
    co_await qt::WaitForSeconds(time);
    engine().LoadScene(name);
}
