#pragma once
// The one claim to a save: while a copy of the game holds it, no other copy writes the save. On a
// device it is an exclusive lock on a file beside the save, which the system drops when the holder
// ends in any way (a kill, a crash, the power), so a copy that died never keeps the player out. The
// file itself stays: removing it while held would let two copies lock two different files. In a
// browser the page holds the claim for its tab (web/shell.html). Owned by the Store; main thread.
#include <string>

namespace qt {

class SaveLock {
public:
    enum class Claim { Held, HeldElsewhere, Unusable };

    SaveLock() = default;
    ~SaveLock() { Release(); }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Claims the save at `savePath` (the lock is <savePath>.lock) without waiting. Held when this
    // store may write; otherwise why() says what stands in the way, plainWhy() the same for the
    // player.
    Claim Take(const std::string& savePath);
    void Release();
    const std::string& why() const { return why_; }
    const char* plainWhy() const { return plainWhy_; }

    static std::string LockPath(const std::string& savePath) { return savePath + ".lock"; }

private:
    std::string why_;
    const char* plainWhy_ = "";
#if defined(_WIN32)
    void* handle_ = nullptr;
#elif !defined(__EMSCRIPTEN__)
    int fd_ = -1;
#endif
};

}  // namespace qt
