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

TEST(TextFontTest, MakesEveryFieldOfTheDescription) {
    FontDesc d = FontDesc::Of(15, 7, 700, "Tahoma");
    d.option = 0;
    d.italic = 1;
    d.underline = 1;
    d.strike_out = 1;
    d.charset = 3;
    d.escapement = 4;
    d.orientation = 5;
    d.out_precision = 6;
    d.clip_precision = 7;
    d.pitch_and_family = 8;
    std::unique_ptr<WFont> font;
    HFONT gdi = nullptr;
    ASSERT_TRUE(MakeTextFont(d, 32, font, gdi));
    ASSERT_NE(gdi, nullptr);
    EXPECT_EQ(font->CacheSize(), 32);
    struct Field {
        const char* name;
        int64_t got, want;
    } fields[] = {
        {"height", gdi->height, 15},
        {"width", gdi->width, 7},
        {"weight", gdi->weight, 700},
        {"italic", gdi->italic, 1},
        {"underline", gdi->underline, 1},
        {"strike_out", gdi->strike_out, 1},
        {"charset", gdi->charset, 3},
        {"escapement", gdi->escapement, 4},
        {"orientation", gdi->orientation, 5},
        {"out_precision", gdi->out_precision, 6},
        {"clip_precision", gdi->clip_precision, 7},
        {"quality", gdi->quality, 2},
        {"pitch_and_family", gdi->pitch_and_family, 8},
    };
    for (const Field& f : fields) EXPECT_EQ(f.got, f.want) << f.name;
    EXPECT_STREQ(gdi->face, "Tahoma");

    // The description the cache and the controls make without a WFont.
    HFONT bare = CreateGdiFont(FontDesc::Of(13, 0, 400, "Tahoma"));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->height, 13);
    EXPECT_EQ(bare->charset, 1u);
    EXPECT_EQ(bare->quality, 2u);
    EXPECT_EQ(CreateGdiFont(FontDesc::Of(5000, 0, 400, "Tahoma")), nullptr);
    DeleteObject(bare);
    DeleteObject(gdi);
}
