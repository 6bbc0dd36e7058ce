// The owner of a level's state: each road through its phases, and the flags and the clock it
// keeps in step with them.
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "state/GameConstants.h"
#include "state/LevelFlow.h"
#include "tests/TestSupport.h"

using namespace qt;
using namespace qt::test;

// Plays each road from Begin on an engine of its own, then compares the phase, the phase
// underneath and the declined offer. The expected flags and clock are worked out from the row's
// two phases, so a new road needs only a row.
TEST(LevelFlow, EveryRoadEndsInItsPhaseWithTheFlagsAndTheClockInStep) {
    // `phase` is where the flow ends up and `under` is what a pause or an open offer covers:
    // pausing during play gives Paused over Playing. With nothing on top the two are equal.
    struct Case {
        const char* name;
        std::function<void(LevelFlow&)> play;
        LevelPhase phase;
        LevelPhase under;
        std::optional<VideoType> declined;  // what offerDeclined heard
    };
    using P = LevelPhase;
    const Case cases[] = {
        {"begun", [](LevelFlow&) {}, P::Playing, P::Playing, {}},
        {"paused", [](LevelFlow& f) { f.Pause(); }, P::Paused, P::Playing, {}},
        {"paused in the level-complete wait, resumed",
         [](LevelFlow& f) {
             // Completing comes first, so Resume has to return to Won and not to Playing.
             f.Complete();
             f.Pause();
             f.Resume();
         },
         P::Won,
         P::Won,
         {}},
        {"a revive that clears the last props completes the level",
         [](LevelFlow& f) {
             // Complete arrives while the paid offer is still open, so it changes the phase
             // underneath, and Continue then uncovers Won.
             f.Offer(VideoType::revive);
             f.WatchVideo();
             f.TakeReward();
             f.Complete();
             f.Continue();
         },
         P::Won,
         P::Won,
         {}},
        {"a revive video closed early",
         [](LevelFlow& f) {
             // A video that ends unpaid counts as a refusal: the offer closes, play goes on and
             // offerDeclined hears which offer it was.
             f.Offer(VideoType::revive);
             f.WatchVideo();
             f.VideoEndedUnpaid();
         },
         P::Playing, P::Playing, VideoType::revive},
        {"extra stones declined",
         [](LevelFlow& f) {
             f.Offer(VideoType::extrastones);
             f.Decline();
         },
         P::Playing, P::Playing, VideoType::extrastones},
        {"the close after a paid video changes nothing",
         [](LevelFlow& f) {
             // TakeReward settles the offer but leaves it open until Continue, so the video's end
             // that follows must neither close it nor report a refusal.
             f.Offer(VideoType::extrastones);
             f.WatchVideo();
             f.TakeReward();
             f.VideoEndedUnpaid();
         },
         P::OfferingVideo,
         P::Playing,
         {}},
        {"no offer while paused",
         [](LevelFlow& f) {
             // A pause and an offer never stack: whichever came first stays, here and in the next
             // row.
             f.Pause();
             f.Offer(VideoType::revive);
         },
         P::Paused,
         P::Playing,
         {}},
        {"no pause while an offer is open",
         [](LevelFlow& f) {
             f.Offer(VideoType::revive);
             f.Pause();
         },
         P::OfferingVideo,
         P::Playing,
         {}},
        {"an offer over a lost run, declined",
         [](LevelFlow& f) {
             // Unlike a won level, a lost one still takes an offer, and declining it uncovers Lost
             // again.
             f.Fail();
             f.Offer(VideoType::revive);
             f.Decline();
         },
         P::Lost, P::Lost, VideoType::revive},
        {"no offer over a won level, paused or not",
         [](LevelFlow& f) {
             // All three offers are refused, two over Won itself and one over the pause that
             // covers it.
             f.Complete();
             f.Offer(VideoType::extrastones);
             f.Offer(VideoType::revive);
             f.Pause();
             f.Offer(VideoType::extrastones);
             f.Resume();
         },
         P::Won,
         P::Won,
         {}},
        {"a crash's beat won by a blast offers no revive",
         [](LevelFlow& f) {
             f.Crash();
             f.Complete();
             f.Offer(VideoType::revive);
         },
         P::Won,
         P::Won,
         {}},
        {"a level ends once",
         [](LevelFlow& f) {
             // The first ending stands, so Complete after Fail does nothing.
             f.Fail();
             f.Complete();
         },
         P::Lost,
         P::Lost,
         {}},
        {"a crash's beat runs the clock and stops the level",
         [](LevelFlow& f) {
             // The second crash changes nothing. Crashed does not hold the clock, so the time
             // scale stays 1, yet isGameStarted is false because the level is no longer being
             // played.
             f.Crash();
             f.Crash();
         },
         P::Crashed,
         P::Crashed,
         {}},
        {"a crash's beat, paused and resumed",
         [](LevelFlow& f) {
             f.Crash();
             f.Pause();
             f.Resume();
         },
         P::Crashed,
         P::Crashed,
         {}},
        {"a crash's beat, then the revive, declined",
         [](LevelFlow& f) {
             // Declining here ends in Playing and not back in Crashed, whereas an offer declined
             // over a lost run goes back to Lost.
             f.Crash();
             f.Offer(VideoType::revive);
             f.Decline();
         },
         P::Playing, P::Playing, VideoType::revive},
        {"a crash's beat, then the revive, paid",
         [](LevelFlow& f) {
             f.Crash();
             f.Offer(VideoType::revive);
             f.WatchVideo();
             f.TakeReward();
             f.Continue();
         },
         P::Playing,
         P::Playing,
         {}},
        {"no extra stones in a crash's beat",
         [](LevelFlow& f) {
             // The crash phase takes a revive offer but refuses this one.
             f.Crash();
             f.Offer(VideoType::extrastones);
         },
         P::Crashed,
         P::Crashed,
         {}},
        {"a crash's beat with the video gone fails",
         [](LevelFlow& f) {
             f.Crash();
             f.Fail();
         },
         P::Lost,
         P::Lost,
         {}},
        {"no crash once the level has ended",
         [](LevelFlow& f) {
             f.Complete();
             f.Crash();
         },
         P::Won,
         P::Won,
         {}},
        {"leaving takes no more turns",
         [](LevelFlow& f) {
             // Leaving is final: the four calls after it are all ignored.
             f.Leave(false);
             f.Pause();
             f.Offer(VideoType::revive);
             f.Complete();
             f.Fail();
         },
         P::Leaving,
         P::Leaving,
         {}},
    };
    for (const Case& c : cases) {
        // The engine is new for each road, but GameConstants is static and still holds what the
        // road before left, so the flow itself has to bring the flags into step.
        TestEngine t;
        LevelFlow* flow = nullptr;
        // The builder only fills in `flow` when LoadSceneNow runs it, so the pointer is null until
        // then.
        t->RegisterScene("Level",
                         [&](Scene& scene) { flow = scene.CreateObject("GameManager")->AddComponent<LevelFlow>(); });
        t->LoadSceneNow("Level");
        std::optional<VideoType> declined;
        // Connected before the road is played; `declined` stays empty when no refusal is reported.
        flow->offerDeclined = [&](VideoType v) { declined = v; };
        flow->Begin();
        c.play(*flow);
        EXPECT_EQ(flow->Phase(), c.phase) << c.name;
        EXPECT_EQ(flow->Underlying(), c.under) << c.name;
        EXPECT_EQ(declined, c.declined) << c.name;
        // Only these two phases stop the clock. Won, Lost, Crashed and Leaving let it run at 1.
        const bool held = c.phase == P::Paused || c.phase == P::OfferingVideo;
        EXPECT_EQ(GameConstants::isGamePause, held) << c.name;
        EXPECT_EQ(t->time().timeScale, held ? 0.0f : 1.0f) << c.name;
        // Judged by the phase underneath, so a pause over Playing still counts as started, while a
        // finished level does not.
        EXPECT_EQ(GameConstants::isGameStarted, c.under == P::Playing) << c.name;
    }
}
