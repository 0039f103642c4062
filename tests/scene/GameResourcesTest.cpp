// The game screen's resources: the number-font tint, the mouse trail and the
// replacement item pictures.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/WObject.h"
#include "scene/GameResources.h"
#include "support/ProgramDirFixture.h"

namespace {

uint16_t Tint(uint16_t c, uint32_t rgb) {
    uint16_t palette[256] = {};
    palette[7] = c;
    PaletteTint(palette, rgb);
    EXPECT_EQ(palette[0], 0);  // black stays black
    return palette[7];
}

uint16_t Pack(int r, int g, int b) { return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }

TEST(PaletteTintTest, Vectors) {
    struct Case {
        uint16_t in;
        uint32_t rgb;
        uint16_t out;
    } cases[] = {
        {0x0000, 0xF61D21, 0x0000},
        // Red 48: below the threshold, unchanged whatever the colour.
        {0x3000, 0xF61D21, 0x3000},
        {0x3000, 0xFFFFFF, 0x3000},
        // Red 56: raised to 226, 170, 170, stored (224, 168, 168), then scaled.
        {0x3800, 0xFFFFFF, Pack(224 * 255 >> 8, 168 * 255 >> 8, 168 * 255 >> 8)},
        {0x3800, 0x808080, Pack(224 * 128 >> 8, 168 * 128 >> 8, 168 * 128 >> 8)},
        // White ends as the tint colour scaled by 255/256.
        {0xFFFF, 0xF61D21, Pack(248 * 0xF6 >> 8, 252 * 0x1D >> 8, 248 * 0x21 >> 8)},
        {0xFFFF, 0x2B99FF, Pack(248 * 0x2B >> 8, 252 * 0x99 >> 8, 248 * 0xFF >> 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.in << " " << c.rgb);
        EXPECT_EQ(Tint(c.in, c.rgb), c.out);
    }
    EXPECT_NE(Tint(0x3800, 0xFFFFFF), 0x3800);
    PaletteTint(nullptr, 0xFFFFFF);  // no palette, nothing to do
}

TEST(MouseTrailTest, PointsLiveThreeFramesPerAnimationFrame) {
    MouseTrail trail;
    trail.SetFrameCount(4);
    ASSERT_EQ(trail.Life(), 12);
    for (int frame = 0; frame < 100; ++frame) {
        trail.Step(true, frame, -frame);
        ASSERT_LE(int(trail.Points().size()), trail.Life());
    }
    EXPECT_EQ(int(trail.Points().size()), 12);
    EXPECT_EQ(trail.Points().back().age, 0);
    EXPECT_EQ(trail.Points().front().age, 11);
    EXPECT_EQ(trail.Points().back().x, 99);
    // Switched off, the trail drains within one life.
    for (int frame = 0; frame < 12; ++frame) trail.Step(false, 0, 0);
    EXPECT_TRUE(trail.Points().empty());
    // Without a trail animation nothing is kept.
    MouseTrail none;
    none.SetFrameCount(0);
    none.Step(true, 1, 1);
    EXPECT_TRUE(none.Points().empty());
}

class GameResourcesTest : public ProgramDirFixture {};

TEST_F(GameResourcesTest, MissingItemPicturesGetTheirReplacements) {
    struct Case {
        const char* path;
        int w, h;
        uint16_t colour;
    } cases[] = {
        {"item/item.tga", 64, 32, 0xF800}, {"item/block.tga", 48, 32, 0x7800}, {"item/block2.tga", 48, 32, 0xF800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WAlphaBitmap picture;
        LoadItemPicture(picture, c.path, c.w, c.h, c.colour);
        ASSERT_EQ(picture.GetW(), c.w);
        ASSERT_EQ(picture.GetH(), c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) ASSERT_EQ(picture.Row(y)[x], c.colour);
    }
    WAlphaBitmap a, b;
    EXPECT_FALSE(LoadTgaTwice("menu/main/hero_hp.tga", &a, &b));
    EXPECT_FALSE(a.IsValid());
    EXPECT_FALSE(b.IsValid());
}

TEST_F(GameResourcesTest, NumberFontsWithoutFilesStayEmpty) {
    auto fonts = std::make_unique<NumberFonts>();
    fonts->Load();
    for (auto& colour : fonts->fonts)
        for (auto& f : colour) EXPECT_EQ(f.Frame(0), nullptr);
}

}  // namespace
