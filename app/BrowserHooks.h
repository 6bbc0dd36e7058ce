#pragma once
// The test page's hooks (a build with QT_WEB_TEST_HOOKS, scripts/web --test; never the page
// that is published): what a page script may ask the running game: where a button or the
// loaded stone is on the screen, which scene is up, how many props stand, whether a UI object
// is shown, whether the level is paused, what the speakers got, what the store holds, the
// notices shown. Read-only: the page plays through real touches (scripts/test drives it so).
namespace qt {
class Engine;
}

void InstallBrowserHooks(qt::Engine& engine);
