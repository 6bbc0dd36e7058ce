#include "runtime/save/SaveLock.h"

#include <cerrno>
#include <system_error>

#include "runtime/core/Platform.h"

#if defined(_WIN32)
#include <windows.h>
#elif !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qt {
namespace {

[[maybe_unused]] constexpr const char* kAnotherCopy = "Another copy of the game is using the save.";

}  // namespace

SaveLock::Claim SaveLock::Take(const std::string& savePath) {
    Release();
    why_.clear();
    plainWhy_ = "The save can't be written.";
#if defined(__EMSCRIPTEN__)
    // Tabs share one storage that no file lock reaches across; the page asked for the claim
    // before main and keeps it for as long as the tab lives.
    (void)savePath;
    if (Platform::SavesHeldByAnotherTab()) {
        why_ = "the game is open in another tab";
        plainWhy_ = "The game is open in another tab.";
        return Claim::HeldElsewhere;
    }
    return Claim::Held;
#elif defined(_WIN32)
    // A handle shared with nobody; Windows closes it when the process ends.
    const std::string path = LockPath(savePath);
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const bool taken = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
        why_ = taken ? "another copy of the game holds " + path : "cannot open " + path;
        if (taken) plainWhy_ = kAnotherCopy;
        return taken ? Claim::HeldElsewhere : Claim::Unusable;
    }
    handle_ = handle;
    return Claim::Held;
#else
    // flock, not fcntl: its lock belongs to this open file, so a second store in the same process
    // is refused too, and SQLite's own fcntl locks on the save never meet it.
    const std::string path = LockPath(savePath);
    // Never waits: a pipe put in its place opens at once and is refused as no file.
    const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        why_ = "cannot open " + path + " (" + std::generic_category().message(errno) + ")";
        return Claim::Unusable;
    }
    struct stat file {};
    if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        why_ = path + " is not a file";
        close(fd);
        return Claim::Unusable;
    }
    int rc = 0;
    do rc = flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool taken = errno == EWOULDBLOCK;
        why_ = taken ? "another copy of the game holds " + path
                     : "cannot lock " + path + " (" + std::generic_category().message(errno) + ")";
        if (taken) plainWhy_ = kAnotherCopy;
        close(fd);
        return taken ? Claim::HeldElsewhere : Claim::Unusable;
    }
    fd_ = fd;
    return Claim::Held;
#endif
}

void SaveLock::Release() {
#if defined(_WIN32)
    if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
#elif !defined(__EMSCRIPTEN__)
    if (fd_ >= 0) close(fd_);  // closing the only descriptor drops the lock
    fd_ = -1;
#endif
}

}  // namespace qt
