// The icon's PNGs in the repository are what assets/icon.svg draws today, in the shape each
// platform wants; the window gets the same icon.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "app/AppIcons.h"
#include "runtime/core/Assets.h"
#include "tests/TestSupport.h"

namespace {

using qt::IconShape;

// Owns the surface it wraps and frees it when the scope ends, so an ASSERT that leaves the test
// early leaks nothing. A null surface is allowed, which lets a test wrap a failed load first and
// check `s` afterwards.
struct Surface {
    SDL_Surface* s;
    explicit Surface(SDL_Surface* surface) : s(surface) {}
    ~Surface() {
        if (s) SDL_FreeSurface(s);
    }
    // The pitch is a row's length in bytes and may include padding, so it is divided by 4 to step
    // in pixels: with a pitch of 256, row 2 starts at pixel 128. This holds for 32-bit pixels
    // only, and `s` must not be null.
    Uint32 At(int x, int y) const { return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x]; }
};

// Gives null when the file cannot be loaded; otherwise the caller owns the result. A PNG may load
// in another layout, so it is converted to ARGB8888, where the channel shifts below hold.
SDL_Surface* LoadPng(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return argb;
}

// In ARGB8888 alpha is the top byte: 0xff000000 gives 255, 0x00ffffff gives 0.
int Alpha(Uint32 pixel) { return int(pixel >> 24); }

// The largest difference of any channel of any pixel.
int LargestDifference(const Surface& a, const Surface& b) {
    int worst = 0;
    // The bounds come from `a` alone, so `b` must be at least as large; the test asserts both
    // sizes of the PNG before it calls this.
    for (int y = 0; y < a.s->h; ++y)
        for (int x = 0; x < a.s->w; ++x)
            for (int shift = 0; shift < 32; shift += 8)
                worst =
                    std::max(worst, std::abs(int((a.At(x, y) >> shift) & 0xff) - int((b.At(x, y) >> shift) & 0xff)));
    return worst;
}

TEST(AppIconsTest, TheCommittedPngsAreTheSvgInTheirShapes) {
    const std::filesystem::path root = std::filesystem::canonical(qt::Assets::Root()).parent_path();
    for (const AppIconFile& file : kAppIconFiles) {
        SCOPED_TRACE(file.path);
        std::string error;
        Surface drawn(qt::RenderAppIcon(file.size, file.shape, error));
        Surface committed(LoadPng(root / file.path));
        ASSERT_TRUE(drawn.s) << error;
        ASSERT_TRUE(committed.s) << "missing: run scripts/icons";
        ASSERT_EQ(committed.s->w, file.size);
        ASSERT_EQ(committed.s->h, file.size);
        // A channel may be off by 2 of 255, so 0x80 against 0x82 passes and 0x80 against 0x83
        // fails.
        EXPECT_LE(LargestDifference(drawn, committed), 2) << "out of date: run scripts/icons and commit the PNGs";
        EXPECT_EQ(Alpha(committed.At(file.size / 2, file.size / 2)), 255);
        const int corner = Alpha(committed.At(0, 0));
        if (file.shape == IconShape::FullBleed)
            EXPECT_EQ(corner, 255) << "a maskable icon fills its square";
        else
            EXPECT_EQ(corner, 0) << "a rounded icon's corners and an adaptive layer's margin are clear";
    }
}

TEST(AppIconsTest, AnIconThatCannotBeWrittenSaysWhere) {
    std::string error;
    EXPECT_FALSE(qt::WriteAppIconPng(64, IconShape::Rounded, "/nonexistent-folder/icon.png", error));
    EXPECT_NE(error.find("/nonexistent-folder/icon.png"), std::string::npos) << error;
}

}  // namespace
