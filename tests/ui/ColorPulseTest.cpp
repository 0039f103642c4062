// The focus pulse of the shared text colour: rising and falling by 4 per step,
// saturating, turning every period; Stop restores the colour Start saved.
#include <gtest/gtest.h>

#include "ui/ColorPulse.h"

namespace {

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

}  // namespace

TEST(ColorPulseTest, RisesForAPeriodThenFallsAndTurnsEveryPeriod) {
    ColorPulse p;
    p.SetColor(0x1080F0);
    p.Start();
    EXPECT_TRUE(p.IsActive());
    for (int i = 0; i < 15; ++i) p.Step();
    EXPECT_EQ(p.GetColor(), uint32_t((0x10 + 60) << 16 | (0x80 + 60) << 8 | 255));
    p.Step();  // the 16th step turns down
    EXPECT_EQ(p.GetColor(), uint32_t((0x10 + 56) << 16 | (0x80 + 56) << 8 | 251));
    // From then on 16 steps down, 16 up.
    uint32_t before = p.GetColor();
    for (int i = 0; i < 15; ++i) p.Step();
    EXPECT_EQ(Channel(p.GetColor(), 16), Channel(before, 16) - 60);
    p.Step();
    EXPECT_EQ(Channel(p.GetColor(), 16), Channel(before, 16) - 56);
    p.Stop();
    EXPECT_FALSE(p.IsActive());
    EXPECT_EQ(p.GetColor(), 0x1080F0u);
}

TEST(ColorPulseTest, ChannelsSaturateAtBothEnds) {
    ColorPulse p;
    p.SetColor(0xFE0201);
    p.Start();
    p.Step();
    EXPECT_EQ(p.GetColor(), 0xFF0605u);
    p.SetPeriod(2);
    EXPECT_EQ(p.GetPeriod(), 2);
    p.Step();  // counter reaches 2: falling
    EXPECT_EQ(p.GetColor(), 0xFB0201u);
    p.SetColor(0x030303);
    p.Step();
    EXPECT_EQ(p.GetColor(), 0u);
}

TEST(ColorPulseTest, StartAndStopOnlyActOnce) {
    ColorPulse p;
    p.SetColor(0x404040);
    p.Stop();  // not running: nothing to restore
    EXPECT_EQ(p.GetColor(), 0x404040u);
    p.Start();
    p.Step();
    p.Start();  // already running: the saved colour stays the first one
    p.Step();
    p.Stop();
    EXPECT_EQ(p.GetColor(), 0x404040u);
    p.SetColor(0x111111);
    p.Stop();
    EXPECT_EQ(p.GetColor(), 0x111111u);
}
