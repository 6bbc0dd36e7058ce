/*
 * Copies the score and the gold to the screen each frame and watches for the end of a run. Once a
 * started game stops, it counts up to resultsDelay and then opens the results.
 */
#include "rockmode/RockHudScript.h"

#include <string>

#include "gameplay/GamePlayScript.h"
#include "results/GameOverScript.h"
#include "runtime/core/Time.h"
#include "state/GameConstants.h"

void RockHudScript::Update() {
    scoreText->text = std::to_string(gamePlay->score);
    coinText->text = std::to_string(gamePlay->GoldCollected);
    if (GameConstants::isGameStarted) {
        runOn_ = true;
        stoppedFor_ = 0;
        return;
    }
    // The count stands still while the revive offer is open, and a run that starts again resets it
    // to zero.
    if (!runOn_ || gamePlay->gameOverScript->revive_Dialog->activeSelf()) return;
    stoppedFor_ += time().deltaTime;
    if (stoppedFor_ >= resultsDelay) ShowResults();
}

void RockHudScript::ShowResults() {
    // Cleared so that the results open once for a run; the next started game sets it again.
    runOn_ = false;
    GameOverScript& results = *gamePlay->gameOverScript;
    finalScoreText->text = std::to_string(gamePlay->score);
    finalCoinText->text = std::to_string(gamePlay->GoldCollected);
    results.gamePlay_UI->SetActive(false);
    results.gameOver_Dialog->SetActive(true);
}
