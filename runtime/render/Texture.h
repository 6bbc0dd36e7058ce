#pragma once
// One image on the renderer together with the recipe that makes it (a file, a shape, a line
// of text), so that it can be made again after the render device is reset. Made and tracked
// by TextureCache, shared by the sprites and texts that show it. Sizes in pixels.
// A scalable image (an SVG) has a size that sprites count in, but its pixels are made when
// it is drawn, at the size it is drawn, and kept for the few sizes it is drawn at.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/render/RasterWorker.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace qt {

class Texture {
public:
    // Makes a new surface that the texture then owns, or returns null (SDL's error set).
    using Source = std::function<SDL_Surface*()>;
    // The same for a scalable image, at about width x height pixels (its aspect kept).
    using SizedSource = std::function<SDL_Surface*(int width, int height)>;
    // The same raster as a job in parts, for a worker that runs in frames.
    struct Parts {
        RasterWorker::Job job;
        RasterWorker::Part part;
    };
    using PartsSource = std::function<Parts(int width, int height)>;

    Texture(std::string name, Source source);
    Texture(std::string name, SizedSource source, int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool Scalable() const { return sized_ != nullptr; }
    // Null until built, after a failed build, or once released; a scalable image's is its
    // latest raster.
    SDL_Texture* Handle() const;

    // The pixels to draw the whole image `drawn` pixels large with, and their size. A scalable
    // image is rasterised at that size when it was drawn at it in the frame before too, while
    // it has fewer than four sizes in use; otherwise (a zoom, a pulse) the nearest raster does.
    struct Raster {
        SDL_Texture* handle = nullptr;
        glm::vec2 size{0, 0};
        std::uint64_t id = 0;  // new for every image made on the renderer, never reused
    };
    // wait false: while the only raster near that size is still being made on the worker,
    // nothing is drawn (a picture that may appear when ready) instead of waiting for it.
    Raster ForSize(glm::vec2 drawn, long frame, bool wait = true);
    // Makes the raster for a size it will be drawn at before it is first drawn (a dialog not
    // shown yet), so that showing it copies pixels: on the worker, when the texture has one.
    // Held, drawn or not, while the warm-up pass that asked for it or the one after it runs
    // (BeginWarmPass). make false: only holds a raster of about that size, if there is one (a
    // picture on screen now, whose size may be one it passes through).
    void Prepare(glm::vec2 drawn, long frame, bool make = true);
    // Rasters are made on this worker when prepared ahead (null: on the caller's thread).
    // waiting: the list it puts itself on while rasters are on the worker (the cache's, which
    // takes it off once none are).
    void SetWorker(RasterWorker* worker, std::vector<Texture*>* waiting = nullptr);
    // How a worker in frames makes a raster part by part (none: in one go).
    void SetParts(PartsSource parts) { parts_ = std::move(parts); }
    // Makes the textures of the rasters the worker has finished; the number made.
    int TakeFinished(long frame);
    bool Waiting() const { return !pending_.empty(); }
    // The sizes it has pixels for or is making.
    size_t SizesMade() const { return rasters_.size() + pending_.size(); }
    // A new pass of preparing starts (a scene preparing what it can show next); what the
    // passes before the one before asked for is let go as usual once unused.
    static long BeginWarmPass() { return ++warmPass_; }
    static long WarmPass() { return warmPass_; }
    static bool Held(long pass) { return pass > 0 && pass + 1 >= warmPass_; }

    // (Re)makes the image from its source. False when the source failed; the old image stays.
    // A null renderer only measures (the size is known, nothing is drawn). smooth: sampled
    // linearly when drawn at another size, else nearest pixel. A scalable image only drops
    // its rasters here; they are made again when drawn.
    bool Build(SDL_Renderer* renderer, bool smooth = true);
    void SetSource(Source source) { source_ = std::move(source); }
    // An image with no see-through pixels is copied without blending (much cheaper in software).
    void SetOpaque(bool opaque);
    // Drops the image; the renderer it was made on is about to go.
    void Release();

private:
    struct Sized {
        SDL_Texture* handle;
        std::uint64_t id;
        glm::ivec2 size;
        glm::ivec2 asked;
        long lastUsed;
        long heldBy = 0;  // the warm-up pass that prepared it
    };
    static inline long warmPass_ = 0;
    SDL_Texture* Upload(SDL_Surface* surface, std::uint64_t& id) const;
    Sized* Nearest(glm::ivec2 want);
    void DropUnused(long frame);
    void Rasterise(glm::ivec2 want, long frame);
    void Keep(SDL_Surface* surface, glm::ivec2 want, long frame, long heldBy);
    struct Pending {
        glm::ivec2 asked;
        std::shared_ptr<RasterWorker::Result> result;
        long heldBy;
    };
    Pending* PendingNear(glm::ivec2 want);
    bool OnWorker(glm::ivec2 want) const;
    std::shared_ptr<RasterWorker::Result> Submit(glm::ivec2 want) const;
    void Await(Pending& pending, long frame);
    void Submitted(glm::ivec2 want, long heldBy);
    static glm::ivec2 Want(glm::vec2 drawn);

    std::string name_;
    Source source_;
    SizedSource sized_;
    PartsSource parts_;
    SDL_Renderer* renderer_ = nullptr;
    bool smooth_ = true;
    SDL_Texture* handle_ = nullptr;
    std::uint64_t id_ = 0;
    std::vector<Sized> rasters_;
    std::vector<Pending> pending_;
    RasterWorker* worker_ = nullptr;
    std::vector<Texture*>* waitingList_ = nullptr;
    bool listed_ = false;  // on waitingList_
    friend class TextureCache;
    struct Asked {
        glm::ivec2 size;
        long frame;
        long since;  // the first of the frames running it has been asked for
        glm::ivec2 first;  // the size asked for then
    };
    std::vector<Asked> asked_;  // the sizes drawn in this frame and the one before
    long lastRaster_ = -1000;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
};

}  // namespace qt
