// Quarrytrek: command line, engine start-up, the first scene.
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/Assets.h"
#include "runtime/Engine.h"
#include "runtime/InputScript.h"
#include "runtime/UiSystem.h"
#include "bot/AutoPlayer.h"
#include "scenes/GameScenes.h"

namespace {
// Scripted presses find UI objects by name; drags are given in world points.
void InstallInputScript(qt::Engine& engine, std::shared_ptr<qt::InputScript> script) {
    script->SetButtonLocator([&engine](const std::string& name) {
        // The ad SDK's buttons ("AdClose", "AdConsentYes"...) lie over the game's.
        if (auto at = engine.ads().WindowCenterOf(name)) return at;
        return engine.graphics().ui().WindowCenterOf(engine.scene(), name);
    });
    script->SetWorldToWindow([&engine](glm::vec2 world) {
        return engine.graphics().WorldToScreen(engine.scene(), glm::vec3(world, 0));
    });
    qt::InputScript::Install(engine, std::move(script));
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    qt::ParseResult parsed = qt::ParseCommandLine(args);
    if (parsed.help) {
        std::fputs(qt::UsageText().c_str(), stdout);
        return 0;
    }
    if (!parsed.config) {
        std::fprintf(stderr, "quarrytrek: %s\n", parsed.error.c_str());
        return 2;
    }
    const qt::EngineConfig& config = *parsed.config;
    if (std::string problem = GameConfigProblem(config); !problem.empty()) {
        std::fprintf(stderr, "quarrytrek: %s\n", problem.c_str());
        return 2;
    }
    if (std::string error; !qt::Assets::Init(config.assets, error)) {
        std::fprintf(stderr, "quarrytrek: %s\n", error.c_str());
        return 2;
    }
    std::shared_ptr<qt::InputScript> script;
    if (!config.inputScript.empty()) {
        std::string error;
        auto loaded = qt::InputScript::Load(config.inputScript, error);
        if (!loaded) {
            std::fprintf(stderr, "quarrytrek: %s\n", error.c_str());
            return 2;
        }
        script = std::make_shared<qt::InputScript>(std::move(*loaded));
    }
    qt::Engine engine(config);
    RegisterGameScenes(engine);
    if (script) InstallInputScript(engine, script);
    std::shared_ptr<AutoPlayer> bot;
    if (config.autoplay)
        // From the menus it climbs like a player; started in a level it proves every level in turn.
        bot = AutoPlayer::Install(engine, config.scene.empty() ? AutoPlayer::Mode::Climb : AutoPlayer::Mode::EveryLevel);
    std::string first = config.scene.empty() ? FirstSceneName(config) : config.scene;
    if (!engine.HasScene(first)) {
        std::string names;
        for (const auto& n : engine.SceneNames()) names += (names.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "quarrytrek: no scene named \"%s\" (scenes: %s)\n", first.c_str(), names.c_str());
        return 2;
    }
    engine.LoadSceneNow(first);
    int code = engine.Run();
    if (config.dumpStore)
        for (const auto& [key, value] : engine.store().AllSorted()) std::printf("%s=%s\n", key.c_str(), value.c_str());
    return code;
}
