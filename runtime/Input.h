#pragma once
// This frame's input: keys that went down or up, and one pointer for mouse and touch.
// Owned by the Engine; filled from platform events at the start of each frame.
#include <SDL_events.h>

namespace qt {

class Input {
public:
    void BeginFrame();
    void HandleEvent(const SDL_Event& event);
};

}  // namespace qt
