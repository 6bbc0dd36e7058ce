#pragma once
// Rasterised pictures kept on disk between runs, so a start-up reads finished pixels instead
// of rasterising every SVG again. One file per picture and size, named by a hash of the
// source file's bytes, the size asked and the pixel format: a changed file or another size
// simply misses. A file that is short, foreign or fails its checksum is ignored (and written
// anew); nothing here ever fails louder than a miss. A folder of its own beside the save
// (never the save itself), held under 128 MB; no folder, no disk cache. Owned by
// TextureCache; used from the render thread and the raster worker at once (files are written
// aside and renamed over, and one trim runs at a time).
#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace qt {

class RasterCache {
public:
    // folder: "" for no disk cache.
    explicit RasterCache(std::string folder = "");

    static std::uint64_t Hash(std::string_view bytes);
    bool Enabled() const { return !folder_.empty(); }
    const std::string& folder() const { return folder_; }

    // The pixels stored for this source (by its hash), size asked and pixel format, or null.
    SDL_Surface* Find(std::uint64_t source, int width, int height, std::uint32_t format) const;
    // Keeps a copy of the surface (which must be in `format`); false when it could not be written.
    bool Store(std::uint64_t source, int width, int height, std::uint32_t format, SDL_Surface* surface) const;
    std::string FileFor(std::uint64_t source, int width, int height, std::uint32_t format) const;

private:
    // Keeps the folder under its size limit, the oldest files going first. One at a time in the
    // process: two at once would each count the other's removals as still there and take more.
    void Trim() const;

    std::string folder_;
};

}  // namespace qt
