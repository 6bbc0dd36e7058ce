#pragma once
// The level selection panel: 50 levels on a strip of three pages with lock overlays, the
// page arrows, the mode buttons with their level bars, and Start.
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Routine.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UIImage.h"
#include "runtime/ui/UIText.h"

class SoundManagerScript;

class LevelSelectionScript : public qt::Component {
public:
    qt::Ref<SoundManagerScript> soundManager_Script;
    qt::Ref<qt::GameObject> loadingImage;
    qt::Ref<qt::GameObject> levelSelection_UI;
    qt::Ref<qt::GameObject> mainMenu_UI;
    qt::Ref<qt::GameObject> lockDialog;
    std::vector<qt::Ref<qt::GameObject>> locked_Images;
    qt::Ref<qt::GameObject> levelImage_Child;
    qt::Ref<qt::GameObject> prevLevel_Button;
    qt::Ref<qt::GameObject> nextLevel_Button;
    int currentLevelNumber = 1;
    int UnLockedLevelNumber = 1;
    qt::Ref<qt::UIImage> backGround;
    std::vector<qt::Ref<qt::GameObject>> numberImage;
    std::vector<qt::SpritePtr> backgroundImages;
    std::vector<qt::Ref<qt::RectTransform>> ModeButtons;
    qt::Ref<qt::RectTransform> Pos_Level_Opening;
    qt::Ref<qt::RectTransform> Prev_Level_Position;
    int ii = 0;
    bool readyToClick = true;
    qt::Ref<qt::RectTransform> startRectPos;
    qt::Ref<qt::RectTransform> endRecpos;
    float speed = 8;
    bool clicked = false;
    int globalIndex = 0;
    // Three per level, in level order: lit for the stars earned, shown on unlocked tiles.
    std::vector<qt::Ref<qt::UIImage>> levelStars;
    qt::Ref<qt::UIText> starsTotal_Text;  // "87/150" on the board
    qt::Color earnedStar{1, 0.98f, 0.78f, 1};  // bright on the gold tile
    qt::Color missingStar{0.45f, 0.27f, 0.1f, 1};  // opaque: the board's fade sets every alpha

    // What the panel shows, read-only (for the bot).
    struct Choice {
        bool shown = false;  // the panel is open
        bool starting = false;  // Start was pressed: the level is loading
        int unlocked = 1;  // the highest unlocked level
        int page = 0;
        bool turning = false;  // a page slide is running
        int selected = 1;
    };
    Choice Current() const;

    void Awake() override;
    void Start() override;
    void Update() override;

    void InitialValue();
    void RemoveLockImages();
    void ShowStars();
    void PressedLeveButton_OnClick(int pressedLeveNumber);
    void Locked_OKBUtton_OnClick();
    void NextButton_OnClick();
    void PreviousButton_OnClick();
    // Slides the board straight to a page (0 based), as the arrows would, tints and dots
    // included; nothing while the board is still sliding.
    void GoToPage(int page);
    void StartButton_OnClick();
    void BackButton_OnClick();
    void Clicked(int index);
    void EnableAllOtherModeButtons();
    void makeReadyToClick();

    qt::Routine StartDelay(float delay);
    bool LevelPicturesMade() const;
    qt::Routine OpenLevels(float waitTime, int index);
    qt::Routine CloseLevels(float waitTime, int index);
    qt::Routine NavigationButtons();

private:
    void Click();
    void Tint(const qt::Ref<qt::GameObject>& arrow, qt::Color color);
    void SlideStrip(float byX);
    void SetArrowsAndModeButtons(bool shown, int except);
};
