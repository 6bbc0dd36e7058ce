#include "gameplay/GamePlayScript.h"

#include "ads/AdsManager.h"
#include "frontend/SoundManagerScript.h"
#include "gameplay/CameraCustomFollow2d.h"
#include "results/GameOverScript.h"
#include "runtime/AudioSource.h"
#include "runtime/Engine.h"
#include "state/ClipNames.h"
#include "state/GameConstants.h"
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
    GameConstants::isGameStarted = true;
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
    time().timeScale = 1;
    objective_UI->SetActive(false);
}

void GamePlayScript::PauseButton_OnClick() {
    Click();
    AdsManager::Show_Interstitial(AdsManager::interstitial_MM);
    GameConstants::isGamePause = true;
    pauseDialog_UI->SetActive(true);
    rewardText->gameObject().SetActive(false);
    time().timeScale = 0;
}

void GamePlayScript::ResumeButton_OnClick() {
    time().timeScale = 1;
    AdsManager::Load_Interstitial(AdsManager::interstitial_MM);
    Click();
    GameConstants::isGamePause = false;
    pauseDialog_UI->SetActive(false);
}

void GamePlayScript::RestartButton_OnClick() {
    Click();
    GameConstants::ResetAllStatic2();
    time().timeScale = 1;
    GameConstants::isGamePause = false;
    GameConstants::isGameStarted = true;
    pauseDialog_UI->SetActive(false);
    LoadingImage->SetActive(true);
    StartCoroutine(LoadScene(2, SceneNames::GamePlay));
}

void GamePlayScript::MainMenuButton_OnClick() {
    time().timeScale = 1;
    Click();
    GameConstants::isGamePause = false;
    GameConstants::isGameStarted = true;
    pauseDialog_UI->SetActive(false);
    GameConstants::ResetAllStatic();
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
    GameConstants::levelComplete = true;
    gameOverScript->LevelComplete();
}

qt::Routine GamePlayScript::CallFailed(float delayTime) {
    co_await qt::WaitForSeconds(delayTime);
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
