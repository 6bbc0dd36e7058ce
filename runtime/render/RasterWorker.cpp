#include "runtime/render/RasterWorker.h"

#include <algorithm>
#include <chrono>

#include <SDL_surface.h>
#include <SDL_thread.h>

namespace qt {

RasterWorker::Result::~Result() {
    if (surface_) SDL_FreeSurface(surface_);
}

bool RasterWorker::Result::Ready() const {
    std::lock_guard lock(mutex_);
    return done_;
}

SDL_Surface* RasterWorker::Result::Take() {
    std::lock_guard lock(mutex_);
    SDL_Surface* s = surface_;
    surface_ = nullptr;
    return s;
}

RasterWorker::RasterWorker(bool threaded, bool inFrames) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads in this build: prepared pictures are made over the frames.
    inFrames = inFrames || threaded;
    threaded = false;
#endif
    inFrames_ = inFrames && !threaded;
    if (threaded) thread_ = std::thread([this] { Run(); });
}

RasterWorker::~RasterWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void RasterWorker::Finish(Result& result, SDL_Surface* surface) {
    std::lock_guard lock(result.mutex_);
    result.surface_ = surface;
    result.done_ = true;
}

std::shared_ptr<RasterWorker::Result> RasterWorker::Submit(Job job, Part part) {
    auto result = std::make_shared<Result>();
    if (!Threaded() && !inFrames_) {
        Finish(*result, job());
        return result;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(job), std::move(part), result});
    }
    wake_.notify_one();
    return result;
}

int RasterWorker::Pump(float budgetMs) {
    if (!inFrames_) return 0;
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::duration<float, std::milli>(budgetMs);
    int finished = 0;
    bool first = true;
    while (!queue_.empty() && (first || std::chrono::steady_clock::now() - start < budget)) {
        first = false;
        Entry& entry = queue_.front();
        if (entry.part && !entry.part()) continue;  // more parts of it next time
        Entry done = std::move(entry);
        queue_.pop_front();
        Finish(*done.result, done.job());
        ++finished;
    }
    return finished;
}

void RasterWorker::Wait(const std::shared_ptr<Result>& result) {
    std::unique_lock lock(mutex_);
    const auto queued =
        std::find_if(queue_.begin(), queue_.end(), [&result](const Entry& e) { return e.result == result; });
    if (queued != queue_.end()) {
        Job job = std::move(queued->job);
        queue_.erase(queued);
        lock.unlock();
        Finish(*result, job());
        return;
    }
    finished_.wait(lock, [&result] { return result->Ready(); });
}

size_t RasterWorker::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + running_;
}

void RasterWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            SDL_TLSCleanup();  // SDL's error text and other thread data of this thread
            return;
        }
        Entry entry = std::move(queue_.front());
        queue_.pop_front();
        ++running_;
        lock.unlock();
        SDL_Surface* made = entry.job();
        Finish(*entry.result, made);
        entry = {};
        lock.lock();
        --running_;
        finished_.notify_all();
    }
}

}  // namespace qt
