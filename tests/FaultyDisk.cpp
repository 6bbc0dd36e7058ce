#include "tests/FaultyDisk.h"

#include <cstring>

#include <sqlite3.h>

namespace qt::test {
namespace {

struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
    int changes = 0;
    int failFrom = 0;  // 0: never
    FaultyDisk::Fault fault = FaultyDisk::Fault::None;
    FaultyDisk::Observer observer;
} g;

struct File {
    sqlite3_file base;
    sqlite3_file* real;
    const char* path;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

// Counts one change: its error when the disk is failing by now, else SQLITE_OK.
int Change(int ioError) {
    ++g.changes;
    if (g.failFrom == 0 || g.changes < g.failFrom) return SQLITE_OK;
    return g.fault == FaultyDisk::Fault::Full && ioError == SQLITE_IOERR_WRITE ? SQLITE_FULL : ioError;
}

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
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (const int rc = Change(SQLITE_IOERR_WRITE)) return rc;
    return Done(Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset), file, "write");
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    if (const int rc = Change(SQLITE_IOERR_TRUNCATE)) return rc;
    return Done(Real(file)->pMethods->xTruncate(Real(file), size), file, "truncate");
}
int Sync(sqlite3_file* file, int flags) {
    if (const int rc = Change(SQLITE_IOERR_FSYNC)) return rc;
    return Done(Real(file)->pMethods->xSync(Real(file), flags), file, "sync");
}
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
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    wrapped->path = name;  // SQLite keeps the name alive as long as the file is open
    const int rc = g.real->xOpen(g.real, name, wrapped->real, flags, outFlags);
    file->pMethods = wrapped->real->pMethods ? &g.methods : nullptr;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    if (const int rc = Change(SQLITE_IOERR_DELETE)) return rc;
    const int rc = g.real->xDelete(g.real, name, syncDir);
    if (rc == SQLITE_OK && g.observer) g.observer(g.changes, "delete", name);
    return rc;
}

}  // namespace

void FaultyDisk::Install() {
    if (g.real) return;
    g.real = sqlite3_vfs_find("unix");
    g.vfs = *g.real;
    g.vfs.zName = "faulty-disk";
    g.vfs.szOsFile = int(sizeof(File)) + g.real->szOsFile;
    g.vfs.xOpen = Open;
    g.vfs.xDelete = Delete;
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
    sqlite3_vfs_register(&g.vfs, 1);
}

void FaultyDisk::FailFrom(int at, Fault fault) {
    g.failFrom = g.changes + at;
    g.fault = fault;
}

void FaultyDisk::AfterEachChange(Observer observer) { g.observer = std::move(observer); }

void FaultyDisk::Heal() {
    g.failFrom = 0;
    g.fault = Fault::None;
    g.observer = nullptr;
    g.changes = 0;
}

int FaultyDisk::Changes() { return g.changes; }

}  // namespace qt::test
