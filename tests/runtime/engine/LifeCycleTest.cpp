// The reasons the game is away overlap: it comes back only once every one of them is gone,
// and SDL's own events are read as the life events they stand for.
#include <vector>

#include <SDL_events.h>
#include <gtest/gtest.h>

#include "runtime/engine/LifeCycle.h"

using namespace qt;

TEST(LifeCycle, TheGameComesBackOnlyWhenEveryReasonIsGone) {
    struct Step {
        LifeEvent event;
        bool away;
        bool changed;
    };
    // Minimised: hidden and unfocused; restored, the focus may come later, or first.
    const std::vector<Step> steps = {
        {LifeEvent::Minimized, true, true},     {LifeEvent::FocusLost, true, false},
        {LifeEvent::Restored, true, false},     {LifeEvent::FocusGained, false, true},
        {LifeEvent::FocusGained, false, false}, {LifeEvent::Background, true, true},
        {LifeEvent::Hidden, true, false},       {LifeEvent::Foreground, true, false},
        {LifeEvent::Shown, false, true},
    };
    LifeCycle life;
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(life.Take(steps[i].event), steps[i].changed) << "step " << i;
        EXPECT_EQ(life.Away(), steps[i].away) << "step " << i;
    }
    life.Take(LifeEvent::Background);
    life.Take(LifeEvent::FocusLost);
    EXPECT_EQ(life.Reasons(), "background, focus lost");
}

TEST(LifeCycle, SdlEventsReadAsTheLifeEventsTheyStandFor) {
    for (LifeEvent event : {LifeEvent::Background, LifeEvent::Foreground, LifeEvent::Hidden, LifeEvent::Shown,
                            LifeEvent::Minimized, LifeEvent::Restored, LifeEvent::FocusLost, LifeEvent::FocusGained})
        EXPECT_EQ(LifeCycle::FromSdl(LifeCycle::ToSdl(event, 1)), event) << LifeEventName(event);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MAXIMIZED;
    EXPECT_EQ(LifeCycle::FromSdl(e), LifeEvent::Restored) << "maximised from its icon";
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    EXPECT_EQ(LifeCycle::FromSdl(e), std::nullopt);
    e.type = SDL_APP_DIDENTERBACKGROUND;
    EXPECT_EQ(LifeCycle::FromSdl(e), LifeEvent::Background);
}
