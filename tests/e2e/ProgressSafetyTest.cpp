// The short game's save stopped or failed at the changes the store makes to the disk: reopened,
// it holds a state the game passes through, never half of one. scripts/soak runs every fault at
// every change; this runs every stop and the faults at each commit.
#include <gtest/gtest.h>

#include "tests/e2e/StoreTrials.h"

namespace {

using namespace qt::test;

TEST(ProgressSafetyTest, AStopAfterAnyChangeToTheDiskLeavesAConsistentSave) {
    const StoreTrials::Stops stops = StoreTrials::StopAfterEveryChange();
    ASSERT_EQ(ShortGame::Inconsistency(stops.end), "");
    EXPECT_EQ(ShortGame::Milestone(stops.end), "car bought");
    EXPECT_GT(stops.tried, 10);
    for (const std::string& lost : stops.lost) ADD_FAILURE() << lost;
    EXPECT_EQ(stops.milestones, (std::set<std::string>{"fresh", "first start", "level won", "car bought"}));
}

// A power cut after any change: the unsynced writes lost, torn within a sector or landed in any
// order, and no commit whose sync returned is lost.
TEST(ProgressSafetyTest, APowerCutAfterAnyChangeLosesNothingSynced) {
    const StoreTrials::Cuts cuts = StoreTrials::PowerCutAfterEveryChange(2);
    EXPECT_GT(cuts.tried, 50);
    for (const std::string& lost : cuts.lost) ADD_FAILURE() << lost;
}

TEST(ProgressSafetyTest, ADiskThatFailsAtACommitLosesNothingOfTheRun) {
    const StoreTrials::Stops run = StoreTrials::StopAfterEveryChange();
    ASSERT_FALSE(run.commits.empty());
    for (const FaultyDisk::Fault fault : {FaultyDisk::Fault::Full, FaultyDisk::Fault::IoError})
        for (const int at : run.commits)
            EXPECT_EQ(StoreTrials::FailFrom(at, fault, run.end), "")
                << (fault == FaultyDisk::Fault::Full ? "disk full" : "I/O error") << " from change " << at;
}

}  // namespace
