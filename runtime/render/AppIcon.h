#pragma once
// The game's icon (assets/icon.svg) as pixels: the desktop window's icon, and the PNGs that the
// browser page, the Debian package and Android carry (app/MakeIcons writes them). Any thread
// that may use SDL surfaces; the caller frees the surface.
#include <string>

struct SDL_Surface;

namespace qt {

enum class IconShape {
    Rounded,  // a rounded square on transparency: windows, launchers, tabs
    FullBleed,  // the whole square: a platform cuts its own shape (maskable icons)
    // Android's adaptive icon's front layer: the square drawn smaller, centred on transparency,
    // so that the picture's centre circle of 80% fills the launcher's safe circle (66 of 108 dp).
    AdaptiveForeground,
};

inline constexpr const char* kAppIconAsset = "icon.svg";

// The icon at size x size pixels (ARGB8888), or null with `error` set.
SDL_Surface* RenderAppIcon(int size, IconShape shape, std::string& error);
// The same, written as a PNG file; false with `error` set.
bool WriteAppIconPng(int size, IconShape shape, const std::string& path, std::string& error);

}  // namespace qt
