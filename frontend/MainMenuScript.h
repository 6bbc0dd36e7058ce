#pragma once
// The menu scene's main panel: first-run values, the menu's audio, switching panels, the
// store and privacy links, and the back key as the exit dialog.
#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/UIText.h"

class LicencesScript;
class SoundManagerScript;

class MainMenuScript : public qt::Component {
public:
    qt::Ref<SoundManagerScript> soundManager_Script;
    qt::Ref<qt::GameObject> mainMenu_UI;
    qt::Ref<qt::GameObject> LevelSelection_UI;
    qt::Ref<qt::GameObject> HammerSelection_obj;
    qt::Ref<qt::GameObject> HammerSelection_UI;
    qt::Ref<qt::GameObject> exit_Dialog;
    qt::Ref<qt::GameObject> SettingPannel;
    qt::Ref<LicencesScript> licences_Script;  // opened from the settings; the back key closes it
    // What the player has earned so far, on the main panel.
    qt::Ref<qt::UIText> cash_Text;
    qt::Ref<qt::UIText> stars_Text;

    // Not read anywhere; kept with the class for the game's data model.
    static bool needToShow;

    void Awake() override;
    void Start() override;
    void Update() override;

    void InitialValues();
    void PlayButton_OnClick();
    void HammerSelection_OnCLick();
    void RateUsButton_OnClick();
    void MoreAppsButton_OnClick();
    void PrivacyButton_OnClick();
    void Setting_Button_Onclick();
    void SettingOK_Button_Onclick();
    void Exit_Button();
    void Yes_ExitButton_OnClick();
    void No_ExitButton_OnClick();

private:
    void Click();
    void ShowEarnings();
};
