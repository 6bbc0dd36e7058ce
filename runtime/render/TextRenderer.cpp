#include "runtime/render/TextRenderer.h"

#include <algorithm>
#include <filesystem>

#include <SDL_ttf.h>

#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"
#include "runtime/render/TextureCache.h"

namespace qt {

namespace {
constexpr const char* kSystemFonts = "/usr/share/fonts/truetype/dejavu";
constexpr long kKeepFrames = 120;  // a text hidden longer than this is rendered again when shown

std::string StyleKey(const TextStyle& s) {
    return s.font + '|' + std::to_string(s.pixelSize) + '|' + (s.bold ? "b" : "") + '|' + std::to_string(s.outline) +
           '|' + std::to_string(s.wrapWidth) + '|' + std::to_string(s.align) + '|';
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

std::string TextRenderer::ResolveFont(const std::string& name) const {
    if (std::filesystem::path(name).is_absolute()) return name;
    const std::string bundled = "fonts/" + name;
    return Assets::Exists(bundled) ? bundled : std::string(kSystemFonts) + "/" + name;
}

TTF_Font* TextRenderer::Font(const TextStyle& style) {
    std::string key = style.font + '|' + std::to_string(style.pixelSize) + '|' + std::to_string(style.outline) +
                      (style.bold ? "|b" : "|");
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    std::string path = ResolveFont(style.font);
    SDL_RWops* file = Assets::Open(path);
    TTF_Font* font = file ? TTF_OpenFontRW(file, 1, style.pixelSize) : nullptr;  // the font keeps the file
    if (!font) {
        log_.Warning("could not open font " + Assets::PathOf(path) + ": " + TTF_GetError());
    } else {
        TTF_SetFontOutline(font, style.outline);
        if (style.bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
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
    SDL_Color white{255, 255, 255, 255};
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(std::max(0, style.wrapWidth)));
}

std::shared_ptr<Texture> TextRenderer::Get(const std::string& text, const TextStyle& style, bool prepare) {
    if (!ready_ || text.empty() || style.pixelSize <= 0) return nullptr;
    std::string key = StyleKey(style) + text;
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        auto texture = textures_.Make("text", [this, text, style] { return Render(text, style); });
        it = cache_.emplace(std::move(key), Entry{texture, frame_, 0}).first;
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
