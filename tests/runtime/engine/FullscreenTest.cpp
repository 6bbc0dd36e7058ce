// F11 and Alt+Enter take a real window (SDL's dummy video driver) to full screen and back; they
// are the window's keys, so the game never sees them, and a held key does not flicker.
#include <SDL.h>
#include <gtest/gtest.h>

#include "runtime/engine/Engine.h"
#include "tests/TestSupport.h"

namespace qt {
namespace {

void Press(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
}

TEST(FullscreenTest, F11AndAltEnterToggleTheWindow) {
    test::TempDir dir;
    EngineConfig config;
    config.dataDir = dir.path();
    Engine engine(config);
    engine.log().SetEcho(false);
    ASSERT_TRUE(engine.graphics().Ready());
    ASSERT_FALSE(engine.graphics().Fullscreen());
    const struct {
        const char* what;
        SDL_Keycode key;
        Uint16 mod;
        bool repeat;
        bool fullscreen;  // after the press
        bool gameSeesReturn;
    } steps[] = {
        {"F11", SDLK_F11, KMOD_NONE, false, true, false},
        {"F11 held", SDLK_F11, KMOD_NONE, true, true, false},
        {"Enter alone is the game's", SDLK_RETURN, KMOD_NONE, false, true, true},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, false, false, false},
        {"right Alt+Enter", SDLK_RETURN, KMOD_RALT, false, true, false},
        {"F11 again", SDLK_F11, KMOD_NONE, false, false, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        Press(s.key, s.mod, s.repeat);
        engine.Frame();
        EXPECT_EQ(engine.graphics().Fullscreen(), s.fullscreen);
        EXPECT_EQ(engine.input().GetKeyDown(Key::Return), s.gameSeesReturn);
        engine.Frame();  // the key's frame is over
    }
}

TEST(FullscreenTest, HeadlessThereIsNoWindowToToggle) {
    test::TestEngine engine;
    Press(SDLK_F11);
    engine.Frames(1);
    EXPECT_FALSE(engine->graphics().Fullscreen());
    EXPECT_FALSE(engine->graphics().ToggleFullscreen());
}

}  // namespace
}  // namespace qt
