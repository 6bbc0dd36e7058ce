/*
 * Cuts a filled polygon into square pixel tiles, rasterises a tile when it first comes into view
 * and draws the kept texture afterwards. Draw finds the tiles that the viewport and the fill
 * share; for a missing one MakeTile gets the column runs from ColumnRuns, tests them with Covers
 * and gives the texture cache a function that calls Rasterise. Tile places count from the
 * polygon's origin with y down, so scrolling only moves where tiles land, while a new scale or
 * shape drops them all through Forget.
 */
#include "runtime/render/PolygonTiles.h"

#include <algorithm>
#include <cmath>

#include <SDL_surface.h>

#include "runtime/render/Painter.h"
#include "runtime/render/TextureCache.h"

namespace qt {

namespace {

constexpr int T = PolygonTiles::kSize;
// Tiles not drawn for this many frames are let go.
constexpr long kKeepFrames = 90;

// Each column's runs of fill, in pixel rows from the tile's top (fractional ends: the edges
// are smoothed by coverage). first[c]..first[c + 1] index the runs of column c.
struct Runs {
    std::vector<glm::vec2> spans;
    std::vector<int> first;
};

// Into runs kept by the thread: a tile scrolling into view then allocates nothing for them.
const Runs& ColumnRuns(const PolygonTiles::Shape& shape, glm::vec2 scale, glm::ivec2 at) {
    // The next call on the same thread overwrites what the returned reference shows.
    thread_local Runs runs;
    runs.spans.clear();
    runs.first.clear();
    for (int c = 0; c < T; ++c) {
        runs.first.push_back(int(runs.spans.size()));
        const float x = (float(at.x * T + c) + 0.5f) / scale.x;
        // The strip holding the column's centre: with xs 0, 2, 5 and x = 3 it is 1. Left of the
        // outline gives -1 and right of it gives strips.size(), and both are skipped.
        const auto s = std::upper_bound(shape.xs.begin(), shape.xs.end(), x) - shape.xs.begin() - 1;
        if (s < 0 || size_t(s) >= shape.strips.size()) continue;
        const float t = (x - shape.xs[s]) / (shape.xs[s + 1] - shape.xs[s]);
        const auto& crossings = shape.strips[s];
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const float low = crossings[k].left + (crossings[k].right - crossings[k].left) * t;
            const float high = crossings[k + 1].left + (crossings[k + 1].right - crossings[k + 1].left) * t;
            // Rows grow downwards, so the higher edge becomes the smaller row: y = 1 at scale 64
            // in tile row -1 is -64 + 128 = 64.
            const float top = -high * scale.y - float(at.y * T), bottom = -low * scale.y - float(at.y * T);
            if (bottom > 0 && top < T) runs.spans.emplace_back(top, bottom);
        }
    }
    // A closing entry, T + 1 in all, so the last column has an end too.
    runs.first.push_back(int(runs.spans.size()));
    return runs;
}

// One run must span the full height of a column. Two runs that meet inside it do not count, and
// the tile then just gets a texture of its own.
bool Covers(const Runs& runs) {
    for (int c = 0; c < T; ++c) {
        bool full = false;
        for (int i = runs.first[c]; i < runs.first[c + 1]; ++i)
            full = full || (runs.spans[i].x <= 0 && runs.spans[i].y >= T);
        if (!full) return false;
    }
    return true;
}

// Coverage scales alpha alone; the colour is not premultiplied.
Uint32 Pack(Color c, float coverage) {
    auto byte = [](float v) { return Uint32(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return byte(c.a * coverage) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

Color RowColor(const PolygonTiles::Shape& shape, float scaleY, int row) {
    if (!shape.gradient) return shape.color;
    // The row's centre in local units. It can fall slightly beyond the fill's top or bottom, hence
    // the clamp below.
    const float y = -(float(row) + 0.5f) / scaleY;
    const float t = (y - shape.bottom) / std::max(shape.top - shape.bottom, 1e-6f);
    return Lerp(shape.bottomColor, shape.color, std::clamp(t, 0.0f, 1.0f));
}

SDL_Surface* Rasterise(const PolygonTiles::Shape& shape, glm::vec2 scale, glm::ivec2 at, const Runs& runs) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, T, T, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0);
    Color rows[T];
    for (int r = 0; r < T; ++r) rows[r] = RowColor(shape, scale.y, at.y * T + r);
    auto* pixels = static_cast<Uint32*>(s->pixels);
    const int stride = s->pitch / 4;
    for (int c = 0; c < T; ++c)
        for (int i = runs.first[c]; i < runs.first[c + 1]; ++i) {
            const glm::vec2 span = runs.spans[i];
            const int from = std::max(0, int(std::floor(span.x))), to = std::min(T, int(std::ceil(span.y)));
            for (int r = from; r < to; ++r) {
                // The part of the row inside the run: from 2.25 to 5.5, row 2 gets 0.75, rows 3
                // and 4 get 1 and row 5 gets 0.5.
                const float coverage = std::min(float(r + 1), span.y) - std::max(float(r), span.x);
                pixels[r * stride + c] = Pack(rows[r], coverage);
            }
        }
    return s;
}

}  // namespace

void PolygonTiles::SetShape(Shape shape) {
    // A new object instead of a change in place, because build functions given to the texture
    // cache may still hold the old shape.
    shape_ = std::make_shared<const Shape>(std::move(shape));
    Forget();
}

void PolygonTiles::Forget() {
    tiles_.clear();
    fullRows_.clear();
}

PolygonTiles::Tile PolygonTiles::MakeTile(Painter& painter, glm::ivec2 at) {
    Tile tile;
    const Runs& runs = ColumnRuns(*shape_, scale_, at);
    // The empty tile is stored as well, so a place without fill is not worked out again on the
    // next draw.
    if (runs.spans.empty() || !painter.textures()) return tile;
    const bool covers = Covers(runs);  // before Make: the texture's build reuses the runs
    // The build functions capture copies, so they do not reach back into this object.
    auto shape = shape_;
    const glm::vec2 scale = scale_;
    if (covers) {
        // Whichever covering tile comes first makes the row's texture; the others would have the
        // same pixels, as colour does not vary along a row.
        std::shared_ptr<Texture>& row = fullRows_[at.y];
        if (!row)
            row = painter.textures()->Make("polygon row", [shape, scale, at] {
                return Rasterise(*shape, scale, at, ColumnRuns(*shape, scale, at));
            });
        tile.texture = row;
    } else {
        tile.texture = painter.textures()->Make(
            "polygon tile", [shape, scale, at] { return Rasterise(*shape, scale, at, ColumnRuns(*shape, scale, at)); });
    }
    // A fill with no see-through colour copies its inside rows without blending.
    tile.opaque = covers && shape->color.a >= 1 && (!shape->gradient || shape->bottomColor.a >= 1);
    tile.texture->SetOpaque(tile.opaque);
    return tile;
}

void PolygonTiles::Draw(Painter& painter, glm::vec2 origin, glm::vec2 scale) {
    // Tiles belong to this fill alone: made ahead for a scene built aside they would go with it.
    if (shape_->xs.size() < 2 || painter.Rehearsing()) return;
    if (scale != scale_) {
        Forget();
        scale_ = scale;
    }
    ++draws_;
    // Whole pixels, so tiles are copied one to one and neighbours meet without a seam.
    const glm::vec2 base = glm::floor(origin);
    const Rect& view = painter.world().Viewport();
    // The tiles that both the viewport and the fill's bounds reach.
    const glm::vec2 lo = glm::max(view.Min() - base, glm::vec2(shape_->xs.front() * scale.x, -shape_->top * scale.y));
    const glm::vec2 hi = glm::min(view.Max() - base, glm::vec2(shape_->xs.back() * scale.x, -shape_->bottom * scale.y));
    // The small step back keeps a fill that ends exactly on a tile border out of the next tile:
    // 256 gives last = 1, not 2. Without overlap last falls below first and nothing is drawn.
    const glm::ivec2 first(glm::floor(lo / float(T))), last(glm::floor((hi - 1e-3f) / float(T)));
    for (int ty = first.y; ty <= last.y; ++ty)
        for (int tx = first.x; tx <= last.x; ++tx) {
            const std::pair<int, int> key{tx, ty};
            auto it = std::lower_bound(tiles_.begin(), tiles_.end(), key,
                                       [](const auto& t, const std::pair<int, int>& k) { return t.first < k; });
            // Inserting at the place lower_bound found keeps tiles_ sorted, which the next search
            // relies on.
            if (it == tiles_.end() || it->first != key) it = tiles_.insert(it, {key, MakeTile(painter, {tx, ty})});
            it->second.lastDrawn = draws_;
            if (!it->second.texture) continue;
            const Rect at{base.x + float(tx * T), base.y + float(ty * T), float(T), float(T)};
            painter.DrawTexture(*it->second.texture, {0, 0, float(T), float(T)}, at, Color::White());
        }
    // Swept on each 90th draw: at draw 180 a tile last drawn at 89 goes, while one from 91 stays
    // until a later sweep.
    if (draws_ % kKeepFrames == 0) {
        std::erase_if(tiles_, [this](const auto& t) { return t.second.lastDrawn + kKeepFrames < draws_; });
        // A count of 1 means the map alone holds the texture. This must follow the tile sweep,
        // which releases the tiles' shares.
        std::erase_if(fullRows_, [](const auto& r) { return r.second.use_count() == 1; });
    }
}

}  // namespace qt
