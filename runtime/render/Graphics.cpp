/*
 * Opens an SDL renderer on a window, or on a surface in memory when headless, and draws scenes
 * with it. Render hands the main camera's world and then the screen layers to the painter, and
 * Present finishes the painter's work and shows the frame; a screenshot has to fall between the
 * two. Sizes are kept both in window points and in output pixels, refreshed at each Render. Safe
 * insets posted by another thread wait under a lock until such a refresh takes them. Textures and
 * painter must let go of a renderer before it is destroyed, both at the end and when the headless
 * screen is resized.
 */
#include "runtime/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include <SDL.h>
#include <SDL_image.h>
#ifdef __ANDROID__
#include <jni.h>
#endif

#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/AppIcon.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Renderer.h"

namespace {
// The platform's latest safe insets in pixels, posted from its own thread. The four edges and
// the version change under one lock, so the main thread never takes half of one update and
// half of the next. Version 0: nothing posted yet.
struct PlatformSafeArea {
    std::mutex lock;
    qt::Insets pixels;
    unsigned version = 0;
};
// A function's static is built on first use, even when threads race for it, so the platform may
// post before a Graphics exists.
PlatformSafeArea& Posted() {
    static PlatformSafeArea posted;
    return posted;
}
}  // namespace

#ifdef __ANDROID__
// The Java side finds this function by its exported name, built from package, class and method;
// renaming either side alone breaks the link.
extern "C" JNIEXPORT void JNICALL Java_com_quarrytrek_game_QuarrytrekActivity_nativeSetSafeArea(JNIEnv*, jclass, jint l,
                                                                                                jint t, jint r,
                                                                                                jint b) {
    qt::Graphics::PostPlatformSafeArea({float(l), float(t), float(r), float(b)});
}
#endif

namespace qt {

namespace {
// Headless, a 640 by 360 screen at ratio 2 gets 1280 by 720 pixels, and a ratio of 10 is held to
// 4. A window starts at 1 until RefreshSizes asks SDL for the real output.
float Density(const GraphicsConfig& config) {
    return config.headless ? std::clamp(config.pixelRatio, 0.5f, 4.0f) : 1.0f;
}
}  // namespace

// Later initialisers read config_, windowSize_ and textures_. Members are built in the order the
// class declares them, so that order must match these dependencies. The window and renderer wait
// for Init.
Graphics::Graphics(Log& log, GraphicsConfig config)
    : log_(log), config_(std::move(config)), windowSize_(config_.width, config_.height),
      outputSize_(glm::round(windowSize_ * Density(config_))), textures_(log), text_(log, textures_) {
    textures_.SetCacheFolder(config_.cacheDir);
}

Graphics::~Graphics() {
    // Textures belong to the renderer: let go of them while it still exists.
    textures_.ReleaseAll();
    painter_.Release();
    // The renderer goes before the window or surface it draws into.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (offscreen_) SDL_FreeSurface(offscreen_);
    if (renderer_) IMG_Quit();
}

// A second call after success changes nothing.
bool Graphics::Init() {
    if (renderer_) return true;
    if (!(config_.headless ? InitOffscreen() : InitWindow())) {
        log_.Error(std::string("graphics could not start: ") + SDL_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    text_.Init();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Headless, the painter also gets the surface behind the renderer, so that pixels can be
    // blended there directly.
    painter_.SetRenderer(renderer_, offscreen_);
    painter_.SetTextures(&textures_);
    textures_.SetSmooth(!config_.headless);
    textures_.SetRenderer(renderer_);
    RefreshSizes();
    return true;
}

bool Graphics::InitWindow() {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __ANDROID__
    // Full screen is what hides the status and navigation bars (SDL keeps them hidden, immersive,
    // when they were swiped in). A resizable window would let SDL turn the activity any way up:
    // the game stays in the manifest's landscape, either side.
    flags |= SDL_WINDOW_FULLSCREEN;
    // Hints have to be set before the window is created to take effect on it.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // The back key is the game's (the exit and pause dialogs), not the activity's to finish.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
#endif
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                               config_.height, flags);
    if (!window_) return false;
    SetWindowIcon();
    // Tries the GPU first; a machine without a usable driver still gets the software renderer.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    return renderer_ != nullptr;
}

bool Graphics::ToggleFullscreen() {
    if (!window_) return false;
    const Uint32 mode = Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, mode) == 0) return true;
    log_.Warning(std::string("full screen: ") + SDL_GetError());
    return false;
}

// The desktop flag includes the plain full-screen bit, so this test holds for either kind of full
// screen.
bool Graphics::Fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// The browser and Android show their own icons (the page's, the APK's).
void Graphics::SetWindowIcon() {
#if !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
    std::string error;
    SDL_Surface* icon = RenderAppIcon(128, IconShape::Rounded, error);
    if (!icon) {
        log_.Warning(error + " (the window keeps the system's icon)");
        return;
    }
    // SDL makes its own copy, so the surface can be freed straight after.
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
#endif
}

bool Graphics::InitOffscreen() {
    // At least one pixel each way, even if the configured size rounds to 0.
    offscreen_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, int(outputSize_.x)), std::max(1, int(outputSize_.y)), 32,
                                                SDL_PIXELFORMAT_ARGB8888);
    if (!offscreen_) return false;
    renderer_ = SDL_CreateSoftwareRenderer(offscreen_);
    return renderer_ != nullptr;
}

// SDL never gives a window the id 0, so it stands for no window.
unsigned Graphics::WindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

// With a window this only asks for the size, and the sizes kept here follow in RefreshSizes.
// Headless, the new surface and renderer are both made before the old ones are touched, so a
// failure leaves the old screen working.
bool Graphics::Resize(int width, int height) {
    if (window_) {
        SDL_SetWindowSize(window_, width, height);
        return true;
    }
    if (!offscreen_) return false;
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = pixels ? SDL_CreateSoftwareRenderer(pixels) : nullptr;
    if (!renderer) {
        log_.Error(std::string("cannot resize the screen: ") + SDL_GetError());
        if (pixels) SDL_FreeSurface(pixels);
        return false;
    }
    // Textures belong to their renderer: let go of them first, then make them again for the new one.
    textures_.ReleaseAll();
    painter_.Release();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(offscreen_);
    offscreen_ = pixels;
    renderer_ = renderer;
    // A new renderer starts without blending, so Init's setting is repeated.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    painter_.SetRenderer(renderer_, offscreen_);
    textures_.SetRenderer(renderer_);
    windowSize_ = outputSize_ = {width, height};
    return true;
}

void Graphics::RefreshSizes() {
    if (window_) {  // the offscreen surface never changes size
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
        // Sizes of 0 are passed over and the last good ones stay.
        if (w > 0 && h > 0 && pw > 0 && ph > 0) {
            windowSize_ = {w, h};
            outputSize_ = {pw, ph};
        }
    }
    // Comes after the sizes, because the insets are turned from pixels into points with the
    // current ratio.
    TakePlatformSafeArea();
}

// Only stores the values, so the calling thread never touches the renderer or the sizes. Of
// several posts between two refreshes, just the last is seen.
void Graphics::PostPlatformSafeArea(Insets pixels) {
    PlatformSafeArea& posted = Posted();
    const std::lock_guard<std::mutex> hold(posted.lock);
    posted.pixels = pixels;
    ++posted.version;
}

void Graphics::TakePlatformSafeArea() {
    Insets pixels;
    {
        PlatformSafeArea& posted = Posted();
        const std::lock_guard<std::mutex> hold(posted.lock);
        // Nothing new since the last look. The lock covers only this check and the copy, and is
        // released before the insets are converted.
        if (posted.version == platformSafeAreaSeen_) return;
        platformSafeAreaSeen_ = posted.version;
        pixels = posted.pixels;
    }
    // At 2 pixels to a point, a left inset of 96 pixels becomes 48 points.
    const glm::vec2 perPoint = PixelsPerPoint();
    SetSafeArea(
        {pixels.left / perPoint.x, pixels.top / perPoint.y, pixels.right / perPoint.x, pixels.bottom / perPoint.y});
}

void Graphics::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // After a reset the pixels held on the graphics device may be gone, so textures are
            // made again and the painter drops what it kept.
            textures_.RebuildAll();
            painter_.Forget();
            log_.Info("render device reset: textures rebuilt");
            break;
        case SDL_WINDOWEVENT:
            // SDL sends this event for sizes set by the program as well as by the user, so Resize
            // on a window ends up here too.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSizes();
            break;
        default:
            break;
    }
}

glm::vec2 Graphics::PixelsPerPoint() const { return outputSize_ / glm::max(windowSize_, glm::vec2(1, 1)); }

// The geometric mean of the two ratios, so width and height count equally: ratios of 2 and 1 give
// about 1.41. The lower bound of one pixel keeps the scale above 0.
float Graphics::UnitScale() const {
    const glm::vec2 ratio = glm::max(outputSize_, glm::vec2(1, 1)) / kReferenceUnits;
    return std::sqrt(ratio.x * ratio.y);
}

// Each edge may take at most a quarter of its side, so opposite edges leave at least half the
// window. In a window of 800 by 400 points, left stops at 200 and top at 100; negative and
// non-finite values become 0.
void Graphics::SetSafeArea(Insets points) {
    const glm::vec2 most = windowSize_ * 0.25f;
    auto clamp = [](float v, float limit) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, limit); };
    safeArea_ = {clamp(points.left, most.x), clamp(points.top, most.y), clamp(points.right, most.x),
                 clamp(points.bottom, most.y)};
}

Insets Graphics::SafeAreaPixels() const {
    const glm::vec2 k = PixelsPerPoint();
    return {safeArea_.left * k.x, safeArea_.top * k.y, safeArea_.right * k.x, safeArea_.bottom * k.y};
}

ScreenMapping Graphics::MappingFor(const Camera& camera) const {
    const ScreenMapping frame(windowSize_, outputSize_, camera.aspect, glm::vec2(camera.transform().Position()),
                              camera.orthographicSize);
    return camera.fillScreen ? frame.Widened({0, 0, outputSize_.x, outputSize_.y}) : frame;
}

// Without a main camera the point comes back unchanged, with z 0.
glm::vec3 Graphics::ScreenToWorld(Scene& scene, glm::vec2 windowPoint) const {
    const Camera* camera = Camera::Main(scene);
    return camera ? camera->ScreenToWorldPoint(windowPoint) : glm::vec3(windowPoint, 0);
}

glm::vec2 Graphics::WorldToScreen(Scene& scene, glm::vec3 world) const {
    const Camera* camera = Camera::Main(scene);
    return camera ? camera->WorldToScreenPoint(world) : glm::vec2(world);
}

// The index is the layer's place in the configured list, and lower ones are drawn first. An
// unknown name shares index 0 with the first layer and is logged once per name, not every frame.
int Graphics::SortingLayerIndex(std::string_view name) {
    const auto& layers = config_.sortingLayers;
    if (auto it = std::find(layers.begin(), layers.end(), name); it != layers.end()) return int(it - layers.begin());
    if (std::find(unknownLayers_.begin(), unknownLayers_.end(), name) == unknownLayers_.end()) {
        unknownLayers_.emplace_back(name);
        log_.Warning("unknown sorting layer \"" + std::string(name) + "\", drawn with the first layer");
    }
    return 0;
}

void Graphics::Render(Scene& scene) {
    if (!renderer_) return;
    drawn_ = true;
    ++framesDrawn_;
    RefreshSizes();
    painter_.BeginFrame();
    textures_.TakeFinished(painter_.frame());
    // Black is what shows in the letterbox bars, and everywhere when no camera is active.
    painter_.Clear(Color::Black());
    if (const Camera* camera = Camera::Main(scene)) DrawWorld(scene, *camera);
    // Lifts the clip left by the world, since screen layers may draw over the bars too.
    painter_.SetClip(nullptr);
    for (ScreenLayer* layer : layers_) layer->Draw(scene, painter_);
    text_.EndFrame();
}

// Walks the scene's objects instead of the registry that Camera::Awake fills. Only active roots
// are visited, because the component search already descends from them; visiting children as well
// would list their renderers twice. Found renderers are appended to whatever the caller's vector
// holds.
Camera* Graphics::WorldOf(Scene& scene, std::vector<Renderer*>& renderers) const {
    Camera* camera = nullptr;
    for (const auto& object : scene.Objects()) {
        if (!object || object->transform().Parent() || !object->activeInHierarchy()) continue;
        for (Camera* c : object->GetComponentsInChildren<Camera>())
            if (!camera && c->enabled()) camera = c;
        for (Renderer* r : object->GetComponentsInChildren<Renderer>())
            if (r->enabled()) renderers.push_back(r);
    }
    return camera;
}

// Draws one renderer with the painter in its rehearsing state, using the given camera's view. The
// painter's world and rehearsing state are put back afterwards, so calls may nest; the clip is
// not, and ends as none.
void Graphics::RehearseWorld(const Camera& camera, Renderer& renderer) {
    if (!renderer_) return;
    const ScreenMapping outer = painter_.world();
    const ScreenMapping view = MappingFor(camera);
    const bool was = painter_.Rehearsing();
    painter_.SetRehearsing(true);
    painter_.SetWorld(view);
    painter_.SetClip(&view.Viewport());
    renderer.Draw(painter_);
    painter_.SetRehearsing(was);
    painter_.SetClip(nullptr);
    painter_.SetWorld(outer);
}

void Graphics::DrawWorld(Scene& scene, const Camera& camera) {
    const ScreenMapping view = MappingFor(camera);
    sorted_.clear();
    for (Renderer* r : scene.Registry<Renderer>())
        if (r->IsActiveAndEnabled())
            sorted_.push_back({SortingLayerIndex(r->sortingLayerName), r->sortingOrder, int(sorted_.size()), r});
    // Ties keep the registry's order through the index: a stable sort would take a buffer.
    std::sort(sorted_.begin(), sorted_.end(), [](const Sorted& a, const Sorted& b) {
        // Layer decides first, then order within the layer, then place in the registry. The index
        // makes every key different, so the unstable sort still gives the same order each frame.
        return a.layer != b.layer ? a.layer < b.layer : a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    Color background = camera.backgroundColor;
    background.a = 1;
    // What the layers behind the cover may reach: the view above the covered part.
    Rect behind = view.Viewport();
    // No layer index reaches this value, so without a cover every renderer stays in the first
    // group, whose clip is then the whole viewport.
    int covering = std::numeric_limits<int>::max();
    if (camera.coveredBelow && !camera.coveringLayer.empty()) {
        const Rect seen = view.VisibleWorld();
        const float floor = view.WorldToPixel({0, camera.coveredBelow(seen.x, seen.x + seen.width)}).y;
        // Rounded up so that a row only partly covered is still painted. With the view's top at 0
        // and the cover starting at 500.3, the upper 501 rows remain; a cover above the view
        // leaves 0.
        behind.height = std::clamp(std::ceil(floor) - behind.y, 0.0f, behind.height);
        covering = SortingLayerIndex(camera.coveringLayer);
    }
    if (behind.height > 0) painter_.FillRect(behind, background);
    painter_.SetWorld(view);
    painter_.SetClip(&behind);
    bool covered = true;
    for (const Sorted& s : sorted_) {
        // Layers come in rising order, so this switch happens once, and everything from the
        // covering layer on draws in the full view. Renderers before it are skipped altogether
        // when the cover fills the view.
        if (covered && s.layer >= covering) {
            covered = false;
            painter_.SetClip(&view.Viewport());
        }
        if (!covered || behind.height > 0) s.renderer->Draw(painter_);
    }
}

void Graphics::Present() {
    if (!renderer_) return;
    painter_.Finish();
    SDL_RenderPresent(renderer_);
    // The back buffer's content is not to be relied on after presenting, so screenshots are
    // refused until the next Render.
    drawn_ = false;
}

bool Graphics::SaveScreenshot(const std::string& path) {
    if (!renderer_) {
        log_.Warning("could not write screenshot " + path + ": no renderer");
        return false;
    }
    if (!drawn_) {
        log_.Error("screenshot " + path + " refused: this frame was not drawn");
        return false;
    }
    // What the painter recorded has to reach the renderer before its pixels are read back.
    painter_.Finish();
    int w = int(outputSize_.x), h = int(outputSize_.y);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Each step runs only if the one before worked, so a failed allocation or read never writes a
    // file.
    bool ok = shot &&
              SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (ok)
        log_.Info("screenshot written: " + path);
    else
        log_.Warning("could not write screenshot " + path + ": " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace qt
