/*
 * Runs the level clock in two loops that share minutes and seconds. Update subtracts frame time
 * and splits the rest, while a coroutine copies the split into the HUD text. Reaching zero sets
 * stop, which ends both loops, and hands the level to the fail check.
 */
#include "gameplay/Countdown.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "frontend/SoundManagerScript.h"
#include "results/GameOverScript.h"
#include "runtime/anim/Animation.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Time.h"
#include "state/ClipNames.h"
#include "state/GameConstants.h"
#include "state/LevelConstants.h"

namespace {
const qt::Color kWarningColor = qt::Color::Bytes(255, 111, 0, 255);
}

void Countdown::Start() {
    if (GameConstants::mode == 2)
        startTimer(float(LevelConstants::levelTime[GameConstants::mode - 1]));
    else
        startTimer(1000);
}

void Countdown::startTimer(float from) {
    timeLeft = from;
    // Cleared before the coroutine starts, because its loop runs only while stop is false.
    stop = false;
    // A level held from its first frame (the objective panel) shows its full time, not 0:00.
    if (stratCountDown) SplitTime();
    Update();
    StartCoroutine(updateCoroutine());
}

void Countdown::Update() {
    if (GameConstants::isGameOver || GameConstants::isGamePause || !GameConstants::isGameStarted || !stratCountDown ||
        stop)
        return;
    Tick();
}

void Countdown::Tick() {
    timeLeft -= time().deltaTime;
    SplitTime();
    // Floor makes this negative as soon as time drops below zero: -0.01 s gives minute -1, while
    // exactly 0 still counts as minute 0.
    bool timeUp = minutes < 0;
    if (timeUp) {
        stop = true;
        minutes = 0;
        seconds = 0;
        gameOverScript->FailChecker();
    }
    if (timeUp || (minutes == 0 && seconds < 11)) {
        // The warning is switched on once; later frames leave here, so they start no second chain
        // of sounds.
        if (timerWarning) return;
        text->SetTint(kWarningColor);
        SetWarningAnimation(true);
        // Set before the routine starts, since the routine quits when it finds the flag false.
        timerWarning = true;
        StartCoroutine(TimerWarningSound());
        return;
    }
    if (seconds > 11) {
        text->SetTint(qt::Color::White());
        SetWarningAnimation(false);
        timerWarning = false;
    }
}

void Countdown::SplitTime() {
    minutes = std::floor(timeLeft / 60);
    // The cap keeps the display from rounding up to 60: 119.7 s becomes 1 and 59, not 1:60.
    seconds = std::min(std::fmod(timeLeft, 60.0f), 59.0f);
}

void Countdown::SetWarningAnimation(bool on) {
    qt::Transform* parent = text->transform().Parent();
    qt::Transform* sibling = parent ? parent->GetChild(0) : nullptr;
    if (!sibling) return;
    if (auto* animation = sibling->gameObject().GetComponent<qt::Animation>()) animation->SetEnabled(on);
}

std::string Countdown::FormatClock(float minutes, float seconds) {
    // Rounded before formatting, because the format alone takes halves to the even digit: 10.5
    // would print as 10 instead of 11.
    return fmt::format("{:.0f}:{:02.0f}", minutes, std::round(seconds));
}

qt::Routine Countdown::updateCoroutine() {
    while (!stop) {
        text->text = FormatClock(minutes, seconds);
        co_await qt::WaitForSeconds(0.2f);
    }
}

// Each run plays the sound once, waits a second and starts its successor; the chain ends when a
// run finds the game over, paused or the warning off.
qt::Routine Countdown::TimerWarningSound() {
    if (GameConstants::isGameOver || GameConstants::isGamePause || !timerWarning) co_return;
    soundManager_Script->PlayAudioClip(Sounds::timerWarning);
    co_await qt::WaitForSeconds(1);
    StartCoroutine(TimerWarningSound());
}
