#pragma once
// Every PNG of the game's icon that the repository carries, for the platforms that cannot draw
// assets/icon.svg themselves: the browser page (web/icons), Android (its launcher mipmaps) and
// the Linux desktop (linux/icons, installed into hicolor). app/MakeIcons writes
// them; a test holds them to the SVG.
#include "runtime/render/AppIcon.h"

struct AppIconFile {
    const char* path;  // from the repository's root
    int size;
    qt::IconShape shape;
};

inline constexpr AppIconFile kAppIconFiles[] = {
    {"web/icons/icon-192.png", 192, qt::IconShape::Rounded},
    {"web/icons/icon-512.png", 512, qt::IconShape::Rounded},
    {"web/icons/icon-maskable-192.png", 192, qt::IconShape::FullBleed},
    {"web/icons/icon-maskable-512.png", 512, qt::IconShape::FullBleed},
    {"web/icons/favicon-48.png", 48, qt::IconShape::Rounded},
    {"web/icons/apple-touch-icon-180.png", 180, qt::IconShape::FullBleed},  // iOS rounds it itself
    // The Linux desktop's hicolor sizes (the 512 one is the page's); the SVG is there too.
    {"linux/icons/quarrytrek-16.png", 16, qt::IconShape::Rounded},
    {"linux/icons/quarrytrek-24.png", 24, qt::IconShape::Rounded},
    {"linux/icons/quarrytrek-32.png", 32, qt::IconShape::Rounded},
    {"linux/icons/quarrytrek-48.png", 48, qt::IconShape::Rounded},
    {"linux/icons/quarrytrek-64.png", 64, qt::IconShape::Rounded},
    {"linux/icons/quarrytrek-128.png", 128, qt::IconShape::Rounded},
    {"linux/icons/quarrytrek-256.png", 256, qt::IconShape::Rounded},
    {"android/app/src/main/res/mipmap-mdpi/ic_launcher.png", 48, qt::IconShape::Rounded},
    {"android/app/src/main/res/mipmap-hdpi/ic_launcher.png", 72, qt::IconShape::Rounded},
    {"android/app/src/main/res/mipmap-xhdpi/ic_launcher.png", 96, qt::IconShape::Rounded},
    {"android/app/src/main/res/mipmap-xxhdpi/ic_launcher.png", 144, qt::IconShape::Rounded},
    {"android/app/src/main/res/mipmap-xxxhdpi/ic_launcher.png", 192, qt::IconShape::Rounded},
    // Android 8 and later: the adaptive icon's front layer, 108 dp (mipmap-anydpi-v26/ic_launcher.xml).
    {"android/app/src/main/res/mipmap-mdpi/ic_launcher_foreground.png", 108, qt::IconShape::AdaptiveForeground},
    {"android/app/src/main/res/mipmap-hdpi/ic_launcher_foreground.png", 162, qt::IconShape::AdaptiveForeground},
    {"android/app/src/main/res/mipmap-xhdpi/ic_launcher_foreground.png", 216, qt::IconShape::AdaptiveForeground},
    {"android/app/src/main/res/mipmap-xxhdpi/ic_launcher_foreground.png", 324, qt::IconShape::AdaptiveForeground},
    {"android/app/src/main/res/mipmap-xxxhdpi/ic_launcher_foreground.png", 432, qt::IconShape::AdaptiveForeground},
};
