#pragma once
// Rasterises pictures off the main thread: a full-screen SVG takes longer than a whole frame
// budget and cannot be split, so it is made on a thread of its own while frames go on. Jobs
// make SDL surfaces only (those are safe on any thread); the texture is made from the result
// on the render thread. Without threads (the browser build) a job runs when it is submitted.
// Owned by TextureCache, which outlives every job it submits.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct SDL_Surface;

namespace qt {

class RasterWorker {
public:
    using Job = std::function<SDL_Surface*()>;
    // What a job made; kept alive by whoever still wants it, freed with the last owner.
    class Result {
    public:
        ~Result();
        bool Ready() const;
        // The surface, now owned by the caller (null after a failed job or a second take).
        SDL_Surface* Take();

    private:
        friend class RasterWorker;
        mutable std::mutex mutex_;
        bool done_ = false;
        SDL_Surface* surface_ = nullptr;
    };

    // threaded false: every job runs in Submit, on the caller's thread.
    explicit RasterWorker(bool threaded = true);
    ~RasterWorker();  // jobs not started are dropped; the running one finishes first
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;

    bool Threaded() const { return thread_.joinable(); }
    std::shared_ptr<Result> Submit(Job job);
    // Until the result is ready: a job still waiting its turn runs here at once.
    void Wait(const std::shared_ptr<Result>& result);
    // Jobs submitted and not finished.
    size_t Pending() const;

private:
    struct Entry {
        Job job;
        std::shared_ptr<Result> result;
    };
    static void Finish(Result& result, SDL_Surface* surface);
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<Entry> queue_;
    size_t running_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace qt
