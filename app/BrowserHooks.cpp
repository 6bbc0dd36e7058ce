#include "app/BrowserHooks.h"

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <emscripten.h>

#include "bot/AutoPlayer.h"
#include "gameplay/LevelView.h"
#include "runtime/audio/Audio.h"
#include "runtime/engine/Engine.h"
#include "runtime/render/Graphics.h"
#include "runtime/render/TextRenderer.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/UiSystem.h"
#include "state/GameConstants.h"

namespace {

qt::Engine* g_engine = nullptr;
std::unique_ptr<AutoPlayer> g_advisor;  // the bot's aim, never its hands

std::string Point(std::optional<glm::vec2> at) { return at ? std::to_string(at->x) + " " + std::to_string(at->y) : ""; }

std::string Answer(qt::Engine& engine, const std::string& question) {
    std::istringstream in(question);
    std::string what, arg;
    in >> what;
    std::getline(in >> std::ws, arg);
    qt::Scene& scene = engine.scene();
    auto screen = [&](glm::vec3 world) { return std::optional(engine.graphics().WorldToScreen(scene, world)); };
    if (what == "scene") return scene.name();
    if (what == "frame") return std::to_string(engine.time().frameCount);
    // Put away (a hidden page, a lost focus): "1" while the engine stands still and is silent.
    if (what == "away") return engine.Suspended() ? "1" : "0";
    // "1" while a level is held: its pause dialog, an offer, the objective panel.
    if (what == "paused") return GameConstants::isGamePause ? "1" : "0";
    if (what == "button") {
        if (auto at = engine.ads().WindowCenterOf(arg)) return Point(at);
        return Point(engine.ui().WindowCenterOf(scene, arg));
    }
    const LevelView level(scene);
    if (what == "stone") {  // the stone waiting in the slingshot
        std::optional<StoneView> stone = level.Valid() ? level.WaitingStone() : std::nullopt;
        return stone ? Point(screen(glm::vec3(stone->position, 0))) : "";
    }
    if (what == "aim") {  // aim N: where the bot would pull the stone to, let go N 60ths of a second from now
        int frames = 0;
        std::istringstream(arg) >> frames;
        std::optional<glm::vec2> to = g_advisor->Advise(frames);
        return to ? Point(screen(glm::vec3(*to, 0))) : "";
    }
    if (what == "letgo") {
        g_advisor->LetGo();
        return "ok";
    }
    if (what == "props") return level.Valid() ? std::to_string(level.Targets().size()) : "";
    if (what == "log") return std::to_string(engine.log().Count(arg));
    if (what == "lines") {  // every entry that holds the text, one a line
        std::string lines;
        for (const qt::LogEntry& e : engine.log().Entries())
            if (e.text.find(arg) != std::string::npos) lines += e.text + "\n";
        return lines;
    }
    if (what == "shown") return scene.Find(arg) ? "1" : "0";  // a UI object, active on the screen
    if (what == "notices") {  // every notice the player was shown, one a line
        std::string lines;
        for (const std::string& text : engine.notice().Shown()) lines += text + "\n";
        return lines;
    }
    if (what == "audio") {  // buffers mixed, and how many held a sound, since the start
        const qt::Audio::Heard heard = engine.audio().Output();
        return std::to_string(heard.buffers) + " " + std::to_string(heard.audible);
    }
    if (what == "textwidth") {  // textwidth SIZE BOLD TEXT: the pixels the line is wide, as drawn
        qt::TextStyle style;
        int bold = 0;
        std::istringstream words(arg);
        words >> style.pixelSize >> bold;
        style.bold = bold != 0;
        std::string line;
        std::getline(words >> std::ws, line);
        auto drawn = engine.graphics().text().Get(line, style);
        return drawn ? std::to_string(drawn->width()) : "";
    }
    if (what == "store")
        return engine.store().HasKey(arg) ? engine.store().GetString(arg, std::to_string(engine.store().GetInt(arg)))
                                          : "";
    return "";
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* qt_query(const char* question) {
    static std::string answer;
    answer = g_engine ? Answer(*g_engine, question ? question : "") : "";
    return answer.c_str();
}

void InstallBrowserHooks(qt::Engine& engine) {
    g_engine = &engine;
    g_advisor = std::make_unique<AutoPlayer>(engine, AutoPlayer::Mode::EveryLevel);
    engine.AddFrameHook([] { g_advisor->Watch(); });
}
