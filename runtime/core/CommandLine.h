#pragma once
// The command line: a stable interface that tests and tools rely on. Parse never exits;
// it returns the settings or a one-line reason.
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Rect.h"

namespace qt {

struct ScreenshotRequest {
    long frame;
    std::string path;
};

struct EngineConfig {
    bool headless = false;
    std::optional<std::string> dataDir;  // default: the platform's per-user folder
    std::string assets;  // the asset root; "" finds it (runtime/core/Assets.h)
    std::string scene;  // empty: the game's first scene
    int level = 1;
    int car = 1;
    long frames = -1;  // stop after this many frames; -1 runs until quit
    int fps = 60;
    bool autoplay = false;
    std::string inputScript;
    std::string recordFile;  // write what the player does as an input script
    std::vector<ScreenshotRequest> screenshots;
    std::string logFile;
    bool dumpStore = false;
    bool skipRender = false;  // headless: draw only the frames that are screenshotted
    std::string ads = "fill";
    int width = 1280;
    int height = 720;
    float pixelRatio = 1;  // headless: pixels per window point, as on a phone
    Insets safeArea;  // window points kept clear of notches and rounded corners
};

struct ParseResult {
    std::optional<EngineConfig> config;
    std::string error;  // set when config is empty
    bool help = false;  // --help: print HelpText and exit
    bool version = false;  // --version: print VersionText and exit
};

// Pure: reads nothing but the arguments.
ParseResult ParseCommandLine(const std::vector<std::string>& args);
// What the files a run will write say about it: the log and the recording must open for writing
// and each screenshot's folder must exist. One line, "" when all is well. Creates the log and
// the recording (empty) when they do not exist.
std::string CheckOutputFiles(const EngineConfig& config);
std::string UsageText();
// The usage line and one line per flag.
std::string HelpText();
// "quarrytrek X.Y.Z": the project's version, set once in CMakeLists.txt.
std::string VersionText();

}  // namespace qt
