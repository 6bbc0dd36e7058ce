#include "runtime/save/SaveFolder.h"

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include <SDL.h>
#include <fmt/format.h>

namespace qt {
namespace fs = std::filesystem;

namespace {

constexpr const char* kName = "quarrytrek";
constexpr const char* kSaveFile = "progress.db";

// An XDG base folder: the variable when it holds an absolute path, else HOME and the fallback.
std::string BaseFolder(const EnvLookup& env, const char* variable, const char* fallback) {
    const char* value = env(variable);
    if (value && value[0] == '/') return value;
    const char* home = env("HOME");
    if (home && home[0] == '/') return std::string(home) + "/" + fallback;
    return "";
}

std::string Inside(const std::string& base, const std::string& name) {
    return base.empty() ? "" : base + "/" + name + "/";
}

bool HasSave(const fs::path& folder) {
    std::error_code ec;
    return fs::exists(folder / kSaveFile, ec) || fs::exists(folder / (std::string(kSaveFile) + "-wal"), ec);
}

// Renames every entry of `from` into `to` but the picture cache (which is simply made again);
// on a failure puts back what had moved. "" when done, else why not.
std::string MoveEntries(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) return ec.message();
    std::vector<fs::path> moved;
    for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
        const fs::path name = entry.path().filename();
        if (name == "cache" || fs::exists(to / name)) continue;
        fs::rename(entry.path(), to / name, ec);
        if (ec) break;
        moved.push_back(name);
    }
    if (!ec) return "";
    const std::string why = ec.message();
    for (const fs::path& name : moved) fs::rename(to / name, from / name, ec);
    return why;
}

// The emptied old folders go, and the cache that stayed in them; anything else keeps them.
void RemoveIfEmpty(fs::path old) {
    if (old.filename().empty()) old = old.parent_path();  // "a/b/" names b
    std::error_code ec;
    fs::remove_all(old / "cache", ec);
    if (fs::remove(old, ec)) fs::remove(old.parent_path(), ec);
}

}  // namespace

SaveFolders XdgSaveFolders(const EnvLookup& env) {
    const std::string data = BaseFolder(env, "XDG_DATA_HOME", ".local/share");
    return {Inside(data, kName), Inside(BaseFolder(env, "XDG_CACHE_HOME", ".cache"), kName),
            Inside(data, "Quarrytrek/Quarrytrek")};
}

SaveFolders PlatformSaveFolders() {
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__) && !defined(__APPLE__)
    return XdgSaveFolders([](const char* name) { return std::getenv(name); });
#else
    // The browser's saves and Android's app folder stay where SDL has always put them.
    char* path = SDL_GetPrefPath("Quarrytrek", "Quarrytrek");
    SaveFolders folders;
    if (path) folders.data = path;
    SDL_free(path);
    return folders;
#endif
}

std::string AdoptOldSave(const SaveFolders& folders, Log& log) {
    if (folders.old.empty() || folders.data.empty() || !HasSave(folders.old)) return folders.data;
    if (HasSave(folders.data)) {
        log.Info(
            fmt::format("save: {} holds the save; the older one in {} is left as it was", folders.data, folders.old));
        return folders.data;
    }
    if (std::string why = MoveEntries(folders.old, folders.data); !why.empty()) {
        log.Warning(fmt::format("save: could not move the save from {} to {} ({}); playing from {}", folders.old,
                                folders.data, why, folders.old));
        return folders.old;
    }
    RemoveIfEmpty(folders.old);
    log.Info(fmt::format("save: moved the save from {} to {}", folders.old, folders.data));
    return folders.data;
}

}  // namespace qt
