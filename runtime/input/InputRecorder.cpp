/*
 * Writes input events as lines of text that InputScript can parse, such as "at 12 pointer-down 640
 * 180". Open must succeed first, as Write does nothing without a file. The recorder owns the file
 * and closes it when it is replaced or destroyed.
 */
#include "runtime/input/InputRecorder.h"

#include <cerrno>
#include <cstring>
#include <sstream>

#include <fmt/format.h>

#include "runtime/core/Log.h"

namespace qt {

InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

bool InputRecorder::Open(const std::string& path, const std::string& header, std::string& error) {
    // The new file is opened before the old one is closed, so a failed Open leaves a running
    // record going.
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = "--record cannot write " + Quoted(path) + ": " + std::strerror(errno);
        return false;
    }
    if (file_) std::fclose(file_);
    file_ = f;
    std::istringstream lines(header);
    // Each header line gets its own "#", because the script parser drops the text from "#" only to
    // the end of that line.
    for (std::string line; std::getline(lines, line);) std::fprintf(file_, "# %s\n", line.c_str());
    std::fflush(file_);
    return true;
}

std::string InputRecorder::Line(std::int64_t frame, const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::PointerDown:
            return fmt::format("at {} pointer-down {} {}", frame, e.at.x, e.at.y);
        case Kind::PointerMove:
            return fmt::format("at {} pointer-move {} {}", frame, e.at.x, e.at.y);
        case Kind::PointerUp:
            return fmt::format("at {} pointer-up {} {}", frame, e.at.x, e.at.y);
        case Kind::KeyDown:
            // KeyName and KeyFromName read the same table, so the name written here is one the
            // parser finds again.
            return fmt::format("at {} key-down {}", frame, KeyName(e.key));
        case Kind::KeyUp:
            return fmt::format("at {} key-up {}", frame, KeyName(e.key));
        case Kind::Scroll:
            return fmt::format("at {} scroll {}", frame, e.notches);
    }
    return "";
}

void InputRecorder::Write(std::int64_t frame, const InputEvent& event) {
    if (!file_) return;
    std::string line = Line(frame, event);
    std::fprintf(file_, "%s\n", line.c_str());
    std::fflush(file_);
}

}  // namespace qt
