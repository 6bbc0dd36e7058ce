/*
 * Turns the end of a level into saved progress and a results screen. A win goes through PayLevel,
 * which saves before any dialog opens, and then to ShowComplete, by way of the summit ending on
 * the last level. A loss ends in LevelFailed, which writes nothing to the store. The throw, stone
 * and revive counters are read here but filled from outside, so they must be final before either
 * ending runs. The buttons tell the LevelFlow first or early, and scene loads wait in coroutines
 * behind the loading image.
 */
#include "results/GameOverScript.h"

#include <algorithm>

#include <fmt/format.h>

#include "ads/AdsManager.h"
#include "frontend/SoundManagerScript.h"
#include "runtime/anim/Animation.h"
#include "runtime/anim/Tween.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/engine/Engine.h"
#include "runtime/save/Store.h"
#include "runtime/ui/RectTransform.h"
#include "state/ClipNames.h"
#include "state/GameConstants.h"
#include "state/GameCounts.h"
#include "state/LevelConstants.h"
#include "state/LevelFlow.h"
#include "state/LevelTimer.h"
#include "state/PersistentKeys.h"
#include "state/SavedProgress.h"
#include "state/SceneNames.h"
#include "state/StarRating.h"

namespace keys = PersistentKeys;

namespace {
constexpr int kFirstRateUsLevel = 3;
}

void GameOverScript::Click() { soundManager_Script->PlayAudioClip(Sounds::buttonClick); }

void GameOverScript::LevelComplete() {
    log().Info("levelComplate");
    soundManager_Script->PlayAudioClip(Sounds::levelComplete);
    flow->ShowResults();  // the level ended when its last prop went
    flow->MarkComplete();
    // Copied before PayLevel runs, because that moves levelNo on to the next level. The summary
    // and a restart still need the level that was played.
    const int completed = GameConstants::levelNo;
    completedLevel = completed;
    const int reward = PayLevel(completed);
    Cash_Text->text = std::to_string(reward);
    // Read after PayLevel, so the total already includes this reward.
    TotalCash_Text->text = std::to_string(store().GetInt(keys::cash));
    if (completed == GameCounts::levels && summit_Dialog)
        StartCoroutine(SummitThenResults());  // paid already: a stop during the ending keeps it
    else
        ShowComplete();
}

// The reward, the unlock, the stars and the rate-us question land together: a stop between
// them would pay the level twice or lose its stars.
int GameOverScript::PayLevel(int completed) {
    // Levels count from 1 and the table from 0: level 1 reads entry 0, so a level number below 1
    // would read outside the table.
    const int reward = LevelConstants::levelReward[completed - 1];
    starsEarned = StarRating::Stars(completed, StonesWasted());
    const int best = SavedProgress::LevelStars(store(), completed);
    // A first win is not a new best: 0 stored stars and 3 earned gives false, while 2 stored and 3
    // earned gives true. Both values are taken before the new stars are stored.
    newBest = best > 0 && starsEarned > best;
    qt::Store::Transaction levelEnd(store());
    store().SetInt(keys::cash, SavedProgress::AddCash(store().GetInt(keys::cash), reward));
    if (starsEarned > best) store().SetInt(keys::StarsKey(completed), starsEarned);  // a replay never lowers them
    // On the last level the number stays put, so levelNo alone does not tell whether it was
    // advanced.
    if (GameConstants::levelNo < GameCounts::levels) GameConstants::levelNo += 1;
    // The unlock never moves back: replaying level 2 with level 8 unlocked makes levelNo 3, and
    // the stored 8 stays.
    if (GameConstants::levelNo >= store().GetInt(keys::unlockLevelNo))
        store().SetInt(keys::unlockLevelNo, GameConstants::levelNo);
    // A fresh store has no answer yet: ask once the player has enjoyed a few levels.
    if (store().GetInt(keys::rateus) == 0 && completed >= kFirstRateUsLevel) store().SetInt(keys::rateus, 1);
    levelEnd.Commit();
    return reward;
}

// Works from completedLevel and starsEarned, so PayLevel must have run before it.
void GameOverScript::ShowComplete() {
    gameOver_Dialog->SetActive(true);
    gameOverTitle_text->text = "Level Complete";
    gamePlay_UI->SetActive(false);
    ShowSummary(completedLevel);
    StartCoroutine(PopStars(starsEarned));
    // The question opens on a stored 1. PayLevel turns 0 into 1, and the two answers below decide
    // whether it stays there.
    if (store().GetInt(keys::rateus) == 1) rateUs_Dialog->SetActive(true);
    if (completedLevel == GameCounts::levels) {
        NextButton->SetActive(false);
        MoveRestartIntoNextSlot();
    }
    AdsManager::Show_Interstitial(AdsManager::interstitial_MM);
}

qt::Routine GameOverScript::SummitThenResults() {
    gamePlay_UI->SetActive(false);
    if (summitStars_Text)
        summitStars_Text->text =
            fmt::format("{}/{}", SavedProgress::TotalStars(store()), GameCounts::levels * keys::maxStars);
    summit_Dialog->SetActive(true);
    if (summitCar) {
        // The resting place is read before the car is moved 900 to the left, so the drive ends
        // where the scene put it. With 4.5 seconds in all, the drive takes 1.8 and the car stands
        // for the other 2.7.
        const float parked = summitCar->transform().LocalPosition().x;
        summitCar->transform().SetLocalPosition(summitCar->transform().LocalPosition() - glm::vec3(900, 0, 0));
        qt::Tween::MoveLocalX(*summitCar, parked, summitSeconds * 0.4f, qt::Ease::OutCubic, nullptr);
    }
    co_await qt::WaitForSeconds(summitSeconds);
    summit_Dialog->SetActive(false);
    ShowComplete();
}

// The earned stars light up one after another, each with its sound; the note comes after them.
qt::Routine GameOverScript::PopStars(int stars) {
    // All stars are shown dim first, so the row has its full width of missing stars before the
    // first wait.
    for (const qt::Ref<qt::UIImage>& star : star_Images) {
        star->gameObject().SetActive(true);
        star->color = missingStar;
    }
    if (starNote_Text) starNote_Text->gameObject().SetActive(false);
    // Bounded by the images as well as the stars, so a shorter row in the scene is not read past
    // its end.
    for (int i = 0; i < stars && i < int(star_Images.size()); ++i) {
        co_await qt::WaitForSeconds(starInterval);
        qt::UIImage& star = *star_Images[size_t(i)];
        star.color = earnedStar;
        if (auto* pop = star.gameObject().GetComponent<qt::Animation>()) {
            pop->Stop();
            pop->Play();
        }
        soundManager_Script->PlayAudioClip(Sounds::starEarned);
    }
    if (starNote_Text && newBest) {
        starNote_Text->text = "NEW BEST!";
        starNote_Text->gameObject().SetActive(true);
    }
}

// Five throws with three on target and one revive give 2 + 1 = 3. Only the misses are held at
// zero: two throws with three hits and one revive still give 1, so extra hits cannot cancel a
// revive.
int GameOverScript::StonesWasted() const { return std::max(0, throwsInPlay - throwsOnTarget) + revives; }

const char* GameOverScript::EndingText(Ending ending) {
    switch (ending) {
        case Ending::Crashed:
            return "The car crashed into a prop.";
        case Ending::OutOfStones:
            return "Out of stones with props still on the road.";
        case Ending::TimeUp:
            return "Time ran out before the road was clear.";
    }
    return "";
}

// Shows the stored cash unchanged and a reward of 0. Whoever ends the level must set failReason
// beforehand, since the note under the title is taken from it.
void GameOverScript::LevelFailed() {
    log().Info("LevelFailed");
    soundManager_Script->PlayAudioClip(Sounds::levelFailed);
    flow->ShowResults();
    next_Button->SetActive(false);
    gamePlay_UI->SetActive(false);
    gameOver_Dialog->SetActive(true);
    gameOverTitle_text->text = "Game Over";
    // A loss does not advance levelNo, so it is still the level that was played.
    ShowSummary(GameConstants::levelNo);
    for (const qt::Ref<qt::UIImage>& star : star_Images) star->gameObject().SetActive(false);
    if (starNote_Text) {
        starNote_Text->text = EndingText(failReason);
        starNote_Text->gameObject().SetActive(true);
    }
    MoveRestartIntoNextSlot();
    Cash_Text->text = "0";
    TotalCash_Text->text = std::to_string(store().GetInt(keys::cash));
    AdsManager::Show_Interstitial(AdsManager::interstitial_MM);
}

void GameOverScript::ShowSummary(int level) {
    if (summary_Text) summary_Text->text = fmt::format("LEVEL {}   STONES {}/{}", level, stonesUsed, stonesGiven);
}

// Copies the anchors first and the world position last, so that the final position is the one
// taken from the Next button.
void GameOverScript::MoveRestartIntoNextSlot() {
    auto* from = next_Button->GetComponent<qt::RectTransform>();
    auto* to = restart_Button->GetComponent<qt::RectTransform>();
    to->anchorMax = from->anchorMax;
    to->anchorMin = from->anchorMin;
    restart_Button->transform().SetPosition(next_Button->transform().Position());
}

void GameOverScript::NextButton_OnClick() {
    flow->Leave(false);  // the advanced level stays
    Click();
    GameConstants::goingToLevelSelection = true;
    loading_Image->SetActive(true);
    StartCoroutine(NextDelay(2));
}

// After winning level 4, levelNo is already 5 and completedLevel brings it back to 4. After a loss
// levelNo is still right and is left alone.
void GameOverScript::RestartButton_OnClick() {
    Click();
    // Replays the level just completed; the last level is not advanced past, so it is
    // restored rather than counted back.
    if (GameConstants::levelComplete)
        GameConstants::levelNo = completedLevel > 0 ? completedLevel : GameConstants::levelNo - 1;
    flow->Leave(false);
    if (soundManager_Script->GamePlaySound) soundManager_Script->GamePlaySound->gameObject().SetActive(true);
    loading_Image->SetActive(true);
    StartCoroutine(LoadScene(2, SceneNames::GamePlay));
}

// Leaves no level state behind: the next level, whichever the menu starts, begins afresh.
void GameOverScript::MainMenuButton_OnClick() {
    flow->Leave(false);
    // The load waits two seconds, so the click, the loading image and the ad calls below come
    // before the scene changes.
    StartCoroutine(LoadScene(2, SceneNames::MainMenu));
    Click();
    loading_Image->SetActive(true);
    AdsManager::ShowBanner();
    AdsManager::Load_Interstitial(AdsManager::interstitial_MM);
}

void GameOverScript::RateUs_Yes() {
    Click();
    rateUs_Dialog->SetActive(false);
    // 3 is neither the 0 that PayLevel turns into a question nor the 1 that opens it, so the
    // player is not asked again.
    store().SetInt(keys::rateus, 3);
}

void GameOverScript::RateUs_No() {
    Click();
    rateUs_Dialog->SetActive(false);
    // Leaves the value at 1, so the question comes back after the next win.
    store().SetInt(keys::rateus, 1);
}

void GameOverScript::Revive_Yes() {
    Click();
    revive_Dialog->SetActive(false);
    flow->WatchVideo();
    AdsManager::Show_RewardedVideo();
}

// The network still holds its video, so isLoaded stays as it is: the next crash or empty
// slingshot offers it again. The flow ends the offer the way a crash without a video ends.
void GameOverScript::Revive_No() {
    Click();
    revive_Dialog->SetActive(false);
    flow->Decline();
}

// The clock ran out: the level ends as a crash does, with the reason on the fail card.
void GameOverScript::FailChecker() {
    // When the flow refuses the failure, the time-up flag and the fail reason keep their values
    // and no fail card is scheduled.
    if (!flow->Fail()) return;
    GameConstants::timeup = true;
    failReason = Ending::TimeUp;
    log().Info("TimeUp");
    StartCoroutine(FailAfter(2));
}

qt::Routine GameOverScript::FailAfter(float delay) {
    co_await qt::WaitForSeconds(delay);
    // Checked after the wait, because the player may have left the level meanwhile; the results
    // would otherwise open over a level that is being left.
    if (!flow->Leaving()) LevelFailed();
}

void GameOverScript::GetMoreTime() {
    flow->Begin();
    timer->startTimer(120);
}

void GameOverScript::ChangeTitle() {
    if (GameConstants::levelComplete && GameConstants::timeup) gameOverTitle_text->text = "TIME's UP";
}

qt::Routine GameOverScript::InstrantiateLevelComplete_Particles(float delay, float par_delay) {
    co_await qt::WaitForSeconds(delay);
    qt::GameObject* parent = particlesParent.Get();
    scene().Instantiate(LevelComplete_Particles[0], parOneTime->transform().Position(), glm::quat(1, 0, 0, 0), parent);
    for (size_t x = 0; x < particlesSpawnPoints.size(); ++x) {
        // The pause comes before points 0, 2, 4 and so on, which sets the bursts off in pairs:
        // five points go as 2, 2 and 1.
        if (x % 2 == 0) co_await qt::WaitForSeconds(par_delay);
        scene().Instantiate(LevelComplete_Particles[1], particlesSpawnPoints[x]->transform().Position(),
                            glm::quat(1, 0, 0, 0), particlesParent.Get());
    }
}

qt::Routine GameOverScript::NextDelay(float delayTime) {
    co_await qt::WaitForSeconds(delayTime);
    engine().LoadSceneAsync(SceneNames::GamePlay);
}

// The name is taken by value because the coroutine uses it after the wait, when a caller's
// temporary string would be gone.
qt::Routine GameOverScript::LoadScene(float time, std::string name) {
    co_await qt::WaitForSeconds(time);
    engine().LoadScene(name);
}
