// Pictures made off the main thread: results come back whole, a job still waiting its turn is
// run by whoever waits for it, and going away with jobs queued loses nothing it owns. Without a
// thread, jobs made over the frames: part by part, what is on the screen first, and a picture
// made in bands of rows is the picture made whole.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include <SDL_render.h>
#include <SDL_surface.h>
#include <gtest/gtest.h>

#include "runtime/core/Log.h"
#include "runtime/render/RasterWorker.h"
#include "runtime/render/TextureCache.h"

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

TEST(RasterWorker, InFramesJobsWaitForThePumpPartByPart) {
    RasterWorker worker(false, true);
    ASSERT_TRUE(worker.InFrames());
    int partsDone = 0;
    auto parted = [&partsDone](int parts) -> std::pair<RasterWorker::Job, RasterWorker::Part> {
        auto part = [&partsDone, parts] { return ++partsDone % parts == 0; };
        return {[part] {
                    while (!part()) {}
                    return Square(2);
                },
                part};
    };
    auto [job, part] = parted(3);
    auto three = worker.Submit(job, part);
    auto whole = worker.Submit([] { return Square(5); });
    EXPECT_FALSE(three->Ready()) << "nothing runs in Submit";
    // A budget of nothing still runs one part a frame.
    EXPECT_EQ(worker.Pump(0), 0);
    EXPECT_EQ(partsDone, 1);
    EXPECT_EQ(worker.Pump(0), 0);
    EXPECT_EQ(worker.Pump(0), 1);
    EXPECT_TRUE(three->Ready());
    EXPECT_FALSE(whole->Ready());
    EXPECT_EQ(worker.Pump(0), 1);
    EXPECT_EQ(worker.Pending(), 0u);
    // Waited for, a job makes its parts left at once.
    auto [job2, part2] = parted(4);
    auto four = worker.Submit(job2, part2);
    worker.Pump(0);
    worker.Wait(four);
    EXPECT_TRUE(four->Ready());
    EXPECT_EQ(partsDone % 4, 0);
    for (const auto& r : {three, whole, four}) SDL_FreeSurface(r->Take());
}

TEST(RasterWorker, InFramesThePicturesOnTheScreenGoFirstAndThoseNoLongerShownLast) {
    RasterWorker worker(false, true);
    std::vector<int> order;
    auto job = [&order](int id) {
        return [&order, id] {
            order.push_back(id);
            return Square(1);
        };
    };
    auto left = worker.Submit(job(1));  // shown once, long ago: its screen has gone
    auto ahead = worker.Submit(job(2));  // made ahead for a screen not open yet
    auto shown = worker.Submit(job(3));
    left->Show(3);
    shown->Show(9);
    EXPECT_EQ(worker.Pump(0, 10, false), 0) << "no time, and none asked for at least";
    for (int i = 0; i < 3; ++i) worker.Pump(0, 10);
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    for (const auto& r : {left, ahead, shown}) SDL_FreeSurface(r->Take());
}

// What a picture's raster shows, copied onto a blank surface of its size.
std::vector<Uint32> Shown(const std::shared_ptr<qt::Texture>& texture, glm::ivec2 size, SDL_Renderer* renderer,
                          SDL_Surface* target) {
    const qt::Texture::Raster raster = texture->ForSize(size, 100);
    EXPECT_EQ(glm::ivec2(raster.size), size);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    const SDL_Rect to{0, 0, size.x, size.y};
    SDL_RenderCopy(renderer, raster.handle, nullptr, &to);
    const auto* px = static_cast<const Uint32*>(target->pixels);
    return {px, px + size_t(size.x) * size_t(size.y)};
}

TEST(RasterWorker, APictureMadeInBandsOverFramesIsThePictureMadeWhole) {
    const glm::ivec2 size(900, 620);  // stretched: the panel's art is 3:2
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    qt::Log log;
    std::vector<Uint32> pictures[2];
    for (bool inFrames : {false, true}) {
        qt::TextureCache cache(log, false, inFrames);
        cache.SetRenderer(renderer);
        cache.SetSmooth(false);
        auto panel = cache.Load("sprites/ui/panel.svg");
        if (inFrames) {
            panel->Prepare(size, 1);
            int frames = 0;
            for (long frame = 2; panel->Waiting() && frames < 1000; ++frame, ++frames) cache.TakeFinished(frame, 0);
            EXPECT_GE(frames, size.y * size.x / 65'536) << "a band of rows a frame";
            EXPECT_EQ(cache.rasterisedCount(), 1);
        }
        pictures[inFrames] = Shown(panel, size, renderer, target);
    }
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    // Along the bands' edges a coverage may round a few steps of 255 apart: no seam, no shift.
    int most = 0;
    for (size_t i = 0; i < pictures[0].size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            most =
                std::max(most, std::abs(int((pictures[0][i] >> shift) & 0xff) - int((pictures[1][i] >> shift) & 0xff)));
    EXPECT_LE(most, 4) << "the largest difference of a channel between the whole raster and the bands";
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
