/*
 * Opens web addresses and asks the browser page about saved data. The handler and the last address
 * are shared by the whole process; outside Emscripten builds the save functions do nothing or
 * return false.
 */
#include "runtime/core/Platform.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace qt {
namespace {

Platform::OpenUrlHandler& Handler() {
    static Platform::OpenUrlHandler handler;
    return handler;
}

std::string& LastUrl() {
    static std::string url;
    return url;
}

}  // namespace

bool OpenUrl(const std::string& url) {
    // Recorded before the attempt, so an address that failed to open is remembered too.
    LastUrl() = url;
    if (Handler()) {
        // A handler replaces the real opening, and the call then counts as successful.
        Handler()(url);
        return true;
    }
    return SDL_OpenURL(url.c_str()) == 0;
}

void Platform::SetOpenUrlHandler(OpenUrlHandler handler) { Handler() = std::move(handler); }

std::string Platform::LastOpenedUrl() { return LastUrl(); }

void Platform::PersistSaves() {
#ifdef __EMSCRIPTEN__
    // web/shell.html owns the storage: it mounted it before main and coalesces overlapping syncs.
    EM_ASM(if (Module.qtPersistSaves) Module.qtPersistSaves(););
#endif
}

bool Platform::SavesHeldByAnotherTab() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT(return Module.qtSavesElsewhere ? 1 : 0;) != 0;
#else
    return false;
#endif
}

bool Platform::TakeFailedPersist() {
#ifdef __EMSCRIPTEN__
    // Reading also clears the flag, so one failure is not reported twice.
    return EM_ASM_INT({
               const failed = Module.qtPersistFailed ? 1 : 0;
               Module.qtPersistFailed = false;
               return failed;
           }) != 0;
#else
    return false;
#endif
}

}  // namespace qt
