/*
 * Finds the folder or package that holds the game's files and opens files under it. Candidate
 * roots come from the flag, the environment or the platform, and the first one in which the marker
 * file opens wins. Init stores the winner in one process-wide slot; Root fills that slot itself if
 * it is still empty, and PathOf, Open, Exists and ReadText resolve relative names through it. Init
 * therefore has to run before the first file is opened, or its flag comes too late for that file.
 */
#include "runtime/core/Assets.h"

#include <cstdlib>
#include <filesystem>

#include <SDL.h>

namespace qt {

namespace {

// An empty optional means no root is chosen yet, which differs from a chosen "" for packaged
// assets.
std::optional<std::string>& ChosenRoot() {
    static std::optional<std::string> root;
    return root;
}

// An empty folder must give the bare name: "/gameplay.json" would leave the package for the file
// system root.
std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Opened directly: the root is not chosen yet.
bool HoldsAssets(const std::string& dir) {
    SDL_RWops* file = SDL_RWFromFile(Join(dir, Assets::kMarker).c_str(), "rb");
    if (file) SDL_RWclose(file);
    return file != nullptr;
}

std::string BasePath() {
    char* base = SDL_GetBasePath();  // needs no SDL_Init; null where the platform cannot tell
    std::string path = base ? base : "";
    SDL_free(base);
    return path;
}

AssetRootSources ProcessSources(const std::string& flag) {
    AssetRootSources s;
    s.flag = flag;
    // An unset variable and an empty one count the same.
    const char* env = std::getenv(Assets::kEnvVar);
    s.env = env ? env : "";
#ifdef __ANDROID__
    s.packaged = true;
#else
    s.basePath = BasePath();
#endif
    return s;
}

}  // namespace

std::vector<std::string> Assets::Candidates(const AssetRootSources& s) {
    if (!s.flag.empty()) return {s.flag};
    if (!s.env.empty()) return {s.env};
    std::vector<std::string> list;
    if (s.packaged) list.emplace_back("");
    if (!s.basePath.empty()) {
        list.push_back(Join(s.basePath, "assets"));  // a build folder, a web build, a zip
        list.push_back(Join(s.basePath, "../share/quarrytrek"));  // an installed copy: PREFIX/bin + PREFIX/share
    }
    return list;
}

AssetRootChoice Assets::Choose(const AssetRootSources& s) {
    const std::vector<std::string> candidates = Candidates(s);
    for (const std::string& dir : candidates)
        if (HoldsAssets(dir)) return {dir, ""};
    if (!s.flag.empty()) return {std::nullopt, "--assets " + s.flag + " holds no game assets (no " + kMarker + ")"};
    if (!s.env.empty())
        return {std::nullopt, std::string(kEnvVar) + "=" + s.env + " holds no game assets (no " + kMarker + ")"};
    std::string tried;
    for (const std::string& dir : candidates)
        tried += (tried.empty() ? "" : ", ") + (dir.empty() ? "the package" : dir);
    return {std::nullopt, "no game assets found (looked in " + (tried.empty() ? "nowhere" : tried) +
                              "); pass --assets DIR or set " + kEnvVar};
}

bool Assets::Init(const std::string& flag, std::string& error) {
    AssetRootChoice choice = Choose(ProcessSources(flag));
    error = choice.error;
    // Made absolute so a later change of folder cannot move it; "" (packaged) stays as it is.
    if (choice.root && !choice.root->empty())
        choice.root = std::filesystem::absolute(*choice.root).lexically_normal().string();
    // A failed choice leaves an earlier root in place.
    if (choice.root) ChosenRoot() = choice.root;
    return choice.root.has_value();
}

const std::string& Assets::Root() {
    // When nothing is found the relative "assets" is stored too, so the search runs once and later
    // calls return the same string.
    if (!ChosenRoot()) ChosenRoot() = Choose(ProcessSources("")).root.value_or("assets");
    return *ChosenRoot();
}

std::string Assets::PathOf(const std::string& path) {
    // An empty path stays empty instead of naming the root folder.
    if (path.empty() || std::filesystem::path(path).is_absolute()) return path;
    return Join(Root(), path);
}

SDL_RWops* Assets::Open(const std::string& path) { return SDL_RWFromFile(PathOf(path).c_str(), "rb"); }

bool Assets::Exists(const std::string& path) {
    SDL_RWops* file = Open(path);
    if (file) SDL_RWclose(file);
    return file != nullptr;
}

std::optional<std::string> Assets::ReadText(const std::string& path, std::string& error) {
    SDL_RWops* file = Open(path);
    if (!file) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    size_t n;
    while ((n = SDL_RWread(file, buffer, 1, sizeof buffer)) > 0) text.append(buffer, n);
    SDL_RWclose(file);
    return text;
}

}  // namespace qt
