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
    LastUrl() = url;
    if (Handler()) {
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

}  // namespace qt
