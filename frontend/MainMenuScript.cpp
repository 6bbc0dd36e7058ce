/*
 * Moves the player between the menu's panels by switching whole objects on and off. Awake writes
 * the first-run values before Start reads the star total, while Update refreshes the cash and
 * handles the back key. The button handlers play their click through soundManager_Script without a
 * null check, so it has to be assigned.
 */
#include "frontend/MainMenuScript.h"

#include "ads/AdsManager.h"
#include "frontend/LicencesScript.h"
#include "frontend/SoundManagerScript.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/engine/Engine.h"
#include "runtime/input/Input.h"
#include "state/ClipNames.h"
#include "state/GameConstants.h"
#include "state/GameCounts.h"
#include "state/GameUtilities.h"
#include "state/PersistentKeys.h"
#include "state/SavedProgress.h"

bool MainMenuScript::needToShow = true;

void MainMenuScript::Awake() { InitialValues(); }

// The game start has written them already; this keeps the menu's own guarantee.
void MainMenuScript::InitialValues() { SavedProgress::WriteFirstRunValues(store()); }

void MainMenuScript::Start() {
    // The dialog starts hidden, whatever state the scene gave it.
    exit_Dialog->SetActive(false);
    ShowEarnings();
    qt::GameObject* audio22 = scene().Find("Audio Source22");
    qt::GameObject* manager = scene().FindWithTag("soundmanager");
    // Either object may be absent from the scene or carry no audio source. The sound setting is
    // applied to them once, here.
    for (qt::GameObject* o : {audio22, manager})
        if (o)
            if (auto* source = o->GetComponent<qt::AudioSource>()) source->SetEnabled(GameConstants::isSound);
}

// Stars are earned only in levels; cash is also spent in the garage, so it is read every frame.
void MainMenuScript::ShowEarnings() {
    if (stars_Text)
        stars_Text->text = std::to_string(SavedProgress::TotalStars(store())) + "/" +
                           std::to_string(GameCounts::levels * PersistentKeys::maxStars);
}

void MainMenuScript::Update() {
    if (cash_Text) cash_Text->text = std::to_string(store().GetInt(PersistentKeys::cash));
    if (!engine().input().GetKeyDown(qt::Key::Escape)) return;
    // An open licences panel takes the key first, so one press closes it without also raising the
    // exit dialog.
    if (licences_Script && licences_Script->licences_UI->activeInHierarchy())
        licences_Script->Close_Button();
    else
        Exit_Button();
}

void MainMenuScript::Click() { soundManager_Script->PlayAudioClip(Sounds::buttonClick); }

void MainMenuScript::PlayButton_OnClick() {
    Click();
    mainMenu_UI->SetActive(false);
    LevelSelection_UI->SetActive(true);
    GameConstants::isGameStarted = true;
    // Asked for last, when the level selection has already replaced the menu.
    AdsManager::Show_Interstitial(AdsManager::interstitial_MM);
}

void MainMenuScript::HammerSelection_OnCLick() {
    Click();
    mainMenu_UI->SetActive(false);
    HammerSelection_UI->SetActive(true);
    // The selection consists of two separate objects, and both have to be switched on.
    HammerSelection_obj->SetActive(true);
}

void MainMenuScript::RateUsButton_OnClick() {
    Click();
    GameUtilities::rateUsLink();
}

void MainMenuScript::MoreAppsButton_OnClick() {
    Click();
    GameUtilities::moreAppsLink();
}

void MainMenuScript::PrivacyButton_OnClick() {
    Click();
    GameUtilities::PrivacyPolicyLink();
}

void MainMenuScript::Setting_Button_Onclick() {
    log().Info("*** Setting Button ***");
    Click();
    // mainMenu_UI stays active here, unlike in the handlers that leave for the level or hammer
    // selection.
    SettingPannel->SetActive(true);
}

void MainMenuScript::SettingOK_Button_Onclick() {
    log().Info("*** Setting Button ***");
    Click();
    SettingPannel->SetActive(false);
}

// Update also calls this for the back key. It only raises the dialog; quitting waits for
// Yes_ExitButton_OnClick.
void MainMenuScript::Exit_Button() {
    AdsManager::Show_Interstitial(AdsManager::interstitial_MM);
    Click();
    exit_Dialog->SetActive(true);
}

void MainMenuScript::Yes_ExitButton_OnClick() {
    log().Info("*** Application Quit ***");
    Click();
    engine().Quit();
}

void MainMenuScript::No_ExitButton_OnClick() {
    Click();
    exit_Dialog->SetActive(false);
}
