/*
 * Defines the per-frame and per-event entry points with empty bodies.
 */
#include "runtime/Input.h"

namespace qt {

void Input::BeginFrame() {}
void Input::HandleEvent(const SDL_Event&) {}

}  // namespace qt
