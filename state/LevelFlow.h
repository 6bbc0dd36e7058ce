#pragma once
// The one owner of a running level's state: in play, paused, offering a video, won, lost, or
// leaving (a scene load is pending), and the reward a video is pending for. It is the only
// writer of the game-time scale and of the level's flags in GameConstants (isGameStarted,
// isGamePause, isGameOver, levelComplete, videoType), which it keeps as a mirror for the
// components that read them. Sits on the gameplay manager object of a scene (the car game
// and the rock-smash mode alike) and lives with it; every call comes on the main thread.
//
// A pause or an offer holds the phase under it: pausing during the level-complete wait
// resumes into that wait, and a revive whose cleared props were the last completes the level.
#include <functional>
#include <optional>

#include "runtime/core/Component.h"
#include "state/GameConstants.h"

enum class LevelPhase { Playing, Crashed, Paused, OfferingVideo, Won, Lost, Leaving };

const char* LevelPhaseName(LevelPhase phase);

class LevelFlow : public qt::Component {
public:
    // What an offer that ends without its reward (declined, closed early, failed to play)
    // does next; the scene sets it. The car game fails a crashed level here, so a car left
    // against a prop never waits for ever.
    std::function<void(VideoType)> offerDeclined;
    // What a watched video pays, where the scene pays it itself (the rock-smash mode restarts
    // the wave); unset, the ad listener pays through the level's managers.
    std::function<void(VideoType)> videoWatched;

    // ---- operations, called by the game's own operations ----

    // The level is in play, with nothing left of the one before (scene set-up).
    void Begin();
    // The pause dialog. False (nothing changes) while an offer is open or a load is pending.
    bool CanPause() const { return phase_ != LevelPhase::OfferingVideo && !Leaving(); }
    bool Pause();
    // Out of the pause dialog, back to what was going on under it.
    void Resume();
    // The car ran into something with a revive to be had: a short beat in which the player
    // sees the crash before the offer (the car, the props and the stones take no more turns,
    // the clock runs). It ends in the revive offer or in Fail. False unless in play.
    bool Crash();
    // A rewarded video is offered for `reward`: the game holds still until it is answered.
    // False (nothing changes) once the results are up or a load is pending, or while paused;
    // in a crash's beat only the revive. The revive offer ends the beat: unpaid, the level is
    // in play again for `offerDeclined` to fail.
    // Never over a won level: nothing a video pays can help it, and the level-complete wait
    // would freeze under the dialog. Over a lost one it is the caller's call (the rock-smash
    // mode offers to go on).
    bool Offer(VideoType reward);
    // The player said yes: the video is on screen; the game still holds.
    void WatchVideo();
    // The offer ends without its reward: the game goes on under it, then `offerDeclined`.
    void Decline();
    // The video went away unpaid (closed early, failed to play): as a decline.
    void VideoEndedUnpaid();
    // A watched video pays: the reward that was pending, taken once; none if no offer was open.
    std::optional<VideoType> TakeReward();
    // The reward has been paid: play goes on from where the offer held it.
    void Continue();
    // The last target is gone / the level is lost (also from a crash's beat). False if the
    // level had already ended.
    bool Complete();
    bool Fail();
    // The level-complete wait is over (levelComplete), and the results dialog is up (isGameOver).
    void MarkComplete();
    void ShowResults();
    // A scene load is pending: the level takes no more turns (nothing crashes, no offer opens)
    // and the clock runs for the wait. `forgetChoice` also sets the level and car back to 1.
    void Leave(bool forgetChoice);

    // ---- the read-only view ----

    LevelPhase Phase() const { return phase_; }
    // The phase under a pause or an offer (the phase itself otherwise).
    LevelPhase Underlying() const { return base_; }
    bool InPlay() const { return base_ == LevelPhase::Playing; }
    bool Crashing() const { return base_ == LevelPhase::Crashed; }
    bool Held() const { return phase_ == LevelPhase::Paused || phase_ == LevelPhase::OfferingVideo; }
    bool Leaving() const { return phase_ == LevelPhase::Leaving; }
    std::optional<VideoType> PendingReward() const { return pending_; }
    bool VideoShowing() const { return videoShowing_; }
    bool ResultsShown() const { return resultsShown_; }
    bool Completed() const { return completed_; }

private:
    bool End(LevelPhase outcome);
    void Hold(LevelPhase phase);
    void Release();
    void Mirror();

    LevelPhase phase_ = LevelPhase::Playing;
    LevelPhase base_ = LevelPhase::Playing;
    std::optional<VideoType> pending_;
    bool videoShowing_ = false;
    bool resultsShown_ = false;
    bool completed_ = false;
};
