/*
 * Wraps SQLite's unix file layer so that tests can make the disk fail or lose power at a chosen
 * change. Writes, truncations, syncs and deletions are counted in one global state, which decides
 * when they fail and tells the observer when they succeed. While an observer is set, each changed
 * file also gets a history: its last synced content and the changes since. Now copies those
 * histories, and WriteAfterCut turns such a copy into files a power cut could have left.
 */
#include "tests/FaultyDisk.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include <sqlite3.h>

namespace qt::test {
namespace {

struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
    int changes = 0;
    // Compared with the running total in changes, so it is an absolute position, not a countdown.
    int failFrom = 0;  // 0: never
    FaultyDisk::Fault fault = FaultyDisk::Fault::None;
    FaultyDisk::Observer observer;
    FaultyDisk::Moment files;
    int made = 0;
} g;

// The unit in which a write may reach the disk; Pieces splits writes at its multiples.
constexpr std::int64_t kSector = 512;

// A file that cannot be opened gives nullopt, which the histories treat as absent, unlike an empty
// string for an empty file.
std::optional<std::string> ReadReal(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files' histories are kept while someone watches the changes (a trial's own game).
bool Tracking() { return bool(g.observer); }

FaultyDisk::History& Track(const std::string& path) {
    auto [it, added] = g.files.try_emplace(path);
    // Taken once, when the path is first seen; later calls return the same history with its synced
    // content untouched.
    if (added) it->second.synced = ReadReal(path);  // what was there before is on the disk
    return it->second;
}

void Record(const char* path, FaultyDisk::Change change) {
    if (path && Tracking()) Track(path).since.push_back(std::move(change));
}

// SQLite allocates this block and hands it back as a sqlite3_file pointer, so base must stay the
// first member for the casts to work. The real layer's own file object sits directly behind it in
// the same block.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    const char* path;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

// Counts one change: its error when the disk is failing by now, else SQLITE_OK.
int Change(int ioError) {
    ++g.changes;
    // With failFrom at 5, changes 1 to 4 go through and the fifth and every later one fail, until
    // Heal or a new FailFrom.
    if (g.failFrom == 0 || g.changes < g.failFrom) return SQLITE_OK;
    // A full disk is reported for writes alone; other changes return their own I/O error.
    return g.fault == FaultyDisk::Fault::Full && ioError == SQLITE_IOERR_WRITE ? SQLITE_FULL : ioError;
}

// Runs after the change has landed and its history is updated, so an observer that calls Now sees
// it included. A file without a name is reported as an empty path.
int Done(int rc, sqlite3_file* file, const char* what) {
    const char* path = reinterpret_cast<File*>(file)->path;
    if (rc == SQLITE_OK && g.observer) g.observer(g.changes, what, path ? path : "");
    return rc;
}

int Close(sqlite3_file* file) {
    const int rc = Real(file)->pMethods->xClose(Real(file));
    file->pMethods = nullptr;
    return rc;
}
// Reads are not counted, so a failing disk can still be read.
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
const char* PathOf(sqlite3_file* file) { return reinterpret_cast<File*>(file)->path; }

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // A failing change returns before the real layer is called, so the file keeps its old content.
    if (const int rc = Change(SQLITE_IOERR_WRITE)) return rc;
    const int rc = Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
    // The bytes are copied into the history because SQLite may reuse its buffer after the call.
    if (rc == SQLITE_OK)
        Record(PathOf(file), {FaultyDisk::Change::Kind::Write, offset,
                              std::string(static_cast<const char*>(buffer), size_t(amount))});
    return Done(rc, file, "write");
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    if (const int rc = Change(SQLITE_IOERR_TRUNCATE)) return rc;
    const int rc = Real(file)->pMethods->xTruncate(Real(file), size);
    if (rc == SQLITE_OK) Record(PathOf(file), {FaultyDisk::Change::Kind::Truncate, size, {}});
    return Done(rc, file, "truncate");
}
int Sync(sqlite3_file* file, int flags) {
    if (const int rc = Change(SQLITE_IOERR_FSYNC)) return rc;
    const int rc = Real(file)->pMethods->xSync(Real(file), flags);
    if (rc == SQLITE_OK && PathOf(file) && Tracking()) {
        const std::string path = PathOf(file);
        FaultyDisk::History& history = Track(path);
        // Once synced, the whole real file becomes the content that survives a cut, and the
        // changes leading up to it are dropped.
        history.synced = ReadReal(path);
        history.since.clear();
        // The first sync of a journal syncs its folder too: files made there since are on the
        // disk from now on, though maybe empty, as their own writes are not synced yet.
        namespace fs = std::filesystem;
        if (path.ends_with("-journal") || path.ends_with("-wal"))
            for (auto& [other, otherHistory] : g.files)
                if (!otherHistory.synced && fs::path(other).parent_path() == fs::path(path).parent_path() &&
                    fs::exists(other))
                    otherHistory.synced.emplace();
    }
    return Done(rc, file, "sync");
}
// From here to ShmUnmap the calls pass straight to the real file, neither counted nor recorded, so
// locking and shared memory behave as usual.
int FileSize(sqlite3_file* file, sqlite3_int64* size) { return Real(file)->pMethods->xFileSize(Real(file), size); }
int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); }
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) { return Real(file)->pMethods->xDeviceCharacteristics(Real(file)); }
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) { return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag); }

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapped = reinterpret_cast<File*>(file);
    // The space behind the wrapper was reserved by szOsFile in Install.
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    wrapped->path = name;  // SQLite keeps the name alive as long as the file is open
    // Must be asked before xOpen, which may create the file. The number in made records the order
    // in which files appeared, and WriteAfterCut relies on it.
    if (name && Tracking() && !std::filesystem::exists(name)) {
        FaultyDisk::History& history = Track(name);
        if (!history.synced) history.made = ++g.made;
    }
    const int rc = g.real->xOpen(g.real, name, wrapped->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so the wrapper sets
    // it only when the real layer did.
    file->pMethods = wrapped->real->pMethods ? &g.methods : nullptr;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    if (const int rc = Change(SQLITE_IOERR_DELETE)) return rc;
    const int rc = g.real->xDelete(g.real, name, syncDir);
    if (rc != SQLITE_OK || !Tracking()) return rc;
    FaultyDisk::History& history = Track(name);
    // With the folder synced the deletion is final, so the history goes back to blank: nothing on
    // disk and nothing pending. Otherwise the deletion is one more change that a cut may lose.
    if (syncDir) {
        history = {};
    } else {
        history.since.push_back({FaultyDisk::Change::Kind::Delete, 0, {}});
    }
    if (g.observer) g.observer(g.changes, "delete", name);
    return rc;
}

// One piece the disk may land on its own: a write's share of one sector, a truncation or a deletion.
struct Piece {
    const FaultyDisk::Change* change;
    std::int64_t offset;
    // Views into the bytes held by the history, which must outlive the pieces.
    std::string_view bytes;
};

std::vector<Piece> Pieces(const FaultyDisk::History& history) {
    std::vector<Piece> pieces;
    for (const FaultyDisk::Change& change : history.since) {
        if (change.kind != FaultyDisk::Change::Kind::Write) {
            // Truncations and deletions stay whole; for a truncation the offset carries the new
            // size.
            pieces.push_back({&change, change.offset, {}});
            continue;
        }
        for (std::int64_t at = change.offset, end = change.offset + std::int64_t(change.bytes.size()); at < end;) {
            // Ends each piece at the next sector boundary: 1000 bytes written at offset 300 become
            // pieces of 212, 512 and 276 bytes.
            const std::int64_t next = std::min(end, (at / kSector + 1) * kSector);
            pieces.push_back(
                {&change, at, std::string_view(change.bytes).substr(size_t(at - change.offset), size_t(next - at))});
            at = next;
        }
    }
    return pieces;
}

// Starts from the synced content and replays, in order, the pieces that the cut lets through.
// Returns nullopt when the file would not exist.
std::optional<std::string> AfterCut(const FaultyDisk::History& history, FaultyDisk::Cut cut, std::mt19937& rng) {
    using Cut = FaultyDisk::Cut;
    std::optional<std::string> file = history.synced;
    const std::vector<Piece> pieces = Pieces(history);
    // Gives 0 to below - 1, so below must be at least 1. Write pieces are never empty, which keeps
    // the roll on their size valid.
    const auto roll = [&rng](size_t below) { return std::uniform_int_distribution<size_t>(0, below - 1)(rng); };
    // Every piece starts as kept for Kept and as lost for any other cut; the branches below then
    // mark what survives.
    std::vector<size_t> kept(pieces.size(), cut == Cut::Kept);  // 1: whole, 2: torn
    if (cut == Cut::Torn) {
        // Everything before stop lands, the piece at stop is torn and the rest is lost: four
        // pieces with stop at 2 give 1, 1, 2, 0. A stop equal to the count keeps them all.
        const size_t stop = roll(pieces.size() + 1);
        std::fill(kept.begin(), kept.begin() + std::ptrdiff_t(stop), 1);
        if (stop < pieces.size()) kept[stop] = 2;
    } else if (cut == Cut::Reordered) {
        // Each piece survives or not on its own coin toss, so a later write can land without an
        // earlier one. Half the time one piece is then torn as well.
        for (size_t& k : kept) k = roll(2);
        if (!pieces.empty() && roll(2)) kept[roll(pieces.size())] = 2;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        using Kind = FaultyDisk::Change::Kind;
        // A file deleted on a disk that never heard of it: what came after went to a new file.
        if (piece.change->kind == Kind::Delete && kept[i] != 1) break;
        if (!kept[i]) continue;
        if (piece.change->kind == Kind::Delete) {
            file.reset();
            continue;
        }
        if (!file) file.emplace();
        if (piece.change->kind == Kind::Truncate) {
            // A truncation cannot be half done, so a torn one has no effect.
            if (kept[i] == 1) file->resize(size_t(piece.offset));
            continue;
        }
        std::string_view bytes = piece.bytes;
        if (kept[i] == 2) bytes = bytes.substr(0, roll(bytes.size()));  // part of the sector
        // Growing the string fills the gap with zero bytes: if sector 0 of a new file is lost and
        // sector 1 lands, the first 512 bytes read as zeros.
        if (file->size() < size_t(piece.offset) + bytes.size()) file->resize(size_t(piece.offset) + bytes.size());
        file->replace(size_t(piece.offset), bytes.size(), bytes);
    }
    return file;
}

}  // namespace

void FaultyDisk::Install() {
    // A second call must not wrap again, or the wrapper's state would be registered anew.
    if (g.real) return;
    g.real = sqlite3_vfs_find("unix");
    // Copying the whole table keeps the real layer's other functions, so only opening and deleting
    // are replaced here.
    g.vfs = *g.real;
    g.vfs.zName = "faulty-disk";
    g.vfs.szOsFile = int(sizeof(File)) + g.real->szOsFile;
    g.vfs.xOpen = Open;
    g.vfs.xDelete = Delete;
    // Version 2 covers the shared-memory methods that write-ahead logging uses; the two null
    // entries are the memory-mapping methods of version 3.
    g.methods = sqlite3_io_methods{2,
                                   Close,
                                   Read,
                                   Write,
                                   Truncate,
                                   Sync,
                                   FileSize,
                                   Lock,
                                   Unlock,
                                   CheckReservedLock,
                                   FileControl,
                                   SectorSize,
                                   DeviceCharacteristics,
                                   ShmMap,
                                   ShmLock,
                                   ShmBarrier,
                                   ShmUnmap,
                                   nullptr,
                                   nullptr};
    // The 1 makes this the default, so databases opened without naming a file layer go through it.
    sqlite3_vfs_register(&g.vfs, 1);
}

void FaultyDisk::FailFrom(int at, Fault fault) {
    // Counts from now: after 7 changes, at = 1 makes the eighth the first to fail.
    g.failFrom = g.changes + at;
    g.fault = fault;
}

// Setting an observer also switches on the histories, so Now has nothing new to show without one.
void FaultyDisk::AfterEachChange(Observer observer) { g.observer = std::move(observer); }

// Drops the fault, the observer, the counter and the histories; the wrapper stays installed and
// the files stay as they are.
void FaultyDisk::Heal() {
    g.failFrom = 0;
    g.fault = Fault::None;
    g.observer = nullptr;
    g.changes = 0;
    g.files.clear();
    g.made = 0;
}

int FaultyDisk::Changes() { return g.changes; }

FaultyDisk::Moment FaultyDisk::Now() { return g.files; }

void FaultyDisk::WriteAfterCut(const Moment& moment, Cut cut, std::uint32_t seed, const std::string& dir) {
    // One generator serves all the files in map order, so the same moment, cut and seed give the
    // same result.
    std::mt19937 rng(seed);
    std::map<std::string, std::optional<std::string>> files;
    int newest = 0;  // the last file made that the cut leaves
    for (const auto& [path, history] : moment) {
        files[path] = AfterCut(history, cut, rng);
        if (files[path] && !history.synced) newest = std::max(newest, history.made);
    }
    for (auto& [path, bytes] : files) {
        // The folder keeps its changes in order: a file made before one that is there is there.
        const History& history = moment.at(path);
        // If the second file made survives and the first does not, the first is still written, but
        // empty: its folder entry landed and its bytes did not.
        if (!bytes && !history.synced && history.made != 0 && history.made < newest) bytes.emplace();
        if (!bytes) continue;
        // Only the file name is kept, so everything lands directly in dir, which must already
        // exist.
        std::ofstream out(std::filesystem::path(dir) / std::filesystem::path(path).filename(), std::ios::binary);
        out.write(bytes->data(), std::streamsize(bytes->size()));
    }
}

}  // namespace qt::test
