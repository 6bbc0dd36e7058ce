// The Android build cannot run here (no SDK or NDK), so its files are held to the points where
// it broke before: a CMake minimum above the SDK's CMake, a library the native build needs that
// nothing fetches, an archive taken unchecked, SDL's Java side from a tree that lacks it or is
// too old for Android 14, a file read from the build machine's own folders, a library the
// activity loads that the APK does not carry, a call the oldest supported phones do not have.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/core/Assets.h"
#include "tests/TestSupport.h"

namespace {

std::filesystem::path Repository() { return std::filesystem::canonical(qt::Assets::Root()).parent_path(); }

std::string Read(const std::string& path) {
    std::ifstream in(Repository() / path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(in.good() || in.eof()) << "cannot read " << path;
    return text.str();
}

using Version = std::tuple<int, int, int>;

// The first "a.b[.c]" in `text`.
Version VersionOf(const std::string& text) {
    const size_t at = text.find_first_of("0123456789");
    if (at == std::string::npos) return {0, 0, 0};
    int parts[3] = {0, 0, 0};
    char dot = 0;
    std::istringstream(text.substr(at)) >> parts[0] >> dot >> parts[1] >> dot >> parts[2];
    return {parts[0], parts[1], parts[2]};
}

// What follows each `marker` in `text`, up to the first of `end`.
std::vector<std::string> After(const std::string& text, const std::string& marker, const char* end) {
    std::vector<std::string> found;
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        const size_t from = at + marker.size();
        found.push_back(text.substr(from, text.find_first_of(end, from) - from));
    }
    return found;
}

bool IsSha256(const std::string& hex) {
    return hex.size() == 64 && hex.find_first_not_of("0123456789abcdef") == std::string::npos;
}

struct Archive {
    std::string url, sha256;
};

// android/app/build.gradle's table: folder -> its archive.
std::map<std::string, Archive> FetchedArchives(const std::string& gradle) {
    std::map<std::string, Archive> table;
    for (size_t at = gradle.find("[folder: '"); at != std::string::npos; at = gradle.find("[folder: '", at + 1)) {
        const std::string row = gradle.substr(at, gradle.find(']', at) - at);
        const std::vector<std::string> folder = After(row, "folder: '", "'"), sha = After(row, "sha256: '", "'"),
                                       url = After(row, "url: '", "'");
        if (folder.size() == 1 && sha.size() == 1 && url.size() == 1) table[folder[0]] = {url[0], sha[0]};
    }
    return table;
}

TEST(AndroidProjectTest, TheSdksCMakeIsEnoughForEveryCMakeFile) {
    const std::string gradle = Read("android/app/build.gradle");
    const std::vector<std::string> asked = After(gradle, "version '", "'");
    ASSERT_EQ(asked.size(), 1u) << "build.gradle names the SDK's CMake once";
    const Version sdk = VersionOf(asked[0]);
    for (const char* file : {"CMakeLists.txt", "cmake/CheckIncludes.cmake"}) {
        SCOPED_TRACE(file);
        const std::vector<std::string> minimum = After(Read(file), "cmake_minimum_required(VERSION ", ")");
        ASSERT_EQ(minimum.size(), 1u);
        EXPECT_LE(VersionOf(minimum[0]), sdk) << "the Android SDK's CMake is " << asked[0];
    }
}

TEST(AndroidProjectTest, EveryLibraryTheNativeBuildReadsIsFetchedAndChecked) {
    const std::string gradle = Read("android/app/build.gradle");
    const std::map<std::string, Archive> fetched = FetchedArchives(gradle);
    const std::string cmake = Read("cmake/Android.cmake");
    const std::vector<std::string> needed = After(cmake, "foreach(needed ", ")");
    ASSERT_EQ(needed.size(), 1u);
    std::istringstream paths(needed[0]);
    std::vector<std::string> folders;
    for (std::string path; paths >> path;) folders.push_back(path.substr(0, path.find('/')));
    ASSERT_FALSE(folders.empty());
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(fetched.count(folder)) << "nothing in build.gradle fetches it";
        EXPECT_TRUE(IsSha256(fetched.at(folder).sha256)) << fetched.at(folder).sha256;
        EXPECT_EQ(fetched.at(folder).url.rfind("https://", 0), 0u);
    }
    // SDL's Java side is its release archive's, and new enough to register receivers as API 34 wants.
    ASSERT_TRUE(fetched.count("SDL2"));
    EXPECT_NE(fetched.at("SDL2").url.find("github.com/libsdl-org/SDL/releases/download/"), std::string::npos);
    EXPECT_GE(VersionOf(fetched.at("SDL2").url), Version(2, 28, 0));
    EXPECT_NE(gradle.find("/SDL2/android-project/app/src/main/java"), std::string::npos);
    // The font the APK carries is fetched too: the build machine's own folders differ per system.
    ASSERT_TRUE(fetched.count("dejavu"));
    EXPECT_EQ(gradle.find("'/usr/"), std::string::npos);
    EXPECT_EQ(gradle.find("\"/usr/"), std::string::npos);
}

TEST(AndroidProjectTest, EveryLibraryTheActivityLoadsIsBuiltIntoTheApk) {
    const std::string java = Read("android/app/src/main/java/com/quarrytrek/game/QuarrytrekActivity.java");
    const std::vector<std::string> list = After(java, "return new String[] {", "}");
    ASSERT_EQ(list.size(), 1u);
    std::vector<std::string> loaded;  // the names between each pair of quotes
    for (size_t open = list[0].find('"'); open != std::string::npos;
         open = list[0].find('"', list[0].find('"', open + 1) + 1))
        loaded.push_back(list[0].substr(open + 1, list[0].find('"', open + 1) - open - 1));
    const std::vector<std::string> built = After(Read("android/app/build.gradle"), "targets '", "\n");
    ASSERT_EQ(built.size(), 1u);
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.back(), "main") << "SDL starts the last library's SDL_main";
    for (const std::string& name : loaded) {
        SCOPED_TRACE(name);
        if (name == "c++_shared") continue;  // the NDK's, packaged with ANDROID_STL=c++_shared
        EXPECT_NE(("'" + built[0]).find("'" + name + "'"), std::string::npos) << "not among build.gradle's targets";
    }
}

// minSdk is 21: a newer system call outside its version check stops the game on older phones
// (NoSuchMethodError). Each use must follow a check of Build.VERSION.SDK_INT against at least
// the level that brought it; the nearest check before the use is the one read.
TEST(AndroidProjectTest, TheActivityCallsNewerSystemApisOnlyBehindTheirVersionCheck) {
    const std::string java = Read("android/app/src/main/java/com/quarrytrek/game/QuarrytrekActivity.java");
    const struct {
        const char* use;
        int level;
    } apis[] = {
        {"layoutInDisplayCutoutMode", 28}, {"getDisplayCutout()", 28},      {"getSafeInset", 28},
        {"getRoundedCorner(", 31},         {"RoundedCorner.POSITION_", 31},
    };
    for (const auto& api : apis) {
        SCOPED_TRACE(api.use);
        int uses = 0;
        for (size_t at = java.find(api.use); at != std::string::npos; at = java.find(api.use, at + 1)) {
            const size_t line = java.rfind('\n', at) + 1;
            if (java.compare(line, 7, "import ") == 0) continue;
            ++uses;
            const size_t check = java.rfind("SDK_INT", at);
            ASSERT_NE(check, std::string::npos) << "used with no version check before it";
            const size_t digits = java.find_first_of("0123456789", check);
            EXPECT_GE(std::stoi(java.substr(digits)), api.level)
                << "line " << std::count(java.begin(), java.begin() + long(at), '\n') + 1;
        }
        EXPECT_GT(uses, 0) << "the activity no longer reads it";
    }
}

}  // namespace
