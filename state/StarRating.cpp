/*
 * Takes a star for each wasted stone beyond the allowance, down to one: two wasted give 2 stars on
 * level 10, 1 on level 11.
 */
#include "state/StarRating.h"

#include <algorithm>

namespace {
constexpr int kForgivingLevels = 10;  // the first band of the climb
}

int StarRating::Forgiven(int level) { return level <= kForgivingLevels ? 1 : 0; }

int StarRating::Stars(int level, int wastedStones) {
    const int over = std::max(0, wastedStones) - Forgiven(level);
    return over <= 0 ? 3 : over == 1 ? 2 : 1;
}
