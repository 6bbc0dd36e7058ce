// The notices the game ships in its asset root: its own licence as LICENSE words it, and a
// section of full text for everything the contents promise.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/LicencesScript.h"
#include "runtime/core/Assets.h"
#include "tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::string After(const std::string& text, const std::string& from) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? "" : text.substr(at);
}

TEST(NoticesTest, TheNoticesCarryTheGamesLicenceAndASectionForEachNameInTheirContents) {
    const fs::path root = fs::canonical(qt::Assets::Root());
    const std::string notices = qt::test::ReadFile((root / LicencesScript::noticesFile).string());
    const std::string licence = qt::test::ReadFile((root.parent_path() / "LICENSE").string());
    ASSERT_FALSE(notices.empty());
    const std::string terms = After(licence, "This software is provided");
    ASSERT_FALSE(terms.empty());
    EXPECT_NE(notices.find(terms), std::string::npos) << "the game's licence, word for word";

    // "Contents: A; B; C." and then, for each, a heading line under a rule of '='.
    std::string contents = After(notices, "Contents: ");
    contents = contents.substr(10, contents.find(".\n") - 10);
    for (char& c : contents)
        if (c == '\n') c = ' ';
    std::vector<std::string> headings;
    std::istringstream lines(notices);
    std::string line, previous;
    while (std::getline(lines, line)) {
        if (!previous.empty() && previous.find_first_not_of('=') == std::string::npos) headings.push_back(line);
        previous = line;
    }
    std::istringstream names(contents);
    std::string name;
    int listed = 0;
    while (std::getline(names, name, ';')) {
        name = name.substr(name.find_first_not_of(' '));
        ++listed;
        bool found = false;
        for (const std::string& h : headings) found = found || h.starts_with(name);
        EXPECT_TRUE(found) << name << " is listed but has no section";
    }
    EXPECT_GT(listed, 10);
}

}  // namespace
