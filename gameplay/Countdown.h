#pragma once
// The countdown clock on the gameplay HUD: counts the level's time down in scaled game time,
// shows minutes:seconds, and warns in orange in the last seconds.
#include <string>

#include "runtime/core/Component.h"
#include "runtime/core/Routine.h"
#include "runtime/ui/UIText.h"
#include "state/LevelTimer.h"

class GameOverScript;
class SoundManagerScript;

class Countdown : public LevelTimer {
public:
    qt::Ref<GameOverScript> gameOverScript;
    qt::Ref<SoundManagerScript> soundManager_Script;
    float timeLeft = 300;
    bool stop = true;
    qt::Ref<qt::UIText> text;
    bool stratCountDown = false;

    void Start() override;
    void Update() override;
    void startTimer(float from) override;
    qt::Routine updateCoroutine();
    qt::Routine TimerWarningSound();

    // "{0:0}:{1:00}": whole minutes, then seconds rounded half away from zero, two digits.
    static std::string FormatClock(float minutes, float seconds);
    bool WarningOn() const { return timerWarning; }

private:
    void Tick();
    void SetWarningAnimation(bool on);
    void SplitTime();  // timeLeft into minutes and seconds

    float minutes = 0;
    float seconds = 0;
    bool timerWarning = false;
};
