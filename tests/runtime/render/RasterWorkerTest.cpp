// Pictures made off the main thread: results come back whole, a job still waiting its turn is
// run by whoever waits for it, and going away with jobs queued loses nothing it owns.
#include <atomic>
#include <thread>
#include <vector>

#include <SDL_surface.h>
#include <gtest/gtest.h>

#include "runtime/render/RasterWorker.h"

namespace {

using qt::RasterWorker;

SDL_Surface* Square(int side) { return SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888); }

TEST(RasterWorker, MakesSurfacesOffTheCallersThreadOrInline) {
    for (bool threaded : {true, false}) {
        SCOPED_TRACE(threaded ? "threaded" : "inline");
        RasterWorker worker(threaded);
        EXPECT_EQ(worker.Threaded(), threaded);
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<int> elsewhere = 0;
        std::vector<std::shared_ptr<RasterWorker::Result>> results;
        for (int side = 1; side <= 8; ++side)
            results.push_back(worker.Submit([side, caller, &elsewhere] {
                elsewhere += std::this_thread::get_id() != caller;
                return Square(side);
            }));
        while (worker.Pending() > 0) std::this_thread::yield();  // the worker's own turn at them
        for (int side = 1; side <= 8; ++side) {
            worker.Wait(results[size_t(side - 1)]);
            ASSERT_TRUE(results[size_t(side - 1)]->Ready());
            SDL_Surface* s = results[size_t(side - 1)]->Take();
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->w, side);
            EXPECT_EQ(results[size_t(side - 1)]->Take(), nullptr) << "taken once";
            SDL_FreeSurface(s);
        }
        EXPECT_EQ(worker.Pending(), 0u);
        if (threaded) {
            EXPECT_GT(elsewhere, 0);
        } else {
            EXPECT_EQ(elsewhere, 0);
        }
    }
}

TEST(RasterWorker, AWaitedJobJumpsTheQueueAndLeavingDropsTheRest) {
    std::atomic<bool> release = false;
    std::shared_ptr<RasterWorker::Result> last, untaken;
    {
        RasterWorker worker;
        // The worker is held on its first job, so the others wait in line.
        auto first = worker.Submit([&release] {
            while (!release) std::this_thread::yield();
            return Square(2);
        });
        untaken = worker.Submit([] { return Square(3); });
        last = worker.Submit([] { return Square(4); });
        worker.Wait(last);  // runs here, not after the held job
        EXPECT_TRUE(last->Ready());
        EXPECT_FALSE(first->Ready());
        release = true;
        worker.Wait(first);
        EXPECT_TRUE(first->Ready());
        // `untaken` stays unclaimed: its surface goes with its last owner (the sanitizers see to it).
    }
    SDL_Surface* s = last->Take();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 4);
    SDL_FreeSurface(s);
}

}  // namespace
