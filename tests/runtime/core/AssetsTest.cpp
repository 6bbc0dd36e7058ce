/*
 * Checks how the asset root is chosen and how files are then found and read through it. The first
 * test builds real folders in a temporary directory and feeds Assets::Choose a table of flag,
 * variable and base path, so it depends on neither the real command line nor the environment. The
 * second reads text by absolute path and then uses the process's own root, so the game's assets
 * have to be findable where the tests run.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "runtime/core/Assets.h"
#include "tests/TestSupport.h"

namespace qt {
namespace {

using test::TempDir;

// A folder that holds the game's assets as far as the search can tell.
std::string AssetFolder(const std::string& dir) {
    // Missing parents are created too, so a nested place such as both/bin/assets takes one call.
    // The folder has to exist before the marker can be written into it.
    std::filesystem::create_directories(dir);
    test::WriteFile(dir + "/" + Assets::kMarker, "{}");
    return dir;
}

TEST(AssetsTest, TheRootIsTheFirstPlaceThatHoldsTheAssets) {
    TempDir t;
    const std::string flag = AssetFolder(t / "flag"), env = AssetFolder(t / "env");
    const std::string empty = t / "empty";
    std::filesystem::create_directories(empty);
    const std::string built = t / "build/";  // SDL's base paths end in '/'
    AssetFolder(built + "assets");
    // This bin folder gets no assets beside it, which leaves the share folder as the place to be
    // found.
    const std::string installed = t / "prefix/bin/";
    std::filesystem::create_directories(installed);
    const std::string share = AssetFolder(t / "prefix/share/quarrytrek");
    AssetFolder(t / "both/bin/assets");
    AssetFolder(t / "both/share/quarrytrek");

    struct Case {
        const char* name;
        AssetRootSources sources;
        std::string root;  // "" when no root is found
        std::string error;  // a part of the one-line reason
    };
    const Case cases[] = {
        {"the flag wins over everything", {flag, env, built}, flag, ""},
        {"a flag without assets is an error, not a fallback", {empty, env, built}, "", "--assets " + empty},
        {"the variable wins over the executable's folder", {"", env, built}, env, ""},
        {"a variable without assets is an error", {"", empty, built}, "", "QUARRYTREK_ASSETS=" + empty},
        {"next to the executable", {"", "", built}, built + "assets", ""},
        {"an installed copy: PREFIX/share beside PREFIX/bin",
         {"", "", installed},
         installed + "../share/quarrytrek",
         ""},
        {"next to the executable comes before the share folder", {"", "", t / "both/bin/"}, t / "both/bin/assets", ""},
        {"nothing anywhere", {"", "", empty + "/"}, "", "no game assets found (looked in " + empty + "/assets, "},
        {"no base path and nothing else", {"", "", ""}, "", "no game assets found (looked in nowhere)"},
    };
    // Roots are compared as text, so the installed case expects the "../" to be kept as joined and
    // not resolved. A failed choice has no root and gives a reason on a single line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AssetRootChoice choice = Assets::Choose(c.sources);
        EXPECT_EQ(choice.root.value_or(""), c.root);
        if (c.error.empty()) {
            EXPECT_EQ(choice.error, "");
        } else {
            EXPECT_NE(choice.error.find(c.error), std::string::npos) << choice.error;
            EXPECT_EQ(choice.error.find('\n'), std::string::npos);
        }
    }
    EXPECT_TRUE(std::filesystem::exists(share));
}

TEST(AssetsTest, FilesAreReadThroughTheRootAndAbsolutePathsAsTheyAre) {
    TempDir t;
    // The length of 19 is needed: 9 characters before the nul, the nul itself and 9 after it.
    // Without it the string would end at the nul, and the test could not show that reading keeps
    // such bytes.
    test::WriteFile(t / "note.txt", std::string("two\nlines\0and a nul", 19));
    std::string error;
    EXPECT_EQ(Assets::ReadText(t / "note.txt", error).value_or(""), std::string("two\nlines\0and a nul", 19));
    EXPECT_FALSE(Assets::ReadText(t / "missing.txt", error));
    EXPECT_EQ(error, "cannot be read");
    EXPECT_TRUE(Assets::Exists(Assets::kMarker)) << Assets::Root();
    EXPECT_EQ(Assets::PathOf("levels/level01.json"), Assets::Root() + "/levels/level01.json");
}

}  // namespace
}  // namespace qt
