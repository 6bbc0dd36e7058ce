#pragma once
// Every texture on the renderer: images from asset files (one per path and scale, loaded
// once and kept for the engine's life) and textures made from code (shapes, text). Owned by
// Graphics, which rebuilds them all after a render-device reset and releases them before the
// renderer goes. A file that cannot be read gets one warning and a magenta box. Main thread,
// but for the rasters of SVGs prepared ahead, which its worker makes.
// SVGs are read once and rasterised when drawn, at the size drawn, in the renderer's own
// pixel format; with a cache folder the rasters are kept on disk for the next start.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Color.h"
#include "runtime/render/RasterCache.h"
#include "runtime/render/RasterWorker.h"
#include "runtime/render/Texture.h"

namespace qt {

class Log;

class TextureCache {
public:
    // Relative paths are asset names (runtime/core/Assets.h).
    // threaded: prepared rasters are made on a worker thread (where the build has threads).
    // inFrames (without a thread): prepared rasters are made over the frames, a band of rows at
    // a time (TakeFinished); the browser build's is always so.
    explicit TextureCache(Log& log, bool threaded = true, bool inFrames = false);
    ~TextureCache();

    void SetRenderer(SDL_Renderer* renderer);
    // Linear filtering when scaled; off headless, where the software renderer pays double for it.
    void SetSmooth(bool smooth) { smooth_ = smooth; }
    // Where rasterised SVGs are kept between runs ("" for nowhere).
    void SetCacheFolder(std::string folder) { disk_ = RasterCache(std::move(folder)); }
    const RasterCache& disk() const { return disk_; }

    // The size an SVG document gives itself (its width and height, else its view box), in
    // pixels; nothing when it gives none in plain pixels.
    static std::optional<glm::vec2> SvgSize(std::string_view svg);

    static bool IsSvg(const std::string& path);
    // The SVG with every colour given as #rrggbb or #rgb multiplied by tint's red, green and blue.
    static std::string TintedSvg(std::string_view svg, Color tint);
    // A PNG or SVG file; an SVG is rasterised at svgScale times its own size (others ignore it),
    // and in `tint` (its colours multiplied before rasterising: a tinted sprite then costs a
    // plain copy per frame, not a colour-modulated one). A PNG ignores the tint.
    std::shared_ptr<Texture> Load(const std::string& path, float svgScale = 1, Color tint = Color::White());
    // A texture from code; kept only as long as its users keep it.
    std::shared_ptr<Texture> Make(std::string name, Texture::Source source);

    // Makes the textures of rasters the worker finished, until about budgetMs went by (at
    // least one); once a frame, on the render thread. The number made.
    int TakeFinished(long frame, float budgetMs = 4);
    // Without a thread: more parts of the rasters waiting, within budgetMs (none if a part takes
    // longer than that).
    void UseSpareTime(long frame, float budgetMs) { worker_.Pump(budgetMs, frame, false); }
    // Rasters asked of the worker and not made yet.
    size_t RastersPending() const { return worker_.Pending(); }
    const RasterWorker& worker() const { return worker_; }

    void RebuildAll();
    void ReleaseAll();
    size_t FileCount() const { return files_.size(); }
    // SVG rasters made so far: rasterised, and read back from the disk cache.
    long rasterisedCount() const { return rasterised_; }
    long diskHits() const { return diskHits_; }
    // Pixels rasterised on the render thread (what holds frames up; the worker's are not).
    long mainThreadPixels() const { return mainThreadPixels_; }

private:
    template <class F>
    void ForEachLive(F&& f);
    std::shared_ptr<Texture> LoadSvg(const std::string& path, float svgScale, Color tint);
    SDL_Surface* Rasterise(const std::string& path, const std::string& svg, std::uint64_t hash, int width, int height);
    // The same raster in bands of rows, for a worker that runs in frames.
    Texture::Parts Bands(const std::string& path, std::shared_ptr<const std::string> svg, glm::vec2 natural,
                         std::uint64_t hash, int width, int height);
    // A warning from any thread: the worker's wait for the render thread to say them.
    void Warn(std::string text);
    void SayWarnings();

    Log& log_;
    SDL_Renderer* renderer_ = nullptr;
    bool smooth_ = true;
    std::uint32_t format_;  // NOLINT(modernize-use-default-member-init): its value is SDL's, kept out of this header
    RasterCache disk_;
    std::atomic<long> rasterised_ = 0, diskHits_ = 0;
    long mainThreadPixels_ = 0;
    std::vector<Texture*> waiting_;  // files with rasters on the worker; before files_, which it outlives
    std::map<std::string, std::shared_ptr<Texture>> files_;
    std::vector<std::weak_ptr<Texture>> made_;
    std::mutex warningsMutex_;
    std::vector<std::string> warnings_;
    std::thread::id mainThread_;
    // Last: it stops, and its jobs end, before anything they use goes.
    RasterWorker worker_;
};

}  // namespace qt
