#pragma once
// The debug log: one per engine. Entries carry a level and a line of text; the game's
// exact texts are part of its behaviour, so tests read them back with Entries().
// Main thread only.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace qt {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// `text` in double quotes for a message, with control characters written out (\n, \t,
// \x1b...), so that whatever a file or a flag held, the message stays one line.
std::string Quoted(std::string_view text);

class Log {
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Write(LogLevel level, std::string_view text);
    void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Writes every later entry to this file, one line each. False (and a warning) if it cannot be opened.
    bool OpenFile(const std::string& path);
    // Echo warnings and errors to stderr (on by default; tests may turn it off).
    void SetEcho(bool echo) { echo_ = echo; }

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear() { entries_.clear(); }

    static const char* LevelName(LogLevel level);

private:
    std::vector<LogEntry> entries_;
    std::FILE* file_ = nullptr;
    bool echo_ = true;
};

}  // namespace qt
