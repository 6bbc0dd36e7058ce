/*
 * Keeps finished 32-bit surfaces on disk, one file per source hash, size and format, so a raster
 * made once can be loaded again. Store writes a header and the pixel rows to a side file, renames
 * it into place and calls Trim to hold the folder under its limit. Find hands back a surface only
 * if header, length and checksum all agree, and otherwise returns null as if nothing were stored.
 * Both the source hash and the pixel checksum come from Mix.
 */
#include "runtime/render/RasterCache.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include <SDL_rwops.h>
#include <SDL_surface.h>
#include <fmt/format.h>

namespace qt {

namespace {

constexpr char kMagic[8] = {'Q', 'T', 'R', 'A', 'S', 'T', '1', '\0'};
constexpr int kMaxSide = 8192;
// A window resized again and again leaves a raster per size: past the limit the oldest go.
constexpr std::uintmax_t kMaxBytes = 128u << 20, kTrimTo = 96u << 20;

// Written and read as raw memory, so a change of layout needs a new kMagic to turn old files away.
// reserved puts the 64-bit fields at offset 24, which leaves no padding.
struct Header {
    char magic[8];
    std::uint32_t width, height, format, reserved;
    std::uint64_t source, checksum;
};

// Eight bytes a step: the pixels of a large picture hash in well under a millisecond.
std::uint64_t Mix(std::uint64_t h, const unsigned char* p, size_t n) {
    constexpr std::uint64_t kPrime = 0x9e3779b97f4a7c15ull;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        // Copied because p need not be aligned for a 64-bit read.
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * kPrime;
        h ^= h >> 31;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * kPrime;
    return h ^ (h >> 29) ^ n;
}

// Takes w * 4 bytes per row and leaves out the padding up to pitch, which is not picture data.
// Each row's result seeds the next, so the order of rows counts.
std::uint64_t PixelSum(const SDL_Surface* s) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (int y = 0; y < s->h; ++y)
        h = Mix(h, static_cast<const unsigned char*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
    return h;
}

bool ReadAll(SDL_RWops* rw, void* to, size_t n) { return SDL_RWread(rw, to, 1, n) == n; }

// Shared by all caches in the process, so two trims never count and delete the same files at once.
std::mutex trimming;

}  // namespace

RasterCache::RasterCache(std::string folder) : folder_(std::move(folder)) {}

std::uint64_t RasterCache::Hash(std::string_view bytes) {
    return Mix(0xcbf29ce484222325ull, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string RasterCache::FileFor(std::uint64_t source, int width, int height, std::uint32_t format) const {
    return (std::filesystem::path(folder_) / fmt::format("{:016x}-{}x{}-{:08x}.raster", source, width, height, format))
        .string();
}

SDL_Surface* RasterCache::Find(std::uint64_t source, int width, int height, std::uint32_t format) const {
    if (!Enabled()) return nullptr;
    SDL_RWops* rw = SDL_RWFromFile(FileFor(source, width, height, format).c_str(), "rb");
    if (!rw) return nullptr;
    Header header{};
    SDL_Surface* s = nullptr;
    // The sides are checked before the surface is created, so a damaged header cannot ask for a
    // huge allocation.
    const bool fits = ReadAll(rw, &header, sizeof header) && std::memcmp(header.magic, kMagic, 8) == 0 &&
                      header.source == source && header.format == format && header.width >= 1 && header.height >= 1 &&
                      header.width <= kMaxSide && header.height <= kMaxSide;
    if (fits) s = SDL_CreateRGBSurfaceWithFormat(0, int(header.width), int(header.height), 32, format);
    bool whole = s != nullptr;
    for (int y = 0; whole && y < s->h; ++y)
        whole = ReadAll(rw, static_cast<unsigned char*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
    char extra;
    // One more byte must fail to read, which refuses a file longer than its rows. The checksum
    // comes last because it needs them all.
    whole = whole && SDL_RWread(rw, &extra, 1, 1) == 0 && PixelSum(s) == header.checksum;
    SDL_RWclose(rw);
    // The caller now owns the surface; a refused one is freed here.
    if (whole) return s;
    if (s) SDL_FreeSurface(s);
    return nullptr;
}

bool RasterCache::Store(std::uint64_t source, int width, int height, std::uint32_t format, SDL_Surface* surface) const {
    if (!Enabled() || !surface || surface->format->format != format || surface->format->BytesPerPixel != 4)
        return false;
    std::error_code ec;
    // An error here is not checked: if the folder is missing, opening the file below fails.
    std::filesystem::create_directories(folder_, ec);
    const std::string file = FileFor(source, width, height, format);
    const std::string part = file + ".part";
    SDL_RWops* rw = SDL_RWFromFile(part.c_str(), "wb");
    if (!rw) return false;
    Header header{};
    std::memcpy(header.magic, kMagic, 8);
    // The surface's own size, from which Find rebuilds it; width and height serve only to name the
    // file.
    header.width = std::uint32_t(surface->w);
    header.height = std::uint32_t(surface->h);
    header.format = format;
    header.source = source;
    header.checksum = PixelSum(surface);
    bool ok = SDL_RWwrite(rw, &header, sizeof header, 1) == 1;
    for (int y = 0; ok && y < surface->h; ++y)
        ok = SDL_RWwrite(rw, static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch,
                         size_t(surface->w) * 4, 1) == 1;
    // The close stands first so that it runs even after a failed write. It can fail itself when
    // buffered bytes are flushed, and that counts as a failed store.
    ok = SDL_RWclose(rw) == 0 && ok;
    // Written aside and renamed over: a reader never sees half a file.
    if (ok) std::filesystem::rename(part, file, ec);
    ok = ok && !ec;
    // ok is settled before this, since remove overwrites ec.
    if (!ok) std::filesystem::remove(part, ec);
    if (ok) Trim();
    return ok;
}

void RasterCache::Trim() const {
    const std::lock_guard one(trimming);
    struct Kept {
        std::filesystem::file_time_type written;
        std::uintmax_t bytes;
        std::filesystem::path path;
    };
    std::vector<Kept> files;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder_, ec)) {
        // Side files end in .part, so they are neither counted nor deleted.
        if (e.path().extension() != ".raster") continue;
        const std::uintmax_t bytes = e.file_size(ec);
        if (ec) continue;
        files.push_back({e.last_write_time(ec), bytes, e.path()});
        total += bytes;
    }
    if (total <= kMaxBytes) return;
    // Ordered by time of writing; Find does not renew it, so a raster that is often read can still
    // go.
    std::sort(files.begin(), files.end(), [](const Kept& a, const Kept& b) { return a.written < b.written; });
    for (const Kept& f : files) {
        // Stopping well below the limit spares the next stores a sweep: 130 MiB in files of 10
        // loses four and ends at 90.
        if (total <= kTrimTo) break;
        // A file that could not be removed still counts, so the loop goes on to the next oldest.
        if (std::filesystem::remove(f.path, ec)) total -= f.bytes;
    }
}

}  // namespace qt
