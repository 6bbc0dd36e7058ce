/*
 * Defines the shared static values and two resets that clear the end-of-level flags through one
 * helper. LevelFlow rewrites isGameStarted, isGamePause, isGameOver and levelComplete from its own
 * state, so a value set elsewhere lasts only until its next update.
 */
#include "state/GameConstants.h"

bool GameConstants::isGameOver = false;
bool GameConstants::isGamePause = false;
bool GameConstants::isGameStarted = false;
bool GameConstants::isSound = true;
bool GameConstants::isMusic = true;
bool GameConstants::isMusicEnabled = true;
bool GameConstants::isLoaded = false;
bool GameConstants::isAdLoaded = false;
int GameConstants::levelNo = 1;
int GameConstants::carNo = 1;
int GameConstants::hitCount = 0;
// Counts from 1: the level time is read at mode - 1, so the initial 2 picks the second entry.
int GameConstants::mode = 2;
int GameConstants::weponVideoCount = 1;
bool GameConstants::levelComplete = false;
bool GameConstants::timeup = false;
bool GameConstants::crashed = false;
bool GameConstants::goingToLevelSelection = false;
ColorOfWater GameConstants::colorOfWater{};
VideoType GameConstants::videoType{};

namespace {

// What both resets clear first, in this order.
void ClearLevelEnd() {
    GameConstants::levelComplete = false;
    GameConstants::timeup = false;
    GameConstants::crashed = false;
    GameConstants::isGameOver = false;
    GameConstants::isGamePause = false;
}

}  // namespace

void GameConstants::SetVideoType(VideoType vid) { videoType = vid; }

// Leaves isGameStarted alone, unlike ResetAllStatic2; LevelFlow::Leave brings it up to date
// afterwards.
void GameConstants::ResetAllStatic() {
    ClearLevelEnd();
    levelNo = 1;
    carNo = 1;
    hitCount = 0;
}

void GameConstants::ResetAllStatic2() {
    ClearLevelEnd();
    isGameStarted = false;
    hitCount = 0;
}
