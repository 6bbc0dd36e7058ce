/*
 * Keeps the listener volume clamped to the range 0 to 1, so 1.5 is stored as 1 and -0.2 as 0.
 */
#include "runtime/Audio.h"

#include <algorithm>

namespace qt {

Audio::Audio(Log& log, bool headless) : log_(log), headless_(headless) {}
Audio::~Audio() = default;
bool Audio::Init() {
    (void)log_;
    (void)headless_;
    return true;
}
void Audio::SetPaused(bool) {}
void Audio::SetListenerVolume(float volume) { listenerVolume_ = std::clamp(volume, 0.0f, 1.0f); }

}  // namespace qt
