/*
 * Hands out one shared texture per combination of file, scale and tint, and keeps weak track of
 * textures made from code. SVGs are changed as text before they are parsed: tint, target size and
 * band of rows all become attributes of the document. An SVG whose size can be read from its text
 * becomes a scalable texture, whose callbacks come back here to look in the disk cache and
 * rasterise on a miss; other files are loaded whole. Those callbacks can run on the worker's
 * thread, so their warnings wait behind a mutex until TakeFinished, called once a frame, logs them
 * and turns finished rasters into textures.
 */
#include "runtime/render/TextureCache.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>

#include <SDL_image.h>
#include <fmt/format.h>

#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"

namespace qt {

namespace {

SDL_Surface* LoadImageFile(const std::string& path, float svgScale) {
    SDL_RWops* file = Assets::Open(path);
    if (!file) return nullptr;
    // The 1 makes SDL_image close the stream, even when loading fails, which is why the file is
    // opened afresh for the second load.
    SDL_Surface* natural = IMG_Load_RW(file, 1);
    if (!natural || svgScale == 1) return natural;
    // The first load tells the SVG's own size; the second rasterises it at the scale asked.
    int w = std::max(1, int(std::lround(natural->w * svgScale)));
    int h = std::max(1, int(std::lround(natural->h * svgScale)));
    SDL_FreeSurface(natural);
    file = Assets::Open(path);
    if (!file) return nullptr;
    SDL_Surface* sized = IMG_LoadSizedSVG_RW(file, w, h);
    // Unlike IMG_Load_RW with 1, the sized SVG loader leaves the stream open, so it is closed here
    // whether or not it drew anything.
    SDL_RWclose(file);
    return sized;
}

SDL_Surface* MagentaBox(int width = 64, int height = 64) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
    return s;
}

// The value of a pixel length attribute of the tag ("120", "120px"); nothing for other units.
std::optional<float> Length(std::string_view tag, std::string_view name) {
    // The name can also turn up inside other names or values, so a match that fails a test below
    // only moves the search on by one character; a real attribute with an unusable value ends it.
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;  // not "stroke-width"
        size_t q = tag.find_first_not_of(" \t\r\n", at + name.size());
        if (q == std::string_view::npos || tag[q] != '=') continue;
        q = tag.find_first_of("\"'", q);
        if (q == std::string_view::npos) return std::nullopt;
        const size_t end = tag.find(tag[q], q + 1);
        std::string value(tag.substr(q + 1, end == std::string_view::npos ? 0 : end - q - 1));
        char* rest = nullptr;
        const float v = std::strtof(value.c_str(), &rest);
        // "120" leaves nothing after the number and "120px" leaves "px"; "50%" or "10em" leaves
        // something else and is refused. Written as !(v > 0), the test refuses NaN along with zero
        // and negatives.
        if (rest == value.c_str() || (*rest && std::string_view(rest) != "px") || !(v > 0)) return std::nullopt;
        return v;
    }
    return std::nullopt;
}

// The view box's x, y, width and height, when the tag has one.
std::optional<glm::vec4> ViewBox(std::string_view tag) {
    const size_t at = tag.find("viewBox");
    if (at == std::string_view::npos) return std::nullopt;
    const size_t q = tag.find_first_of("\"'", at);
    if (q == std::string_view::npos) return std::nullopt;
    float x, y, w, h;
    // Without a closing quote the count comes out huge, and substr cuts it to the end of the tag.
    std::string value(tag.substr(q + 1, tag.find(tag[q], q + 1) - q - 1));
    for (char& c : value)
        if (c == ',') c = ' ';
    // Commas have become spaces, so "0,0,24,24" and "0 0 24 24" read alike. An empty box is
    // refused here, so later scaling has a real extent to work with.
    if (std::sscanf(value.c_str(), "%f %f %f %f", &x, &y, &w, &h) != 4 || !(w > 0) || !(h > 0)) return std::nullopt;
    return glm::vec4(x, y, w, h);
}

std::optional<glm::vec2> ViewBoxSize(std::string_view tag) {
    const std::optional<glm::vec4> box = ViewBox(tag);
    return box ? std::optional<glm::vec2>(glm::vec2(box->z, box->w)) : std::nullopt;
}

// The document with attributes added to its root tag: later attributes win, so they go at
// the tag's end.
std::string WithRootAttributes(const std::string& svg, const std::string& extra) {
    const size_t at = svg.find("<svg");
    size_t end = svg.find('>', at);
    if (at == std::string::npos || end == std::string::npos) return svg;
    // In a self-closing tag the attributes have to go before the "/", not between it and the ">".
    if (end > at && svg[end - 1] == '/') --end;
    return svg.substr(0, end) + extra + svg.substr(end);
}

// The document told to fill exactly width x height pixels, stretched if its aspect differs (a
// panel drawn wider than its art).
std::string Stretched(const std::string& svg, glm::vec2 natural, int width, int height) {
    const size_t at = svg.find("<svg");
    const size_t end = svg.find('>', at);
    if (at == std::string::npos || end == std::string::npos) return svg;
    std::string extra = fmt::format(R"( width="{}" height="{}" preserveAspectRatio="none")", width, height);
    // Without a view box a larger width and height would only enlarge the canvas around art of the
    // same size. Naming the natural size as the box makes the art scale with it.
    if (std::string_view(svg.data() + at, end - at).find("viewBox") == std::string_view::npos)
        extra += fmt::format(R"( viewBox="0 0 {} {}")", natural.x, natural.y);
    return WithRootAttributes(svg, extra);
}

// Rows [top, top + rows) of the document stretched to width x height: the same pixels as those
// rows of the whole, the view box cut to them.
std::string Band(const std::string& svg, glm::vec2 natural, int width, int height, int top, int rows) {
    const size_t at = svg.find("<svg");
    const size_t end = svg.find('>', at);
    std::optional<glm::vec4> box;
    if (at != std::string::npos && end != std::string::npos) box = ViewBox(std::string_view(svg.data() + at, end - at));
    const glm::vec4 b = box.value_or(glm::vec4(0, 0, natural.x, natural.y));
    // View box units per pixel row. With a box 100 high drawn 200 pixels high it is 0.5, so the
    // band of 25 rows from row 50 gets a box starting 25 below the box's top and 12.5 high.
    const double perRow = double(b.w) / height;
    return WithRootAttributes(
        svg, fmt::format(R"( width="{}" height="{}" preserveAspectRatio="none" viewBox="{} {} {} {}")", width, rows,
                         b.x, b.y + top * perRow, b.z, rows * perRow));
}

// The document drawn at the size it names; nullptr when it cannot be drawn.
SDL_Surface* DrawSvg(const std::string& svg) {
    // The stream reads the string's own bytes without copying them, so it is closed before the
    // string can go.
    SDL_RWops* bytes = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    SDL_Surface* drawn = bytes ? IMG_LoadSizedSVG_RW(bytes, 0, 0) : nullptr;
    if (bytes) SDL_RWclose(bytes);
    return drawn;
}

// Call it right after the failure and on the same thread: SDL keeps its last error per thread, and
// a later SDL call may replace it.
std::string UnreadableImage(const std::string& path) {
    return "could not load image " + Assets::PathOf(path) + ": " + IMG_GetError() + " (drawn as a magenta box)";
}

// The pixels of a band, as many as this many.
constexpr long kBandPixels = 65'536;

}  // namespace

bool TextureCache::IsSvg(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".svg";
}

TextureCache::TextureCache(Log& log, bool threaded, bool inFrames)
    : log_(log), format_(SDL_PIXELFORMAT_ARGB8888), mainThread_(std::this_thread::get_id()),
      worker_(threaded, inFrames) {}

void TextureCache::Warn(std::string text) {
    // The thread that constructed the cache counts as the main one, and only it writes to the log
    // directly.
    if (std::this_thread::get_id() == mainThread_) {
        log_.Warning(text);
        return;
    }
    std::lock_guard lock(warningsMutex_);
    warnings_.push_back(std::move(text));
}

void TextureCache::SayWarnings() {
    std::vector<std::string> said;
    {
        std::lock_guard lock(warningsMutex_);
        // Swapping the list out keeps the lock short: the worker can add warnings while these are
        // being logged.
        said.swap(warnings_);
    }
    for (const std::string& w : said) log_.Warning(w);
}

int TextureCache::TakeFinished(long frame, float budgetMs) {
    SayWarnings();
    const auto start = std::chrono::steady_clock::now();
    worker_.Pump(budgetMs, frame);  // without a thread, the rasters themselves are made here
    const auto budget = std::chrono::duration<float, std::milli>(budgetMs);
    int made = 0;
    for (size_t i = 0; i < waiting_.size();) {
        // The clock started before Pump, which may have used up the whole budget. Asking for made
        // > 0 still lets one texture with finished rasters through each call, so the list cannot
        // stall.
        if (made > 0 && std::chrono::steady_clock::now() - start >= budget) return made;  // the rest next frame
        Texture* texture = waiting_[i];
        // This takes every finished raster of the texture, so the count can rise by more than one
        // between looks at the clock.
        made += texture->TakeFinished(frame);
        if (texture->Waiting()) {
            ++i;
            continue;
        }
        // Cleared together with the removal, so that the texture's next submission puts it on the
        // list again. The index stays put, as the erase moves the next texture into this place.
        texture->listed_ = false;
        waiting_.erase(waiting_.begin() + std::ptrdiff_t(i));  // in order: the earliest asked first
    }
    return made;
}

std::optional<glm::vec2> TextureCache::SvgSize(std::string_view svg) {
    const size_t at = svg.find("<svg");
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view tag = svg.substr(at, svg.find('>', at) - at);
    const std::optional<float> w = Length(tag, "width"), h = Length(tag, "height");
    if (w && h) return glm::vec2(*w, *h);
    // A width or height that is there but not in plain pixels, such as "100%", gives no size even
    // if a view box exists; LoadSvg then leaves measuring to the loader.
    const bool given = tag.find(" width") != std::string_view::npos || tag.find(" height") != std::string_view::npos;
    return given ? std::nullopt : ViewBoxSize(tag);
}

// Sprites may keep a file's texture beyond the cache: it no longer reaches the worker or the list.
TextureCache::~TextureCache() {
    // Releasing also forgets rasters still on the worker. Only file textures are detached after
    // it, since those from Make are never given a worker or the list.
    ReleaseAll();
    for (auto& [key, texture] : files_) texture->SetWorker(nullptr);
}

void TextureCache::SetRenderer(SDL_Renderer* renderer) {
    renderer_ = renderer;
    // Rasters made in the renderer's own format are uploaded without a conversion.
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            const Uint32 f = info.texture_formats[i];
            // The first packed 32-bit format with alpha wins; the FOURCC test leaves out YUV
            // formats. If there is none, the format chosen before stays.
            if (SDL_ISPIXELFORMAT_ALPHA(f) && !SDL_ISPIXELFORMAT_FOURCC(f) && SDL_BYTESPERPIXEL(f) == 4) {
                format_ = f;
                break;
            }
        }
    RebuildAll();
}

std::string TextureCache::TintedSvg(std::string_view svg, Color tint) {
    std::string out;
    out.reserve(svg.size());
    for (size_t i = 0; i < svg.size(); ++i) {
        out += svg[i];
        // Only a whole attribute value, so "url(#id)" and ids stay as they are.
        if (svg[i] != '"' || i + 1 >= svg.size() || svg[i + 1] != '#') continue;
        size_t digits = 0;
        while (i + 2 + digits < svg.size() && std::isxdigit(static_cast<unsigned char>(svg[i + 2 + digits]))) ++digits;
        // Exactly three or six digits and then the closing quote: "#ff8800aa" or a value with more
        // after the colour is copied unchanged.
        if ((digits != 6 && digits != 3) || i + 2 + digits >= svg.size() || svg[i + 2 + digits] != '"') continue;
        const std::string hex(svg.substr(i + 2, digits));
        const int step = digits == 6 ? 2 : 1;
        const float k[3] = {tint.r, tint.g, tint.b};
        out += '#';
        for (int c = 0; c < 3; ++c) {
            int v = std::stoi(hex.substr(size_t(c * step), size_t(step)), nullptr, 16);
            // One digit stands for itself doubled, so f (15) becomes 255. With a tint of 0.5, 1, 1
            // the value "#f80" comes out as "#808800", as 255 * 0.5 rounds to 128. Tints above 1
            // stop at 255.
            if (step == 1) v *= 17;
            out += fmt::format("{:02x}", std::clamp(int(std::lround(v * k[c])), 0, 255));
        }
        // Leaves i on the last digit, so the loop goes on at the closing quote and copies it like
        // any other character.
        i += 1 + digits;
    }
    return out;
}

std::shared_ptr<Texture> TextureCache::Load(const std::string& path, float svgScale, Color tint) {
    // Settings that have no effect on other files are reset before the key is built, so that every
    // request for such a file shares one texture.
    if (!IsSvg(path)) {
        svgScale = 1;
        tint = Color::White();
    }
    std::string key = svgScale == 1 ? path : path + "@" + std::to_string(svgScale);
    if (tint != Color::White()) key += fmt::format("#{:.3f},{:.3f},{:.3f}", tint.r, tint.g, tint.b);
    if (auto it = files_.find(key); it != files_.end()) return it->second;
    std::shared_ptr<Texture> texture = IsSvg(path) ? LoadSvg(path, svgScale, tint) : nullptr;
    if (!texture) texture = std::make_shared<Texture>(path, [path, svgScale] { return LoadImageFile(path, svgScale); });
    // Building a scalable texture always succeeds, as nothing is drawn yet; its failures show up
    // in Rasterise or Bands. This branch is for files loaded whole.
    if (!texture->Build(renderer_, smooth_)) {
        log_.Warning(UnreadableImage(path));
        // The box replaces the file as the source, so later rebuilds neither read the file again
        // nor repeat the warning.
        texture->SetSource([] { return MagentaBox(); });
        texture->Build(renderer_, smooth_);
    }
    files_[key] = texture;
    return texture;
}

std::shared_ptr<Texture> TextureCache::LoadSvg(const std::string& path, float svgScale, Color tint) {
    std::string error;
    std::optional<std::string> text = Assets::ReadText(path, error);
    if (text && tint != Color::White()) text = TintedSvg(*text, tint);
    const std::optional<glm::vec2> natural = text ? SvgSize(*text) : std::nullopt;
    // Unreadable, or a size only rasterising tells: the whole-file path reports or measures it.
    if (!natural) return nullptr;
    // The natural size is rounded up before scaling: 33.2 at scale 0.5 becomes 34, then 17.
    // Neither side goes below 1, however small the scale.
    const glm::ivec2 size = glm::max(glm::ivec2(glm::round(glm::ceil(*natural) * svgScale)), glm::ivec2(1));
    // The callbacks share one copy of the text. It is moved from here, so the size had to be read
    // first.
    auto svg = std::make_shared<const std::string>(std::move(*text));
    // Hashed after tinting, so each tint of a file has disk cache entries of its own.
    const std::uint64_t hash = RasterCache::Hash(*svg);
    const glm::vec2 own = *natural;
    auto texture = std::make_shared<Texture>(
        path,
        [this, path, svg, hash, own](int w, int h) { return Rasterise(path, Stretched(*svg, own, w, h), hash, w, h); },
        size.x, size.y);
    // With neither a thread nor frames the texture gets no worker, and rasterises on the caller's
    // thread when prepared or drawn.
    texture->SetWorker(worker_.Threaded() || worker_.InFrames() ? &worker_ : nullptr, &waiting_);
    if (worker_.InFrames())
        texture->SetParts([this, path, svg, hash, own](int w, int h) { return Bands(path, svg, own, hash, w, h); });
    return texture;
}

Texture::Parts TextureCache::Bands(const std::string& path, std::shared_ptr<const std::string> svg, glm::vec2 natural,
                                   std::uint64_t hash, int width, int height) {
    // Rows are made a band per part into one surface; a part reads the disk cache first.
    struct Made {
        // Owned here until the job hands it over; if the raster is dropped halfway, the destructor
        // frees it with the last callback.
        SDL_Surface* surface = nullptr;
        int top = 0;
        bool done = false;
        ~Made() {
            if (surface) SDL_FreeSurface(surface);
        }
    };
    auto made = std::make_shared<Made>();
    // A band is 65 rows at 1000 pixels wide. The floor of 16 takes over above 4096 wide, so that
    // bands never get too thin to be worth parsing the document for.
    const int rows = std::max(16, int(kBandPixels / std::max(width, 1)));
    // Each call does one step and returns true once the raster is finished, after which further
    // calls do nothing. A finished raster may have a null surface, if SDL could not make one.
    auto part = [this, path, svg, natural, hash, width, height, rows, made]() {
        if (made->done) return true;
        if (!made->surface) {
            if (SDL_Surface* kept = disk_.Find(hash, width, height, format_)) {
                ++diskHits_;
                made->surface = kept;
                return made->done = true;
            }
            made->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format_);
            if (!made->surface) return made->done = true;
        }
        // The last band takes what is left: 200 rows in bands of 65 go as 65, 65, 65 and 5.
        const int n = std::min(rows, height - made->top);
        SDL_Surface* drawn = DrawSvg(Band(*svg, natural, width, height, made->top, n));
        if (!drawn) {
            Warn(UnreadableImage(path));
            // One failed band gives up the whole raster: rows already drawn are replaced by a box
            // of the full size, which is not stored on disk.
            SDL_FreeSurface(made->surface);
            made->surface = MagentaBox(width, height);
            return made->done = true;
        }
        SDL_Rect to{0, made->top, width, n};
        // Copies alpha as it is; blending would mix the band with the empty surface beneath. The
        // blit also converts to the renderer's format.
        SDL_SetSurfaceBlendMode(drawn, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(drawn, nullptr, made->surface, &to);
        SDL_FreeSurface(drawn);
        mainThreadPixels_ += long(width) * n;
        made->top += n;
        if (made->top < height) return false;
        ++rasterised_;
        disk_.Store(hash, width, height, format_, made->surface);
        return made->done = true;
    };
    // Finishes the raster in one go from wherever the parts have got to, since both share the same
    // state. Clearing the pointer passes ownership to the caller.
    auto job = [part, made]() {
        while (!part()) {}
        SDL_Surface* s = made->surface;
        made->surface = nullptr;
        return s;
    };
    return {std::move(job), std::move(part)};
}

SDL_Surface* TextureCache::Rasterise(const std::string& path, const std::string& svg, std::uint64_t hash, int width,
                                     int height) {
    if (SDL_Surface* kept = disk_.Find(hash, width, height, format_)) {
        ++diskHits_;
        return kept;
    }
    SDL_Surface* made = DrawSvg(svg);
    if (!made) {
        Warn(UnreadableImage(path));
        // Returned before the store below, so a failure is never kept on disk and drawing is tried
        // afresh next time.
        return MagentaBox(width, height);
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(made, format_, 0);
    SDL_FreeSurface(made);
    ++rasterised_;
    // This count is a plain long, unlike the atomic ones, so only the main thread may touch it.
    if (std::this_thread::get_id() == mainThread_) mainThreadPixels_ += long(width) * height;
    if (converted) disk_.Store(hash, width, height, format_, converted);
    return converted;
}

std::shared_ptr<Texture> TextureCache::Make(std::string name, Texture::Source source) {
    auto texture = std::make_shared<Texture>(std::move(name), std::move(source));
    // The result is not checked: if the source fails, the caller still gets a texture, with a null
    // handle and no magenta box.
    texture->Build(renderer_, smooth_);
    // Expired entries are swept only when the next push would make the vector grow, so the cost is
    // spread over many calls and the list stays in proportion to the live textures.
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
    // File and code textures run their source again at once, while scalable ones only drop their
    // rasters and wait to be drawn.
    ForEachLive([this](Texture& t) { t.Build(renderer_, smooth_); });
}

void TextureCache::ReleaseAll() {
    // Textures stay on the waiting list though their pending rasters are gone; the next
    // TakeFinished finds nothing waiting and takes them off.
    ForEachLive([](Texture& t) { t.Release(); });
}

}  // namespace qt
