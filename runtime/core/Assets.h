#pragma once
// The one way into the game's files: images, fonts and data are opened through SDL's RWops
// under one asset root, so the same code reads a folder, the assets packed into an APK or a
// browser's preloaded file system. The root is a fact of the process (where it was installed),
// chosen once at start-up; main thread only. Paths are '/'-separated and relative to the root;
// an absolute path is opened as it is (tests, user files).
#include <optional>
#include <string>
#include <vector>

struct SDL_RWops;

namespace qt {

// Where a root may come from, in the order they are tried.
struct AssetRootSources {
    std::string flag;  // --assets DIR: when given, the only choice
    std::string env;  // QUARRYTREK_ASSETS: when set (and no flag), the only choice
    std::string basePath;  // the executable's folder (SDL_GetBasePath), "" when unknown
    bool packaged = false;  // the platform serves assets by relative name (Android's APK)
};

struct AssetRootChoice {
    std::optional<std::string> root;
    std::string error;  // one line, when no root holds the game's files
};

class Assets {
public:
    static constexpr const char* kEnvVar = "QUARRYTREK_ASSETS";
    // A file every asset root holds; a folder without it is not ours.
    static constexpr const char* kMarker = "gameplay.json";

    // The first candidate that holds the marker; the flag or the variable alone when given.
    static AssetRootChoice Choose(const AssetRootSources& sources);
    static std::vector<std::string> Candidates(const AssetRootSources& sources);
    // Chooses from the process's own sources and keeps the root. False with a one-line reason.
    static bool Init(const std::string& flag, std::string& error);
    // The root in use ("" for packaged assets); chosen from the defaults on first use if Init never ran.
    static const std::string& Root();

    // The full name the platform opens (messages name it too).
    static std::string PathOf(const std::string& path);
    // Null, with SDL's error set, when the file cannot be opened. The caller closes it.
    static SDL_RWops* Open(const std::string& path);
    static bool Exists(const std::string& path);
    // The whole file; empty with `error` set when it cannot be read.
    static std::optional<std::string> ReadText(const std::string& path, std::string& error);
};

}  // namespace qt
