// Quarrytrek: command line, engine start-up, the first scene.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bot/AutoPlayer.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"
#include "runtime/engine/Engine.h"
#include "runtime/engine/InputHooks.h"
#include "runtime/input/InputRecorder.h"
#include "runtime/input/InputScript.h"
#ifdef __EMSCRIPTEN__
#include "app/BrowserPage.h"
#endif
#ifdef QT_WEB_TEST_HOOKS
#include "app/BrowserHooks.h"
#endif
#include "scenes/GameScenes.h"

namespace {

constexpr int kBadCommandLine = 2;
constexpr int kScriptFailed = 3;

// What must hold before anything starts; the one-line reason when it does not.
std::string StartProblem(const qt::EngineConfig& config) {
    if (std::string problem = GameConfigProblem(config); !problem.empty()) return problem;
    if (std::string problem = qt::CheckOutputFiles(config); !problem.empty()) return problem;
    std::string error;
    return qt::Assets::Init(config.assets, error) ? "" : error;
}

std::shared_ptr<qt::InputScript> LoadScript(const std::string& path, std::string& error) {
    if (path.empty()) return nullptr;
    auto loaded = qt::InputScript::Load(path, error);
    return loaded ? std::make_shared<qt::InputScript>(std::move(*loaded)) : nullptr;
}

// The flags a replay needs, as the recording's first lines: not the bot (its presses are in the
// record), the old script, the recording or the data folder (a replay wants a fresh one).
std::string RecordHeader(const std::vector<std::string>& args) {
    std::string flags;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--record" || args[i] == "--input-script" || args[i] == "--data-dir") {
            ++i;
            continue;
        }
        if (args[i] != "--autoplay") flags += " " + args[i];
    }
    return "recorded by quarrytrek; replay on a fresh --data-dir with\n"
           "quarrytrek" +
           flags + " --input-script THIS_FILE";
}

std::string SceneList(const qt::Engine& engine) {
    std::string names;
    for (const auto& n : engine.SceneNames()) names += (names.empty() ? "" : ", ") + n;
    return names;
}

int Fail(const std::string& reason, int code) {
    std::fprintf(stderr, "quarrytrek: %s\n", reason.c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    qt::ParseResult parsed = qt::ParseCommandLine(args);
    if (parsed.help) {
        std::fputs(qt::HelpText().c_str(), stdout);
        return 0;
    }
    if (parsed.version) {
        std::fputs(qt::VersionText().c_str(), stdout);
        return 0;
    }
    if (!parsed.config) return Fail(parsed.error, kBadCommandLine);
    const qt::EngineConfig& config = *parsed.config;
    if (std::string problem = StartProblem(config); !problem.empty()) return Fail(problem, kBadCommandLine);
    std::string error;
    std::shared_ptr<qt::InputScript> script = LoadScript(config.inputScript, error);
    if (!error.empty()) return Fail(error, kBadCommandLine);
    auto recorder = std::make_shared<qt::InputRecorder>();
    if (!config.recordFile.empty() && !recorder->Open(config.recordFile, RecordHeader(args), error))
        return Fail(error, kBadCommandLine);

    // On the heap: in a browser, main's stack is gone while the page's callbacks run the frames.
    auto owner = std::make_unique<qt::Engine>(config);
    qt::Engine& engine = *owner;
    RegisterGameScenes(engine);
#ifdef __EMSCRIPTEN__
    InstallBrowserPage(engine);
#ifdef QT_WEB_TEST_HOOKS
    InstallBrowserHooks(engine);
#endif
    // Run hands the frames to the page and unwinds main's stack, running its destructors (with
    // WebAssembly's exceptions): the engine lives as long as the page.
    owner.release();
#endif
    if (script) qt::PlayInputScript(engine, script);
    if (!config.recordFile.empty()) qt::RecordInput(engine, recorder);
    std::shared_ptr<AutoPlayer> bot;
    if (config.autoplay)
        // From the menus it climbs like a player; started in a level it proves every level in turn.
        bot =
            AutoPlayer::Install(engine, config.scene.empty() ? AutoPlayer::Mode::Climb : AutoPlayer::Mode::EveryLevel);
    std::string first = config.scene.empty() ? FirstSceneName(config) : config.scene;
    if (!engine.HasScene(first))
        return Fail("no scene named " + qt::Quoted(first) + " (scenes: " + SceneList(engine) + ")", kBadCommandLine);
    engine.LoadSceneNow(first);
    int code = engine.Run();
    if (config.dumpStore)
        for (const auto& [key, value] : engine.store().AllSorted()) std::printf("%s=%s\n", key.c_str(), value.c_str());
    if (script && !script->Failure().empty()) return Fail(script->Failure(), kScriptFailed);
    return code;
}
