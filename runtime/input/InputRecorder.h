#pragma once
// Writes what the player does as an input script (--record FILE): every press, move and
// release of the pointer, every key and every turn of the wheel that the game takes, real or
// injected, with its frame, in window points. One line each, flushed at once, so a run that
// crashes still leaves its record. Replayed with --input-script and the same flags on a fresh
// store, a headless run plays the same game frame for frame. Main thread only.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "runtime/input/Input.h"

namespace qt {

class InputRecorder {
public:
    InputRecorder() = default;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    ~InputRecorder();

    // Starts the file with `header` as comment lines. False, with the reason, when it cannot.
    bool Open(const std::string& path, const std::string& header, std::string& error);
    // The script line for `event` in `frame`.
    static std::string Line(std::int64_t frame, const InputEvent& event);

    void Write(std::int64_t frame, const InputEvent& event);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace qt
