#pragma once
// The rock-smash HUD: keeps the score and coin counters on screen, and once a run has stopped
// (and no revive offer is open) shows the results panel with the run's totals.
#include "runtime/core/Component.h"
#include "runtime/ui/UIText.h"

class GamePlayScript;

class RockHudScript : public qt::Component {
public:
    qt::Ref<GamePlayScript> gamePlay;
    qt::Ref<qt::UIText> scoreText;
    qt::Ref<qt::UIText> coinText;
    qt::Ref<qt::UIText> finalScoreText;
    qt::Ref<qt::UIText> finalCoinText;
    float resultsDelay = 1.5f;  // seconds after the run stops, so the castle's burst shows first

    void Update() override;

private:
    void ShowResults();

    bool runOn_ = false;
    float stoppedFor_ = 0;
};
