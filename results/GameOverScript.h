#pragma once
// Ends a level in front of the player: the results dialog, the reward and the unlock, the
// rate-us question, the revive offer's answers and the celebration effects.
#include <string>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Routine.h"
#include "runtime/core/Scene.h"
#include "runtime/ui/UIImage.h"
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
    // The stars row, dim until earned (each pops in with its own sound), and the line under it:
    // a new best after a win, why the level ended after a loss.
    std::vector<qt::Ref<qt::UIImage>> star_Images;
    qt::Ref<qt::UIText> starNote_Text;
    qt::Color earnedStar{1, 0.8f, 0.2f, 1};
    qt::Color missingStar{0.25f, 0.2f, 0.2f, 0.35f};
    float starInterval = 0.4f;  // seconds between two stars popping in
    // The climb's own ending, over the last level before its results: the summit, the car and
    // every star earned.
    qt::Ref<qt::GameObject> summit_Dialog;
    qt::Ref<qt::UIText> summitStars_Text;
    qt::Ref<qt::GameObject> summitCar;  // drives in from the left
    float summitSeconds = 4.5f;
    // Kept by the stone manager as the level goes: stones thrown, and stones given with extras.
    int stonesUsed = 0;
    int stonesGiven = 0;
    // What the stars are earned by, kept by the slingshot and the props manager: throws made
    // while the level was in play, those of them that broke a prop, revives paid with a video.
    int throwsInPlay = 0;
    int throwsOnTarget = 0;
    int revives = 0;
    int StonesWasted() const;
    int starsEarned = 0;  // set once the level is won
    bool newBest = false;
    // Why a lost level ended, set by whoever ended it; shown on the fail card.
    enum class Ending { Crashed, OutOfStones, TimeUp };
    Ending failReason = Ending::Crashed;
    static const char* EndingText(Ending ending);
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
    void ShowSummary(int level);
    void MoveRestartIntoNextSlot();
    void ShowComplete();
    int PayLevel(int completed);
    qt::Routine SummitThenResults();
    qt::Routine PopStars(int stars);
    qt::Routine FailAfter(float delay);

    int completedLevel = 0;  // the level LevelComplete paid for
    int currentXP = 0;
    int currentGold = 0;
};
