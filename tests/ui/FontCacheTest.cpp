// Font descriptions, their order, and the cache that makes each font once.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/WFont.h"
#include "ui/FontCache.h"
#include "ui/FontDesc.h"

TEST(FontDescTest, Defaults) {
    FontDesc d;
    EXPECT_EQ(d.height, 18);
    EXPECT_EQ(d.width, 0);
    EXPECT_EQ(d.weight, 0);
    EXPECT_EQ(d.option, 0);
    EXPECT_EQ(d.italic, 0u);
    EXPECT_EQ(d.underline, 0u);
    EXPECT_EQ(d.strike_out, 0u);
    EXPECT_EQ(d.charset, 1u);
    EXPECT_EQ(d.escapement, 0);
    EXPECT_EQ(d.orientation, 0);
    EXPECT_STREQ(d.face, "宋体");
}

TEST(FontDescTest, CompareTakesTheFirstDifferenceInFieldOrder) {
    const FontDesc base;
    EXPECT_EQ(base.Compare(base), 0);
    // Each field raised alone orders after the base; an earlier field decides
    // over every later one.
    using Edit = void (*)(FontDesc&);
    const Edit raise[] = {
        [](FontDesc& d) { d.height = 19; },      [](FontDesc& d) { d.width = 1; },
        [](FontDesc& d) { d.weight = 1; },       [](FontDesc& d) { d.option = 1; },
        [](FontDesc& d) { d.SetFace("宋体z"); }, [](FontDesc& d) { d.charset = 2; },
        [](FontDesc& d) { d.escapement = 1; },   [](FontDesc& d) { d.orientation = 1; },
        [](FontDesc& d) { d.italic = 1; },       [](FontDesc& d) { d.underline = 1; },
        [](FontDesc& d) { d.strike_out = 1; },
    };
    const Edit lower[] = {
        [](FontDesc& d) { d.height = 17; },       [](FontDesc& d) { d.width = -1; },
        [](FontDesc& d) { d.weight = -1; },       [](FontDesc& d) { d.option = -1; },
        [](FontDesc& d) { d.SetFace("Tahoma"); }, [](FontDesc& d) { d.charset = 0; },
        [](FontDesc& d) { d.escapement = -1; },   [](FontDesc& d) { d.orientation = -1; },
        [](FontDesc& d) { d.italic = 0; },        [](FontDesc& d) { d.underline = 0; },
        [](FontDesc& d) { d.strike_out = 0; },
    };
    const int n = int(std::size(raise));
    for (int i = 0; i < n; ++i) {
        FontDesc up = base;
        raise[i](up);
        EXPECT_EQ(up.Compare(base), 1) << i;
        EXPECT_EQ(base.Compare(up), -1) << i;
        for (int j = i + 1; j < n; ++j) {
            if (j >= 8) continue;  // the flags cannot go below 0
            FontDesc mixed = up;
            lower[j](mixed);
            EXPECT_EQ(mixed.Compare(base), 1) << i << " over " << j;
        }
    }
    // Face bytes compare unsigned: a non-ASCII face orders after ASCII ones.
    FontDesc latin;
    latin.SetFace("Tahoma");
    EXPECT_EQ(base.Compare(latin), 1);
    // Unsigned flags: a large value is greater.
    FontDesc big = base;
    big.italic = 0x80000000u;
    EXPECT_EQ(big.Compare(base), 1);
}

TEST(FontDescTest, SetFaceCutsToWholeCharacters) {
    FontDesc d;
    d.SetFace("0123456789012345678901234567890123456789");
    EXPECT_EQ(std::strlen(d.face), 31u);
    d.SetFace("一二三四五六七八九十一二三");  // 39 bytes: 10 whole characters fit in 31
    EXPECT_EQ(std::strlen(d.face), 30u);
    d.SetFace(nullptr);
    EXPECT_STREQ(d.face, "");
}

TEST(FontCacheTest, SharesOneFontPerDescription) {
    FontCache cache;
    EXPECT_EQ(cache.count, 0);
    EXPECT_EQ(cache.capacity, 0);
    FontDesc d;
    d.height = 12;
    d.weight = 400;
    EXPECT_EQ(cache.Find(d), -1);
    WFont* a = cache.Get(d);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsValid());
    EXPECT_EQ(cache.Get(d), a);
    EXPECT_EQ(cache.count, 1);
    EXPECT_EQ(cache.capacity, 40);
    EXPECT_EQ(cache.Find(d), 0);

    FontDesc other = d;
    other.charset = 136;  // differs only in the character set
    WFont* b = cache.Get(other);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(cache.count, 2);
    EXPECT_EQ(cache.Find(other), 1);
    EXPECT_EQ(b->Desc().charset, 136u);
    EXPECT_EQ(b->Desc().quality, 2u);
}

TEST(FontCacheTest, GrowsInStepsOfFortyAndKeepsFontsInPlace) {
    FontCache cache;
    std::vector<WFont*> made;
    for (int i = 0; i < 41; ++i) {
        FontDesc d;
        d.height = 8 + i;
        d.SetFace("Tahoma");
        made.push_back(cache.Get(d));
        ASSERT_NE(made.back(), nullptr) << i;
    }
    EXPECT_EQ(cache.count, 41);
    EXPECT_EQ(cache.capacity, 80);
    for (int i = 0; i < 41; ++i) {
        FontDesc d;
        d.height = 8 + i;
        d.SetFace("Tahoma");
        EXPECT_EQ(cache.Get(d), made[size_t(i)]) << i;
    }
}

TEST(FontCacheTest, AFontThatCannotBeMadeGivesNull) {
    FontCache cache;
    FontDesc d;
    d.height = 5000;  // no GDI font of this size
    EXPECT_EQ(cache.Get(d), nullptr);
    EXPECT_EQ(cache.count, 0);
    EXPECT_EQ(cache.Find(d), -1);
    FontDesc fine;
    EXPECT_NE(cache.Get(fine), nullptr);
    EXPECT_EQ(cache.count, 1);
}

TEST(FontCacheTest, GlobalCacheServes) {
    const bool wasEmpty = g_fontCache.count == 0;
    FontDesc d;
    d.height = 15;
    WFont* f = g_fontCache.Get(d);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(g_fontCache.Get(d), f);
    if (wasEmpty) g_fontCache.Clear();  // leave the global as it was found
}

TEST(FontCacheTest, CreateFontFromDescReplacesTheHandle) {
    std::unique_ptr<WFont> font;
    HFONT gdi = CreateFontA(10, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 2, 0, "Tahoma");
    EXPECT_EQ(CreateFontFromDesc(font, gdi, 14, 0, 700, 0, 1024, "Tahoma", 1, 0, 0, 0, 0, 0, 0, 0, 2, 0), 0);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(gdi, nullptr);
    EXPECT_EQ(gdi->height, 14);
    EXPECT_EQ(gdi->weight, 700);
    // No GDI font: nothing changes.
    WFont* kept = font.get();
    HFONT keptGdi = gdi;
    CreateFontFromDesc(font, gdi, 5000, 0, 400, 0, 1024, "Tahoma", 1, 0, 0, 0, 0, 0, 0, 0, 2, 0);
    EXPECT_EQ(font.get(), kept);
    EXPECT_EQ(gdi, keptGdi);
    DeleteObject(gdi);
}
