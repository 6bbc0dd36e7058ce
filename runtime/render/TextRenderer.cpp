#include "runtime/render/TextRenderer.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include <SDL_ttf.h>
#include <fmt/format.h>

#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"
#include "runtime/render/TextureCache.h"

namespace qt {

namespace {
constexpr const char* kSystemFonts = "/usr/share/fonts/truetype/dejavu";
constexpr long kKeepFrames = 120;  // a text hidden longer than this is rendered again when shown

// Into a buffer kept from text to text, so that looking a text up allocates nothing.
void StyleKey(const TextStyle& s, const std::string& text, std::string& key) {
    key.clear();
    fmt::format_to(std::back_inserter(key), "{}|{}|{}|{}|{}|{}|{:08x}|", s.font, s.pixelSize, s.bold ? "b" : "",
                   s.outline, s.wrapWidth, s.align, s.ink);
    key += text;
}

const std::string kNoFile;

// "DejaVuSans.ttf" -> "DejaVuSans-Bold.ttf"
std::string BoldFace(const std::string& font) {
    const std::filesystem::path path(font);
    return (path.parent_path() / (path.stem().string() + "-Bold" + path.extension().string())).string();
}
}  // namespace

TextRenderer::TextRenderer(Log& log, TextureCache& textures) : log_(log), textures_(textures) {}

TextRenderer::~TextRenderer() {
    cache_.clear();
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

bool TextRenderer::Init() {
    if (ready_) return true;
    ready_ = TTF_Init() == 0;
    if (!ready_) log_.Error(std::string("text rendering could not start: ") + TTF_GetError());
    return ready_;
}

// A damaged file may open and still draw nothing: a font is taken once it draws a digit.
TTF_Font* TextRenderer::OpenFont(const std::string& path, const TextStyle& style, std::string& why) const {
    SDL_RWops* file = Assets::Open(path);
    TTF_Font* font = file ? TTF_OpenFontRW(file, 1, style.pixelSize) : nullptr;  // the font keeps the file
    if (!font) {
        why = file ? TTF_GetError() : "cannot be read";
        return nullptr;
    }
    bool draws = false;
    if (SDL_Surface* probe = TTF_RenderUTF8_Blended(font, "0", SDL_Color{255, 255, 255, 255})) {
        for (int y = 0; y < probe->h && !draws; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(probe->pixels) + y * probe->pitch);
            for (int x = 0; x < probe->w && !draws; ++x) draws = (row[x] >> 24) != 0;
        }
        SDL_FreeSurface(probe);
    }
    if (draws) return font;
    why = "it draws no glyphs";
    TTF_CloseFont(font);
    return nullptr;
}

const std::string& TextRenderer::FontFile(const std::string& name) {
    if (auto it = fontFiles_.find(name); it != fontFiles_.end()) return it->second;
    std::string& chosen = fontFiles_[name];
    const std::string system = std::string(kSystemFonts) + "/" + std::filesystem::path(name).filename().string();
    const bool absolute = std::filesystem::path(name).is_absolute();
    const std::string first = absolute ? name : "fonts/" + name;
    std::string why;
    const TextStyle probe;
    if (TTF_Font* font = OpenFont(first, probe, why)) {
        TTF_CloseFont(font);
        return chosen = first;
    }
    const bool bundled = absolute || Assets::Exists(first);  // a file that was there to be used
    std::string systemWhy;
    if (TTF_Font* font = first == system ? nullptr : OpenFont(system, probe, systemWhy)) {
        TTF_CloseFont(font);
        if (bundled)
            log_.Warning(fmt::format("font {} cannot be used ({}); drawing with the system font {}",
                                     Assets::PathOf(first), why, system));
        return chosen = system;
    }
    log_.Warning(fmt::format("could not open font {}: {}", bundled ? Assets::PathOf(first) : system,
                             bundled             ? why
                             : systemWhy.empty() ? why
                                                 : systemWhy));
    return chosen;
}

TTF_Font* TextRenderer::Font(const TextStyle& style) {
    std::string key = style.font + '|' + std::to_string(style.pixelSize) + '|' + std::to_string(style.outline) +
                      (style.bold ? "|b" : "|");
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // Bold text takes the family's bold face. SDL_ttf's made-up bold is spaced by the shaper:
    // without HarfBuzz (browser, Android) every glyph gets a tenth of the size more, with it
    // (desktop) none, so the same line was a sixth wider on the phone.
    const std::string& boldPath = style.bold ? FontFile(BoldFace(style.font)) : kNoFile;
    const std::string& path = boldPath.empty() ? FontFile(style.font) : boldPath;
    std::string why;
    TTF_Font* font = path.empty() ? nullptr : OpenFont(path, style, why);
    if (font) {
        // Said outright, so that both builds lay out the same: kerning comes only from the
        // shaper with HarfBuzz and only from the old kern table without it.
        TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
        TTF_SetFontKerning(font, 0);
        TTF_SetFontOutline(font, style.outline);
        if (style.bold && boldPath.empty()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    } else if (!path.empty()) {
        log_.Warning("could not open font " + Assets::PathOf(path) + ": " + why);
    }
    fonts_[key] = font;  // a failure is remembered too, so it is reported once
    return font;
}

SDL_Surface* TextRenderer::Render(const std::string& text, const TextStyle& style) {
    TTF_Font* font = Font(style);
    if (!font) return nullptr;
    ++renderCount_;
    TTF_SetFontWrappedAlign(font, style.align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                  : style.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                     : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color ink{Uint8(style.ink >> 24), Uint8(style.ink >> 16), Uint8(style.ink >> 8), Uint8(style.ink)};
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), ink, Uint32(std::max(0, style.wrapWidth)));
}

std::shared_ptr<Texture> TextRenderer::Get(const std::string& text, const TextStyle& style, bool prepare) {
    if (!ready_ || text.empty() || style.pixelSize <= 0) return nullptr;
    StyleKey(style, text, key_);
    auto it = cache_.find(key_);
    if (it == cache_.end()) {
        auto texture = textures_.Make("text", [this, text, style] { return Render(text, style); });
        it = cache_.emplace(key_, Entry{texture, frame_, 0}).first;
    }
    it->second.lastUsed = frame_;
    if (prepare) it->second.heldBy = Texture::WarmPass();
    return it->second.texture->Handle() ? it->second.texture : nullptr;
}

void TextRenderer::EndFrame() {
    if (++frame_ % 60 != 0) return;
    std::erase_if(cache_, [this](const auto& item) {
        return frame_ - item.second.lastUsed > kKeepFrames && !Texture::Held(item.second.heldBy);
    });
}

}  // namespace qt
