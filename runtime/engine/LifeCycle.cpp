/*
 * Turns SDL's app and window events into life events and back, and keeps a set of bits for why the
 * game is away. One table serves both directions: FromSdl searches it by SDL type, while ToSdl and
 * Take search it by life event through MappingOf. Take sets or clears the row's bit in reasons_,
 * and the game is away while at least one bit is left.
 */
#include "runtime/engine/LifeCycle.h"

#include <cstring>

#include <SDL_events.h>

namespace qt {

namespace {

enum Reason : unsigned { kBackground = 1, kHidden = 2, kUnfocused = 4 };

struct Mapping {
    LifeEvent event;
    Uint32 type;  // an SDL event type, or SDL_WINDOWEVENT with `window`
    Uint8 window;
    unsigned reason;
    bool away;
};

// Hidden and Minimized share one bit, so either Shown or Restored clears it, whichever of the two
// set it.
constexpr Mapping kMappings[] = {
    {LifeEvent::Background, SDL_APP_WILLENTERBACKGROUND, 0, kBackground, true},
    {LifeEvent::Foreground, SDL_APP_DIDENTERFOREGROUND, 0, kBackground, false},
    {LifeEvent::Hidden, SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, kHidden, true},
    {LifeEvent::Shown, SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, kHidden, false},
    {LifeEvent::Minimized, SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, kHidden, true},
    {LifeEvent::Restored, SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, kHidden, false},
    {LifeEvent::FocusLost, SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, kUnfocused, true},
    {LifeEvent::FocusGained, SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, kUnfocused, false},
};

const Mapping& MappingOf(LifeEvent event) {
    for (const Mapping& m : kMappings)
        if (m.event == event) return m;
    return kMappings[0];
}

}  // namespace

std::optional<LifeEvent> LifeCycle::FromSdl(const SDL_Event& e) {
    // The rest of the app events only repeat these two; a window maximised from its icon is back.
    if (e.type == SDL_APP_DIDENTERBACKGROUND) return LifeEvent::Background;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MAXIMIZED) return LifeEvent::Restored;
    for (const Mapping& m : kMappings)
        if (e.type == m.type && (m.type != SDL_WINDOWEVENT || e.window.event == m.window)) return m.event;
    return std::nullopt;
}

SDL_Event LifeCycle::ToSdl(LifeEvent event, unsigned windowId) {
    const Mapping& m = MappingOf(event);
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = m.type;
    if (m.type == SDL_WINDOWEVENT) {
        e.window.event = m.window;
        e.window.windowID = windowId;
    }
    return e;
}

bool LifeCycle::Take(LifeEvent event) {
    const Mapping& m = MappingOf(event);
    const bool was = Away();
    // Minimising gives 2 and the lost focus adds 4, so reasons_ is 6. Restored leaves 4, still
    // away, and Take returns false; FocusGained then leaves 0 and Take returns true. An event that
    // comes twice changes nothing the second time.
    reasons_ = m.away ? reasons_ | m.reason : reasons_ & ~m.reason;
    return was != Away();
}

std::string LifeCycle::Reasons() const {
    std::string text;
    const std::pair<unsigned, const char*> names[] = {
        {kBackground, "background"}, {kHidden, "hidden"}, {kUnfocused, "focus lost"}};
    for (const auto& [reason, name] : names)
        if (reasons_ & reason) text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

}  // namespace qt
