#include "runtime/engine/Engine.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "runtime/core/Assets.h"
#include "runtime/core/Platform.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/platform/SimulatedAdNetwork.h"
#include "runtime/save/SaveFolder.h"

namespace qt {

namespace {
// The scene's physics world comes from here, as runtime/physics sits above the scene.
PhysicsPtr MakePhysics(Scene& scene) {
    return {new PhysicsWorld(scene), [](PhysicsWorld* world) { delete world; }};
}

// A --data-dir keeps everything of the run in it, the pictures too (tests, bots, soaks); the
// player's folders are the platform's, the save moved there from an older release's folder.
SaveFolders ChooseFolders(const EngineConfig& config, Log& log) {
    if (config.dataDir) return {*config.dataDir, "", ""};
    SaveFolders folders = PlatformSaveFolders();
    folders.data = AdoptOldSave(folders, log);
    return folders;
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)), input_(log_) {
    input_.SetWindowSize(config_.width, config_.height);
    if (!config_.logFile.empty()) log_.OpenFile(config_.logFile);
    log_.Info("assets: " + Assets::Root());
    if (config_.headless) {
        // Same code paths, no devices: SDL's dummy drivers and a software renderer.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        Platform::SetOpenUrlHandler([this](const std::string& url) { log_.Info("open url: " + url); });
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0)
        sdlReady_ = true;
    else
        log_.Error(std::string("SDL could not start: ") + SDL_GetError());
    mainThread_ = SDL_ThreadID();
    if (sdlReady_) SDL_SetEventFilter(&Engine::FilterEvent, this);
    const SaveFolders folders = ChooseFolders(config_, log_);
    const std::string& dataDir = folders.data;
    store_ = std::make_unique<Store>(log_, dataDir);
    GraphicsConfig graphics;
    graphics.headless = config_.headless;
    graphics.width = config_.width;
    graphics.height = config_.height;
    graphics.pixelRatio = config_.pixelRatio;
    // In the cache folder, or beside the save, never in it: the cache may be deleted at any time.
    // Not in a browser, where the data folder is copied into the page's storage after every save.
#ifndef __EMSCRIPTEN__
    std::filesystem::path cache = folders.cache;
    if (cache.empty() && !dataDir.empty()) cache = std::filesystem::path(dataDir) / "cache";
    if (!cache.empty()) graphics.cacheDir = (cache / "images").string();
#endif
    graphics_ = std::make_unique<Graphics>(log_, std::move(graphics));
    // The command line's insets first: the platform's, taken as the window starts, win.
    graphics_->SetSafeArea(config_.safeArea);
    if (sdlReady_) graphics_->Init();
    graphics_->AddScreenLayer(ui_);
    audio_ = std::make_unique<Audio>(log_, config_.headless);
    audio_->Init();
    if (suspended_) audio_->SetPaused(true);
    auto ads = std::make_unique<SimulatedAdNetwork>(
        SimulatedAdNetwork::Host{log_, time_, *store_, *graphics_, [this](bool covered) { SetCovered(covered); }},
        SimulatedAdNetwork::ParseMode(config_.ads).value_or(SimulatedAdNetwork::Mode::Fill),
        SimulatedAdNetwork::LoadSettings("config/ads.json", log_));
    SimulatedAdNetwork* simulated = ads.get();
    AddFrameHook([simulated] { simulated->Tick(); });
    AddRenderHook([simulated] { simulated->Draw(); });
    ads_ = std::move(ads);
    services_.Provide(*this);
    services_.Provide(log_);
    services_.Provide(time_);
    services_.Provide(input_);
    services_.Provide(*store_);
    services_.Provide(*graphics_);
    services_.Provide(ui_);
    services_.Provide(*audio_);
    scene_ = std::make_unique<Scene>(services_, MakePhysics);
    pointer_.SetOverlay([this](glm::vec2 at) { return ads_->PointerDown(at); },
                        [this](glm::vec2 at) { ads_->PointerUp(at); });
    lastCounter_ = SDL_GetPerformanceCounter();
}

Engine::~Engine() {
    SDL_EventFilter filter = nullptr;
    void* owner = nullptr;
    if (sdlReady_ && SDL_GetEventFilter(&filter, &owner) && owner == this) SDL_SetEventFilter(nullptr, nullptr);
    scene_.reset();  // hooks of the last scene may still use the store and the log
    store_->Flush();
    audio_.reset();
    graphics_.reset();
    if (config_.headless) Platform::SetOpenUrlHandler(nullptr);
    if (sdlReady_) SDL_Quit();
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : scenes_) names.push_back(name);
    return names;
}

void Engine::LoadScene(const std::string& name) {
    pendingLoad_ = name;
    pendingLoadFrames_ = 0;
}

void Engine::LoadSceneAsync(const std::string& name) {
    pendingLoad_ = name;
    pendingLoadFrames_ = 1;
}

bool Engine::LoadSceneNow(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        log_.Error("no scene named \"" + name + "\"");
        return false;
    }
    SceneBuilder builder = it->second;  // a builder may register scenes; keep our own copy
    scene_->Clear(name);
    scene_->BeginConstruction();
    builder(*scene_);
    scene_->EndConstruction();
    ++sceneLoads_;
    log_.Info("scene loaded: " + name);
    return true;
}

void Engine::Frame() {
    input_.BeginFrame();
    PumpEvents();
    for (size_t i = 0; i < frameHooks_.size(); ++i) frameHooks_[i]();
    for (std::string& text : store_->TakeNotices()) notice_.Show(std::move(text));
    if (!suspended_) pointer_.Route(input_, *scene_, ui_);
    AdvanceTime();
    if (!suspended_ && !covered_) {
        RunFixedSteps();
        scene_->RunStartAndUpdate();
        scene_->RunRoutines();
        scene_->RunLateUpdate();
    }
    if (ShouldDraw()) {
        graphics_->Render(*scene_);
        for (size_t i = 0; i < renderHooks_.size(); ++i) renderHooks_[i]();
        notice_.Draw(*graphics_, time_.unscaledTime);
    }
    TakeScreenshots();
    graphics_->Present();
    scene_->RunRemovals();
    PerformPendingLoad();
}

bool Engine::ShouldDraw() const {
    if (!config_.headless || !config_.skipRender || !requestedShots_.empty()) return true;
    for (const auto& shot : config_.screenshots)
        if (shot.frame == time_.frameCount) return true;
    return false;
}

void Engine::AdvanceTime() {
    unsigned long long now = SDL_GetPerformanceCounter();
    float real = static_cast<float>(double(now - lastCounter_) / double(SDL_GetPerformanceFrequency()));
    lastCounter_ = now;
    float dt = config_.headless ? 1.0f / float(config_.fps) : std::min(real, time_.maximumDeltaTime);
    if (suspended_) dt = 0;  // away, frames still count (scripts, --frames) but no time passes
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = covered_ ? 0 : dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
}

namespace {
// F11 and Alt+Enter, what desktop players press for full screen. The browser page goes full
// screen on the first tap and Android always is.
bool IsFullscreenKey(const SDL_Event& e) {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
    (void)e;
    return false;
#else
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    const SDL_Keycode key = e.key.keysym.sym;
    return key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT));
#endif
}
}  // namespace

void Engine::PumpEvents() {
    if (!sdlReady_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            default:
                break;
        }
        if (IsFullscreenKey(e)) {
            graphics_->ToggleFullscreen();
            continue;  // the window's, not the game's
        }
        // What the filter left for now: sent from another thread (a phone's app events).
        if (std::optional<LifeEvent> life = LifeCycle::FromSdl(e)) TakeLifeEvent(*life);
        graphics_->HandleEvent(e);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            glm::vec2 size = graphics_->WindowSize();
            input_.SetWindowSize(int(size.x), int(size.y));
        }
        input_.HandleEvent(e);
    }
}

void Engine::RunFixedSteps() {
    time_.fixedAccumulator += time_.deltaTime;
    int steps = 0;
    while (time_.fixedAccumulator >= time_.fixedDeltaTime && steps < time_.maxStepsPerFrame) {
        time_.inFixedStep = true;
        scene_->RunFixedStep();
        scene_->physics().Step(time_.fixedDeltaTime);
        scene_->physics().DeliverEvents();
        time_.inFixedStep = false;
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        ++steps;
    }
    // Past the cap the backlog is dropped: the game slows down rather than spiralling.
    if (steps == time_.maxStepsPerFrame)
        time_.fixedAccumulator = std::fmod(time_.fixedAccumulator, time_.fixedDeltaTime);
}

int Engine::FilterEvent(void* self, SDL_Event* event) {
    Engine& engine = *static_cast<Engine*>(self);
    std::optional<LifeEvent> life = LifeCycle::FromSdl(*event);
    if (!life || SDL_ThreadID() != engine.mainThread_) return 1;
    engine.TakeLifeEvent(*life);
    return 0;  // taken: nothing else reads these
}

void Engine::TakeLifeEvent(LifeEvent event) {
    input_.TookLifeEvent(event);
    if (life_.Take(event)) SetSuspended(life_.Away());
}

void Engine::SendLifeEvent(LifeEvent event) {
    SDL_Event e = LifeCycle::ToSdl(event, graphics_->WindowId());
    if (!sdlReady_ || SDL_PushEvent(&e) < 0) TakeLifeEvent(event);  // no queue: as if it came
}

void Engine::ResizeWindow(int width, int height) {
    if (glm::vec2(width, height) == graphics_->WindowSize()) return;
    if (!graphics_->Resize(width, height) || !config_.headless) return;  // a window hears of it from SDL
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = width;
    e.window.data2 = height;
    SDL_PushEvent(&e);
}

void Engine::SetSuspended(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    if (suspended) store_->Flush();  // the system may give us no more time
    if (audio_) audio_->SetPaused(suspended_ || covered_);  // a new window's first events come before audio
    lastCounter_ = SDL_GetPerformanceCounter();
    log_.Info(suspended ? "suspended (" + life_.Reasons() + ")" : "resumed");
    if (suspended) onPutAway.Invoke();
}

void Engine::SetCovered(bool covered) {
    if (covered == covered_) return;
    covered_ = covered;
    audio_->SetPaused(suspended_ || covered_);
    log_.Info(covered ? "covered by an ad" : "uncovered");
}

void Engine::TakeScreenshots() {
    for (const auto& shot : config_.screenshots)
        if (shot.frame == time_.frameCount) graphics_->SaveScreenshot(shot.path);  // reports failures itself
    for (const std::string& path : requestedShots_) graphics_->SaveScreenshot(path);
    requestedShots_.clear();
}

void Engine::PerformPendingLoad() {
    if (pendingLoad_.empty()) return;
    if (pendingLoadFrames_ > 0) {
        --pendingLoadFrames_;
        return;
    }
    std::string name = std::move(pendingLoad_);
    pendingLoad_.clear();
    LoadSceneNow(name);
}

#ifdef __EMSCRIPTEN__
namespace {
// One frame per animation callback of the browser. The loop never hands control back to main,
// so the end of a run (Quit, --frames) flushes the store and stops the callbacks here.
void BrowserFrame(void* arg) {
    Engine& engine = *static_cast<Engine*>(arg);
    const long frames = engine.config().frames;
    if (engine.QuitRequested() || (frames >= 0 && engine.time().frameCount >= frames)) {
        engine.store().Flush();
        emscripten_cancel_main_loop();
        return;
    }
    engine.Frame();
}
}  // namespace

int Engine::Run() {
    emscripten_set_main_loop_arg(BrowserFrame, this, 0, true);
    return 0;
}
#else
int Engine::Run() {
    const double frameSeconds = 1.0 / config_.fps;
    while (!quit_ && (config_.frames < 0 || time_.frameCount < config_.frames)) {
        unsigned long long start = SDL_GetPerformanceCounter();
        Frame();
        if (config_.headless) continue;
        double spent = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
        if (spent < frameSeconds) SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
    }
    return 0;
}
#endif

}  // namespace qt
