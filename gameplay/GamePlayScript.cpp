#include "gameplay/GamePlayScript.h"

#include "ads/AdsManager.h"
#include "frontend/SoundManagerScript.h"
#include "gameplay/CameraCustomFollow2d.h"
#include "results/GameOverScript.h"
#include "runtime/AudioSource.h"
#include "runtime/Engine.h"
#include "state/ClipNames.h"
#include "state/GameConstants.h"
#include "state/LevelFlow.h"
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
    Levels[GameConstants::levelNo - 1]->SetActive(true);
    GameplayCamera->backgroundColor = LevelsSkyColor[GameConstants::levelNo - 1];
    Cars[GameConstants::carNo - 1]->SetActive(true);
    GameplayCamera->GetComponentInParent<CameraCustomFollow2d>()->target = Cars[GameConstants::carNo - 1];
    SetCameraAspects();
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
    flow->Resume();  // the clock runs (it already does unless the pause dialog is up)
    objective_UI->SetActive(false);
}

// The pause and the freeze of the clock are one step of the flow.
void GamePlayScript::PauseButton_OnClick() {
    Click();
    if (!flow->CanPause()) return;  // an offer is open, or a load is pending
    AdsManager::Show_Interstitial(AdsManager::interstitial_MM);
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
