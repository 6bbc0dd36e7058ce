#pragma once
// Who we are on the app store: the package identifier, the developer name and our web site.
// Read from assets/config/store.json; a missing or broken file, or field, keeps the built-in value.
#include <string>

struct StoreSettings {
    std::string packageName = "com.quarrytrek.game";
    std::string developerName = "Quarrytrek Studio";
    std::string privacyUrl = "https://quarrytrek.example/";
    std::string problem;  // what was wrong with the file, in one line; "" when nothing was

    static StoreSettings Load(const std::string& path);
    // The developer's page on Google Play, with the name percent-encoded.
    std::string MoreAppsUrl() const;
};
