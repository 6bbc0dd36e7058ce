#pragma once
// The save file and what SQLite keeps beside it (-wal, -shm, -journal), handled as plain files:
// found, read and moved together, and never opened through SQLite here. Knows SQLite's file
// format just well enough to read a save that SQLite itself will not open (no writable -shm,
// another process's lock, a newer format byte). Owned by the Store; main thread only.
#include <cstdint>
#include <string>

namespace qt {

class SaveFiles {
public:
    explicit SaveFiles(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

    bool Exists() const;  // the main file
    bool AnyExists() const;  // the main file or any file beside it
    bool Empty() const;  // the main file holds no bytes

    // Why the main file cannot be a whole save by its size or header alone ("" when it may be):
    // shorter than SQLite's smallest file, or than the pages its header counts, or ending inside
    // a page, with no committed -wal that would make it whole; or a schema format SQLite lacks.
    std::string CutShort() const;

    // What the main file's header says about the format (bytes 18 and 19: the versions SQLite
    // needs to write and to read it); 0 for a file too short to have a header.
    int WriteVersion() const { return HeaderByte(18); }
    int ReadVersion() const { return HeaderByte(19); }

    // A -shm that a read-only run created read-only turns every later writer into a reader;
    // it only ever holds a cache of the -wal, so it is given write access again.
    // Returns "" when it is fine, else why it could not be mended.
    std::string MendSharedMemory() const;
    // Whether this user may write the file, or create files in the folder.
    static bool Writable(const std::string& path);

    // Renames whatever stands in place of a file of the set and is no regular file (a folder, a
    // pipe) to <name>.broken-<local time>, leaving the rest; deletes nothing. Returns what moved
    // where ("" for nothing), or "" with `error` set when something could not be moved.
    std::string SetAsideForeign(std::string& error) const;
    // The same for one path: "<name> (not a file) to <new name>" when it moved, "" when it is a
    // file or absent, or with `error` set.
    static std::string SetAsideIfNotAFile(const std::string& name, std::string& error);

    // Moves every file of the set, as it is, to <path>.broken-<local time> (a counter added when
    // that name is taken: nothing is overwritten). Returns the new name of the main file, or ""
    // with `error` set.
    std::string MoveAside(std::string& error) const;

    // The saved database as it stands: the main file with every committed change of its -wal
    // applied, in the plain (rollback journal) format so that SQLite can read it from memory.
    struct Image {
        std::string bytes;
        std::string error;  // the files could not be read
        int skippedWalFrames = 0;  // frames of the -wal's current run with a bad checksum or cut short
    };
    Image ReadImage() const;
    // The sizes and write times of the main file and its -wal: equal stamps, the same bytes (as far
    // as the file system tells).
    struct Stamp {
        std::uintmax_t size = 0, walSize = 0;
        std::int64_t written = 0, walWritten = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp Stamped() const;

    // Frames at the end of the -wal that SQLite will skip because they fail their checksum or
    // stop short (a write that never finished, or damage).
    int SkippedWalFrames() const;

private:
    int HeaderByte(int offset) const;

    std::string path_;
};

}  // namespace qt
