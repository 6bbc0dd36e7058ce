/*
 * Records a frame's drawing calls and later replays any range of them on an SDL renderer. Each
 * recording method fills a Call and hands it to Add, which chains the hash and the running cost
 * from the call before, so both describe the whole list up to that point. Geometry also copies its
 * vertices and indices into shared arrays, which calls refer to by offset. Run then sets the clip
 * and drawing state each call needs, and takes cheaper routes for large translucent fills and for
 * turned copies on the software renderer.
 */
#include "runtime/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qt {

namespace {

constexpr std::uint64_t kPrime = 0x100000001b3ull;

// Mixes a value in byte by byte: xor, then multiply, so the order of bytes matters. Pass only
// types without padding, since padding bytes are copied too and may differ between equal values.
template <class T>
std::uint64_t Mix(std::uint64_t h, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) h = (h ^ b) * kPrime;
    return h;
}

// Takes eight bytes a step for long runs such as index lists, then the last 0 to 7 singly. The
// result differs from Mix over the same bytes, so the two cannot be swapped without changing
// hashes.
std::uint64_t MixBytes(std::uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        // Multiplication carries only upwards; this brings the high half back down so that it
        // affects the low bits as well.
        h ^= h >> 32;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * kPrime;
    return h;
}

// Cuts toward zero, so 10.9 becomes 10 and -0.5 becomes 0.
SDL_Rect Whole(const SDL_FRect& r) { return {int(r.x), int(r.y), int(r.w), int(r.h)}; }

// A renderer whose info cannot be read counts as not software, and Run then uses SDL's own rotated
// copy.
bool Software(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// A turned or mirrored copy as two textured triangles. SDL's software renderer makes each
// such copy through temporary surfaces of the whole source (hundreds of KB a frame for two
// turning wheels); its triangle fill draws straight into the screen and allocates nothing.
void TurnedCopy(SDL_Renderer* renderer, SDL_Texture* texture, SDL_Color tint, const SDL_Rect& src, const SDL_FRect& dst,
                double angle, SDL_FPoint centre, SDL_RendererFlip flip) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return;
    // Texture places are fractions of the whole texture: a source at x 32, 16 wide, in a texture
    // 64 wide runs from 0.5 to 0.75. Mirroring swaps these ends and leaves the corners alone, so
    // the turn is the same with or without it.
    float u0 = float(src.x) / float(w), u1 = float(src.x + src.w) / float(w);
    float v0 = float(src.y) / float(h), v1 = float(src.y + src.h) / float(h);
    if (flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
    if (flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
    // Clockwise on the y-down screen, about centre (from dst's top-left), as SDL turns.
    const double radians = angle * 3.14159265358979323846 / 180;
    const float c = float(std::cos(radians)), s = float(std::sin(radians));
    const float ox = dst.x + centre.x, oy = dst.y + centre.y;
    // Corners relative to the turning point, clockwise from the top left. At 90 degrees a corner
    // to the right of the centre moves below it, since y grows downwards.
    const float xs[4] = {-centre.x, dst.w - centre.x, dst.w - centre.x, -centre.x};
    const float ys[4] = {-centre.y, -centre.y, dst.h - centre.y, dst.h - centre.y};
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    SDL_Vertex quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] = {{ox + xs[i] * c - ys[i] * s, oy + xs[i] * s + ys[i] * c}, tint, {us[i], vs[i]}};
    static constexpr int kTwoTriangles[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(texture, 255, 255, 255);  // the corners carry the tint
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(renderer, texture, quad, 4, kTwoTriangles, 6);
}

// Pixels a call touches: inside its clip when it has one.
double Area(SDL_FRect r, bool clipped, const SDL_Rect& clip) {
    // A negative width or height still gives ordered edges. For a rectangle 40 by 20 at (10, 0)
    // and a clip 100 by 10 at (30, 0), 20 by 10 pixels remain, so 200; no overlap gives 0.
    float x0 = std::min(r.x, r.x + r.w), x1 = std::max(r.x, r.x + r.w);
    float y0 = std::min(r.y, r.y + r.h), y1 = std::max(r.y, r.y + r.h);
    if (clipped) {
        x0 = std::max(x0, float(clip.x));
        y0 = std::max(y0, float(clip.y));
        x1 = std::min(x1, float(clip.x + clip.w));
        y1 = std::min(y1, float(clip.y + clip.h));
    }
    return x1 > x0 && y1 > y0 ? double(x1 - x0) * double(y1 - y0) : 0;
}

// How much dearer than a plain copy the software renderer makes a pixel of each kind of call.
constexpr double kOpaque = 0.25, kBlended = 1, kStretched = 2, kTurned = 3;

// dst = dst * (255 - a) / 255 + colour * a / 255 in every channel, alpha included, in whole
// numbers exactly as SDL's own blended fill; four pixels a step where SSE2 is there.
bool BlendFill(SDL_Renderer* renderer, SDL_Surface* pixels, const SDL_FRect& dst, SDL_Color c, const SDL_Rect* clip) {
    if (pixels->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    SDL_Rect r{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
    SDL_Rect bounds{0, 0, pixels->w, pixels->h};
    // A clip wholly outside the surface leaves bounds empty, and the next intersection then ends
    // the call.
    if (clip) SDL_IntersectRect(&bounds, clip, &bounds);
    if (!SDL_IntersectRect(&r, &bounds, &r)) return true;
    // Small fills stay with the renderer: 64 by 63 pixels go back, 64 by 64 are blended here.
    if (r.w * r.h < 64 * 64) return false;
    SDL_RenderFlush(renderer);  // what was drawn before lands first
    const std::uint32_t inva = 255 - c.a;
    auto mul = [](std::uint32_t x, std::uint32_t a) { return x * a / 255; };
    // The colour's share is the same for every pixel, so it is worked out once. With alpha 128,
    // red 200 gives 200 * 128 / 255 = 100; a red of 50 already there keeps 50 * 127 / 255 = 24,
    // and the sum is 124. The two shares add up to at most 255, so adding whole pixels never
    // carries into the next channel.
    const std::uint32_t add = c.a << 24 | mul(c.r, c.a) << 16 | mul(c.g, c.a) << 8 | mul(c.b, c.a);
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(pixels->pixels) + y * pixels->pitch);
        int x = r.x;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), k = _mm_set1_epi16(short(inva));
        const __m128i plus = _mm_set1_epi32(int(add));
        // Exact division by 255 for products up to 255 * 255 = 65025: the largest sum here is
        // 65280, which still fits an unsigned 16-bit lane. For 6350 it gives (6350 + 1 + 24) >> 8
        // = 24.
        auto div255 = [one](__m128i v) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
        };
        for (; x + 4 <= r.x + r.w; x += 4) {
            // Unaligned load and store, because the fill may start at any x. The bytes are widened
            // to 16 bits to hold the products, then packed back.
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), k));
            const __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_add_epi8(_mm_packus_epi16(lo, hi), plus));
        }
#endif
        // Finishes the up to three pixels left over, or the whole row without SSE2.
        for (; x < r.x + r.w; ++x) {
            // Two channels share one 32-bit word, each with 16 bits of room, so neither product
            // reaches its neighbour.
            std::uint32_t rb = (row[x] & 0x00ff00ffu) * inva, ag = ((row[x] >> 8) & 0x00ff00ffu) * inva;
            // x / 255 for x below 65535 is (x + 1 + (x >> 8)) >> 8, lane by lane.
            rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
            ag = ((ag + 0x00010001u + ((ag >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
            row[x] = (rb | ag << 8) + add;
        }
    }
    return true;
}

}  // namespace

// Clearing the vectors keeps their memory for the next recording.
void DrawList::Clear() {
    calls_.clear();
    vertices_.clear();
    indices_.clear();
}

// Equal hashes at position n mean, barring a collision, that the first n calls match, not just
// call n. The texture pointer and the array offsets are left out: the id stands for the texture,
// and the offsets follow from the counts of earlier calls.
void DrawList::Add(Call call, double pixels, const void* extra, size_t extraBytes) {
    std::uint64_t h = calls_.empty() ? 0xcbf29ce484222325ull : calls_.back().hash;
    h = Mix(h, call.kind);
    h = Mix(h, call.blend);
    h = Mix(h, call.color);
    h = Mix(h, call.clipped);
    if (call.clipped) h = Mix(h, call.clip);
    h = Mix(h, call.id);
    h = Mix(h, call.src);
    // Places at whole pixels, as the software renderer draws them: a camera creeping by a
    // fraction of a pixel changes nothing on screen.
    h = Mix(h, Whole(call.dst));
    h = Mix(h, call.angle);
    h = Mix(h, SDL_Point{int(call.centre.x), int(call.centre.y)});
    h = Mix(h, call.flip);
    h = Mix(h, call.vertexCount);
    h = Mix(h, call.indexCount);
    if (extraBytes) h = MixBytes(h, extra, extraBytes);
    call.hash = h;
    // The call is not in the list yet, so this is the total before it. Costs of 100 and then 50
    // are stored as 100 and 150, and a range costs the difference between its ends.
    call.cost = CostUpTo(calls_.size()) + pixels;
    calls_.push_back(call);
}

void DrawList::ClearScreen(SDL_Color color, float pixels) {
    Call c{};
    c.kind = Kind::Clear;
    c.color = color;
    Add(c, pixels * 0.1);
}

void DrawList::Fill(const SDL_FRect& rect, SDL_Color color, const SDL_Rect* clip) {
    Call c{};
    c.kind = Kind::Fill;
    // Opaque fills skip blending: the software renderer's blended path is several times slower.
    c.blend = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    c.color = color;
    c.clipped = clip != nullptr;
    if (clip) c.clip = *clip;
    c.dst = rect;
    Add(c, Area(rect, c.clipped, c.clip) * (color.a == 255 ? kOpaque : kBlended));
}

void DrawList::Copy(SDL_Texture* texture, std::uint64_t id, SDL_Color tint, const SDL_Rect& src, const SDL_FRect& dst,
                    double angle, SDL_FPoint centre, SDL_RendererFlip flip, const SDL_Rect* clip) {
    Call c{};
    c.kind = Kind::Copy;
    c.color = tint;
    c.clipped = clip != nullptr;
    if (clip) c.clip = *clip;
    c.texture = texture;
    c.id = id;
    c.src = src;
    c.dst = dst;
    c.angle = angle;
    c.centre = centre;
    c.flip = flip;
    // Only the cost depends on this value: Run leaves the texture's own blend mode in force. If
    // the query fails, the copy is priced as blended.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &blend);
    // Sizes are compared in whole pixels, so a 64 by 64 source drawn at 64.7 by 64.2 is not
    // stretched. The dearest trait sets the weight: turning first, then stretching, then blending.
    const bool stretched = int(dst.w) != src.w || int(dst.h) != src.h;
    const double weight = angle != 0 || flip != SDL_FLIP_NONE ? kTurned
                          : stretched                         ? kStretched
                          : blend == SDL_BLENDMODE_NONE       ? kOpaque
                                                              : kBlended;
    Add(c, Area(dst, c.clipped, c.clip) * weight);
}

// Needs at least one vertex, and an indexCount of 0 when indices is null, because Run trusts the
// count. Indices count from this call's own first vertex.
void DrawList::Geometry(SDL_Texture* texture, std::uint64_t id, const SDL_Vertex* vertices, int vertexCount,
                        const int* indices, int indexCount, bool opaque, const SDL_Rect* clip) {
    Call c{};
    c.kind = Kind::Geometry;
    c.blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    c.clipped = clip != nullptr;
    if (clip) c.clip = *clip;
    c.texture = texture;
    c.id = id;
    // Offsets rather than pointers, since the arrays may move as they grow.
    c.firstVertex = int(vertices_.size());
    c.vertexCount = vertexCount;
    c.firstIndex = int(indices_.size());
    c.indexCount = indexCount;
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    if (indices) indices_.insert(indices_.end(), indices, indices + indexCount);
    SDL_FRect box{vertices[0].position.x, vertices[0].position.y, 0, 0};
    for (int i = 1; i < vertexCount; ++i) {
        const SDL_FPoint p = vertices[i].position;
        // The far edges are taken before the near ones move: a box at x 10 with no width, meeting
        // a point at 4, becomes x 4 and width 6.
        const float x1 = std::max(box.x + box.w, p.x), y1 = std::max(box.y + box.h, p.y);
        box.x = std::min(box.x, p.x);
        box.y = std::min(box.y, p.y);
        box.w = x1 - box.x;
        box.h = y1 - box.y;
    }
    // Vertex places (at whole pixels), colours and texture places, and the index list.
    std::uint64_t shape = 0;
    for (int i = 0; i < vertexCount; ++i) {
        const SDL_Vertex& v = vertices[i];
        shape = Mix(Mix(Mix(shape, SDL_Point{int(v.position.x), int(v.position.y)}), v.color), v.tex_coord);
    }
    if (indices) shape = MixBytes(shape, indices, sizeof(int) * size_t(indexCount));
    // The shape is taken to fill half its bounding box, at the stretched weight.
    Add(c, Area(box, c.clipped, c.clip) * 0.5 * kStretched, &shape, sizeof shape);
}

void DrawList::Run(SDL_Renderer* renderer, size_t from, size_t to, SDL_Surface* pixels) const {
    const bool software = Software(renderer);
    // Forces the first call to set its clip, as the renderer may still hold another one. After
    // that the clip is sent only when it changes, and the last one stays set on return.
    bool first = true;
    bool clipped = false;
    SDL_Rect clip{};
    for (size_t i = from; i < std::min(to, calls_.size()); ++i) {
        const Call& c = calls_[i];
        if (first || c.clipped != clipped || (c.clipped && std::memcmp(&c.clip, &clip, sizeof clip) != 0)) {
            SDL_RenderSetClipRect(renderer, c.clipped ? &c.clip : nullptr);
            clipped = c.clipped;
            clip = c.clip;
            first = false;
        }
        switch (c.kind) {
            case Kind::Clear:
                SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderClear(renderer);
                break;
            case Kind::Fill:
                if (pixels && c.blend == SDL_BLENDMODE_BLEND &&
                    BlendFill(renderer, pixels, c.dst, c.color, c.clipped ? &c.clip : nullptr))
                    break;
                SDL_SetRenderDrawBlendMode(renderer, c.blend);
                SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(renderer, &c.dst);
                break;
            case Kind::Copy:
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                // The software renderer sends every turned or mirrored copy through its rotation
                // code, a copy of the whole source even at no angle: plain copies go the direct way.
                if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
                    SDL_RenderCopyF(renderer, c.texture, &c.src, &c.dst);
                else if (software)
                    TurnedCopy(renderer, c.texture, c.color, c.src, c.dst, c.angle, c.centre, c.flip);
                else
                    SDL_RenderCopyExF(renderer, c.texture, &c.src, &c.dst, c.angle, &c.centre, c.flip);
                break;
            case Kind::Geometry:
                // An earlier Copy may have left its tint on this texture; here the vertices carry
                // the colours.
                if (c.texture) {
                    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                    SDL_SetTextureAlphaMod(c.texture, 255);
                }
                SDL_SetRenderDrawBlendMode(renderer, c.blend);
                SDL_RenderGeometry(renderer, c.texture, vertices_.data() + c.firstVertex, c.vertexCount,
                                   c.indexCount ? indices_.data() + c.firstIndex : nullptr, c.indexCount);
                break;
        }
    }
}

}  // namespace qt
