// The progress bar: the start, result and hide records, the bar's fill over
// real time, the label's limit and the result animation's 32 frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/RecordBuilder.h"
#include "support/WindowsFixture.h"  // the game objects (also picks the test program's libraries)
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/MenuProgress.h"

namespace {

class MenuProgressTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        InstallFakeClock(5000);
        bar = std::make_unique<MenuProgress>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        bar.reset();
        RemoveFakeClock();
        WindowFixture::TearDown();
    }
    void Feed(const RecordBuilder& b) {
        std::vector<uint8_t> r = b.Build();
        bar->ApplyRecord(RecordView(r.data(), r.size()));
    }
    static RecordBuilder Start(uint16_t seconds, const std::string& label) {
        return RecordBuilder::Short(90).U8(0).U16(seconds).Raw(label);
    }
    std::unique_ptr<MenuProgress> bar;
};

TEST_F(MenuProgressTest, TheBarFillsWithTime) {
    struct Case {
        uint16_t seconds;
        uint32_t elapsed;
        int filled;
    } cases[] = {
        {10, 0, 0},         {10, 5000, 50},   {10, 9999, 99},
        {10, 10000, 100},   {10, 60000, 100}, {0, 500, 50},  // no seconds: one second
        {65535, 655350, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << "s after " << c.elapsed);
        Feed(Start(c.seconds, "Forging"));
        EXPECT_EQ(bar->state, MenuProgress::kRunning);
        EXPECT_TRUE(bar->IsShown());
        EXPECT_EQ(bar->Filled(g_fakeNow + c.elapsed), c.filled);
    }
}

TEST_F(MenuProgressTest, TheLabelIsCutAtTwentyBytesWithoutHalfACharacter) {
    Feed(Start(3, "abcdefghijklmnopqrstuvwxyz"));
    EXPECT_STREQ(bar->label, "abcdefghijklmnopqrst");
    Feed(Start(3, std::string(18, 'a') + "\xE4\xB8\xAD"));
    EXPECT_EQ(std::string(bar->label), std::string(18, 'a'));
}

TEST_F(MenuProgressTest, ResultsPlayThirtyTwoFramesThenHide) {
    struct Case {
        uint8_t result;
        int state;
    } cases[] = {{1, MenuProgress::kSucceeded}, {0, MenuProgress::kFailed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.result));
        Feed(Start(5, "Mining"));
        Feed(RecordBuilder::Short(90).U8(1).U8(c.result));
        EXPECT_EQ(bar->state, c.state);
        for (int i = 0; i < 31; ++i) bar->Draw(nullptr);
        EXPECT_TRUE(bar->IsShown());
        bar->Draw(nullptr);
        EXPECT_FALSE(bar->IsShown());
        EXPECT_EQ(bar->state, MenuProgress::kIdle);
    }
    // Another result value changes nothing; 255 hides at once.
    Feed(Start(5, "Mining"));
    Feed(RecordBuilder::Short(90).U8(1).U8(7));
    EXPECT_EQ(bar->state, MenuProgress::kRunning);
    Feed(RecordBuilder::Short(90).U8(255));
    EXPECT_FALSE(bar->IsShown());
    EXPECT_STREQ(bar->label, "");
}

TEST_F(MenuProgressTest, AStartInATeamStopsFollowing) {
    g_roleAttr->follow_id = 44;
    g_game->in_team = 0;
    Feed(Start(2, "x"));
    EXPECT_EQ(g_roleAttr->follow_id, 44);
    g_game->in_team = 1;
    Feed(Start(2, "x"));
    EXPECT_EQ(g_roleAttr->follow_id, 0);
}

}  // namespace
