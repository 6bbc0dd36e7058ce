// An input script: parsed or refused in one line; a parsed one plays through the real input path.
#include <algorithm>
#include <set>

#include "fuzz/FuzzInput.h"
#include "runtime/input/InputScript.h"

// Feeds arbitrary bytes to the input script parser and replays an accepted script against an Input
// with fixed button and world lookups, trapping when a refusal has no reason or contains a line
// break.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto script = qt::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!script) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    qt::Log log;
    log.SetEcho(false);
    qt::Input input(log);
    script->SetButtonLocator([](const std::string&) { return std::optional<glm::vec2>(glm::vec2(640, 360)); });
    script->SetWorldToWindow([](glm::vec2 w) { return glm::vec2(640, 360) + w * glm::vec2(100, -100); });
    std::set<std::int64_t> frames;
    // Only frames near an action are played, so a huge frame number costs no long loop. Frame 1000
    // with over 5 adds 1000 to 1007.
    for (const auto& a : script->Actions())
        for (int k = 0; k <= std::min(a.over, 40) + 2; ++k) frames.insert(a.frame + k);
    for (std::int64_t f : frames) {
        input.BeginFrame();
        script->Play(f, input, log);
    }
    return 0;
}
