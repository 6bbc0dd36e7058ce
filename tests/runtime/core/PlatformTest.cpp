/*
 * Puts a recording handler in place of the system's opener, sends two addresses through it, and
 * checks that both arrive unchanged and in order.
 */
#include <vector>

#include <gtest/gtest.h>

#include "runtime/core/Platform.h"

namespace qt {
namespace {

TEST(PlatformTest, AHandlerTakesEveryAddressInsteadOfTheSystem) {
    std::vector<std::string> opened;
    Platform::SetOpenUrlHandler([&](const std::string& url) { opened.push_back(url); });
    EXPECT_TRUE(OpenUrl("https://quarrytrek.example/"));
    EXPECT_TRUE(OpenUrl("https://play.google.com/store/apps/details?id=a.b&hl=en"));
    // The handler refers to the local list, so it must go before the list does.
    Platform::SetOpenUrlHandler(nullptr);

    EXPECT_EQ(opened, (std::vector<std::string>{"https://quarrytrek.example/",
                                                "https://play.google.com/store/apps/details?id=a.b&hl=en"}));
    EXPECT_EQ(Platform::LastOpenedUrl(), "https://play.google.com/store/apps/details?id=a.b&hl=en");
}

}  // namespace
}  // namespace qt
