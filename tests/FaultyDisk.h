#pragma once
// A disk that goes wrong on purpose, for the store's tests and soak: an SQLite VFS wrapped round
// the real one ("unix") and made the default, so the store runs its own code on it. It counts
// every change SQLite makes to the files (writes, syncs, truncations, deletions) and, from a
// chosen one on, fails it as a full disk or an I/O error would; or, after each change, calls
// back, which is how tests capture what a kill at that moment would leave on the disk. It also
// keeps, per file, the bytes of its last sync and the changes since: what a power cut at that
// moment may leave (the unsynced changes lost, torn within a sector, or landed out of order).
// One per process; main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qt::test {

class FaultyDisk {
public:
    enum class Fault { None, Full, IoError };

    // Makes the VFS the default (once; later calls do nothing).
    static void Install();
    // The `at`-th change from now (counting from 1) and every one after it fails.
    static void FailFrom(int at, Fault fault);
    // Called after every change that succeeded: its number (from 1), what it was ("write",
    // "sync", "truncate", "delete") and the file's path.
    using Observer = std::function<void(int, const char*, const std::string&)>;
    static void AfterEachChange(Observer observer);
    // Back to a plain disk, the count restarted.
    static void Heal();
    static int Changes();

    // What one file went through: its bytes at its last sync (none: not on the disk for sure)
    // and the changes made to it since, in order.
    struct Change {
        enum class Kind { Write, Truncate, Delete } kind;
        std::int64_t offset;  // where a write starts; the new size of a truncation
        std::string bytes;
    };
    struct History {
        std::optional<std::string> synced;
        std::vector<Change> since;
        int made = 0;  // the order files were made in since Heal (0: there before)
    };
    using Moment = std::map<std::string, History>;  // by path
    // Every file changed while an observer watched (since Heal), as things stand now.
    static Moment Now();

    // How a power cut treats the unsynced changes of each file: all landed (a kill), none, the
    // first ones in order and then one sector torn partway, or any of their sectors in any order
    // (one of them torn).
    enum class Cut { Kept, Lost, Torn, Reordered };
    // Writes into `dir` the files (by name) that the cut leaves; `seed` picks what is kept.
    static void WriteAfterCut(const Moment& moment, Cut cut, std::uint32_t seed, const std::string& dir);
};

}  // namespace qt::test
