#pragma once
// What the browser build takes from its page in every build: the screen's safe area (notches,
// rounded corners). The test page's hooks are app/BrowserHooks.
namespace qt {
class Engine;
}

void InstallBrowserPage(qt::Engine& engine);
