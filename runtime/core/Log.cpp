/*
 * Keeps log entries in memory and copies each one to an optional file and, from warning level up,
 * to stderr.
 */
#include "runtime/core/Log.h"

#include <algorithm>

#include <fmt/format.h>

namespace qt {

// Entries kept in memory for tests and tools; a long session keeps only the newest.
static constexpr size_t kMaxKeptEntries = 100000;

Log::Log() = default;

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::Write(LogLevel level, std::string_view text) {
    // On reaching 100000 entries the oldest 50000 go at once, so the cost of shifting the rest is
    // not paid on every write. Positions in Entries() change when this happens.
    if (entries_.size() >= kMaxKeptEntries) entries_.erase(entries_.begin(), entries_.begin() + kMaxKeptEntries / 2);
    entries_.push_back({level, std::string(text)});
    if (file_) {
        // The length is passed explicitly because a string_view need not end in a null character.
        std::fprintf(file_, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
        // Flushed after each entry so that the file is up to date if the program crashes.
        std::fflush(file_);
    }
    if (echo_ && level >= LogLevel::Warning)
        std::fprintf(stderr, "quarrytrek: %s: %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    // Unsigned, so bytes of 0x80 and above are not taken for control characters and UTF-8 text
    // passes through unchanged.
    for (unsigned char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02x}", c);
        else
            out += char(c);
    }
    return out + "\"";
}

bool Log::OpenFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        Warning("cannot open log file " + path);
        return false;
    }
    // The previous file is closed only after the new one has opened; a failed open leaves logging
    // to it undisturbed.
    if (file_) std::fclose(file_);
    file_ = f;
    return true;
}

bool Log::Contains(std::string_view text) const { return Count(text) > 0; }

size_t Log::Count(std::string_view text) const {
    // The whole text must match and the level is ignored; dropped or cleared entries do not count.
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == text; }));
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace qt
