/*
 * Hands out shared textures and remakes their images when the renderer changes. Load keeps a
 * strong reference to each file's texture, while Make keeps a weak one that dies with its users.
 * ForEachLive walks both lists, which is how a rebuild or release reaches every texture still
 * alive.
 */
#include "runtime/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <SDL_image.h>

#include "runtime/Assets.h"
#include "runtime/Log.h"

namespace qt {

namespace {

SDL_Surface* LoadImageFile(const std::string& path, float svgScale) {
    SDL_RWops* file = Assets::Open(path);
    if (!file) return nullptr;
    // The 1 makes SDL_image close the file, so the second pass has to open it again.
    SDL_Surface* natural = IMG_Load_RW(file, 1);
    if (!natural || svgScale == 1) return natural;
    // The first load tells the SVG's own size; the second rasterises it at the scale asked.
    int w = std::max(1, int(std::lround(natural->w * svgScale)));
    // At a scale of 0.1 a height of 3 rounds to 0 and is raised to 1, as a raster needs at least
    // one pixel.
    int h = std::max(1, int(std::lround(natural->h * svgScale)));
    SDL_FreeSurface(natural);
    file = Assets::Open(path);
    if (!file) return nullptr;
    SDL_Surface* sized = IMG_LoadSizedSVG_RW(file, w, h);
    SDL_RWclose(file);
    return sized;
}

SDL_Surface* MagentaBox() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
    return s;
}

}  // namespace

bool TextureCache::IsSvg(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".svg";
}

TextureCache::TextureCache(Log& log) : log_(log) {}

TextureCache::~TextureCache() { ReleaseAll(); }

// Build destroys the old handles, so the old renderer must still exist here, or ReleaseAll must
// have run before it went.
void TextureCache::SetRenderer(SDL_Renderer* renderer) {
    renderer_ = renderer;
    RebuildAll();
}

std::shared_ptr<Texture> TextureCache::Load(const std::string& path, float svgScale) {
    if (!IsSvg(path)) svgScale = 1;
    std::string key = svgScale == 1 ? path : path + "@" + std::to_string(svgScale);
    if (auto it = files_.find(key); it != files_.end()) return it->second;
    auto texture = std::make_shared<Texture>(path, [path, svgScale] { return LoadImageFile(path, svgScale); });
    if (!texture->Build(renderer_, smooth_)) {
        log_.Warning("could not load image " + Assets::PathOf(path) + ": " + IMG_GetError() + " (drawn as a magenta box)");
        // Replacing the source makes later rebuilds draw the box again instead of retrying the
        // file.
        texture->SetSource(MagentaBox);
        texture->Build(renderer_, smooth_);
    }
    files_[key] = texture;
    return texture;
}

std::shared_ptr<Texture> TextureCache::Make(std::string name, Texture::Source source) {
    auto texture = std::make_shared<Texture>(std::move(name), std::move(source));
    texture->Build(renderer_, smooth_);
    // Sweeps dead entries only when the next push would reallocate, which spreads the cost of the
    // scan over many calls.
    if (made_.size() >= 64 && made_.size() == made_.capacity())
        std::erase_if(made_, [](const std::weak_ptr<Texture>& w) { return w.expired(); });
    made_.push_back(texture);
    return texture;
}

template <class F>
void TextureCache::ForEachLive(F&& f) {
    for (auto& [key, texture] : files_) f(*texture);
    for (auto& weak : made_)
        if (auto texture = weak.lock()) f(*texture);
}

void TextureCache::RebuildAll() {
    ForEachLive([this](Texture& t) { t.Build(renderer_, smooth_); });
}

void TextureCache::ReleaseAll() {
    ForEachLive([](Texture& t) { t.Release(); });
}

}  // namespace qt
