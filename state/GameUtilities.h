#pragma once
// The app's identity strings and the main menu's three outward links: rate us on the store,
// the developer's other apps, and our web site as the privacy policy. Static; the links work
// before any scene exists.
#include <string>

namespace qt {
class Log;
}

class GameUtilities {
public:
    static const std::string GAME_NAME;
    // The built-in values until LoadSettings reads the assets' config/store.json.
    static std::string PACKAGE_NAME;
    static std::string MORE_APPS_URL;
    static std::string PRIVACY_URL;

    // Once the asset root is known (RegisterGameScenes does it); a broken file is one warning.
    static void LoadSettings(qt::Log& log);

    static void rateUsLink();
    static void moreAppsLink();
    static void PrivacyPolicyLink();
};
