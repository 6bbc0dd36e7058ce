#pragma once
// The window and renderer (SDL2). Headless uses the dummy video driver and a software
// renderer on an offscreen surface, through the same drawing code. Owned by the Engine.
#include <string>

#include <SDL_events.h>

namespace qt {

class Log;
class Scene;

struct GraphicsConfig {
    bool headless = false;
    int width = 1280;
    int height = 720;
};

class Graphics {
public:
    Graphics(Log& log, GraphicsConfig config);
    ~Graphics();
    bool Init();
    void HandleEvent(const SDL_Event& event);
    void Render(Scene& scene);
    bool SaveScreenshot(const std::string& path);

private:
    Log& log_;
    GraphicsConfig config_;
};

}  // namespace qt
