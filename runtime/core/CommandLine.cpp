/*
 * Turns the argument list into an EngineConfig or a one-line complaint, and builds the usage, help
 * and version texts. One table of flags feeds both the help texts and the parser's first check.
 * ParseCommandLine walks the arguments left to right: switches set a field directly, while flags
 * with a value go through a map of handlers that write into one local config and return "" or the
 * complaint. After the loop the settings are checked against each other, and only then is the
 * config handed out. CheckOutputFiles is a separate step that touches the disk.
 */
#include "runtime/core/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include <fmt/format.h>

#include "runtime/core/CharConv.h"
#include "runtime/core/Log.h"

namespace qt {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    // from_chars stops at the first character it cannot use, so the end pointer has to be compared
    // too: "12x" reads 12, stops before the x and is refused. A leading '+' or space fails as
    // well, and so does a number too large for T.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseDecimal(const std::string& text, float& out) {
    auto [ptr, ec] = FromChars(text.data(), text.data() + text.size(), out);
    // "nan" parses as a float and would slip through a caller's range test, since both r < 0.5 and
    // r > 4 are false for it, so it is stopped here.
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

// "L,T,R,B": four numbers of points from 0 to 1000.
bool ParseInsets(const std::string& text, Insets& out) {
    float v[4];
    size_t start = 0;
    // The last piece runs to the end of the text, so a fifth number fails: in "1,2,3,4,5" that
    // piece is "4,5", which ParseDecimal refuses at the comma. "1,2,3" fails because no third
    // comma is found.
    for (int i = 0; i < 4; ++i) {
        const size_t comma = i < 3 ? text.find(',', start) : text.size();
        if (comma == std::string::npos || !ParseDecimal(text.substr(start, comma - start), v[i]) || v[i] < 0 ||
            v[i] > 1000)
            return false;
        start = comma + 1;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// 2^40 frames where long holds it; 2^31 - 1 (a year at 60 Hz) where it is 32 bits (the browser).
constexpr long kMaxFrames = sizeof(long) > 4 ? static_cast<long>(1LL << 40) : 0x7fffffffL;

std::string CheckRange(const std::string& flag, const std::string& value, long lo, long hi, long& out) {
    // The returned text is the verdict: after a refusal `out` may already hold the number that was
    // out of range.
    if (!ParseNumber(value, out) || out < lo || out > hi)
        return flag + " wants a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " +
               Quoted(value);
    return "";
}

std::string WholeNumber(const std::string& flag, const std::string& value, int& out) {
    // Only the form and the range of int are checked, so "0" and "-3" pass.
    return ParseNumber(value, out) ? "" : flag + " wants a whole number, not " + Quoted(value);
}

// A name or a path on one line: control characters cannot be part of one.
bool OneLine(const std::string& v) {
    // The byte is taken as unsigned, so UTF-8 bytes from 0x80 up do not turn negative and count as
    // control characters.
    return std::none_of(v.begin(), v.end(), [](unsigned char ch) { return ch < 0x20 || ch == 0x7f; });
}

// A flag whose value names something: it must be there and fit on one line.
std::string Named(const std::string& flag, const char* what, const std::string& value, std::string& out) {
    out = value;
    if (value.empty()) return flag + " wants " + what;
    return OneLine(value) ? "" : flag + " wants " + what + ", not " + Quoted(value);
}

// Whole-line checks once every flag is read: what could be accepted and then never happen.
std::string CheckTogether(const EngineConfig& c) {
    // `frames` is -1 without --frames, which turns this check off. With --frames 10 a screenshot
    // of frame 10 passes and one of frame 11 is refused. Running after the loop makes the order of
    // the two flags irrelevant.
    for (const ScreenshotRequest& shot : c.screenshots)
        if (c.frames >= 0 && shot.frame > c.frames)
            return fmt::format("--screenshot {}:{} comes after the last frame (--frames {})", shot.frame, shot.path,
                               c.frames);
    if (!c.recordFile.empty() && c.recordFile == c.inputScript)
        return "--record would write over its own --input-script";
    return "";
}

}  // namespace

namespace {

struct FlagHelp {
    const char* flag;
    const char* value;  // "" for a switch
    const char* meaning;
};

// Every flag the game takes: the parser refuses a flag missing here, so --help cannot leave one out.
constexpr FlagHelp kFlags[] = {
    {"--headless", "", "no window and no audio device, a fixed frame time"},
    {"--data-dir", "DIR", "keep the save in DIR instead of the per-user folder"},
    {"--assets", "DIR", "read the game's files from DIR"},
    {"--scene", "NAME", "start in this scene instead of the first one"},
    {"--level", "N", "the level (1-50) a --scene GamePlay start plays"},
    {"--car", "N", "the car (1-6) a --scene GamePlay start drives"},
    {"--frames", "N", "stop after N frames with exit code 0"},
    {"--fps", "N", "frames per second (headless: the fixed frame time is 1/N)"},
    {"--autoplay", "", "a built-in player plays"},
    {"--input-script", "FILE", "play the input in FILE, one step a line"},
    {"--record", "FILE", "write what the player does to FILE as an input script"},
    {"--screenshot", "FRAME:PATH", "write what the screen shows after FRAME as PNG (repeatable)"},
    {"--log", "FILE", "write the debug log to FILE"},
    {"--dump-store", "", "after the run, print every stored key as key=value"},
    {"--ads", "fill|nofill|fail", "how the simulated ad network answers (default fill)"},
    {"--window", "WxH", "window size in points (default 1280x720)"},
    {"--skip-render", "", "headless: draw only the frames that are screenshotted"},
    {"--pixel-ratio", "R", "headless: pixels per point, 0.5 to 4"},
    {"--safe-area", "L,T,R,B", "insets in points kept clear of notches and rounded corners"},
    {"--help", "", "print this help and exit (also -h)"},
    {"--version", "", "print the version and exit"},
};

// The match is exact, so "--frames=5" is unknown; a value has to be an argument of its own.
bool Known(const std::string& flag) {
    return std::any_of(std::begin(kFlags), std::end(kFlags), [&](const FlagHelp& f) { return flag == f.flag; });
}

}  // namespace

std::string UsageText() {
    std::string text = "usage: quarrytrek";
    // Starts at 17, the length of "usage: quarrytrek". Continuation lines are indented by the same
    // 17, so their items line up with those of the first line.
    size_t column = text.size();
    for (const FlagHelp& f : kFlags) {
        std::string item = fmt::format(" [{}{}{}]{}", f.flag, *f.value ? " " : "", f.value,
                                       std::string_view(f.flag) == "--screenshot" ? "..." : "");
        if (column + item.size() > 100) {
            text += "\n                 ";
            column = 17;
        }
        text += item;
        column += item.size();
    }
    return text + "\n";
}

std::string HelpText() {
    std::string text =
        UsageText() + "\nA car climbs a mountain path; fire the stones in its slingshot at the props.\n\n";
    for (const FlagHelp& f : kFlags)
        text += fmt::format("  {:<32}{}\n", fmt::format("{}{}{}", f.flag, *f.value ? " " : "", f.value), f.meaning);
    return text +
           "\nIn the window: F11 or Alt+Enter toggles full screen; Escape is the back key.\n"
           "A bad flag or value prints a one-line reason and exits with code 2.\n";
}

// QT_VERSION must expand to a string literal, as it is joined to its neighbours at compile time.
std::string VersionText() { return "quarrytrek " QT_VERSION "\n"; }

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    EngineConfig c;
    using Handler = std::function<std::string(const std::string&)>;
    // The handlers hold references to `c`, so the map must not outlive this call. They run as the
    // flags are met: a repeated flag overwrites its earlier value, while --screenshot adds to a
    // list.
    const std::map<std::string, Handler> withValue = {
        {"--data-dir", [&](const std::string& v) { return Named("--data-dir", "a folder", v, c.dataDir.emplace()); }},
        {"--assets", [&](const std::string& v) { return Named("--assets", "a folder", v, c.assets); }},
        {"--scene", [&](const std::string& v) { return Named("--scene", "a scene name", v, c.scene); }},
        // The game knows how many levels and cars it has and checks the ranges (GameConfigProblem).
        {"--level", [&](const std::string& v) { return WholeNumber("--level", v, c.level); }},
        {"--car", [&](const std::string& v) { return WholeNumber("--car", v, c.car); }},
        {"--frames", [&](const std::string& v) { return CheckRange("--frames", v, 0, kMaxFrames, c.frames); }},
        {"--fps",
         [&](const std::string& v) {
             long n;
             auto e = CheckRange("--fps", v, 1, 1000, n);
             c.fps = int(n);
             return e;
         }},
        {"--input-script", [&](const std::string& v) { return Named("--input-script", "a file", v, c.inputScript); }},
        {"--record", [&](const std::string& v) { return Named("--record", "a file", v, c.recordFile); }},
        {"--log", [&](const std::string& v) { return Named("--log", "a file", v, c.logFile); }},
        {"--ads",
         [&](const std::string& v) {
             c.ads = v;
             return std::string(v == "fill" || v == "nofill" || v == "fail"
                                    ? ""
                                    : "--ads wants fill, nofill or fail, not " + Quoted(v));
         }},
        {"--screenshot",
         [&](const std::string& v) {
             // The first colon splits, so the path may hold more of them: "12:C:/a.png" gives
             // frame 12 and the path "C:/a.png". The colon + 1 test refuses an empty path.
             auto colon = v.find(':');
             long frame = 0;
             // Frames count from 1: a frame 0 is never drawn, so it would never be taken.
             if (colon == std::string::npos || colon + 1 >= v.size() || !ParseNumber(v.substr(0, colon), frame) ||
                 frame < 1 || !OneLine(v))
                 return "--screenshot wants FRAME:PATH with FRAME from 1, not " + Quoted(v);
             c.screenshots.push_back({frame, v.substr(colon + 1)});
             return std::string();
         }},
        {"--pixel-ratio",
         [&](const std::string& v) {
             float r = 0;
             if (!ParseDecimal(v, r) || r < 0.5f || r > 4)
                 return "--pixel-ratio wants a number from 0.5 to 4, not " + Quoted(v);
             c.pixelRatio = r;
             return std::string();
         }},
        {"--safe-area",
         [&](const std::string& v) {
             return ParseInsets(v, c.safeArea) ? std::string()
                                               : "--safe-area wants L,T,R,B in points (0 to 1000), not " + Quoted(v);
         }},
        {"--window",
         [&](const std::string& v) {
             // The second number must run to the end, so "1280x720x2" is refused. Both are held to
             // 8192 as long before the casts to int, which therefore lose nothing.
             auto x = v.find('x');
             long w = 0, h = 0;
             if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                 w < 160 || h < 120 || w > 8192 || h > 8192)
                 return "--window wants WIDTHxHEIGHT (from 160x120), not " + Quoted(v);
             c.width = int(w);
             c.height = int(h);
             return std::string();
         }},
    };
    ParseResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "-h" && !Known(a)) {
            result.error = "unknown option " + Quoted(a) + " (try --help)";
            return result;
        }
        if (a == "--headless")
            c.headless = true;
        else if (a == "--autoplay")
            c.autoplay = true;
        else if (a == "--dump-store")
            c.dumpStore = true;
        else if (a == "--skip-render")
            c.skipRender = true;
        else if (a == "--help" || a == "-h") {
            // Returns with config and error both empty, so a caller has to look at help and
            // version before it treats an empty config as a failure. Arguments after this one are
            // not read, but a bad one before it has already ended the parse.
            result.help = true;
            return result;
        } else if (a == "--version") {
            result.version = true;
            return result;
        } else if (auto it = withValue.find(a); it != withValue.end()) {
            if (i + 1 >= args.size()) {
                result.error = a + " wants a value";
                return result;
            }
            // A value never starts with "--": a flag left without one must not take the next.
            if (args[i + 1].starts_with("--")) {
                result.error = a + " wants a value, not the flag " + Quoted(args[i + 1]);
                return result;
            }
            // The increment consumes the value, so the loop does not read it as a flag. A single
            // dash gets this far: "--frames -5" is refused by the handler with its range message.
            if (std::string e = it->second(args[++i]); !e.empty()) {
                result.error = e;
                return result;
            }
        } else {
            // Reached only by a flag that is listed in kFlags but has neither a branch nor a
            // handler here; a new flag needs both entries.
            result.error = "unknown option " + Quoted(a) + " (try --help)";
            return result;
        }
    }
    if (std::string e = CheckTogether(c); !e.empty()) {
        result.error = e;
        return result;
    }
    // The one place that fills config, so each earlier return leaves it empty.
    result.config = c;
    return result;
}

namespace {
// Opens for appending, so a file that exists keeps its bytes until the run writes it.
bool Writable(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (f) std::fclose(f);
    return f != nullptr;
}
}  // namespace

// Stops at the first problem, so a run refused over --record or a screenshot may already have
// created the log.
std::string CheckOutputFiles(const EngineConfig& config) {
    if (!config.logFile.empty() && !Writable(config.logFile))
        return "--log cannot write " + Quoted(config.logFile) + ": " + std::strerror(errno);
    if (!config.recordFile.empty() && !Writable(config.recordFile))
        return "--record cannot write " + Quoted(config.recordFile) + ": " + std::strerror(errno);
    for (const ScreenshotRequest& shot : config.screenshots) {
        // A bare name such as "a.png" has an empty parent, which means the current folder and
        // needs no check.
        std::filesystem::path folder = std::filesystem::path(shot.path).parent_path();
        // With an error_code is_directory does not throw; a folder that cannot be examined gives
        // false and is reported like a missing one.
        std::error_code ec;
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            return fmt::format("--screenshot {}:{} names a folder that does not exist", shot.frame, shot.path);
    }
    return "";
}

}  // namespace qt
