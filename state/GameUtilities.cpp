/*
 * Keeps the store strings and opens the links made from them. The strings start from a default
 * StoreSettings, and LoadSettings replaces all three together.
 */
#include "state/GameUtilities.h"

#include "runtime/core/Log.h"
#include "runtime/core/Platform.h"
#include "state/StoreSettings.h"

const std::string GameUtilities::GAME_NAME = "Quarrytrek";
std::string GameUtilities::PACKAGE_NAME = StoreSettings().packageName;
std::string GameUtilities::MORE_APPS_URL = StoreSettings().MoreAppsUrl();
std::string GameUtilities::PRIVACY_URL = StoreSettings().privacyUrl;

void GameUtilities::LoadSettings(qt::Log& log) {
    const StoreSettings settings = StoreSettings::Load("config/store.json");
    // A problem is only logged: the strings are still taken from whatever Load returned.
    if (!settings.problem.empty()) log.Warning(settings.problem);
    PACKAGE_NAME = settings.packageName;
    MORE_APPS_URL = settings.MoreAppsUrl();
    PRIVACY_URL = settings.privacyUrl;
}

// hl=en: the store page opens in English whatever the device language.
void GameUtilities::rateUsLink() {
    // Joined at the moment of the press, so it uses the package name loaded last.
    qt::OpenUrl("https://play.google.com/store/apps/details?id=" + PACKAGE_NAME + "&hl=en");
}

void GameUtilities::moreAppsLink() { qt::OpenUrl(MORE_APPS_URL); }

void GameUtilities::PrivacyPolicyLink() { qt::OpenUrl(PRIVACY_URL); }
