#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/core/Log.h"
#include "runtime/save/Store.h"
#include "tests/FaultyDisk.h"
#include "tests/TestSupport.h"

namespace qt {
namespace {

namespace fs = std::filesystem;
using test::FaultyDisk;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;
using Pairs = std::vector<std::pair<std::string, std::string>>;

struct QuietLog : Log {
    QuietLog() { SetEcho(false); }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> texts;
        for (const LogEntry& entry : Entries())
            if (entry.level == LogLevel::Warning) texts.push_back(entry.text);
        return texts;
    }
};

// Writes a file the way another program (or an older or newer game) would.
void RunSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

void SaveCash(const std::string& dir, int cash) {
    QuietLog log;
    Store store(log, dir);
    store.SetInt("cash", cash);
}

// The files a damaged progress.db was moved to, oldest name first.
std::vector<std::string> AsideFiles(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("progress.db.broken-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(StoreTest, MissingKeysAndOtherTypesReadAsTheDefault) {
    TempDir dir;
    QuietLog log;
    Store store(log, dir.path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.FilePath(), dir / "progress.db");
    EXPECT_EQ(store.GetInt("cash"), 0);
    EXPECT_EQ(store.GetInt("cash", 7), 7);
    EXPECT_EQ(store.GetString("steeringmode"), "");
    EXPECT_FALSE(store.HasKey("cash"));

    store.SetString("steeringmode", "wheel");
    store.SetInt("cash", 100);
    EXPECT_EQ(store.GetInt("steeringmode", 5), 5);
    EXPECT_EQ(store.GetString("cash", "none"), "none");
    EXPECT_TRUE(store.HasKey("steeringmode"));
    EXPECT_TRUE(store.HasKey("cash"));
    EXPECT_EQ(store.GetInt("steeringmode", 5), 5);
    // Text where a number belongs is worth one line, however often it is read.
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("\"steeringmode\" holds the text \"wheel\""), std::string::npos)
        << log.Warnings()[0];
}

TEST(StoreTest, ProgressSurvivesARestart) {
    TempDir dir;
    const Pairs expected = {
        {"", "empty key"}, {"a'); DROP TABLE progress; --", "-2147483648"},
        {"car5", "1"},     {"cash", "2147483647"},
        {"rateus", "3"},   {"steeringmode", ""},
    };
    {
        QuietLog log;
        Store store(log, dir.path());
        store.SetInt("cash", 100);
        store.SetInt("cash", 2147483647);
        store.SetInt("rateus", 1);
        store.SetString("rateus", "changes type");
        store.SetInt("rateus", 3);
        store.SetInt("car5", 1);
        store.SetString("steeringmode", "wheel");
        store.SetString("steeringmode", "");
        store.SetInt("a'); DROP TABLE progress; --", -2147483648);
        store.SetString("", "empty key");
        EXPECT_EQ(store.AllSorted(), expected);
    }
    QuietLog log;
    Store store(log, dir.path());
    EXPECT_EQ(store.AllSorted(), expected);
    EXPECT_EQ(store.GetInt("cash"), 2147483647);
    EXPECT_TRUE(log.Warnings().empty());
}

// Kept as their text, so the game can report and repair the keys it reads; a number asked of
// one says so once, and a write puts a number in its place.
TEST(StoreTest, ValuesOfATypeTheGameNeverWritesReadAsTheirText) {
    TempDir dir;
    SaveCash(dir.path(), 100);
    RunSql(dir / "progress.db",
           "INSERT INTO progress VALUES ('real', 1.5), ('blob', x'00ff'), ('wide', 4294967296), ('ok', 'text')");
    QuietLog log;
    {
        Store store(log, dir.path());
        EXPECT_EQ(
            store.AllSorted(),
            (Pairs{{"blob", "x'00FF'"}, {"cash", "100"}, {"ok", "text"}, {"real", "1.5"}, {"wide", "4294967296"}}));
        EXPECT_TRUE(log.Warnings().empty());
        EXPECT_TRUE(store.HoldsText("wide") && store.HoldsText("ok") && !store.HoldsText("cash"));
        EXPECT_EQ(store.GetInt("wide"), 0);
        EXPECT_EQ(store.GetInt("wide"), 0);
        EXPECT_EQ(log.Warnings().size(), 1u);
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("wide", 7);
    }
    QuietLog again;
    EXPECT_EQ(Store(again, dir.path()).GetInt("wide"), 7);
}

// Groups of writes, each ended by Commit() or left (an early return, an exception): what the
// game sees at once and what the file holds after a restart agree, with a data folder or without.
TEST(StoreTest, ATransactionLandsWhole) {
    using Body = std::function<void(Store&)>;
    const Pairs before = {{"cash", "100"}, {"unlockLevelNo", "1"}};
    const Pairs won = {{"cash", "600"}, {"rateus", "1"}, {"unlockLevelNo", "2"}};
    const auto win = [](Store& store) {
        store.SetInt("cash", 600);
        store.SetInt("unlockLevelNo", 2);
        store.SetInt("rateus", 1);
    };
    const std::vector<std::tuple<const char*, Body, Pairs>> cases = {
        {"committed",
         [&](Store& store) {
             Store::Transaction t(store);
             win(store);
             t.Commit();
         },
         won},
        {"left without a commit",
         [&](Store& store) {
             Store::Transaction t(store);
             win(store);
         },
         before},
        {"an exception inside",
         [&](Store& store) {
             try {
                 Store::Transaction t(store);
                 win(store);
                 throw std::runtime_error("stop");
             } catch (const std::runtime_error&) {}
         },
         before},
        {"inner committed, outer left",
         [&](Store& store) {
             Store::Transaction outer(store);
             Store::Transaction inner(store);
             win(store);
             inner.Commit();
         },
         before},
        {"inner left, outer committed",
         [&](Store& store) {
             Store::Transaction outer(store);
             store.SetInt("cash", 600);
             {
                 Store::Transaction inner(store);
                 store.SetInt("cash", 900);
                 store.SetInt("rateus", 1);
             }
             store.SetInt("unlockLevelNo", 2);
             outer.Commit();
         },
         (Pairs{{"cash", "600"}, {"unlockLevelNo", "2"}})},
    };
    for (const auto& [name, body, expected] : cases) {
        for (const bool onDisk : {true, false}) {
            SCOPED_TRACE(std::string(name) + (onDisk ? " on disk" : " in memory"));
            TempDir dir;
            {
                QuietLog log;
                Store store(log, onDisk ? dir.path() : "");
                store.SetInt("cash", 100);
                store.SetInt("unlockLevelNo", 1);
                body(store);
                EXPECT_EQ(store.AllSorted(), expected);
                store.SetInt("later", 1);  // the store goes on writing after any of them
                EXPECT_EQ(store.IsPersistent(), onDisk);
                EXPECT_EQ(log.Warnings().size(), onDisk ? 0u : 1u);
            }
            if (!onDisk) continue;
            QuietLog log;
            Pairs reopened = expected;
            reopened.insert(std::lower_bound(reopened.begin(), reopened.end(), Pairs::value_type{"later", ""}),
                            {"later", "1"});
            EXPECT_EQ(Store(log, dir.path()).AllSorted(), reopened);
        }
    }
}

// A copy of the files taken while the game still runs is what a crash or a killed app leaves.
TEST(StoreTest, EveryWriteReachesTheFileAtOnce) {
    TempDir dir, crashed;
    QuietLog log;
    Store store(log, dir.path());
    store.SetInt("cash", 600);
    for (const char* name : {"progress.db", "progress.db-wal"})
        if (fs::exists(dir / name)) fs::copy_file(dir / name, crashed / name);

    QuietLog afterCrash;
    EXPECT_EQ(Store(afterCrash, crashed.path()).GetInt("cash"), 600);
}

TEST(StoreTest, FlushFoldsEverythingIntoTheFileItself) {
    TempDir dir, copy;
    QuietLog log;
    Store store(log, dir.path());
    store.SetString("steeringmode", "wheel");
    store.Flush();
    EXPECT_EQ(fs::file_size(dir / "progress.db-wal"), 0u);
    fs::copy_file(dir / "progress.db", copy / "progress.db");

    QuietLog copyLog;
    EXPECT_EQ(Store(copyLog, copy.path()).GetString("steeringmode"), "wheel");
}

TEST(StoreTest, AnEmptyOrUnversionedFileIsUpgradedInPlace) {
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> cases = {
        {"zero bytes", [](const std::string& file) { WriteFile(file, ""); }},
        {"no tables yet", [](const std::string& file) { RunSql(file, "PRAGMA journal_mode = WAL"); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        make(dir / "progress.db");
        SaveCash(dir.path(), 300);
        QuietLog log;
        Store store(log, dir.path());
        EXPECT_EQ(store.GetInt("cash"), 300);
        EXPECT_TRUE(log.Warnings().empty());
        EXPECT_TRUE(AsideFiles(dir.path()).empty());
    }
}

std::string TruncatedStore(const std::string& dir) {
    {
        QuietLog log;
        Store store(log, dir);
        for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'x'));
    }
    const std::string file = dir + "/progress.db";
    fs::resize_file(file, fs::file_size(file) / 2);
    return ReadFile(file);
}

TEST(StoreTest, AnUnusableFileIsMovedAsideAndAFreshStoreStarts) {
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> cases = {
        {"garbage",
         [](const std::string& dir) { WriteFile(dir + "/progress.db", std::string(5000, '\x9c') + "junk"); }},
        {"truncated", [](const std::string& dir) { TruncatedStore(dir); }},
        {"newer schema",
         [](const std::string& dir) {
             SaveCash(dir, 100);
             RunSql(dir + "/progress.db", "PRAGMA user_version = 2");
         }},
        {"another program's tables",
         [](const std::string& dir) { RunSql(dir + "/progress.db", "CREATE TABLE t (x)"); }},
        {"progress table of another shape",
         [](const std::string& dir) {
             RunSql(dir + "/progress.db", "CREATE TABLE progress (k, v); PRAGMA user_version = 1");
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        make(dir.path());
        const std::string original = ReadFile(dir / "progress.db");
        {
            QuietLog log;
            Store store(log, dir.path());
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_EQ(store.GetInt("cash"), 0);
            store.SetInt("cash", 700);

            const std::vector<std::string> aside = AsideFiles(dir.path());
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(ReadFile(dir / aside[0]), original);
            ASSERT_EQ(log.Warnings().size(), 1u);
            EXPECT_NE(log.Warnings()[0].find(dir / "progress.db"), std::string::npos) << log.Warnings()[0];
            EXPECT_NE(log.Warnings()[0].find(dir / aside[0]), std::string::npos) << log.Warnings()[0];
        }
        QuietLog log;
        EXPECT_EQ(Store(log, dir.path()).GetInt("cash"), 700);
        EXPECT_TRUE(log.Warnings().empty());
    }
}

// A save that some accident left odd, and what the store must make of it: the values it holds
// after opening, whether the files went aside exactly as they were, and the one line it logs.
struct Damage {
    const char* name;
    std::function<void(const std::string& dir)> make;  // from a save holding kSaved
    Pairs holds;
    bool movedAside;
    const char* logged;  // the one warning, "" for none
};

const Pairs kSaved = {{"cash", "7600"}, {"initialvalue", "1"}, {"unlockLevelNo", "6"}};

void MakeSaved(const std::string& dir) {
    QuietLog log;
    Store store(log, dir);
    for (const auto& [key, value] : kSaved) store.SetInt(key, std::stoi(value));
}

void Poke(const std::string& file, size_t offset, char byte) {
    std::string bytes = ReadFile(file);
    bytes[offset] = byte;
    WriteFile(file, bytes);
}

// The save as a running game leaves it: the last changes only in the WAL.
void SavedWithWal(const std::string& dir, const std::function<void(Store&)>& last) {
    TempDir running;
    MakeSaved(running.path());
    QuietLog log;
    Store store(log, running.path());
    last(store);
    for (const char* name : {"progress.db", "progress.db-wal"}) fs::copy_file(running / name, dir + "/" + name);
}

TEST(StoreTest, EveryKindOfDamagedSave) {
    const Damage cases[] = {
        {"zero bytes", [](const std::string& dir) { WriteFile(dir + "/progress.db", ""); }, {}, false, "was empty"},
        {"one byte", [](const std::string& dir) { WriteFile(dir + "/progress.db", "S"); }, {}, true, "moved it to"},
        {"a first start cut off by a power cut inside its first sector, its journal beside it",
         [](const std::string& dir) {
             TempDir first;
             FaultyDisk::Install();
             FaultyDisk::AfterEachChange([&dir](int, const char* what, const std::string& path) {
                 if (std::string(what) != "write" || !path.ends_with("/progress.db") ||
                     fs::exists(dir + "/progress.db"))
                     return;
                 fs::copy_file(path + "-journal", dir + "/progress.db-journal");
                 WriteFile(dir + "/progress.db", ReadFile(path).substr(0, 233));
             });
             {
                 QuietLog log;
                 Store store(log, first.path());
             }
             FaultyDisk::Heal();
         },
         {},
         false,
         ""},
        {"cut to half",
         [](const std::string& dir) {
             MakeSaved(dir);
             fs::resize_file(dir + "/progress.db", fs::file_size(dir + "/progress.db") / 2);
         },
         {},
         true,
         "moved it to"},
        {"header magic flipped",
         [](const std::string& dir) {
             MakeSaved(dir);
             Poke(dir + "/progress.db", 0, 'X');
         },
         {},
         true,
         "moved it to"},
        {"a newer write format (byte 18 = 3)",
         [](const std::string& dir) {
             MakeSaved(dir);
             Poke(dir + "/progress.db", 18, 3);
         },
         kSaved, true, "carried its 3 values into a fresh store"},
        {"a newer read format (byte 19 = 3)",
         [](const std::string& dir) {
             MakeSaved(dir);
             Poke(dir + "/progress.db", 19, 3);
         },
         kSaved, true, "carried its 3 values into a fresh store"},
        {"another program's schema",
         [](const std::string& dir) { RunSql(dir + "/progress.db", "CREATE TABLE t (x)"); },
         {},
         true,
         "tables of another program"},
        {"a newer schema version",
         [](const std::string& dir) {
             MakeSaved(dir);
             RunSql(dir + "/progress.db", "PRAGMA user_version = 2");
         },
         {},
         true,
         "schema version 2"},
        {"a stray -wal",
         [](const std::string& dir) { WriteFile(dir + "/progress.db-wal", std::string(600, 'w')); },
         {},
         true,
         "journal files without their database"},
        {"a stray -shm",
         [](const std::string& dir) { WriteFile(dir + "/progress.db-shm", std::string(600, 's')); },
         {},
         true,
         "journal files without their database"},
        {"a WAL whose last frame fails its checksum",
         [](const std::string& dir) {
             SavedWithWal(dir, [](Store& store) {
                 store.SetInt("cash", 100);
                 store.SetInt("cash", 200);
             });
             const std::string wal = dir + "/progress.db-wal";
             Poke(wal, fs::file_size(wal) - 10, '\x55');
         },
         (Pairs{{"cash", "100"}, {"initialvalue", "1"}, {"unlockLevelNo", "6"}}), false,
         "skipped 1 damaged or unfinished frames"},
        {"a WAL cut inside its last frame",
         [](const std::string& dir) {
             SavedWithWal(dir, [](Store& store) { store.SetInt("cash", 300); });
             fs::resize_file(dir + "/progress.db-wal", fs::file_size(dir + "/progress.db-wal") - 100);
         },
         kSaved, false, "skipped 1 damaged or unfinished frames"},
        {"text, a real and a blob where numbers belong",
         [](const std::string& dir) {
             MakeSaved(dir);
             RunSql(dir + "/progress.db",
                    "UPDATE progress SET value = 'lots' WHERE key = 'cash';"
                    "INSERT INTO progress VALUES ('real', 1.5), ('blob', x'00')");
         },
         (Pairs{{"blob", "x'00'"}, {"cash", "lots"}, {"initialvalue", "1"}, {"real", "1.5"}, {"unlockLevelNo", "6"}}),
         false, ""},
        {"an integer beyond 32 bits",
         [](const std::string& dir) {
             MakeSaved(dir);
             RunSql(dir + "/progress.db", "UPDATE progress SET value = 99999999999 WHERE key = 'cash'");
         },
         (Pairs{{"cash", "99999999999"}, {"initialvalue", "1"}, {"unlockLevelNo", "6"}}), false, ""},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir.path());
        std::vector<std::pair<std::string, std::string>> before;  // every file as it was
        for (const auto& entry : fs::directory_iterator(dir.path()))
            before.emplace_back(entry.path().filename().string(), ReadFile(entry.path().string()));
        QuietLog log;
        {
            Store store(log, dir.path());
            EXPECT_EQ(store.AllSorted(), c.holds);
            EXPECT_TRUE(store.IsPersistent());
            store.SetInt("later", 1);
        }
        ASSERT_EQ(log.Warnings().size(), std::string(c.logged).empty() ? 0u : 1u);
        if (*c.logged) {
            EXPECT_NE(log.Warnings()[0].find(c.logged), std::string::npos) << log.Warnings()[0];
        }
        std::set<std::string> aside;  // each set of files moved aside, by its main name
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            std::string name = entry.path().filename().string();
            if (name.find(".broken-") == std::string::npos) continue;
            for (const char* suffix : {"-wal", "-shm", "-journal"})
                if (name.ends_with(suffix)) name.resize(name.size() - std::strlen(suffix));
            aside.insert(name);
        }
        ASSERT_EQ(aside.size(), c.movedAside ? 1u : 0u);
        if (c.movedAside)  // every file of the set, byte for byte, the -wal too
            for (const auto& [name, bytes] : before) {
                if (name.ends_with("-shm")) continue;
                EXPECT_EQ(ReadFile(dir / (*aside.begin() + name.substr(std::string("progress.db").size()))), bytes)
                    << name;
            }
        QuietLog again;
        Store reopened(again, dir.path());
        EXPECT_EQ(reopened.GetInt("later"), 1);
        // Values the store cannot use stay in the save, and say so each time.
        EXPECT_TRUE(again.Warnings().empty() || again.Warnings() == log.Warnings()) << again.Warnings()[0];
    }
}

// Every byte of the header flipped in turn: the store starts writable with at most one line, and
// holds either everything the save held or nothing, the file set aside as it was.
TEST(StoreTest, AnyHeaderByteFlipped) {
    TempDir source;
    MakeSaved(source.path());
    const std::string saved = ReadFile(source / "progress.db");
    for (size_t offset = 0; offset < 100; ++offset) {
        SCOPED_TRACE(offset);
        TempDir dir;
        std::string bytes = saved;
        bytes[offset] = char(~bytes[offset]);
        WriteFile(dir / "progress.db", bytes);
        QuietLog log;
        Store store(log, dir.path());
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_LE(log.Warnings().size(), 1u);
        const std::vector<std::string> aside = AsideFiles(dir.path());
        if (store.AllSorted().empty()) {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(ReadFile(dir / aside[0]), bytes);
        } else {
            EXPECT_EQ(store.AllSorted(), kSaved);
        }
    }
}

// A save cut short at any length: the store never fails to start, keeps writing, and what it
// holds is either nothing (the file set aside as it was) or values the save really held.
TEST(StoreTest, ASaveCutShortAnywhere) {
    TempDir source;
    {
        QuietLog log;
        Store store(log, source.path());
        for (int i = 0; i < 60; ++i) store.SetString("key" + std::to_string(i), std::string(40, char('a' + i % 26)));
    }
    const std::string full = ReadFile(source / "progress.db");
    for (size_t length = 0; length < full.size(); length += 61) {
        SCOPED_TRACE(length);
        TempDir dir;
        WriteFile(dir / "progress.db", full.substr(0, length));
        QuietLog log;
        Store store(log, dir.path());
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_LE(log.Warnings().size(), 1u);
        const std::vector<std::string> aside = AsideFiles(dir.path());
        if (!aside.empty()) {
            EXPECT_EQ(ReadFile(dir / aside[0]), full.substr(0, length));
            EXPECT_TRUE(store.AllSorted().empty());
        }
        for (const auto& [key, value] : store.AllSorted())
            EXPECT_EQ(value, std::string(40, char('a' + std::stoi(key.substr(3)) % 26))) << key;
    }
}

TEST(StoreTest, AMovedAsideFileIsNeverOverwritten) {
    TempDir dir;
    for (const char* bytes : {"first damaged file", "second damaged file"}) {
        WriteFile(dir / "progress.db", std::string(bytes) + std::string(200, '!'));
        QuietLog log;
        Store store(log, dir.path());
    }
    const std::vector<std::string> aside = AsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_TRUE(ReadFile(dir / aside[0]).starts_with("first"));
    EXPECT_TRUE(ReadFile(dir / aside[1]).starts_with("second"));
}

// A folder or a pipe where a save file belongs (a packager's mistake, a backup tool): it is
// renamed aside with what it holds, the rest of the save is kept, and the game saves again.
TEST(StoreTest, AFolderOrPipeInPlaceOfASaveFileIsMovedAside) {
    const std::pair<const char*, std::function<void(const std::string&)>> kinds[] = {
        {"a folder",
         [](const std::string& path) {
             fs::create_directory(path);
             WriteFile(path + "/inside", "kept");
         }},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"})
        for (const auto& [kind, make] : kinds) {
            SCOPED_TRACE(std::string(kind) + " named progress.db" + suffix);
            TempDir dir;
            if (*suffix) MakeSaved(dir.path());
            const std::string path = dir / (std::string("progress.db") + suffix);
            if (std::string_view(suffix) == ".lock") fs::remove(path);  // the one MakeSaved's store took
            make(path);
            {
                QuietLog log;
                Store store(log, dir.path());
                EXPECT_TRUE(store.IsPersistent());
                EXPECT_EQ(store.AllSorted(), *suffix ? kSaved : Pairs{});
                store.SetInt("later", 1);
                ASSERT_EQ(log.Warnings().size(), 1u);
                EXPECT_NE(log.Warnings()[0].find("moved " + path + " (not a file) to " + path + ".broken-"),
                          std::string::npos)
                    << log.Warnings()[0];
                EXPECT_TRUE(store.TakeNotices().empty());
            }
            int moved = 0;
            for (const auto& entry : fs::directory_iterator(dir.path()))
                if (entry.path().filename().string().starts_with(fs::path(path).filename().string() + ".broken-")) {
                    ++moved;
                    if (entry.is_directory()) {
                        EXPECT_EQ(ReadFile(entry.path() / "inside"), "kept");
                    }
                }
            EXPECT_EQ(moved, 1);
            QuietLog again;
            EXPECT_EQ(Store(again, dir.path()).GetInt("later"), 1);
            EXPECT_TRUE(again.Warnings().empty()) << again.Warnings()[0];
        }
}

// A full device, played by a limit on file size (run in a child process): the write that fails
// says so once, and the game goes on with every value in memory. Exits 0 when all held.
int WriteOnAFullDevice(const std::string& dir) {
    QuietLog log;
    Store store(log, dir);
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    store.SetString("big", std::string(200 * 1024, 'x'));
    store.SetInt("cash", 200);
    for (const std::string& warning : log.Warnings()) std::fprintf(stderr, "%s\n", warning.c_str());
    const bool kept = store.GetString("big").size() == 200 * 1024 && store.GetInt("cash") == 200;
    return kept && !store.IsPersistent() && log.Warnings().size() == 1 ? 0 : 1;
}

TEST(StoreTest, AFailedWriteKeepsProgressInMemory) {
    TempDir dir;
    SaveCash(dir.path(), 100);
    EXPECT_EXIT(std::_Exit(WriteOnAFullDevice(dir.path())), ::testing::ExitedWithCode(0),
                "cannot write to .*progress.db");
    QuietLog log;
    EXPECT_EQ(Store(log, dir.path()).GetInt("cash"), 100);
}

// Another copy of the game on the same save, adding to the cash as a level's reward does: in this
// process, in another process, or in one killed with SIGKILL. The copy that opened first writes;
// ours reads what is saved, plays on in memory and writes nothing, so neither copy loses or invents
// the other's cash; a copy that died lets go at once.
class OtherCopy {
public:
    enum Kind { kThisProcess, kAnotherProcess, kKilled };

    OtherCopy(Kind kind, const std::string& dir) : kind_(kind) {
        if (kind_ == kThisProcess) {
            store_ = std::make_unique<Store>(log_, dir);
            return;
        }
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {  // the other copy: opens, then adds 50 for every byte it reads
            close(down[1]);
            close(up[0]);
            {
                QuietLog log;
                Store store(log, dir);
                char step = store.IsPersistent() ? 'y' : 'n';
                while (write(up[1], &step, 1) == 1 && read(down[0], &step, 1) == 1 && step == 'a') {
                    store.SetInt("cash", store.GetInt("cash") + 50);
                }
            }
            std::_Exit(0);
        }
        close(down[0]);
        close(up[1]);
        to_ = down[1];
        from_ = up[0];
        Await();
    }
    ~OtherCopy() { End(); }

    bool Persistent() { return store_ ? store_->IsPersistent() : reply_ == 'y'; }
    void AddFifty() {
        if (store_) {
            store_->SetInt("cash", store_->GetInt("cash") + 50);
            return;
        }
        const char step = 'a';
        ASSERT_EQ(write(to_, &step, 1), 1);
        Await();
    }
    // A normal end, or for kKilled a SIGKILL at once.
    void End() {
        store_.reset();
        if (pid_ <= 0) return;
        if (kind_ == kKilled) kill(pid_, SIGKILL);
        close(to_);
        close(from_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    void Await() { ASSERT_EQ(read(from_, &reply_, 1), 1); }

    Kind kind_;
    QuietLog log_;
    std::unique_ptr<Store> store_;
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
    char reply_ = 0;
};

TEST(StoreTest, OneWriterPerSave) {
    const std::tuple<const char*, OtherCopy::Kind, int> cases[] = {
        {"a second store in this process", OtherCopy::kThisProcess, 500},
        {"another process", OtherCopy::kAnotherProcess, 500},
        {"another process killed while it holds the save", OtherCopy::kKilled, 450},
    };
    for (const auto& [name, kind, saved] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        SaveCash(dir.path(), 400);
        OtherCopy other(kind, dir.path());
        ASSERT_TRUE(other.Persistent());
        other.AddFifty();  // 450, in its WAL
        {
            QuietLog log;
            Store store(log, dir.path());
            EXPECT_FALSE(store.IsPersistent());
            EXPECT_EQ(store.GetInt("cash"), 450);  // what is saved, in full
            store.SetInt("cash", store.GetInt("cash") + 1000);
            if (kind != OtherCopy::kKilled) other.AddFifty();
            store.SetInt("cash", store.GetInt("cash") + 1000);
            EXPECT_EQ(store.GetInt("cash"), 2450);  // this run's progress, in memory
            ASSERT_EQ(log.Warnings().size(), 1u);
            EXPECT_NE(log.Warnings()[0].find("another copy of the game holds " + (dir / "progress.db.lock")),
                      std::string::npos)
                << log.Warnings()[0];
            EXPECT_EQ(store.TakeNotices(),
                      std::vector<std::string>{"Progress can't be saved\nAnother copy of the game is using the "
                                               "save. Keep playing: this session just won't be kept."});
            if (kind == OtherCopy::kKilled) other.End();
        }
        other.End();
        EXPECT_TRUE(AsideFiles(dir.path()).empty());
        QuietLog log;
        Store reopened(log, dir.path());
        EXPECT_TRUE(reopened.IsPersistent());
        EXPECT_EQ(reopened.GetInt("cash"), saved);
        EXPECT_TRUE(log.Warnings().empty());
    }
}

// A folder SQLite may not create files in: a path below a regular file (a mistyped --data-dir)
// or a regular file itself. Root ignores permission bits, so these stand in for a locked folder.
TEST(StoreTest, WithoutAUsableFolderProgressIsKeptInMemory) {
    TempDir dir;
    WriteFile(dir / "file", "not a folder");
    for (const std::string& dataDir : {std::string(), dir / "file/sub", dir / "file"}) {
        SCOPED_TRACE(dataDir);
        QuietLog log;
        Store store(log, dataDir);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("cash"), 0);
        store.SetInt("cash", 100);
        store.Flush();
        EXPECT_EQ(store.GetInt("cash"), 100);
        EXPECT_EQ(log.Warnings().size(), 1u);
        EXPECT_NE(log.Warnings()[0].find("in memory"), std::string::npos);
    }
    EXPECT_EQ(ReadFile(dir / "file"), "not a folder");
}

// What a player without write access to the data folder meets (run in a child process, which
// gives up root first, since root may write anywhere). Exits 0 when all held.
int PlayFromAReadOnlyFolder(const std::string& dataDir) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 3;
    QuietLog log;
    Store store(log, dataDir);
    const bool read = store.GetInt("cash") == 250;
    store.SetInt("cash", 999);
    const bool kept = store.GetInt("cash") == 999 && !store.IsPersistent();
    for (const std::string& warning : log.Warnings()) std::fprintf(stderr, "%s\n", warning.c_str());
    return read && kept && log.Warnings().size() == 1 ? 0 : 1;
}

TEST(StoreTest, AReadOnlyFolderStillReadsTheSavedProgress) {
    TempDir root;
    const std::string dataDir = root / "data";
    SaveCash(dataDir, 250);
    const std::string before = ReadFile(dataDir + "/progress.db");
    ASSERT_EQ(chmod(root.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(dataDir.c_str(), 0555), 0);

    EXPECT_EXIT(std::_Exit(PlayFromAReadOnlyFolder(dataDir)), ::testing::ExitedWithCode(0),
                "is not writable; read the saved progress");

    chmod(dataDir.c_str(), 0755);
    EXPECT_EQ(ReadFile(dataDir + "/progress.db"), before);
    // The save and the lock its writer took, nothing more.
    EXPECT_EQ(std::distance(fs::directory_iterator(dataDir), fs::directory_iterator()), 2);
}

// Runs `play` as a player without root (root may write anywhere), in a child process; exits 0
// when it returned true.
int AsAPlayer(const std::function<bool()>& play) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 3;
    return play() ? 0 : 1;
}

void GiveToThePlayer(const std::string& dir) {
    for (const auto& entry : fs::recursive_directory_iterator(dir)) (void)chown(entry.path().c_str(), 65534, 65534);
    (void)chown(dir.c_str(), 65534, 65534);
}

// A read-only folder with the latest progress only in the WAL and no -shm (a read-only mount):
// all of it is read, and nothing is left behind.
TEST(StoreTest, AReadOnlyFolderReadsTheWalToo) {
    TempDir root;
    const std::string dataDir = root / "data";
    fs::create_directories(dataDir);
    SavedWithWal(dataDir, [](Store& store) { store.SetInt("cash", 300); });
    ASSERT_EQ(chmod(root.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(dataDir.c_str(), 0555), 0);
    EXPECT_EXIT(std::_Exit(AsAPlayer([&] {
                    QuietLog log;
                    Store store(log, dataDir);
                    for (const std::string& warning : log.Warnings()) std::fprintf(stderr, "%s\n", warning.c_str());
                    return store.GetInt("cash") == 300 && !store.IsPersistent() && log.Warnings().size() == 1;
                })),
                ::testing::ExitedWithCode(0), "read the saved progress");
    chmod(dataDir.c_str(), 0755);
    EXPECT_FALSE(fs::exists(dataDir + "/progress.db-shm"));
}

// A read-only -shm, as a run on a read-only save leaves it: a writable store still saves.
TEST(StoreTest, AReadOnlyShmLeftBehindDoesNotStopSaving) {
    TempDir root;
    const std::string dataDir = root / "data";
    fs::create_directories(dataDir);
    SavedWithWal(dataDir, [](Store& store) { store.SetInt("cash", 300); });
    WriteFile(dataDir + "/progress.db-shm", std::string(32768, '\0'));
    ASSERT_EQ(chmod((dataDir + "/progress.db-shm").c_str(), 0444), 0);
    ASSERT_EQ(chmod(root.path().c_str(), 0755), 0);
    GiveToThePlayer(dataDir);
    EXPECT_EXIT(std::_Exit(AsAPlayer([&] {
                    {
                        QuietLog log;
                        Store store(log, dataDir);
                        if (!store.IsPersistent() || store.GetInt("cash") != 300) return false;
                        store.SetInt("cash", 999);
                    }
                    QuietLog log;
                    return Store(log, dataDir).GetInt("cash") == 999 && log.Warnings().empty();
                })),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qt
