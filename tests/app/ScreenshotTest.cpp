// The screenshot key: numbered BMP files of the presented frame.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>

#include "engine/WPixel.h"
#include "platform/ProgramDir.h"
#include "platform/WritableDir.h"
#include "support/InputFixture.h"
#include "support/TempDir.h"

namespace {

using namespace input_test;

std::time_t g_shotTime = 0;
std::time_t ShotTime() { return g_shotTime; }

uint32_t U32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}
uint16_t U16(const std::string& s, size_t at) { return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8); }

std::string ExpectedName(std::time_t t, int counter) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char name[64];
    std::snprintf(name, sizeof name, "bmp/%02d%02d%02d%02d%02d%02d%02d.bmp", tm.tm_year - 100, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, counter);
    return name;
}

class ScreenshotTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        g_shotTime = 1700000000;  // some second in 2023
        SetScreenshotTimeSource(&ShotTime);
    }
};

TEST_F(ScreenshotTest, NamesCountWithinOneSecond) {
    struct Step {
        std::time_t time;
        int counter;
    };
    const Step steps[] = {{1700000000, 0}, {1700000000, 1}, {1700000000, 2},        {1700000001, 0},
                          {1700000001, 1}, {1700000000, 0}, {1700000000 + 86400, 0}};
    for (const Step& s : steps) {
        g_shotTime = s.time;
        std::tm tm = ScreenshotLocalTime();
        std::string expected = ExpectedName(s.time, s.counter);
        expected[3] = '\\';
        EXPECT_EQ(NextScreenshotName(tm), expected);
    }
    // The two-digit year of this century.
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 0;
    tm.tm_mday = 2;
    EXPECT_EQ(NextScreenshotName(tm), "bmp\\26010200000000.bmp");
}

TEST_F(ScreenshotTest, PrintScreenWritesThePresentedRegion) {
    WCanvas* canvas = app->CurrentCanvas();
    // The presented region starts at the canvas's origin; mark its corners.
    canvas->MoveTo(96, 64);
    const uint16_t red = RgbToPixel(0xFF0000), blue = RgbToPixel(0x0000FF), white = RgbToPixel(0xFFFFFF);
    canvas->FillSpan(96, 64, 1, red);               // top-left of the region
    canvas->FillSpan(96 + 799, 64 + 599, 1, blue);  // bottom-right
    canvas->FillSpan(95, 63, 1, white);             // outside: not in the file
    canvas->Clear(0);
    app->frame_count = 9;
    app->frame_interval = 33;
    app->frame_interval_sum = 99;
    app->frame_start = 1234;
    app->stage_times[0] = 7;

    EXPECT_EQ(app->SendMessage(WM_KEYUP, VK_SNAPSHOT, 0), 0);
    const std::string name = ExpectedName(g_shotTime, 0);
    ASSERT_TRUE(Exists(name)) << name;
    EXPECT_EQ(app->frame_count, 0);
    EXPECT_EQ(app->frame_interval, 0u);
    EXPECT_EQ(app->frame_interval_sum, 0u);
    EXPECT_EQ(app->frame_start, 0u);
    EXPECT_EQ(app->stage_times[0], 7u);

    const std::string bmp = ReadFile(name);
    const uint32_t image = 600u * ((24u * 800u + 31u) / 32u) * 4u;
    ASSERT_EQ(bmp.size(), 54u + image);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(U32(bmp, 2), 54u + image);
    EXPECT_EQ(U32(bmp, 6), 0u);
    EXPECT_EQ(U32(bmp, 10), 54u);
    EXPECT_EQ(U32(bmp, 14), 40u);
    EXPECT_EQ(U32(bmp, 18), 800u);
    EXPECT_EQ(U32(bmp, 22), 600u);  // positive: bottom-up
    EXPECT_EQ(U16(bmp, 26), 1);
    EXPECT_EQ(U16(bmp, 28), 24);
    EXPECT_EQ(U32(bmp, 30), 0u);  // no compression
    // Rows are stored bottom-up as blue, green, red.
    const size_t row = 800 * 3;
    const size_t topLeft = 54 + 599 * row;
    const size_t bottomRight = 54 + 799 * 3;
    EXPECT_GT(uint8_t(bmp[topLeft + 2]), 200);
    EXPECT_EQ(uint8_t(bmp[topLeft]), 0);
    EXPECT_GT(uint8_t(bmp[bottomRight]), 200);
    EXPECT_EQ(uint8_t(bmp[bottomRight + 2]), 0);

    // A second shot in the same second takes counter 01, the next second 00 again.
    app->SendMessage(WM_KEYUP, VK_SNAPSHOT, 0);
    EXPECT_TRUE(Exists(ExpectedName(g_shotTime, 1)));
    g_shotTime += 1;
    app->SendMessage(WM_KEYUP, VK_SNAPSHOT, 0);
    EXPECT_TRUE(Exists(ExpectedName(g_shotTime, 0)));
    EXPECT_FALSE(Exists(ExpectedName(g_shotTime, 1)));
}

TEST_F(ScreenshotTest, AFileThatCannotBeMadeIsSkipped) {
    // A file where the folder should be: no folder, no shot, no crash.
    WriteFile("bmp", "not a folder");
    EXPECT_EQ(app->SendMessage(WM_KEYUP, VK_SNAPSHOT, 0), 0);
    EXPECT_EQ(ReadFile("bmp"), "not a folder");
    EXPECT_FALSE(app->SaveScreenshot("missing/dir/shot.bmp"));
    EXPECT_FALSE(app->SaveScreenshot(""));
    EXPECT_FALSE(app->SaveScreenshot(nullptr));
    EXPECT_TRUE(app->SaveScreenshot("shot.bmp"));
    EXPECT_TRUE(Exists("shot.bmp"));
}

// An installed game's shots go to the user's pictures folder (made with the
// folders above it), none into the data folder.
TEST_F(ScreenshotTest, WithTheUsersFoldersAShotGoesToThePicturesFolder) {
    TempDir user("vd-shots");
    UseUserFolders(UserFolders{user.File("config"), user.File("state"), user.File("Pictures/vd")});
    EXPECT_EQ(app->SendMessage(WM_KEYUP, VK_SNAPSHOT, 0), 0);
    const std::string name = ExpectedName(g_shotTime, 0).substr(4);  // without "bmp/"
    EXPECT_TRUE(user.Exists("Pictures/vd/" + name)) << name;
    EXPECT_FALSE(Exists("bmp"));
    UseProgramFolder();
}

// A screenshot folder that is a link (planted where the folder should be) is
// never written through: the shot is refused and the link's target stays empty.
TEST_F(ScreenshotTest, AFolderThatIsALinkIsNeverWrittenThrough) {
    const std::string target = ProgramFile("elsewhere");
    ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
    ASSERT_EQ(symlink(target.c_str(), ProgramFile("bmp").c_str()), 0);
    app->SendMessage(WM_KEYUP, VK_SNAPSHOT, 0);
    ASSERT_EQ(symlink(target.c_str(), ProgramFile("linked").c_str()), 0);
    EXPECT_FALSE(app->SaveScreenshot("linked/shot.bmp"));
    EXPECT_FALSE(Exists("elsewhere/shot.bmp"));
    EXPECT_FALSE(Exists(ExpectedName(g_shotTime, 0).replace(0, 3, "elsewhere")));
    EXPECT_TRUE(app->SaveScreenshot("shot.bmp"));
}

}  // namespace
