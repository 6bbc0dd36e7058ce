#pragma once
// Every texture on the renderer: images from asset files (one per path and scale, loaded
// once and kept for the engine's life) and textures made from code (shapes, text). Owned by
// Graphics, which rebuilds them all after a render-device reset and releases them before the
// renderer goes. A file that cannot be read gets one warning and a magenta box. Main thread.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Texture.h"

namespace qt {

class Log;

class TextureCache {
public:
    // Relative paths are asset names (runtime/Assets.h).
    explicit TextureCache(Log& log);
    ~TextureCache();

    void SetRenderer(SDL_Renderer* renderer);
    // Linear filtering when scaled; off headless, where the software renderer pays double for it.
    void SetSmooth(bool smooth) { smooth_ = smooth; }

    static bool IsSvg(const std::string& path);
    // A PNG or SVG file; an SVG is rasterised at svgScale times its own size (others ignore it).
    std::shared_ptr<Texture> Load(const std::string& path, float svgScale = 1);
    // A texture from code; kept only as long as its users keep it.
    std::shared_ptr<Texture> Make(std::string name, Texture::Source source);

    void RebuildAll();
    void ReleaseAll();
    size_t FileCount() const { return files_.size(); }

private:
    template <class F>
    void ForEachLive(F&& f);

    Log& log_;
    SDL_Renderer* renderer_ = nullptr;
    bool smooth_ = true;
    std::map<std::string, std::shared_ptr<Texture>> files_;
    std::vector<std::weak_ptr<Texture>> made_;
};

}  // namespace qt
