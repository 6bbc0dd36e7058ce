#pragma once
// What the libFuzzer targets share: the input as a file a loader opens, and a quiet log.
// Built only with QT_FUZZ (clang); scripts/soak runs them. One target per file.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include <unistd.h>

#include "runtime/core/Log.h"

namespace qt::fuzz {

// The bytes written to a file of this process's own, whose path a loader is given.
inline std::string AsFile(const std::uint8_t* data, std::size_t size, const char* name) {
    const std::string path = "/tmp/quarrytrek-fuzz-" + std::to_string(getpid()) + "-" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

// Every complaint must be one line; anything else is a finding.
inline void CheckOneLineEach(const Log& log) {
    for (const LogEntry& e : log.Entries())
        if (e.text.find('\n') != std::string::npos) __builtin_trap();
}

}  // namespace qt::fuzz
