#pragma once
// A disk that goes wrong on purpose, for the store's tests and soak: an SQLite VFS wrapped round
// the real one ("unix") and made the default, so the store runs its own code on it. It counts
// every change SQLite makes to the files (writes, syncs, truncations, deletions) and, from a
// chosen one on, fails it as a full disk or an I/O error would; or, after each change, calls
// back, which is how tests capture what a kill at that moment would leave on the disk.
// One per process; main thread only.
#include <functional>
#include <string>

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
};

}  // namespace qt::test
