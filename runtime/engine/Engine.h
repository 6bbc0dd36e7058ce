#pragma once
// The engine: owns the log, the store, time, input, graphics, audio, the ad network and the one Scene, and
// runs frames in a fixed order (docs/architecture.md). Created by main or by a test; every
// test gets a fresh engine and store. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/Audio.h"
#include "runtime/core/CommandLine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/platform/AdNetwork.h"
#include "runtime/platform/Notice.h"
#include "runtime/render/Graphics.h"
#include "runtime/save/Store.h"
#include "runtime/ui/PointerRouter.h"
#include "runtime/ui/UiSystem.h"

namespace qt {

using SceneBuilder = std::function<void(Scene&)>;

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    Log& log() { return log_; }
    Store& store() { return *store_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    Graphics& graphics() { return *graphics_; }
    Audio& audio() { return *audio_; }
    Scene& scene() { return *scene_; }
    UiSystem& ui() { return ui_; }
    PointerRouter& pointer() { return pointer_; }
    // The ad SDK: on desktop the simulated network in the --ads mode.
    AdNetwork& ads() { return *ads_; }
    // What the player is told about their save, over every scene.
    Notice& notice() { return notice_; }

    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    std::vector<std::string> SceneNames() const;
    // Replaces the scene at the end of this frame.
    void LoadScene(const std::string& name);
    // Lets the old scene run one more frame, then replaces it.
    void LoadSceneAsync(const std::string& name);
    // Replaces the scene now (start-up and tests; never from a hook).
    bool LoadSceneNow(const std::string& name);
    int SceneLoadCount() const { return sceneLoads_; }

    void Frame();
    // Runs frames until Quit or the configured frame count. Returns the exit code. In a
    // browser the page's animation callbacks run the frames and Run never returns.
    int Run();
    void Quit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

    // Background/foreground: flush the store at once, hold game time and audio.
    void SetSuspended(bool suspended);
    bool Suspended() const { return suspended_; }
    // A full-screen ad card is over the game: as when the app is left, the game and its audio
    // stand still and no key or press reaches it, but the clock runs so the card can count.
    // Saves what the frame being run shows, once drawn (drawn even under --skip-render).
    void RequestScreenshot(const std::string& path) { requestedShots_.push_back(path); }
    void SetCovered(bool covered);
    bool Covered() const { return covered_; }

    // Called at the start of each frame after platform input (input scripts, the bot, ads).
    void AddFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }
    // Called after rendering, before removals (overlays drawn over the scene).
    void AddRenderHook(std::function<void()> hook) { renderHooks_.push_back(std::move(hook)); }

private:
    void AdvanceTime();
    void PumpEvents();
    void RunFixedSteps();
    void TakeScreenshots();
    std::vector<std::string> requestedShots_;  // from input scripts, for this frame
    bool ShouldDraw() const;
    void PerformPendingLoad();

    EngineConfig config_;
    Services services_;  // what the scene's components reach: filled before the scene exists
    Log log_;
    std::unique_ptr<Store> store_;
    Notice notice_;
    Time time_;
    Input input_;
    PointerRouter pointer_;
    UiSystem ui_;
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<AdNetwork> ads_;
    std::unique_ptr<Scene> scene_;
    std::map<std::string, SceneBuilder> scenes_;
    std::vector<std::function<void()>> frameHooks_;
    std::vector<std::function<void()>> renderHooks_;
    std::string pendingLoad_;
    int pendingLoadFrames_ = 0;
    int sceneLoads_ = 0;
    bool quit_ = false;
    bool suspended_ = false;
    bool covered_ = false;
    bool sdlReady_ = false;
    unsigned long long lastCounter_ = 0;
};

}  // namespace qt
