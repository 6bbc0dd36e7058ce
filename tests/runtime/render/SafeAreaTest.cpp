// The platform posts its safe insets in pixels from its own thread (the Android activity, on
// every inset change); each engine takes the latest whole post at its next frame, also an
// engine made after the post, and the command line's insets do not undo it.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "runtime/engine/Engine.h"
#include "tests/TestSupport.h"
#include "tests/runtime/render/PixelProbe.h"

using namespace qt;
using qt::test::Drawing;
using qt::test::SizedConfig;
using qt::test::TestEngine;

namespace {

// 400 x 200 points at two pixels a point.
EngineConfig Config() {
    EngineConfig config = SizedConfig(400, 200);
    config.pixelRatio = 2;
    return config;
}

TEST(PlatformSafeArea, TheLatestWholePostReachesEveryEngineAtItsNextFrame) {
    std::thread([] { Graphics::PostPlatformSafeArea({60, 0, 20, 10}); }).join();
    {
        EngineConfig config = Config();
        config.safeArea = {4, 4, 4, 4};
        TestEngine first(config, Drawing::EveryFrame);
        first.Frames(1);
        EXPECT_EQ(first->graphics().SafeArea(), (Insets{30, 0, 10, 5})) << "posted before the engine started";

        // Posts while frames run: a frame sees one post whole, never edges of two.
        std::atomic<bool> done{false};
        std::thread poster([&done] {
            for (int i = 0; i < 3000; ++i) {
                const float edge = float(1 + i % 40);  // inside every clamp
                Graphics::PostPlatformSafeArea({edge, edge, edge, edge});
            }
            done = true;
        });
        Insets torn;
        while (!done && torn == Insets{}) {
            first.Frames(1);
            const Insets seen = first->graphics().SafeArea();
            if (seen.left != 30 && !(seen.top == seen.left && seen.right == seen.left && seen.bottom == seen.left))
                torn = seen;
        }
        poster.join();
        EXPECT_EQ(torn, Insets{}) << "a frame took edges of two posts";
        Graphics::PostPlatformSafeArea({1000, 8, 0, 1000});
        first.Frames(1);
        EXPECT_EQ(first->graphics().SafeArea(), (Insets{100, 4, 0, 50})) << "clamped to a quarter of the window";
    }
    TestEngine later(Config(), Drawing::EveryFrame);
    later.Frames(1);
    EXPECT_EQ(later->graphics().SafeArea(), (Insets{100, 4, 0, 50})) << "an engine made after the post";
    Graphics::PostPlatformSafeArea({});  // the other tests' engines start with none
}

}  // namespace
