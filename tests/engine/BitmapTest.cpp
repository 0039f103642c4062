#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/WCanvas.h"
#include "engine/WObject.h"

namespace {

constexpr uint16_t kRed = 0xF800, kBlue = 0x001F, kKey = 0xF81F;

TEST(Bitmap, ModesOpaqueBlendedAndKeyed) {
    WBitmap b(2, 1);
    b.Row(0)[0] = kKey;
    b.Row(0)[1] = kRed;
    {
        WCanvas c(2, 1);
        c.Draw(b, 0);
        EXPECT_EQ(c.PixelAt(0, 0), kKey);
    }
    {
        WCanvas c(2, 1);
        c.Draw(b, 4);
        EXPECT_EQ(c.RemainingAt(0, 0), 255);
        EXPECT_EQ(c.PixelAt(1, 0), kRed);
    }
    {
        WCanvas c(2, 1);
        b.SetUserData(130);
        c.Draw(b, 3);
        EXPECT_NEAR(c.RemainingAt(1, 0), 125, 1);
    }
    EXPECT_FALSE(WBitmap().Create(0, 5));
    EXPECT_FALSE(WBitmap().Create(5, 1 << 20));
}

TEST(Bitmap, PaintsTheOrdinaryWay) {
    WBitmap b(4, 4);
    b.Clear(kBlue);
    WBitmap red(2, 2);
    red.Clear(kRed);
    b.SetOrigin(1, 1);
    b.Paint(red, 2, 2);  // clipped at the corner
    EXPECT_EQ(b.Row(3)[3], kRed);
    EXPECT_EQ(b.Row(2)[2], kBlue);
    b.SetOrigin(0, 0);
    b.FillRect(-5, -5, 6, 6, kRed);
    EXPECT_EQ(b.Row(0)[0], kRed);
    EXPECT_EQ(b.Row(1)[1], kBlue);
    b.Paint(red, 1, 1);  // later paint on top
    EXPECT_EQ(b.Row(1)[1], kRed);

    WAlphaBitmap half;
    ASSERT_TRUE(half.Create(1, 1));
    half.ClearColor(kRed);
    half.ChannelLine(0)[0] = 0;
    b.Paint(half, 3, 0);
    EXPECT_EQ(b.Row(0)[3], kBlue);  // alpha 0 leaves the pixel
}

TEST(AlphaBitmap, CropKeepsColourAndChannel) {
    WAlphaBitmap src;
    ASSERT_TRUE(src.Create(4, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            src.Row(y)[x] = uint16_t(y * 10 + x);
            src.ChannelLine(y)[x] = uint8_t(y * 40 + x);
        }
    WAlphaBitmap part;
    ASSERT_TRUE(part.Create(src, 1, 1, 3, 9));  // clamped to 3 rows
    EXPECT_EQ(part.GetW(), 2);
    EXPECT_EQ(part.GetH(), 2);
    EXPECT_EQ(part.Row(0)[0], 11);
    EXPECT_EQ(part.ChannelLine(1)[1], 82);
    EXPECT_FALSE(part.Create(src, 3, 0, 3, 2));
    EXPECT_FALSE(part.IsValid());
    EXPECT_FALSE(part.Create(src, -5, -5, -1, -1));
}

TEST(AlphaBitmap, DrawsByItsAlphaTimesUserData) {
    WAlphaBitmap a;
    ASSERT_TRUE(a.Create(3, 1));
    a.ClearColor(kRed);
    a.ChannelLine(0)[0] = 255;
    a.ChannelLine(0)[1] = 100;
    a.ChannelLine(0)[2] = 0;
    WCanvas c(3, 1);
    c.Draw(a, 0);
    EXPECT_EQ(c.RemainingAt(0, 0), 0);
    EXPECT_NEAR(c.RemainingAt(1, 0), 155, 1);
    EXPECT_EQ(c.RemainingAt(2, 0), 255);
    a.ClearColor(kBlue);
    EXPECT_EQ(a.ChannelLine(0)[1], 100);
    a.SetUserData(150);
    WCanvas c2(3, 1);
    c2.Draw(a, 3);
    EXPECT_NEAR(c2.RemainingAt(0, 0), 105, 1);
    EXPECT_NEAR(c2.RemainingAt(1, 0), 255 - (100 * 150 + 127) / 255, 1);
}

TEST(Line, HorizontalAndVertical) {
    WLine h, v;
    ASSERT_TRUE(h.Create(3, kRed));
    ASSERT_TRUE(v.Create(2, kBlue, true));
    EXPECT_FALSE(WLine().Create(0, kRed));
    WCanvas c(4, 4);
    c.SetPos(1, 1);
    c.Draw(h);
    c.SetPos(0, 0);
    c.Draw(v);
    EXPECT_EQ(c.PixelAt(3, 1), kRed);
    EXPECT_EQ(c.PixelAt(0, 1), kBlue);
    EXPECT_EQ(c.RemainingAt(0, 2), 255);
    EXPECT_EQ(h.GetW(), 3);
    EXPECT_EQ(v.GetH(), 2);
}

TEST(Lozenge, DiamondShapeAndCut) {
    EXPECT_EQ(WLozenge::RowHalfWidth(0), 2);
    EXPECT_EQ(WLozenge::RowHalfWidth(15), 32);
    EXPECT_EQ(WLozenge::RowHalfWidth(16), 32);
    EXPECT_EQ(WLozenge::RowHalfWidth(31), 2);
    WBitmap sheet(128, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) sheet.Row(y)[x] = uint16_t(y * 128 + x);
    WLozenge lz;
    ASSERT_TRUE(lz.Create(sheet, 64, 16, 16));
    WLozenge copy = lz;  // a value
    WCanvas c(64, 32);
    c.Draw(copy);
    EXPECT_EQ(c.PixelAt(31, 0), uint16_t(16 * 128 + 64 + 31));
    EXPECT_EQ(c.RemainingAt(29, 0), 255);  // outside the diamond
    EXPECT_EQ(c.PixelAt(0, 15), uint16_t(31 * 128 + 64));
    EXPECT_EQ(c.PixelAt(63, 16), uint16_t(32 * 128 + 127));
    int covered = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) covered += c.RemainingAt(x, y) == 0;
    int diamond = 0;
    for (int r = 0; r < 32; ++r) diamond += 2 * WLozenge::RowHalfWidth(r);
    EXPECT_EQ(covered, diamond);

    WLozenge edge;
    ASSERT_TRUE(edge.Create(sheet, 100, 50, 16));  // partly outside: black there
    EXPECT_EQ(edge.PixelAt(40, 20), 0);
    EXPECT_FALSE(WLozenge().Create(WBitmap(), 0, 0, 16));

    WLozenge black;
    black.CreateSolid(0);
    black.SetUserData(128);
    WCanvas c2(64, 32);
    c2.Draw(black, 3);
    EXPECT_NEAR(c2.RemainingAt(32, 16), 127, 1);
}

TEST(ThreadLock, SerialisesTheWord) {
    long word = 0;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                WThreadLock(&word);
                long v = counter;
                counter = v + 1;
                WThreadUnlock(&word);
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(counter, 80000);
    EXPECT_EQ(word, 0);
}

TEST(String, FormatAndEmpty) {
    WString s;
    EXPECT_TRUE(s.IsEmpty());
    s.Format("banner");
    EXPECT_EQ(s.Text(), "banner");
    s.Format(nullptr);
    EXPECT_TRUE(s.IsEmpty());
    s.Format("x");
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
