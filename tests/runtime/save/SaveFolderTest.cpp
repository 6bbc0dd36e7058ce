// Where the player's save lives, and the save of an older release moved there on the first start.
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "runtime/save/SaveFolder.h"
#include "runtime/save/Store.h"
#include "tests/TestSupport.h"

namespace qt {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Checks which folders the save code derives from environment variables, and which folder
// AdoptOldSave picks to play from. The folder tests compare path strings, first through a lookup
// over a map and then through the real process environment. The move test builds each starting
// state under its own TempDir with Save, calls AdoptOldSave once, then reads the result back with
// Cash. Save and Cash each open their own Store, so the value passes between steps only through
// the folder. QuietLog turns echo off, while its entries can still be checked.
struct QuietLog : Log {
    QuietLog() { SetEcho(false); }
};

TEST(SaveFolderTest, XdgFoldersTakeOnlyAbsolutePathsAndNameTheGameOnce) {
    const struct {
        // A name left out of the map is unset, while one mapped to "" is set but empty; the lookup
        // below keeps the two apart as null and "".
        std::map<std::string, std::string> env;
        // Each path that is found ends in a slash, and stays empty when neither its XDG variable
        // nor HOME gives a base. The old folder shares the data base: /d gives both /d/quarrytrek/
        // and /d/Quarrytrek/Quarrytrek/.
        SaveFolders folders;
    } cases[] = {
        {{{"HOME", "/h"}},
         {"/h/.local/share/quarrytrek/", "/h/.cache/quarrytrek/", "/h/.local/share/Quarrytrek/Quarrytrek/"}},
        {{{"HOME", "/h"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CACHE_HOME", "/c"}},
         {"/d/quarrytrek/", "/c/quarrytrek/", "/d/Quarrytrek/Quarrytrek/"}},
        // Empty means unset; so does a relative path.
        {{{"HOME", "/h"}, {"XDG_DATA_HOME", ""}, {"XDG_CACHE_HOME", ""}},
         {"/h/.local/share/quarrytrek/", "/h/.cache/quarrytrek/", "/h/.local/share/Quarrytrek/Quarrytrek/"}},
        {{{"HOME", "/h"}, {"XDG_DATA_HOME", "share"}, {"XDG_CACHE_HOME", "./c"}},
         {"/h/.local/share/quarrytrek/", "/h/.cache/quarrytrek/", "/h/.local/share/Quarrytrek/Quarrytrek/"}},
        {{{"XDG_CACHE_HOME", "/c"}}, {"", "/c/quarrytrek/", ""}},
        {{{"HOME", ""}}, {"", "", ""}},
    };
    for (const auto& c : cases) {
        const SaveFolders got = XdgSaveFolders([&](const char* name) {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        SCOPED_TRACE(c.folders.data + " " + c.folders.cache);
        EXPECT_EQ(got.data, c.folders.data);
        EXPECT_EQ(got.cache, c.folders.cache);
        EXPECT_EQ(got.old, c.folders.old);
    }
}

// The folders of this process, read from its environment as a player's start reads them.
TEST(SaveFolderTest, PlatformFoldersFollowTheEnvironment) {
    TempDir home;
    // Empty sends the data folder back to HOME, while the absolute cache path is taken as given,
    // so one call covers both routes.
    setenv("XDG_DATA_HOME", "", 1);
    setenv("XDG_CACHE_HOME", (home / "c").c_str(), 1);
    // Copied into a string, since the setenv below may invalidate the pointer getenv returned.
    const std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", home.path().c_str(), 1);
    const SaveFolders folders = PlatformSaveFolders();
    // HOME is put back before the checks because the whole process shares the environment.
    setenv("HOME", oldHome.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(folders.data, home / ".local/share/quarrytrek/");
    EXPECT_EQ(folders.cache, home / "c/quarrytrek/");
}

// The log is declared before the store, so it is destroyed after the store that was given it.
void Save(const std::string& folder, int cash) {
    QuietLog log;
    Store store(log, folder);
    store.SetInt("cash", cash);
}

// The temporary Store is gone before the caller continues. A folder without saved cash reads as 0,
// as the "neither" case expects.
int Cash(const std::string& folder) {
    QuietLog log;
    return Store(log, folder).GetInt("cash");
}

// Never loses progress: the old save moves only to a folder without one, and a failed move leaves
// the game playing from where the save is.
TEST(SaveFolderTest, AnOlderReleasesSaveMovesOnceAndIsNeverLost) {
    enum class Expect { New, Old };
    const struct {
        const char* what;
        int oldCash;  // 0: no old save
        int newCash;  // 0: no new save
        bool blocked;  // the new folder cannot be made
        Expect plays;
        int cash;  // what the player finds
        // Also false when there was no old save, so progress.db must then be absent from the old
        // folder too.
        bool oldStays;
        const char* line;
    } cases[] = {
        {"only an old save", 700, 0, false, Expect::New, 700, false, "save: moved the save from "},
        {"both", 700, 40, false, Expect::New, 40, true, "holds the save; the older one in "},
        {"only a new save", 0, 40, false, Expect::New, 40, false, ""},
        {"neither", 0, 0, false, Expect::New, 0, false, ""},
        {"a move that fails", 700, 0, true, Expect::Old, 700, true, "save: could not move the save from "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir root;
        const SaveFolders folders{root / "share/quarrytrek/", root / "cache/quarrytrek/",
                                  root / "share/Quarrytrek/Quarrytrek/"};
        if (c.oldCash) {
            Save(folders.old, c.oldCash);
            // More than the save itself lies in the old folder, so it can only disappear if nested
            // folders and set-aside files are dealt with as well.
            fs::create_directories(folders.old + "cache/images");
            test::WriteFile(folders.old + "progress.db.broken-1", "set aside earlier");
        }
        if (c.newCash) Save(folders.data, c.newCash);
        // A plain file holds the name, so no directory can be made there. The old save written
        // above has already created the share folder.
        if (c.blocked) test::WriteFile(root / "share/quarrytrek", "a file where the folder goes");
        QuietLog log;
        const std::string plays = AdoptOldSave(folders, log);
        EXPECT_EQ(plays, c.plays == Expect::New ? folders.data : folders.old);
        EXPECT_EQ(Cash(plays), c.cash);
        EXPECT_EQ(fs::exists(folders.old + "progress.db"), c.oldStays);
        if (c.oldStays) {
            EXPECT_EQ(Cash(folders.old), c.oldCash) << "the old save is left as it was";
        }
        if (c.oldCash && !c.oldStays) {
            EXPECT_TRUE(fs::exists(folders.data + "progress.db.broken-1")) << "set-aside saves move too";
            EXPECT_FALSE(fs::exists(root / "share/Quarrytrek")) << "the emptied old folders go";
        }
        // An empty line expects no entry at all. This count carries that case, because the search
        // below finds an empty string in any text.
        EXPECT_EQ(log.Entries().size(), *c.line ? 1u : 0u);
        const std::string said = log.Entries().empty() ? "" : log.Entries().front().text;
        EXPECT_NE(said.find(c.line), std::string::npos) << said;
    }
}

}  // namespace
}  // namespace qt
