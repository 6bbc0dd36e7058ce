// Quarrytrek: command line, engine start-up, the first scene.
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/Engine.h"
#include "runtime/InputScript.h"
#include "scenes/GameScenes.h"

namespace {

// --input-script: buttons are found by name on screen, drags are given in world points.
bool InstallInputScript(qt::Engine& engine, const std::string& path) {
    std::string error;
    std::optional<qt::InputScript> script = qt::InputScript::Load(path, error);
    if (!script) {
        std::fprintf(stderr, "quarrytrek: %s\n", error.c_str());
        return false;
    }
    script->SetButtonLocator([&engine](const std::string& name) {
        return engine.graphics().ui().WindowCenterOf(engine.scene(), name);
    });
    script->SetWorldToWindow([&engine](glm::vec2 world) {
        return engine.graphics().WorldToScreen(engine.scene(), glm::vec3(world, 0));
    });
    qt::InputScript::Install(engine, std::make_shared<qt::InputScript>(std::move(*script)));
    return true;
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
    qt::Engine engine(config);
    RegisterGameScenes(engine);
    std::string first = config.scene.empty() ? FirstSceneName(config) : config.scene;
    if (!engine.HasScene(first)) {
        std::string names;
        for (const auto& n : engine.SceneNames()) names += (names.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "quarrytrek: no scene named \"%s\" (scenes: %s)\n", first.c_str(), names.c_str());
        return 2;
    }
    if (!config.inputScript.empty() && !InstallInputScript(engine, config.inputScript)) return 2;
    engine.LoadSceneNow(first);
    int code = engine.Run();
    if (config.dumpStore)
        for (const auto& [key, value] : engine.store().AllSorted()) std::printf("%s=%s\n", key.c_str(), value.c_str());
    return code;
}
