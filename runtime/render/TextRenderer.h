#pragma once
// Text to textures with SDL2_ttf. Each distinct string and style (its ink included) is rendered
// once and the texture reused for as long as it keeps being drawn; white ink can be tinted when
// drawn, so a changing colour renders nothing. Owned by Graphics; main thread only. Sizes in
// back-buffer pixels. Fonts are looked up in the assets' fonts/, then in the system's DejaVu folder
// (also when the bundled file is damaged).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "runtime/render/Texture.h"

// SDL_ttf's own declaration, word for word.
typedef struct _TTF_Font TTF_Font;  // NOLINT(modernize-use-using,bugprone-reserved-identifier)

namespace qt {

class Log;
class TextureCache;

struct TextStyle {
    std::string font = "DejaVuSans.ttf";
    int pixelSize = 14;
    bool bold = false;
    int outline = 0;  // > 0: the texture holds the glyphs' outline this many pixels thick
    int wrapWidth = 0;  // pixels; 0 breaks lines only at '\n'
    int align = 0;  // lines of a wrapped text: 0 left, 1 centre, 2 right
    // The glyphs' colour and opacity, 0xRRGGBBAA. A text drawn in its own colour is a plain
    // copy; a white one tinted when drawn goes through the renderer's much slower modulating copy.
    std::uint32_t ink = 0xffffffff;
};

class TextRenderer {
public:
    TextRenderer(Log& log, TextureCache& textures);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool Init();
    // The text in white, or null (empty text, a font that cannot be opened). While a
    // warm-up pass runs (Texture::BeginWarmPass) the texts it asks for are kept, shown or not.
    std::shared_ptr<Texture> Get(const std::string& text, const TextStyle& style, bool prepare = false);
    // Forgets the textures that have not been drawn for a while. Once per frame.
    void EndFrame();

    // Strings rendered by SDL2_ttf so far (first renders and rebuilds after a device reset).
    long renderCount() const { return renderCount_; }
    size_t CachedCount() const { return cache_.size(); }

private:
    struct Entry {
        std::shared_ptr<Texture> texture;
        long lastUsed;
        long heldBy = 0;  // the warm-up pass that prepared it
    };
    TTF_Font* Font(const TextStyle& style);
    // The file a font name is drawn from: the bundled one while it draws, else the system's; the
    // choice is made (and a damaged file reported) once per name. "" when neither opens.
    const std::string& FontFile(const std::string& name);
    TTF_Font* OpenFont(const std::string& path, const TextStyle& style, std::string& why) const;
    SDL_Surface* Render(const std::string& text, const TextStyle& style);

    Log& log_;
    TextureCache& textures_;
    bool ready_ = false;
    std::map<std::string, TTF_Font*> fonts_;
    std::map<std::string, std::string> fontFiles_;
    std::unordered_map<std::string, Entry> cache_;
    std::string key_;  // the key being looked up
    long frame_ = 0;
    long renderCount_ = 0;
};

}  // namespace qt
