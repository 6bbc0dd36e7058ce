#include "runtime/render/Texture.h"

#include <algorithm>
#include <cmath>

#include <SDL_render.h>
#include <SDL_surface.h>

namespace qt {

namespace {
constexpr int kMaxSide = 4096;
constexpr size_t kMaxRasters = 4;  // sizes kept per image (more wait for one to go unused)
constexpr long kUnusedFrames = 300;  // a raster not drawn for this long is let go
constexpr long kRasterGap = 8;  // frames between new rasters of one image (zooms)
// A size must hold this long before it gets pixels of its own, while some raster can stand in:
// a dialog popping in passes through a new size every frame and settles in a few.
constexpr long kSettleFrames = 6;
// Smaller pictures take a millisecond or two: made at once, they never keep a frame waiting.
constexpr long kWorkerPixels = 150'000;

std::uint64_t lastId = 0;

bool Close(glm::ivec2 a, glm::ivec2 b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }
}  // namespace

Texture::Texture(std::string name, Source source) : name_(std::move(name)), source_(std::move(source)) {}

Texture::Texture(std::string name, SizedSource source, int width, int height)
    : name_(std::move(name)), sized_(std::move(source)), width_(width), height_(height) {}

Texture::~Texture() {
    Release();
    if (listed_) std::erase(*waitingList_, this);
}

void Texture::SetWorker(RasterWorker* worker, std::vector<Texture*>* waiting) {
    if (listed_) std::erase(*waitingList_, this);
    listed_ = false;
    worker_ = worker;
    waitingList_ = waiting;
}

void Texture::Submitted(glm::ivec2 want, long heldBy) {
    pending_.push_back({want, Submit(want), heldBy});
    if (waitingList_ && !listed_) waitingList_->push_back(this);
    listed_ = waitingList_ != nullptr;
}

SDL_Texture* Texture::Handle() const {
    if (!sized_) return handle_;
    return rasters_.empty() ? nullptr : rasters_.back().handle;
}

SDL_Texture* Texture::Upload(SDL_Surface* surface, std::uint64_t& id) const {
    SDL_Texture* made = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!made) return nullptr;
    id = ++lastId;
    SDL_SetTextureBlendMode(made, opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return made;
}

bool Texture::Build(SDL_Renderer* renderer, bool smooth) {
    renderer_ = renderer;
    smooth_ = smooth;
    if (sized_) {
        Release();
        return true;
    }
    SDL_Surface* surface = source_ ? source_() : nullptr;
    if (!surface) return false;
    std::uint64_t id = 0;
    SDL_Texture* made = renderer ? Upload(surface, id) : nullptr;
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (renderer && !made) return false;
    Release();
    width_ = w;
    height_ = h;
    handle_ = made;
    id_ = id;
    return true;
}

Texture::Raster Texture::ForSize(glm::vec2 drawn, long frame, bool wait) {
    if (!sized_) return {handle_, {width_, height_}, id_};
    if (!renderer_) return {};
    const glm::ivec2 want = Want(drawn);
    DropUnused(frame);
    TakeFinished(frame);
    Sized* best = Nearest(want);
    if (!best && !wait && !PendingNear(want)) {
        Prepare(drawn, frame);
        best = Nearest(want);
        if (!best && !PendingNear(want)) return {};
    }
    Pending* coming = PendingNear(want);
    if (coming) coming->result->Show(frame);
    if (coming && !best) {
        // Made on the worker already: wait for it rather than make it twice, unless some
        // raster can stand in meanwhile.
        if (!wait) return {};
        Await(*coming, frame);
        best = Nearest(want);
    }
    // A size drawn in frames running, about the same as when it was first asked for, is one to
    // keep (two buttons sharing a picture ask for theirs every frame); a size that keeps
    // changing, as in a zoom, a pulse or a dialog popping in, is drawn from the nearest raster.
    long since = frame;
    glm::ivec2 first = want;
    for (const Asked& a : asked_)
        if (a.frame == frame - 1 && Close(a.size, want) && Close(a.first, want) && a.since < since) {
            since = a.since;
            first = a.first;
        }
    std::erase_if(asked_, [frame](const Asked& a) { return a.frame < frame - 1; });
    asked_.push_back({want, frame, since, first});
    const bool settled = frame - since + 1 >= kSettleFrames;
    // Rasters prepared for later take no room from the sizes drawn now.
    const auto ownRasters =
        std::count_if(rasters_.begin(), rasters_.end(), [](const Sized& s) { return !Held(s.heldBy); });
    const bool room = size_t(ownRasters) < kMaxRasters && frame >= lastRaster_ + kRasterGap;
    if (!best || (!Close(best->asked, want) && settled && room && !PendingNear(want))) {
        lastRaster_ = frame;
        if (best && OnWorker(want)) {
            // The stand-in is drawn until the worker has made the size.
            Submitted(want, 0);
            pending_.back().result->Show(frame);
        } else {
            Rasterise(want, frame);
            best = Nearest(want);
        }
    }
    if (!best) return {};
    best->lastUsed = frame;
    return {best->handle, best->size, best->id};
}

glm::ivec2 Texture::Want(glm::vec2 drawn) {
    return glm::clamp(glm::ivec2(glm::round(glm::abs(drawn))), glm::ivec2(1), glm::ivec2(kMaxSide));
}

void Texture::Prepare(glm::vec2 drawn, long frame, bool make) {
    if (!sized_ || !renderer_) return;
    const glm::ivec2 want = Want(drawn);
    if (want.x < 2 || want.y < 2) return;  // closed, scaled to nothing: not the size it opens at
    TakeFinished(frame);
    for (Sized& s : rasters_)
        if (Close(s.asked, want)) {
            s.heldBy = warmPass_;
            return;
        }
    if (Pending* coming = PendingNear(want)) {
        coming->heldBy = warmPass_;
        return;
    }
    if (!make) return;
    if (OnWorker(want)) {
        Submitted(want, warmPass_);
        return;
    }
    Rasterise(want, frame);
    if (!rasters_.empty() && rasters_.back().asked == want) rasters_.back().heldBy = warmPass_;
}

bool Texture::OnWorker(glm::ivec2 want) const { return worker_ && long(want.x) * want.y >= kWorkerPixels; }

std::shared_ptr<RasterWorker::Result> Texture::Submit(glm::ivec2 want) const {
    if (parts_ && worker_->InFrames()) {
        Parts parts = parts_(want.x, want.y);
        return worker_->Submit(std::move(parts.job), std::move(parts.part));
    }
    return worker_->Submit([source = sized_, want] { return source(want.x, want.y); });
}

Texture::Pending* Texture::PendingNear(glm::ivec2 want) {
    for (Pending& p : pending_)
        if (Close(p.asked, want)) return &p;
    return nullptr;
}

void Texture::Await(Pending& pending, long frame) {
    worker_->Wait(pending.result);
    TakeFinished(frame);
}

int Texture::TakeFinished(long frame) {
    int made = 0;
    std::erase_if(pending_, [this, frame, &made](Pending& p) {
        if (!p.result->Ready()) return false;
        if (SDL_Surface* surface = p.result->Take()) {
            Keep(surface, p.asked, frame, p.heldBy);
            ++made;
        }
        return true;
    });
    return made;
}

Texture::Sized* Texture::Nearest(glm::ivec2 want) {
    Sized* best = nullptr;
    auto area = [](const Sized& s) { return long(s.size.x) * s.size.y; };
    for (Sized& s : rasters_) {
        if (Close(s.asked, want)) return &s;
        const bool covers = s.size.x >= want.x && s.size.y >= want.y;
        const bool bestCovers = best && best->size.x >= want.x && best->size.y >= want.y;
        // The smallest that covers the size asked, else the largest.
        if (!best || (covers && (!bestCovers || area(s) < area(*best))) ||
            (!covers && !bestCovers && area(s) > area(*best)))
            best = &s;
    }
    return best;
}

void Texture::DropUnused(long frame) {
    std::erase_if(rasters_, [frame](const Sized& s) {
        if (s.lastUsed + kUnusedFrames >= frame || Held(s.heldBy)) return false;
        SDL_DestroyTexture(s.handle);
        return true;
    });
}

void Texture::Rasterise(glm::ivec2 want, long frame) {
    if (SDL_Surface* surface = sized_(want.x, want.y)) Keep(surface, want, frame, 0);
}

void Texture::Keep(SDL_Surface* surface, glm::ivec2 want, long frame, long heldBy) {
    std::uint64_t id = 0;
    SDL_Texture* made = renderer_ ? Upload(surface, id) : nullptr;
    const glm::ivec2 size(surface->w, surface->h);
    SDL_FreeSurface(surface);
    if (made) rasters_.push_back({made, id, size, want, frame, heldBy});
}

void Texture::SetOpaque(bool opaque) {
    opaque_ = opaque;
    if (handle_) SDL_SetTextureBlendMode(handle_, opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void Texture::Release() {
    if (handle_) SDL_DestroyTexture(handle_);
    handle_ = nullptr;
    for (Sized& s : rasters_) SDL_DestroyTexture(s.handle);
    rasters_.clear();
    pending_.clear();  // what the worker still makes is freed when it is done
}

}  // namespace qt
