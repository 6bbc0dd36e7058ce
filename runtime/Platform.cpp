#include "runtime/Platform.h"
#include <SDL.h>
namespace qt {
static std::function<void(const std::string&)> g_handler;
void OpenUrl(const std::string& url) {
    if (g_handler) g_handler(url);
    else SDL_OpenURL(url.c_str());
}
namespace Platform {
void SetOpenUrlHandler(std::function<void(const std::string&)> handler) { g_handler = std::move(handler); }
}
}  // namespace qt
