/*
 * Checks that a car's key is "car" followed by its index, without any padding.
 */
#include <gtest/gtest.h>

#include "state/PersistentKeys.h"

namespace {

TEST(PersistentKeysTest, CarKeysUseThePlainDecimalIndex) {
    EXPECT_EQ(PersistentKeys::CarKey(0), "car0");
    EXPECT_EQ(PersistentKeys::CarKey(5), "car5");
    EXPECT_EQ(PersistentKeys::CarKey(12), "car12");
}

}  // namespace
