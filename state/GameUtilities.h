#pragma once
// The app's identity strings and the main menu's three outward links: rate us on the store,
// the developer's other apps, and our web site as the privacy policy. Static, set before first
// use; the links work before any scene exists.
#include <string>

class GameUtilities {
public:
    static const std::string GAME_NAME;
    static const std::string PACKAGE_NAME;
    static const std::string MORE_APPS_URL;
    static const std::string PRIVACY_URL;

    static void rateUsLink();
    static void moreAppsLink();
    static void PrivacyPolicyLink();
};
