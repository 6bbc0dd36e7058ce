#include "runtime/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <SDL_render.h>

#include "runtime/render/DrawList.h"
#include "runtime/render/Texture.h"

namespace qt {

struct Painter::Recording {
    std::optional<SDL_Rect> clip;
    DrawList list;
    std::vector<SDL_Vertex> scratch;
};

Painter::Painter() : rec_(std::make_unique<Recording>()) {}

void Painter::SetRenderer(SDL_Renderer* renderer, SDL_Surface* pixels) {
    renderer_ = renderer;
    pixels_ = pixels;
    SDL_RendererInfo info;
    accelerated_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
}
Painter::~Painter() { Release(); }

namespace {
Uint8 Byte(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
}  // namespace

namespace {
// The start of a frame is kept as a picture when drawing it costs at least this many screens
// of plain copies (copying the picture back costs about a quarter of one).
constexpr double kWorthKeeping = 1.0;
// A kept start that holds is made longer for much less: the picture is copied back every
// frame anyway, so the longer one saves its extra calls in every frame it holds (a dialog that
// settles after its opening over a world kept since the start of it; a menu whose sky moves a
// step every few frames keeps its buttons and texts between the steps).
constexpr double kWorthExtending = 0.1;
}  // namespace

void Painter::BeginFrame() {
    drawCalls_ = 0;
    movingFrom_ = SIZE_MAX;
    ++frame_;
    rec_->clip.reset();
    rec_->list.Clear();
}

void Painter::Clear(Color color) {
    if (!renderer_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    rec_->list.ClearScreen(ToSdl(color), float(w) * float(h));
    ++drawCalls_;
}

void Painter::FillRect(const Rect& pixels, Color color) {
    if (!renderer_ || color.a <= 0 || rehearsing_) return;
    const SDL_Color c = ToSdl(color);
    rec_->list.Fill({pixels.x, pixels.y, pixels.width, pixels.height}, c, rec_->clip ? &*rec_->clip : nullptr);
    ++drawCalls_;
}

void Painter::DrawTexture(Texture& texture, const Rect& source, const Rect& dest, Color tint, float angle,
                          glm::vec2 pivot, bool flipX, bool flipY) {
    if (!renderer_ || tint.a <= 0 || dest.width == 0 || dest.height == 0 || source.width <= 0 || source.height <= 0)
        return;
    const glm::vec2 size(texture.width(), texture.height());
    if (rehearsing_) return texture.Prepare(glm::abs(dest.Size()) * size / source.Size(), frame_, !holdOnly_);
    const Texture::Raster raster = texture.ForSize(glm::abs(dest.Size()) * size / source.Size(), frame_, waiting_);
    if (!raster.handle) return;
    const glm::vec2 k = raster.size / glm::max(size, glm::vec2(1, 1));
    SDL_Rect src{int(std::lround(source.x * k.x)), int(std::lround(source.y * k.y)),
                 int(std::lround(source.width * k.x)), int(std::lround(source.height * k.y))};
    SDL_FRect dst{dest.x, dest.y, dest.width, dest.height};
    // Pixels made at about the drawn size are copied one for one, not stretched by a rounding.
    if (std::abs(dst.w - float(src.w)) < 1.5f && std::abs(dst.h - float(src.h)) < 1.5f) {
        dst.w = float(src.w);
        dst.h = float(src.h);
    }
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL turns clockwise on a y-down screen; ours is counter-clockwise as in the world.
    rec_->list.Copy(raster.handle, raster.id, ToSdl(tint), src, dst, -angle, {pivot.x, pivot.y}, SDL_RendererFlip(flip),
                    rec_->clip ? &*rec_->clip : nullptr);
    ++drawCalls_;
}

void Painter::DrawTriangles(Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                            glm::vec2 drawn) {
    if (!renderer_ || vertices.empty() || (rehearsing_ && !texture)) return;
    Texture::Raster raster;
    if (texture) {
        const glm::vec2 size(texture->width(), texture->height());
        if (rehearsing_) return texture->Prepare(drawn.x > 0 && drawn.y > 0 ? drawn : size, frame_, !holdOnly_);
        raster = texture->ForSize(drawn.x > 0 && drawn.y > 0 ? drawn : size, frame_, waiting_);
        if (!raster.handle) return;
    }
    rec_->scratch.clear();
    bool opaque = !raster.handle;
    for (const Vertex& v : vertices) {
        rec_->scratch.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
        opaque = opaque && rec_->scratch.back().color.a == 255;
    }
    rec_->list.Geometry(raster.handle, raster.id, rec_->scratch.data(), int(rec_->scratch.size()),
                        indices.empty() ? nullptr : indices.data(), int(indices.size()), opaque,
                        rec_->clip ? &*rec_->clip : nullptr);
    ++drawCalls_;
}

void Painter::MovingFromHere() {
    if (!rehearsing_) movingFrom_ = std::min(movingFrom_, rec_->list.size());
}

void Painter::SetClip(const Rect* pixels) {
    if (!pixels) {
        rec_->clip.reset();
        return;
    }
    rec_->clip = SDL_Rect{int(std::lround(pixels->x)), int(std::lround(pixels->y)), int(std::lround(pixels->width)),
                          int(std::lround(pixels->height))};
}

size_t Painter::SameStart() const {
    const size_t n = std::min({rec_->list.size(), last_.size(), beforeLast_.size(), movingFrom_});
    size_t same = 0;
    // Hashes run on from call to call: equal at k means equal everywhere before k.
    while (same < n && rec_->list.HashUpTo(same + 1) == last_[same] && last_[same] == beforeLast_[same]) ++same;
    return same;
}

bool Painter::MakeKept(int width, int height) {
    if (kept_ && keptWidth_ == width && keptHeight_ == height) return true;
    if (kept_) SDL_DestroyTexture(kept_);
    // With the screen's pixels at hand the picture is a copy of them, else drawn into a target.
    kept_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                              pixels_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_TARGET, width, height);
    if (!kept_) return false;  // no render targets here: every frame is drawn whole
    SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
    keptWidth_ = width;
    keptHeight_ = height;
    return true;
}

void Painter::ShowKept() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, kept_, nullptr, nullptr);
}

size_t Painter::Keep(size_t from, size_t calls, int width, int height) {
    if (!MakeKept(width, height)) return from;
    if (pixels_ && pixels_->w == width && pixels_->h == height && pixels_->format->format == SDL_PIXELFORMAT_ARGB8888) {
        if (from > 0) ShowKept();
        rec_->list.Run(renderer_, from, calls, pixels_);
        SDL_RenderFlush(renderer_);
        if (SDL_UpdateTexture(kept_, nullptr, pixels_->pixels, pixels_->pitch) != 0) return calls;
    } else {
        if (SDL_SetRenderTarget(renderer_, kept_) != 0) return from;
        rec_->list.Run(renderer_, 0, calls);
        SDL_SetRenderTarget(renderer_, nullptr);
        ShowKept();
    }
    keptCalls_ = calls;
    keptHash_ = rec_->list.HashUpTo(calls);
    return calls;
}

void Painter::Finish() {
    if (!renderer_ || rec_->list.size() == 0) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const double screen = double(w) * double(h);
    const bool keptHolds = keptCalls_ > 0 && keptCalls_ <= rec_->list.size() &&
                           rec_->list.HashUpTo(keptCalls_) == keptHash_ && w == keptWidth_ && h == keptHeight_;
    if (!keptHolds) keptCalls_ = 0;
    size_t from = keptCalls_;
    reused_ = from;
    // Keep a (longer) start once it has repeated and is worth a picture (the dialog on top
    // settling after its opening animation, say).
    const size_t same = SameStart();
    const double worth = (from > 0 ? kWorthExtending : kWorthKeeping) * screen;
    if (same > from && rec_->list.CostUpTo(same) - rec_->list.CostUpTo(from) >= worth)
        from = Keep(from, same, w, h);
    else if (from > 0)
        ShowKept();
    rec_->list.Run(renderer_, from, rec_->list.size(), pixels_);
    beforeLast_.swap(last_);
    last_.resize(rec_->list.size());
    for (size_t i = 0; i < rec_->list.size(); ++i) last_[i] = rec_->list.HashUpTo(i + 1);
    rec_->list.Clear();
}

void Painter::Release() {
    if (kept_) SDL_DestroyTexture(kept_);
    kept_ = nullptr;
    keptCalls_ = 0;
}

}  // namespace qt
