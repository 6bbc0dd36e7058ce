#pragma once
// Rasterises pictures off the main thread: a full-screen SVG takes longer than a whole frame
// budget and cannot be split, so it is made on a thread of its own while frames go on. Jobs
// make SDL surfaces only (those are safe on any thread); the texture is made from the result
// on the render thread. Without threads (the browser build) jobs wait for the frames instead: a
// few milliseconds of them at the start of each frame (Pump), a job given in parts one part
// at a time, so that no frame makes a whole full-screen picture.
// Owned by TextureCache, which outlives every job it submits.
#include <atomic>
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
    // One part of a job (a band of its rows); true once the whole surface is made, when the
    // job then only hands it over. The job itself makes whatever parts are left.
    using Part = std::function<bool()>;
    // What a job made; kept alive by whoever still wants it, freed with the last owner.
    class Result {
    public:
        ~Result();
        bool Ready() const;
        // The surface, now owned by the caller (null after a failed job or a second take).
        SDL_Surface* Take();
        // A draw wants it on the screen in this frame: in frames, it goes before the pictures
        // made ahead.
        void Show(long frame) { shownAt_ = frame; }

    private:
        friend class RasterWorker;
        std::atomic<long> shownAt_ = 0;  // 0: only made ahead
        mutable std::mutex mutex_;
        bool done_ = false;
        SDL_Surface* surface_ = nullptr;
    };

    // threaded false: every job runs in Submit, on the caller's thread; inFrames (without a
    // thread): jobs wait in the queue for Pump, or for Wait.
    explicit RasterWorker(bool threaded = true, bool inFrames = false);
    ~RasterWorker();  // jobs not started are dropped; the running one finishes first
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;

    bool Threaded() const { return thread_.joinable(); }
    bool InFrames() const { return inFrames_; }
    std::shared_ptr<Result> Submit(Job job, Part part = {});
    // In frames: runs queued jobs, part by part, until about budgetMs went by; the number of
    // jobs finished. Nothing elsewhere. First the pictures on the screen in this frame or the one
    // before, then those made ahead, then those once shown and no longer. A part is started
    // only when the time left holds what a part took last (with atLeastOne, the first always).
    int Pump(float budgetMs, long frame = 0, bool atLeastOne = true);
    // Until the result is ready: a job still waiting its turn runs here at once.
    void Wait(const std::shared_ptr<Result>& result);
    // What the last part took to make (ms), in frames.
    float PartMs() const { return partMs_; }
    // Jobs submitted and not finished.
    size_t Pending() const;

private:
    struct Entry {
        Job job;
        Part part;
        std::shared_ptr<Result> result;
    };
    static void Finish(Result& result, SDL_Surface* surface);
    std::deque<Entry>::iterator Next(long frame);
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<Entry> queue_;
    size_t running_ = 0;
    bool stopping_ = false;
    bool inFrames_ = false;
    float partMs_ = 0;  // what the last part took
    std::thread thread_;
};

}  // namespace qt
