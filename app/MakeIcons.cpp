// quarrytrek-icons ROOT: draws assets/icon.svg into every PNG of AppIcons.h under ROOT (the
// repository). scripts/icons runs it after the SVG changed.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/AppIcons.h"
#include "runtime/core/Assets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quarrytrek-icons REPOSITORY_ROOT\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::string error;
    if (!qt::Assets::Init((root / "assets").string(), error)) {
        std::fprintf(stderr, "quarrytrek-icons: %s\n", error.c_str());
        return 2;
    }
    for (const AppIconFile& file : kAppIconFiles) {
        const std::filesystem::path out = root / file.path;
        std::filesystem::create_directories(out.parent_path());
        if (!qt::WriteAppIconPng(file.size, file.shape, out.string(), error)) {
            std::fprintf(stderr, "quarrytrek-icons: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s (%dx%d)\n", file.path, file.size, file.size);
    }
    return 0;
}
