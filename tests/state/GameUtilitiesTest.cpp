/*
 * Pins the addresses the game hands to the system and the way store settings are read from JSON.
 * The link test loads the settings and then records what each link opens through a replaced URL
 * handler. The settings tests write a store.json into a temporary directory, load it, and compare
 * the result with the file's own values or with a default-constructed StoreSettings.
 */
#include <vector>

#include <gtest/gtest.h>

#include "runtime/core/Log.h"
#include "runtime/core/Platform.h"
#include "state/GameUtilities.h"
#include "state/StoreSettings.h"
#include "tests/TestSupport.h"

namespace {

using qt::test::TempDir;
using qt::test::WriteFile;

// What the three links hand to the system, in order; no browser opens.
std::vector<std::string> OpenAllLinks() {
    std::vector<std::string> opened;
    // The handler refers to the local vector, so it has to be removed before this function
    // returns; a later link would otherwise write to a vector that is gone.
    qt::Platform::SetOpenUrlHandler([&](const std::string& url) { opened.push_back(url); });
    GameUtilities::rateUsLink();
    GameUtilities::moreAppsLink();
    GameUtilities::PrivacyPolicyLink();
    qt::Platform::SetOpenUrlHandler(nullptr);
    return opened;
}

TEST(GameUtilitiesTest, LinksOpenTheStorePagesAndOurSite) {
    qt::Log log;
    GameUtilities::LoadSettings(log);
    EXPECT_EQ(GameUtilities::GAME_NAME, "Quarrytrek");
    EXPECT_EQ(GameUtilities::PACKAGE_NAME, "com.quarrytrek.game");
    EXPECT_EQ(OpenAllLinks(), (std::vector<std::string>{
                                  "https://play.google.com/store/apps/details?id=com.quarrytrek.game&hl=en",
                                  "https://play.google.com/store/apps/developer?id=Quarrytrek%20Studio",
                                  "https://quarrytrek.example/",
                              }));
}

TEST(StoreSettingsTest, ReadsTheFileAndEncodesTheDeveloperName) {
    TempDir dir;
    WriteFile(dir / "store.json",
              R"({"packageName": "org.example.rocks_2", "developerName": "Rock & Roll Ltd/Ünï",
                  "privacyUrl": "https://rocks.example/privacy"})");
    const StoreSettings settings = StoreSettings::Load(dir / "store.json");
    EXPECT_EQ(settings.problem, "");
    EXPECT_EQ(settings.packageName, "org.example.rocks_2");
    EXPECT_EQ(settings.privacyUrl, "https://rocks.example/privacy");
    // Escaping works on the UTF-8 bytes, so Ü, stored as C3 9C, turns into %C3%9C. A bare
    // ampersand would end the id and begin another query parameter.
    EXPECT_EQ(settings.MoreAppsUrl(),
              "https://play.google.com/store/apps/developer?id=Rock%20%26%20Roll%20Ltd%2F%C3%9Cn%C3%AF");
}

TEST(StoreSettingsTest, ABadFileOrFieldKeepsTheBuiltInValues) {
    const StoreSettings builtIn;
    // A null text means that no file is written at all, which is the missing-file case.
    const std::pair<const char*, const char*> cases[] = {
        {"missing", nullptr},
        {"not JSON", "{\"packageName\": "},
        {"not an object", "[1, 2]"},
        {"package breaks the query", R"({"packageName": "com.x&hl=de"})"},
        {"package of one segment", R"({"packageName": "quarrytrek"})"},
        {"package segment starts with a digit", R"({"packageName": "com.1x"})"},
        {"name not a string", R"({"developerName": 5})"},
        {"site not a web address", R"({"privacyUrl": "file:///etc/passwd"})"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        if (text) WriteFile(dir / "store.json", text);
        const StoreSettings settings = StoreSettings::Load(dir / "store.json");
        EXPECT_NE(settings.problem, "");
        EXPECT_EQ(settings.problem.find('\n'), std::string::npos);
        // Each row checks all three fields, so a bad one must not disturb the others.
        EXPECT_EQ(settings.packageName, builtIn.packageName);
        EXPECT_EQ(settings.developerName, builtIn.developerName);
        EXPECT_EQ(settings.privacyUrl, builtIn.privacyUrl);
    }
}

}  // namespace
