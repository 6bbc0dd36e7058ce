/*
 * Sends a URL to the installed handler, or to SDL when none is set, and records it first either
 * way. Handler and URL live in function-local statics, created on first use.
 */
#include "runtime/Platform.h"

#include <SDL.h>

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

}  // namespace qt
