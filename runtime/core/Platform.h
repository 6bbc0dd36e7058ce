#pragma once
// Services of the operating system that the game asks for: opening a web address in the store
// app or a browser (a new tab on the web), keeping saves in a browser's persistent storage. Process-wide; main thread
// only. Headless runs and tests set a handler so that no browser opens.
#include <functional>
#include <string>

namespace qt {

// Hands the address to the system (SDL_OpenURL, never a shell), or to the handler when one is set.
// False when the system would not take it; the game goes on either way.
bool OpenUrl(const std::string& url);

class Platform {
public:
    using OpenUrlHandler = std::function<void(const std::string& url)>;

    // Every later OpenUrl goes to `handler` instead of the system; an empty handler restores the system.
    static void SetOpenUrlHandler(OpenUrlHandler handler);
    // The last address given to OpenUrl in this process; "" before the first.
    static std::string LastOpenedUrl();
    // After the save file changed: in a browser, copies the data folder into the page's
    // persistent storage (IndexedDB), which finishes after the call returns; elsewhere nothing.
    static void PersistSaves();
    // In a browser: the page found another tab of the game holding the saves, so this one must
    // not write them; elsewhere false.
    static bool SavesHeldByAnotherTab();
    // In a browser: a copy into the page's storage failed since the last call (a full or refused
    // storage); elsewhere false.
    static bool TakeFailedPersist();
};

}  // namespace qt
