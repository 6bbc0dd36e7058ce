#include "runtime/engine/InputHooks.h"

#include <utility>

#include "runtime/engine/Engine.h"
#include "runtime/input/InputRecorder.h"
#include "runtime/input/InputScript.h"

namespace qt {

void PlayInputScript(Engine& engine, const std::shared_ptr<InputScript>& script) {
    script->FillMissing({
        .locator =
            [&engine](const std::string& name) {
                // The ad SDK's buttons ("AdClose", "AdConsentYes"...) lie over the game's.
                if (auto at = engine.ads().WindowCenterOf(name)) return at;
                return engine.ui().WindowCenterOf(engine.scene(), name);
            },
        .worldToWindow =
            [&engine](glm::vec2 world) { return engine.graphics().WorldToScreen(engine.scene(), glm::vec3(world, 0)); },
        .sceneName = [&engine] { return engine.scene().name(); },
        .screenshot = [&engine](const std::string& path) { engine.RequestScreenshot(path); },
        .lifeSender = [&engine](LifeEvent event) { engine.SendLifeEvent(event); },
        .windowSizer =
            [&engine](glm::ivec2 size) {
                const glm::vec2 now = engine.graphics().WindowSize();
                if (size.x == 0) size = {int(now.y), int(now.x)};  // rotate
                engine.ResizeWindow(size.x, size.y);
            },
    });
    engine.AddFrameHook([&engine, script] {
        // Hooks run before the clock advances: the frame about to run is the next number.
        script->Play(engine.time().frameCount + 1, engine.input(), engine.log());
        if (script->Failure().empty() || engine.QuitRequested()) return;
        engine.log().Info("input script stopped: " + script->Failure());
        engine.Quit();
    });
}

void RecordInput(Engine& engine, const std::shared_ptr<InputRecorder>& recorder) {
    // Events come before the clock advances: they belong to the frame about to run.
    engine.input().SetObserver(
        [&engine, recorder](const InputEvent& event) { recorder->Write(engine.time().frameCount + 1, event); });
}

}  // namespace qt
