#pragma once
// The hub of the gameplay scene: turns the scene into the chosen level and car, owns the
// pause dialog and the routines that end a level, and gives the other gameplay
// components their HUD widgets.
#include <string>
#include <vector>

#include "runtime/anim/Animation.h"
#include "runtime/core/Color.h"
#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Routine.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/UIImage.h"
#include "runtime/ui/UIText.h"
#include "state/LevelSelectionMark.h"

class SoundManagerScript;
class GameOverScript;
class LevelFlow;

class GamePlayScript : public qt::Component {
public:
    qt::Ref<SoundManagerScript> soundManager_Script;
    qt::Ref<GameOverScript> gameOverScript;
    std::vector<qt::Ref<qt::GameObject>> Cars;
    std::vector<qt::Ref<qt::GameObject>> Levels;
    std::vector<qt::Color> LevelsSkyColor;
    qt::Ref<qt::GameObject> objective_UI;
    qt::Ref<qt::UIText> objective_Text;
    // The hand that shows the throw over the slingshot while the objective panel is up.
    qt::Ref<qt::GameObject> objectiveHand;
    // A player's first levels open with the objective panel until they are cleared.
    static constexpr int kGuidedLevels = 2;
    qt::Ref<qt::UIText> pause_Text;
    qt::Ref<qt::GameObject> pauseDialog_UI;
    qt::Ref<qt::UIText> StonesLeft;
    qt::Ref<qt::UIImage> BombFillBar;
    qt::Ref<qt::UIText> bombReady_Text;  // "BOMB READY" under the full meter
    qt::Ref<qt::UIImage> levelFillbar;
    qt::Ref<qt::GameObject> LoadingImage;
    qt::Ref<qt::Camera> GameplayCamera;
    qt::Ref<qt::Animation> _animation;
    qt::Ref<qt::UIText> rewardText;
    int score = 0;
    int GoldCollected = 0;
    // The owner of the level's state (on this object): every pause, offer and level end goes
    // through it.
    qt::Ref<LevelFlow> flow;

    // Not read anywhere; kept with the class for the game's data model.
    static inline bool& comingFromLS = LevelSelectionMark::comingFromLS;

    void Awake() override;
    void Start() override;

    void InitialValues();
    // The chosen level and car shown, the camera set for them (also on a scene built aside).
    void ShowChosen();
    void SetCameraAspects();
    void OkObjectiveButton_OnClick();
    // Whether this level opens with the objective panel, and its text.
    bool ShowsObjective() const;
    static const char* ObjectiveFor(int level);
    void PauseButton_OnClick();
    // The game was put away while in play: the pause dialog, without a click or an interstitial.
    void PutAway();
    void ResumeButton_OnClick();
    void RestartButton_OnClick();
    void MainMenuButton_OnClick();
    qt::Routine CallLevelComplete(float delayTime);
    qt::Routine CallFailed(float delayTime);
    void DisplayTextAnimation(const std::string& Text);
    qt::Routine LoadScene(float time, std::string name);

private:
    void Click();
    void SoundSetup();
    void ShowObjective();
    void OpenPauseDialog();
};
