// Perlin noise: range, determinism, smoothness.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "runtime/core/Noise.h"

using qt::PerlinNoise;

TEST(Noise, StaysInRangeAndUsesIt) {
    float lo = 1, hi = 0;
    for (float x = -20; x < 20; x += 0.137f)
        for (float y = -20; y < 20; y += 0.173f) {
            float n = PerlinNoise(x, y);
            ASSERT_TRUE(n >= 0 && n <= 1) << x << ", " << y << " gave " << n;
            lo = std::min(lo, n), hi = std::max(hi, n);
        }
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
    EXPECT_EQ(PerlinNoise(3.3f, 1234.5f), PerlinNoise(3.3f, 1234.5f));
    EXPECT_NE(PerlinNoise(0, 10.4f), PerlinNoise(1, 10.4f));  // rows are separate channels
}

TEST(Noise, SmallStepsGiveSmallChangesAcrossCellEdges) {
    const float h = 1e-3f;
    float worst = 0;
    // Large y too: a clock multiplied by 25 reaches these after minutes of play.
    for (float y0 : {0.0f, 5000.0f})
        for (float x = 0; x < 6; x += 1)
            for (float y = y0 - 3; y < y0 + 3; y += 0.01f) {
                worst = std::max(worst, std::fabs(PerlinNoise(x, y + h) - PerlinNoise(x, y)));
                worst = std::max(worst, std::fabs(PerlinNoise(x + 0.5f + h, y) - PerlinNoise(x + 0.5f, y)));
            }
    EXPECT_LT(worst, 4 * h);
    // Across a cell edge the value is continuous.
    EXPECT_NEAR(PerlinNoise(2.9999f, 0.37f), PerlinNoise(3.0001f, 0.37f), 1e-3);
    EXPECT_NEAR(PerlinNoise(-0.0001f, -0.37f), PerlinNoise(0.0001f, -0.37f), 1e-3);
}
