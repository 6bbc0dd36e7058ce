#pragma once
// Ends a level in front of the player: the results dialog, the reward and the unlock, the
// rate-us question, the revive offer's answers and the celebration effects.
#include <string>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Routine.h"
#include "runtime/core/Scene.h"
#include "runtime/ui/UIText.h"

class GamePlayScript;
class SoundManagerScript;
class LevelFlow;
class LevelTimer;

class GameOverScript : public qt::Component {
public:
    qt::Ref<GamePlayScript> gamePlayScript;
    // The level's state: the results screen ends, leaves and answers offers through it.
    qt::Ref<LevelFlow> flow;
    qt::Ref<SoundManagerScript> soundManager_Script;
    qt::Ref<qt::GameObject> loading_Image;
    qt::Ref<qt::GameObject> gamePlay_UI;
    qt::Ref<qt::GameObject> gameOver_Dialog;
    qt::Ref<qt::GameObject> rateUs_Dialog;
    qt::Ref<qt::GameObject> revive_Dialog;
    qt::Ref<qt::GameObject> next_Button;
    qt::Ref<qt::GameObject> restart_Button;
    qt::Ref<qt::GameObject> NextButton;
    std::vector<qt::ObjectTemplate> LevelComplete_Particles;
    std::vector<qt::Ref<qt::GameObject>> particlesSpawnPoints;
    qt::Ref<qt::GameObject> parOneTime;
    qt::Ref<qt::GameObject> particlesParent;
    qt::Ref<qt::UIText> gameOverTitle_text;
    qt::Ref<qt::UIText> Cash_Text;
    qt::Ref<qt::UIText> TotalCash_Text;
    qt::Ref<qt::UIText> summary_Text;  // the level and the stones it took
    // Kept by the stone manager as the level goes: stones thrown, and stones given with extras.
    int stonesUsed = 0;
    int stonesGiven = 0;
    qt::Ref<qt::UIText> reviveDialogue_Text;
    bool IsLoaded = false;
    qt::Ref<LevelTimer> timer;

    void LevelComplete();
    void LevelFailed();
    void NextButton_OnClick();
    void RestartButton_OnClick();
    void MainMenuButton_OnClick();
    void RateUs_Yes();
    void RateUs_No();
    void Revive_Yes();
    void Revive_No();
    void ChangeTitle();
    void GetMoreTime();
    void FailChecker();
    qt::Routine InstrantiateLevelComplete_Particles(float delay, float par_delay);

private:
    qt::Routine NextDelay(float delayTime);
    qt::Routine LoadScene(float time, std::string name);
    void Click();
    void ShowSummary(int level, bool summit);
    void MoveRestartIntoNextSlot();

    int completedLevel = 0;  // the level LevelComplete paid for
    int currentXP = 0;
    int currentGold = 0;
};
