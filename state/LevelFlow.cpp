/*
 * Runs the level as two phases: phase_ is what shows now, base_ is what lies beneath a pause or an
 * offer. Hold covers base_ by changing phase_ alone, and Release uncovers it. A rewarded offer
 * goes through Offer, WatchVideo, TakeReward and Continue, or ends in Decline. Changes that the
 * flags in GameConstants or the time scale depend on finish with Mirror.
 */
#include "state/LevelFlow.h"

#include <utility>

#include "runtime/core/Time.h"

const char* LevelPhaseName(LevelPhase phase) {
    switch (phase) {
        case LevelPhase::Playing:
            return "Playing";
        case LevelPhase::Crashed:
            return "Crashed";
        case LevelPhase::Paused:
            return "Paused";
        case LevelPhase::OfferingVideo:
            return "OfferingVideo";
        case LevelPhase::Won:
            return "Won";
        case LevelPhase::Lost:
            return "Lost";
        case LevelPhase::Leaving:
            return "Leaving";
    }
    return "?";
}

void LevelFlow::Begin() {
    phase_ = base_ = LevelPhase::Playing;
    pending_.reset();
    videoShowing_ = resultsShown_ = completed_ = false;
    Mirror();
}

bool LevelFlow::Pause() {
    if (!CanPause()) return false;
    Hold(LevelPhase::Paused);
    return true;
}

void LevelFlow::Resume() {
    if (phase_ == LevelPhase::Paused) Release();
}

bool LevelFlow::Crash() {
    if (!InPlay()) return false;
    base_ = LevelPhase::Crashed;
    // Under a hold only base_ changes, so the crash shows once Release copies it back.
    if (!Held()) phase_ = base_;
    Mirror();
    return true;
}

bool LevelFlow::Offer(VideoType reward) {
    // Asking again for the reward already on offer succeeds until its video starts.
    if (phase_ == LevelPhase::OfferingVideo) return pending_ == reward && !videoShowing_;
    if (phase_ == LevelPhase::Paused || Leaving() || resultsShown_ || base_ == LevelPhase::Won) return false;
    if (Crashing()) {
        if (reward != VideoType::revive) return false;
        base_ = LevelPhase::Playing;
    }
    pending_ = reward;
    GameConstants::SetVideoType(reward);
    Hold(LevelPhase::OfferingVideo);
    return true;
}

void LevelFlow::WatchVideo() {
    if (phase_ == LevelPhase::OfferingVideo && pending_) videoShowing_ = true;
}

void LevelFlow::Decline() {
    if (phase_ != LevelPhase::OfferingVideo || !pending_) return;
    // Copied first because Release empties pending_. The callback runs last, when the hold is
    // gone, so it can call Fail or open another offer.
    VideoType declined = *pending_;
    Release();
    if (offerDeclined) offerDeclined(declined);
}

void LevelFlow::VideoEndedUnpaid() {
    if (videoShowing_) Decline();
}

std::optional<VideoType> LevelFlow::TakeReward() {
    if (phase_ != LevelPhase::OfferingVideo) return std::nullopt;
    videoShowing_ = false;
    // The phase stays OfferingVideo, so the game holds until Continue; a second call finds nothing
    // to take.
    return std::exchange(pending_, std::nullopt);
}

void LevelFlow::Continue() {
    if (phase_ == LevelPhase::OfferingVideo) Release();
}

bool LevelFlow::Complete() { return End(LevelPhase::Won); }

bool LevelFlow::Fail() { return End(LevelPhase::Lost); }

// A level ends once; under a pause or an offer it ends beneath it.
bool LevelFlow::End(LevelPhase outcome) {
    // Both tests read base_, so a level can end while paused, but not after it was won, lost or
    // left.
    if (!InPlay() && !Crashing()) return false;
    base_ = outcome;
    if (!Held()) phase_ = base_;
    Mirror();
    return true;
}

void LevelFlow::MarkComplete() {
    completed_ = true;
    Mirror();
}

void LevelFlow::ShowResults() {
    resultsShown_ = true;
    Mirror();
}

void LevelFlow::Leave(bool forgetChoice) {
    phase_ = base_ = LevelPhase::Leaving;
    pending_.reset();
    videoShowing_ = resultsShown_ = completed_ = false;
    if (forgetChoice)
        GameConstants::ResetAllStatic();
    else
        GameConstants::ResetAllStatic2();
    // Comes after the reset, so the mirrored flags end up matching this object.
    Mirror();
}

void LevelFlow::Hold(LevelPhase phase) {
    phase_ = phase;
    Mirror();
}

void LevelFlow::Release() {
    phase_ = base_;
    pending_.reset();
    videoShowing_ = false;
    Mirror();
}

// Paused is (true, 0) and running is (false, 1), always together.
void LevelFlow::Mirror() {
    // Follows base_, so it stays true while a level in play is paused.
    GameConstants::isGameStarted = InPlay();
    GameConstants::isGamePause = Held();
    GameConstants::isGameOver = resultsShown_;
    GameConstants::levelComplete = completed_;
    time().timeScale = Held() ? 0.0f : 1.0f;
}
