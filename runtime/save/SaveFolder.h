#pragma once
// Where a player's save and the picture cache live when no --data-dir names a folder: on Linux
// the XDG base folders (~/.local/share/quarrytrek/, ~/.cache/quarrytrek/), elsewhere SDL's
// per-user folder. Earlier releases kept the save in ~/.local/share/Quarrytrek/Quarrytrek/;
// AdoptOldSave moves it on the first start. Main thread, before the store opens.
#include <functional>
#include <string>

#include "runtime/core/Log.h"

namespace qt {

struct SaveFolders {
    std::string data;  // the save's folder, ending in '/'; "" when there is none
    std::string cache;  // pictures that can be made again; "" keeps them beside the save
    std::string old;  // an earlier release's save folder, to move from; "" when there was none
};

// Reads an environment variable; null when it is not set.
using EnvLookup = std::function<const char*(const char* name)>;

// Pure: the folders from XDG_DATA_HOME, XDG_CACHE_HOME and HOME. A variable that is empty or
// not an absolute path counts as unset (the XDG rule); without HOME either, "" for that folder.
SaveFolders XdgSaveFolders(const EnvLookup& env);
// This platform's folders (the process environment on Linux).
SaveFolders PlatformSaveFolders();

// Moves the save in folders.old into folders.data when data holds none yet, and says so in one
// log line. When data already has a save, the old one is left as it was (one line says where).
// Returns the folder to use: data, or old when the move failed (undone, nothing lost).
std::string AdoptOldSave(const SaveFolders& folders, Log& log);

}  // namespace qt
