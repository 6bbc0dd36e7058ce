/*
 * Keeps the log and configuration it is given. SaveScreenshot logs a warning with the path and
 * returns false, as no file is written.
 */
#include "runtime/Graphics.h"

#include "runtime/Log.h"

namespace qt {

Graphics::Graphics(Log& log, GraphicsConfig config) : log_(log), config_(config) {}
Graphics::~Graphics() = default;
bool Graphics::Init() { return true; }
void Graphics::HandleEvent(const SDL_Event&) {}
void Graphics::Render(Scene&) {}
bool Graphics::SaveScreenshot(const std::string& path) {
    log_.Warning("screenshots are not available yet: " + path);
    return false;
}

}  // namespace qt
