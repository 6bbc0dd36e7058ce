#pragma once
// The window and renderer (SDL2). A resizable high-DPI window, or headless an offscreen
// surface with SDL's software renderer, through the same drawing code. Each frame clears the
// whole back buffer, draws the main camera's view (world renderers by sorting layer, then
// order; letterboxed in black bars unless the camera fills the screen), then its screen
// layers (the UI); the engine's render hooks draw on top before Present. Headless, scaled textures
// take the nearest pixel (linear filtering doubles the software renderer's cost). Owned by
// the Engine; main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/render/Painter.h"
#include "runtime/render/ScreenMapping.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/TextRenderer.h"
#include "runtime/render/TextureCache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace qt {

class Camera;
class Renderer;
class Log;
class Scene;

// Something Graphics draws over the world each frame, in window space (the UI).
class ScreenLayer {
public:
    virtual ~ScreenLayer() = default;
    virtual void Draw(Scene& scene, Painter& painter) = 0;
};

struct GraphicsConfig {
    bool headless = false;
    int width = 1280;  // window points (headless: the surface is that times pixelRatio)
    int height = 720;
    float pixelRatio = 1;  // headless: back-buffer pixels per window point (a phone's density)
    std::string title = "Quarrytrek";
    std::string cacheDir;  // where rasterised pictures are kept between runs ("" for nowhere)
    // Sorting layers from back to front.
    std::vector<std::string> sortingLayers = {"Default", "BackGround", "Middle", "ForeGround", "Front"};
};

class Graphics {
public:
    Graphics(Log& log, GraphicsConfig config);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Opens the window (or the offscreen surface). False, with one error line, if it cannot;
    // then every drawing call does nothing.
    bool Init();
    bool Ready() const { return renderer_ != nullptr; }
    void HandleEvent(const SDL_Event& event);
    // Drawn over the world in the order added; a layer outlives its place here.
    void AddScreenLayer(ScreenLayer& layer) { layers_.push_back(&layer); }
    // Draws the scene into the back buffer; Present shows it.
    void Render(Scene& scene);
    // The scene's first camera and the renderers in its world, found by walking its objects
    // (a scene built aside is never woken, so nothing is in its registries); null: no camera.
    Camera* WorldOf(Scene& scene, std::vector<Renderer*>& renderers) const;
    // Draws the renderer as the camera would, rehearsing (Painter::SetRehearsing): only the
    // pictures it would be drawn from are made, ahead of its scene's first frame.
    void RehearseWorld(const Camera& camera, Renderer& renderer);
    void Present();
    // Writes the frame drawn since the last Present as PNG. Refused, with an error line, when
    // this frame was not drawn: the back buffer then holds an old frame or nothing.
    bool SaveScreenshot(const std::string& path);
    int FramesDrawn() const { return framesDrawn_; }

    glm::vec2 WindowSize() const { return windowSize_; }  // points
    unsigned WindowId() const;  // SDL's id of the window, 0 headless
    // A new size in points: the window is asked for it (SDL reports it when it is done), the
    // headless surface is made again at once, with every texture. False if it cannot be.
    bool Resize(int width, int height);
    glm::vec2 OutputSize() const { return outputSize_; }  // pixels
    // The window between full screen (the desktop's resolution, no mode change) and its size
    // before; SDL reports the new size. False headless, or when the system refuses.
    bool ToggleFullscreen();
    bool Fullscreen() const;
    glm::vec2 PixelsPerPoint() const;
    // Back-buffer pixels per game unit: the game is laid out for 1280 x 720 units, scaled to
    // the screen by its width and height ratios blended geometrically (as the UI canvases are),
    // whatever the display's density. The runtime's own overlays are sized in these units.
    static constexpr glm::vec2 kReferenceUnits{1280, 720};
    float UnitScale() const;
    // The screen less its notch and rounded corners, as insets in window points (zero on a
    // desktop). The platform (the page, the Android activity) or the command line sets them;
    // each is clamped to a quarter of the window, so at least half of it stays safe.
    void SetSafeArea(Insets points);
    Insets SafeArea() const { return safeArea_; }
    // The platform's own insets in pixels (the Android activity's cutout and rounded corners),
    // from any thread; every Graphics takes the latest at its next frame, one made later too.
    static void PostPlatformSafeArea(Insets pixels);
    Insets SafeAreaPixels() const;
    ScreenMapping MappingFor(const Camera& camera) const;
    // Through the scene's main camera (identity-like when it has none).
    glm::vec3 ScreenToWorld(Scene& scene, glm::vec2 windowPoint) const;
    glm::vec2 WorldToScreen(Scene& scene, glm::vec3 world) const;

    const std::vector<std::string>& SortingLayers() const { return config_.sortingLayers; }
    void SetSortingLayers(std::vector<std::string> layers) { config_.sortingLayers = std::move(layers); }
    // Index in the list; an unknown name draws with the first layer (and is reported once).
    int SortingLayerIndex(std::string_view name);

    SpritePtr LoadSprite(const std::string& path, float pixelsPerUnit = 100, float svgScale = 1,
                         Color tint = Color::White()) {
        return Sprite::Load(textures_, path, pixelsPerUnit, svgScale, tint);
    }
    TextureCache& textures() { return textures_; }
    TextRenderer& text() { return text_; }
    Painter& painter() { return painter_; }

private:
    bool InitWindow();
    void SetWindowIcon();
    bool InitOffscreen();
    void RefreshSizes();
    void TakePlatformSafeArea();
    void DrawWorld(Scene& scene, const Camera& camera);

    Log& log_;
    GraphicsConfig config_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* offscreen_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    glm::vec2 windowSize_;
    glm::vec2 outputSize_;
    Insets safeArea_;
    unsigned platformSafeAreaSeen_ = 0;
    TextureCache textures_;
    TextRenderer text_;
    Painter painter_;
    std::vector<ScreenLayer*> layers_;
    std::vector<std::string> unknownLayers_;
    struct Sorted {
        int layer;
        int order;
        int index;  // in the registry
        Renderer* renderer;
    };
    std::vector<Sorted> sorted_;
    bool drawn_ = false;  // this frame was drawn and not yet presented
    int framesDrawn_ = 0;
};

}  // namespace qt
