#include "state/GameUtilities.h"

#include <cstdio>

#include "runtime/Platform.h"
#include "state/StoreSettings.h"

namespace {

const StoreSettings& Settings() {
    static const StoreSettings settings = [] {
        StoreSettings loaded = StoreSettings::Load(std::string(QT_ASSET_DIR) + "/config/store.json");
        // Read before any engine (and its log) exists.
        if (!loaded.problem.empty()) std::fprintf(stderr, "quarrytrek: warning: %s\n", loaded.problem.c_str());
        return loaded;
    }();
    return settings;
}

}  // namespace

const std::string GameUtilities::GAME_NAME = "Quarrytrek";
const std::string GameUtilities::PACKAGE_NAME = Settings().packageName;
const std::string GameUtilities::MORE_APPS_URL = Settings().MoreAppsUrl();
const std::string GameUtilities::PRIVACY_URL = Settings().privacyUrl;

// hl=en: the store page opens in English whatever the device language.
void GameUtilities::rateUsLink() {
    qt::OpenUrl("https://play.google.com/store/apps/details?id=" + PACKAGE_NAME + "&hl=en");
}

void GameUtilities::moreAppsLink() { qt::OpenUrl(MORE_APPS_URL); }

void GameUtilities::PrivacyPolicyLink() { qt::OpenUrl(PRIVACY_URL); }
