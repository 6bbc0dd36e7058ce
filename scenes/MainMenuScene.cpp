/*
 * Puts the menu scene together: sound and music, one canvas with the panels and dialogs, a loading
 * overlay above it and the warmers that draw screens ahead. Each builder makes one piece and binds
 * its buttons to a script, and BuildMainMenuScene hands the roots to the scripts that need them.
 * The order of its calls matters: the main panel must exist before the level panel copies its
 * root, and the licences script before the settings bind a button to it. Pieces made later on the
 * canvas are drawn over earlier ones.
 */
#include "scenes/MainMenuScene.h"

#include "frontend/GameClips.h"
#include "frontend/LevelSelectionScript.h"
#include "frontend/LicencesScript.h"
#include "frontend/MainMenuScript.h"
#include "gameplay/GamePlayScript.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/engine/Engine.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/ScreenWarmer.h"
#include "runtime/ui/Toggle.h"
#include "scenes/AdRig.h"
#include "scenes/Bind.h"
#include "scenes/GamePlayScene.h"
#include "scenes/GameplayHud.h"
#include "scenes/MenuPanels.h"
#include "scenes/RotateHintCard.h"
#include "scenes/SoundRig.h"
#include "scenes/UiKit.h"
#include "state/ClipNames.h"
#include "state/GameConstants.h"
#include "tools/SkyDrift.h"

using ui::At;
using ui::Fill;

namespace {

// The sun and the clouds of the menu's backdrop, drawn apart from it so they can move.
void BuildSky(qt::GameObject* panel) {
    // The node fills the whole screen while its parent keeps to the safe area, so the anchors
    // below are measured from the screen's real edges.
    qt::GameObject* sky = ui::Node(panel, "MenuSky", Fill());
    sky->GetComponent<qt::RectTransform>()->area = qt::RectTransform::Area::Screen;  // art to the edges
    auto* drift = sky->AddComponent<SkyDrift>();
    // Kept to the top of the window, so the widest phones see it whole.
    drift->sun = &ui::Image(sky, "MenuSun", At({1, 1}, {-255, -140}, {200, 200}), "scenery/sun.svg")->gameObject();
    struct Cloud {
        const char* sprite;
        glm::vec2 at, size;
        float speed;
    };
    // Places are measured from the top centre of the screen, so the spread stays centred at any
    // width. Each cloud has its own speed, so the group doesn't move as one block.
    const Cloud clouds[] = {{"scenery/cloud1.svg", {-430, -115}, {250, 100}, 5},
                            {"scenery/cloud2.svg", {-40, -52}, {190, 76}, 7},
                            {"scenery/cloud1.svg", {330, -205}, {210, 84}, 6},
                            {"scenery/cloud2.svg", {700, -85}, {230, 92}, 4}};
    for (const Cloud& c : clouds) {
        qt::UIImage* cloud = ui::Image(sky, "MenuCloud", At({0.5f, 1}, c.at, c.size), c.sprite);
        // SkyDrift gets each cloud's rectangle together with its speed; a cloud left out of this
        // list would stand still.
        drift->clouds.push_back({cloud->gameObject().GetComponent<qt::RectTransform>(), c.speed});
    }
}

// Fills cash_Text and stars_Text of the menu script on the way, but leaves mainMenu_UI to the
// caller, who gets the panel back.
qt::GameObject* BuildMainPanel(qt::GameObject* canvas, MainMenuScript& menu) {
    qt::GameObject* panel = ui::SafePanel(canvas, "MainMenuPanel");
    // First in the panel, so that the logo, the ribbon and the buttons are drawn over the sun and
    // clouds.
    BuildSky(panel);
    ui::Image(panel, "Logo", At({0.5f, 1}, {0, -118}, {200, 200}), "ui/logo_mark.svg");
    ui::TitleRibbon(panel, "QUARRYTREK", 640, -250, 56);

    // Play reaches down to 270 - 59 = 211 and Garage up to 150 + 48 = 198, so 13 units part them.
    // Changing either height eats into that gap.
    ui::MakeButton(panel, "PlayButton", At({0.5f, 0}, {0, 270}, {340, 118}), "ui/button_green.svg", "PLAY",
                   Bind(&menu, &MainMenuScript::PlayButton_OnClick), 54);
    // Given no caption, because the icon takes the left end and the text has to sit 30 units right
    // of the middle to clear it.
    qt::Button* garage = ui::MakeButton(panel, "GarageButton", At({0.5f, 0}, {0, 150}, {290, 96}), "ui/button_blue.svg",
                                        "", Bind(&menu, &MainMenuScript::HammerSelection_OnCLick));
    ui::Image(&garage->gameObject(), "Icon", At({0, 0.5f}, {58, 4}, {60, 60}), "ui/icon_car.svg");
    ui::Label(&garage->gameObject(), "Label", At({0.5f, 0.5f}, {30, 4}, {180, 60}), "GARAGE", 36)->outline = true;

    // The two plates are 84 tall and 94 apart, leaving 10 between them. Their right edge is 150
    // from the panel's side, clear of the settings button, which reaches in to 118.
    menu.cash_Text = ui::StatPlate(panel, "MenuCashPlate", At({1, 1}, {-300, -66}, {300, 84}), "ui/icon_cash.svg",
                                   {0.45f, 0.85f, 0.4f, 1});
    menu.stars_Text = ui::StatPlate(panel, "MenuStarsPlate", At({1, 1}, {-300, -160}, {300, 84}), "ui/icon_star.svg",
                                    ui::palette::gold);

    const glm::vec2 round{96, 96};
    ui::ClearOfBanner(ui::IconButton(panel, "ExitButton", At({0, 1}, {70, -66}, round), "ui/button_round_red.svg",
                                     "ui/icon_exit.svg", Bind(&menu, &MainMenuScript::Exit_Button)));
    ui::IconButton(panel, "SettingsButton", At({1, 1}, {-70, -66}, round), "ui/button_round_blue.svg",
                   "ui/icon_settings.svg", Bind(&menu, &MainMenuScript::Setting_Button_Onclick));
    ui::IconButton(panel, "RateUsButton", At({0, 0}, {70, 66}, round), "ui/button_round_orange.svg", "ui/icon_star.svg",
                   Bind(&menu, &MainMenuScript::RateUsButton_OnClick));
    ui::IconButton(panel, "MoreAppsButton", At({0, 0}, {180, 66}, round), "ui/button_round_green.svg",
                   "ui/icon_apps.svg", Bind(&menu, &MainMenuScript::MoreAppsButton_OnClick));
    ui::IconButton(panel, "PrivacyButton", At({1, 0}, {-70, 66}, round), "ui/button_round_blue.svg",
                   "ui/icon_privacy.svg", Bind(&menu, &MainMenuScript::PrivacyButton_OnClick));
    ui::CurtainIn(panel, 0.45f);  // also how the menu comes out of the splash's fade
    return panel;
}

// An on/off pair works as radio buttons: the chosen one shows its green face and cannot be
// pressed again; the sound manager keeps the pair in step.
qt::Toggle* MakeToggle(qt::GameObject* parent, const std::string& name, glm::vec2 at, const std::string& text, bool on,
                       void (SoundManagerScript::*handler)(), SoundManagerScript& sound) {
    // The grey face is the toggle's own picture and the green one lies over it as its graphic, so
    // the grey shows only while the toggle is off.
    qt::UIImage* face = ui::Image(parent, name, At({0.5f, 0.5f}, at, {150, 70}), "ui/button_grey.svg");
    // Without this the image would let presses through and the toggle would get none.
    face->raycastTarget = true;
    auto* toggle = face->gameObject().AddComponent<qt::Toggle>();
    toggle->graphic = ui::Image(&face->gameObject(), "Chosen", Fill(), "ui/button_green.svg");
    ui::Label(&face->gameObject(), "Label", Fill(4), text, 30)->outline = true;
    // The state comes from the saved setting, so it is put in quietly: running the handler here
    // would apply the setting again while the panel is still being built.
    toggle->SetIsOnWithoutNotify(on);
    // Locking the chosen one means a press can only switch the other on, so the pair can't be left
    // with both off by hand.
    toggle->interactable = !on;
    // The handler takes no argument and the new value is dropped. Each half of a pair has a
    // handler of its own, so the call itself says which choice was made.
    auto call = Bind(&sound, handler);
    toggle->onValueChanged = [call](bool) { call(); };
    return toggle;
}

// The caption also names the two objects, so it has to differ from row to row: SOUND makes
// SOUNDIcon and SOUNDCaption. The row's y must be the same one its toggles get in BuildSettings.
void SettingRow(qt::GameObject* panel, float y, const std::string& icon, const std::string& caption) {
    ui::Image(panel, caption + "Icon", At({0.5f, 0.5f}, {-270, y}, {64, 64}), icon, ui::palette::panelText);
    ui::Label(panel, caption + "Caption", At({0.5f, 0.5f}, {-135, y}, {200, 60}), caption, 30, ui::palette::panelText,
              qt::UIText::Alignment::MiddleLeft);
}

// Stores the four toggles in the sound manager, which keeps each pair in step.
// menu.licences_Script must be set before this runs.
qt::GameObject* BuildSettings(qt::GameObject* canvas, MainMenuScript& menu, SoundManagerScript& sound) {
    qt::GameObject* dialog = ui::Dialog(canvas, "SettingsPanel", "SETTINGS", {720, 440});
    qt::GameObject* panel = ui::DialogPanel(dialog);
    SettingRow(panel, 70, "ui/icon_sound_on.svg", "SOUND");
    SettingRow(panel, -35, "ui/icon_vibrate.svg", "VIBRATION");
    // Read once, as the scene is built, to choose which half of each pair starts on. Vibration is
    // a number, and anything but 1 counts as off.
    const bool sound_on = GameConstants::isSound, vibrate = SoundManagerScript::Vibration == 1;
    using S = SoundManagerScript;
    // The halves of a pair are 150 wide and stand 160 apart, at x = 75 and 235. Exactly one starts
    // on, because the second gets the negated value.
    sound.SoundEnableToggle = MakeToggle(panel, "SoundOnToggle", {75, 70}, "ON", sound_on, &S::SoundEnable, sound);
    sound.SoundDisableToggle =
        MakeToggle(panel, "SoundOffToggle", {235, 70}, "OFF", !sound_on, &S::SoundDisable, sound);
    sound.VibrationEnableToggle =
        MakeToggle(panel, "VibrationOnToggle", {75, -35}, "ON", vibrate, &S::VibrationEnable, sound);
    sound.VibrationDisableToggle =
        MakeToggle(panel, "VibrationOffToggle", {235, -35}, "OFF", !vibrate, &S::VibrationDisable, sound);
    ui::MakeButton(panel, "SettingsOkButton", At({0.5f, 0}, {-130, 75}, {240, 90}), "ui/button_green.svg", "OK",
                   Bind(&menu, &MainMenuScript::SettingOK_Button_Onclick));
    // Binds to the script itself, not to its panel, so it doesn't matter that BuildLicences makes
    // the panel only afterwards.
    ui::MakeButton(panel, "LicencesButton", At({0.5f, 0}, {130, 75}, {240, 90}), "ui/button_blue.svg", "LICENCES",
                   Bind(menu.licences_Script.Get(), &LicencesScript::Licences_Button), 30);
    return dialog;
}

// The notices in a panel of its own over the settings: a plate of rows the text scrolls
// through, arrows beside it, and the line count under them.
void BuildLicences(qt::GameObject* canvas, LicencesScript* licences, SoundManagerScript& sound) {
    // Builds only the frame: the rows and the position text start empty, and the script gets
    // pointers to them to fill in.
    licences->soundManager_Script = &sound;
    // Low enough that its ribbon stays on a 20:9 screen (644 units tall), under the banner's strip.
    qt::GameObject* dialog = ui::Dialog(canvas, "LicencesPanel", "LICENCES", {1000, 500});
    licences->licences_UI = dialog;
    qt::GameObject* panel = ui::DialogPanel(dialog);
    constexpr int kRows = 13;
    // Follows the script's rowHeight, so the plate always holds exactly 13 rows. The 12 added
    // below is a margin of 6 at the top and at the bottom.
    const float height = kRows * licences->rowHeight;
    qt::UIImage* plate =
        ui::Solid(panel, "LicencesText", At({0.5f, 0.5f}, {-40, 8}, {840, height + 12}), {1, 1, 1, 0.45f});
    licences->textArea = plate->GetComponent<qt::RectTransform>();
    // Rows hang from the plate's top left corner, each placed by the middle of its left side. With
    // a rowHeight of 20, row 0 would be centred at -16 and row 1 at -36. They are stored from top
    // to bottom, so rows[i] is the i-th visible line.
    for (int i = 0; i < kRows; ++i) {
        qt::UIText* row = ui::Label(
            &plate->gameObject(), "LicenceLine" + std::to_string(i),
            At({0, 1}, {12, -6 - (float(i) + 0.5f) * licences->rowHeight}, {816, licences->rowHeight}, {0, 0.5f}), "",
            16, ui::palette::panelText, qt::UIText::Alignment::MiddleLeft);
        // One row holds one line of text; a wrapped line would run into the row below.
        row->wrap = false;
        row->bestFit = true;  // a line of capitals is drawn a little smaller rather than spill
        row->minFontSize = 12;
        licences->rows.push_back(row);
    }
    const glm::vec2 round{80, 80};
    ui::MakeButton(panel, "LicencesUpButton", At({0.5f, 0.5f}, {430, 100}, round), "ui/button_round_blue.svg", "\u25B2",
                   Bind(licences, &LicencesScript::PageUp_Button), 34);
    ui::MakeButton(panel, "LicencesDownButton", At({0.5f, 0.5f}, {430, -84}, round), "ui/button_round_blue.svg",
                   "\u25BC", Bind(licences, &LicencesScript::PageDown_Button), 34);
    licences->position_Text =
        ui::Label(panel, "LicencesPosition", At({0.5f, 0.5f}, {430, 8}, {80, 50}), "", 18, ui::palette::panelText);
    // The counter has only 80 units between the arrows' edges, so a long one shrinks instead of
    // breaking into two lines.
    licences->position_Text->wrap = false;
    licences->position_Text->bestFit = true;
    ui::MakeButton(panel, "LicencesCloseButton", At({0.5f, 0}, {0, 60}, {240, 76}), "ui/button_green.svg", "CLOSE",
                   Bind(licences, &LicencesScript::Close_Button));
}

// Both answers go to the menu script; the dialog does nothing by itself.
qt::GameObject* BuildExitDialog(qt::GameObject* canvas, MainMenuScript& menu) {
    qt::GameObject* dialog = ui::Dialog(canvas, "ExitDialog", "LEAVING?", {600, 400});
    qt::GameObject* panel = ui::DialogPanel(dialog);
    ui::Label(panel, "ExitText", At({0.5f, 0.5f}, {0, 40}, {500, 110}), "Do you really want to leave the quarry?", 32,
              ui::palette::panelText);
    ui::MakeButton(panel, "ExitYesButton", At({0.5f, 0}, {-125, 80}, {220, 90}), "ui/button_red.svg", "YES",
                   Bind(&menu, &MainMenuScript::Yes_ExitButton_OnClick));
    ui::MakeButton(panel, "ExitNoButton", At({0.5f, 0}, {125, 80}, {220, 90}), "ui/button_green.svg", "NO",
                   Bind(&menu, &MainMenuScript::No_ExitButton_OnClick));
    return dialog;
}

// The music starts by itself through playOnAwake and repeats until the scene is gone, so no script
// needs a pointer to it.
void BuildMenuAudio(qt::Scene& scene) {
    qt::GameObject* o = scene.CreateObject("Audio Source22");
    auto* music = o->AddComponent<qt::AudioSource>();
    music->clip = MakeGameClip(Sounds::mainmenu, scene.log());
    music->loop = true;
    music->volume = 0.5f;
    music->playOnAwake = true;
}

}  // namespace

void BuildMainMenuScene(qt::Scene& scene) {
    // Loads the kinds, cars and bands if nothing has yet, but no level. The data lives as long as
    // the process, so the reference can be used freely while the scene is built.
    const GameData& data = SharedGameData(scene.engine().log());
    scene.CreateObject("Main Camera")->AddComponent<qt::Camera>()->backgroundColor = ui::palette::ink;
    SoundManagerScript* sound = BuildSoundRig(scene, "");
    sound->CarSound_AudioSource = nullptr;  // no engine noise in the menu
    BuildMenuAudio(scene);

    auto* menu = scene.CreateObject("MainMenu")->AddComponent<MainMenuScript>();
    menu->soundManager_Script = sound;
    qt::GameObject* canvas = ui::MakeCanvas(scene, "MenuCanvas", 0);
    ui::Backdrop(canvas, "MenuBackground", "ui/menu_sky_background.svg");
    // Has to come before the level panel is built, since that copies mainMenu_UI at once.
    menu->mainMenu_UI = BuildMainPanel(canvas, *menu);
    LevelSelectionScript* levels = BuildLevelSelectionPanel(canvas, *menu, *sound);
    menu->LevelSelection_UI = levels->levelSelection_UI;
    BuildCarSelectionPanel(canvas, *menu, *sound, data.cars);
    // Made ahead of its own panel because BuildSettings binds the LICENCES button to it.
    menu->licences_Script = scene.CreateObject("Licences")->AddComponent<LicencesScript>();
    menu->SettingPannel = BuildSettings(canvas, *menu, *sound);
    BuildLicences(canvas, menu->licences_Script.Get(), *sound);  // drawn over the settings
    menu->exit_Dialog = BuildExitDialog(canvas, *menu);
    // A canvas of its own with order 10 against the menu's 0, so the overlay covers each panel and
    // dialog. The level script was built without it and gets it here.
    levels->loadingImage = BuildLoadingOverlay(ui::MakeCanvas(scene, "LoadingCanvas", 10));
    // The two seconds it shows before the level loads make the level's world and screens.
    auto* level = levels->loadingImage->AddComponent<qt::ScreenWarmer>();
    // Builds the gameplay scene aside, not in the menu. The search includes inactive objects, and
    // if it finds no script the scene is simply left as built.
    level->next = [](qt::Scene& aside) {
        BuildGamePlayScene(aside);
        if (auto* gamePlay = aside.FindObjectOfType<GamePlayScript>(true)) gamePlay->ShowChosen();
    };
    level->world = true;
    BuildRotateHint(scene);
    AddAdListener(scene, nullptr, nullptr);
    // Left to the end, when the panels, dialogs and overlay it is meant to prepare are in the
    // scene.
    ui::WarmScreens(scene);
}
