/*
 * Turns the argument list into a filled config, a help request or a one-line error.
 * ParseCommandLine walks the arguments from left to right, sets the plain flags itself and hands
 * other options to a table of handlers that take the next argument as their value. A handler
 * returns an empty string on success or the reason for a refusal, and the first refusal ends the
 * parse. Settings gather in a local config, which reaches the result only when the whole list was
 * accepted.
 */
#include "runtime/CommandLine.h"

#include <charconv>
#include <functional>
#include <map>

#include <fmt/format.h>

namespace qt {

namespace {

// from_chars stops at the first character it cannot use, so the end check is what refuses "12x".
// Empty text, a leading plus or space, and a number too large for T fail as well, and those leave
// out as it was.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Both limits are allowed values. A number outside them has already been written to out, so the
// returned reason decides, not out.
std::string CheckRange(const std::string& flag, const std::string& value, long lo, long hi, long& out) {
    if (!ParseNumber(value, out) || out < lo || out > hi)
        return flag + " wants a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
               ", not \"" + value + "\"";
    return "";
}

std::string WholeNumber(const std::string& flag, const std::string& value, int& out) {
    return ParseNumber(value, out) ? "" : flag + " wants a whole number, not \"" + value + "\"";
}

}  // namespace

std::string UsageText() {
    return "usage: quarrytrek [--headless] [--data-dir DIR] [--assets DIR] [--scene NAME] [--level N] [--car N]\n"
           "                  [--frames N] [--fps N] [--autoplay] [--input-script FILE]\n"
           "                  [--screenshot FRAME:PATH]... [--log FILE] [--dump-store]\n"
           "                  [--ads fill|nofill|fail] [--window WxH] [--skip-render]\n";
}

namespace {

// A reason that echoes a value stays one line: control characters show as \n, \r, \t or \xNN.
std::string OneLine(const std::string& text) {
    std::string out;
    // Read as unsigned: where char is signed, UTF-8 bytes would be negative and the test against
    // 0x20 would escape them.
    for (unsigned char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) out += fmt::format("\\x{:02x}", c);
        else out += char(c);
    }
    return out;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    EngineConfig c;
    using Handler = std::function<std::string(const std::string&)>;
    // The handlers write to c by reference. Repeating an option replaces its earlier value, except
    // for --screenshot, which adds another entry.
    const std::map<std::string, Handler> withValue = {
        {"--data-dir", [&](const std::string& v) { c.dataDir = v; return std::string(v.empty() ? "--data-dir wants a folder" : ""); }},
        {"--assets", [&](const std::string& v) { c.assets = v; return std::string(v.empty() ? "--assets wants a folder" : ""); }},
        {"--scene", [&](const std::string& v) { c.scene = v; return std::string(v.empty() ? "--scene wants a scene name" : ""); }},
        // The game knows how many levels and cars it has and checks the ranges (GameConfigProblem).
        {"--level", [&](const std::string& v) { return WholeNumber("--level", v, c.level); }},
        {"--car", [&](const std::string& v) { return WholeNumber("--car", v, c.car); }},
        {"--frames", [&](const std::string& v) { return CheckRange("--frames", v, 0, 1L << 40, c.frames); }},
        {"--fps", [&](const std::string& v) { long n; auto e = CheckRange("--fps", v, 1, 1000, n); c.fps = int(n); return e; }},
        {"--input-script", [&](const std::string& v) { c.inputScript = v; return std::string(v.empty() ? "--input-script wants a file" : ""); }},
        {"--log", [&](const std::string& v) { c.logFile = v; return std::string(v.empty() ? "--log wants a file" : ""); }},
        {"--ads", [&](const std::string& v) {
             c.ads = v;
             return std::string(v == "fill" || v == "nofill" || v == "fail" ? "" : "--ads wants fill, nofill or fail, not \"" + v + "\"");
         }},
        {"--screenshot", [&](const std::string& v) {
             // Splits at the first colon, so the path may hold more of them: 5:a:b gives frame 5
             // and path a:b.
             auto colon = v.find(':');
             long frame = 0;
             if (colon == std::string::npos || colon + 1 >= v.size() || !ParseNumber(v.substr(0, colon), frame) || frame < 0)
                 return "--screenshot wants FRAME:PATH, not \"" + v + "\"";
             c.screenshots.push_back({frame, v.substr(colon + 1)});
             return std::string();
         }},
        {"--window", [&](const std::string& v) {
             // 1280x720 splits into 1280 and 720. The config changes only after both numbers have
             // parsed and passed the limits.
             auto x = v.find('x');
             long w = 0, h = 0;
             if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                 w < 160 || h < 120 || w > 8192 || h > 8192)
                 return "--window wants WIDTHxHEIGHT (from 160x120), not \"" + v + "\"";
             c.width = int(w);
             c.height = int(h);
             return std::string();
         }},
    };
    ParseResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        // Help ends the walk at once: later arguments go unchecked, but a mistake before it is
        // reported instead.
        const std::string& a = args[i];
        if (a == "--headless") c.headless = true;
        else if (a == "--autoplay") c.autoplay = true;
        else if (a == "--dump-store") c.dumpStore = true;
        else if (a == "--skip-render") c.skipRender = true;
        else if (a == "--help" || a == "-h") { result.help = true; return result; }
        else if (auto it = withValue.find(a); it != withValue.end()) {
            if (i + 1 >= args.size()) { result.error = a + " wants a value"; return result; }
            // The next argument is the value whatever it looks like: --scene --headless asks for a
            // scene called "--headless" and does not set the flag.
            if (std::string e = it->second(args[++i]); !e.empty()) { result.error = OneLine(e); return result; }
        } else {
            result.error = OneLine("unknown option \"" + a + "\" (try --help)");
            return result;
        }
    }
    result.config = c;
    return result;
}

}  // namespace qt
