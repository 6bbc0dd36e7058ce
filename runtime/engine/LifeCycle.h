#pragma once
// Whether the game is put away: in the background, its window hidden or minimised, or without
// the window's focus. Each of the three has its own reason, so the game comes back only once
// every one is gone (a minimised window also loses its focus; restored, it may get the focus
// later). Owned by the Engine, which feeds it the platform's life events; main thread only.
#include <optional>
#include <string>

#include "runtime/input/Input.h"

union SDL_Event;

namespace qt {

class LifeCycle {
public:
    // The life event an SDL event stands for, if it is one.
    static std::optional<LifeEvent> FromSdl(const SDL_Event& event);
    // The SDL event the system sends for a life event, for the window `windowId`.
    static SDL_Event ToSdl(LifeEvent event, unsigned windowId);

    // True when it changed whether the game is away.
    bool Take(LifeEvent event);
    bool Away() const { return reasons_ != 0; }
    // "background", "hidden", "focus lost", joined by ", ".
    std::string Reasons() const;

private:
    unsigned reasons_ = 0;
};

}  // namespace qt
