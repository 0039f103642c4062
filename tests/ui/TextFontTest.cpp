// CreateTextFont: a new description and engine font replace the old pair; a
// description that cannot be made changes nothing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/WFont.h"
#include "ui/TextFont.h"

TEST(TextFontTest, ReplacesThePairOnlyWhenTheFontIsMade) {
    std::unique_ptr<WFont> font;
    HFONT gdi = nullptr;
    ASSERT_TRUE(CreateTextFont(font, gdi, 12, 6, 400, 0, 1024, "Tahoma", 1, 0, 0, 0, 0, 0, 0, 0, 2, 0));
    ASSERT_NE(font, nullptr);
    ASSERT_NE(gdi, nullptr);
    EXPECT_TRUE(font->IsValid());
    EXPECT_EQ(gdi->height, 12);
    EXPECT_EQ(gdi->width, 6);
    EXPECT_EQ(gdi->quality, 2u);
    EXPECT_STREQ(gdi->face, "Tahoma");
    EXPECT_EQ(font->CacheSize(), 1024);

    ASSERT_TRUE(CreateTextFont(font, gdi, 16, 0, 700, 0, 64, "Tahoma", 1));
    EXPECT_EQ(gdi->height, 16);
    EXPECT_EQ(gdi->weight, 700);
    EXPECT_EQ(font->CacheSize(), 64);

    // A height no screen font has: the pair stays.
    const WFont* before = font.get();
    const HFONT beforeGdi = gdi;
    EXPECT_FALSE(CreateTextFont(font, gdi, 5000, 0, 400, 0, 1024, "Tahoma", 1));
    EXPECT_EQ(font.get(), before);
    EXPECT_EQ(gdi, beforeGdi);
    DeleteObject(gdi);
}
