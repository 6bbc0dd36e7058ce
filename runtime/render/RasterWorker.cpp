/*
 * Runs surface-making jobs in one of three ways: on a thread of its own, spread over the frames,
 * or straight inside Submit. Submit hands back a shared Result, and Finish fills it whichever way
 * the job ran. mutex_ guards the queue, the running count and the stop flag against the worker
 * thread, while each Result has a lock of its own. Jobs run with mutex_ released, so submitting
 * goes on while a picture is being made.
 */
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
    // thread_ is the last member declared, so the lock, queue and flags exist before Run reads
    // them.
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

// At frame 10 a result shown at 9 or 10 ranks 0, one never shown 1 and one last shown at 5 ranks
// 2. Only a strictly lower rank replaces the best, so equals keep the order they were submitted
// in.
std::deque<RasterWorker::Entry>::iterator RasterWorker::Next(long frame) {
    auto rank = [frame](const Entry& e) {
        const long shown = e.result->shownAt_;
        return shown > 0 && shown >= frame - 1 ? 0 : shown == 0 ? 1 : 2;
    };
    auto best = queue_.begin();
    for (auto it = queue_.begin(); it != queue_.end() && rank(*best) > 0; ++it)
        if (rank(*it) < rank(*best)) best = it;
    return best;
}

int RasterWorker::Pump(float budgetMs, long frame, bool atLeastOne) {
    if (!inFrames_) return 0;
    using Ms = std::chrono::duration<float, std::milli>;
    const auto start = std::chrono::steady_clock::now();
    int finished = 0;
    for (bool first = atLeastOne; !queue_.empty(); first = false) {
        const auto began = std::chrono::steady_clock::now();
        // With a 4 ms budget, 1.5 ms gone and a last part of 3 ms, 4.5 exceeds 4 and the loop
        // stops.
        if (!first && Ms(began - start).count() + partMs_ > budgetMs) break;
        const auto entry = Next(frame);
        if (!entry->part || entry->part()) {
            Entry done = std::move(*entry);
            queue_.erase(entry);
            Finish(*done.result, done.job());
            ++finished;
        }  // else more parts of it next time
        partMs_ = Ms(std::chrono::steady_clock::now() - began).count();
    }
    return finished;
}

void RasterWorker::Wait(const std::shared_ptr<Result>& result) {
    std::unique_lock lock(mutex_);
    const auto queued =
        std::find_if(queue_.begin(), queue_.end(), [&result](const Entry& e) { return e.result == result; });
    if (queued != queue_.end()) {
        // Once off the queue nobody else can start this job; it runs unlocked and makes any parts
        // still missing.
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
        // Retaking the lock after Finish keeps a waiter from missing the notice between its Ready
        // check and its sleep.
        lock.lock();
        --running_;
        finished_.notify_all();
    }
}

}  // namespace qt
