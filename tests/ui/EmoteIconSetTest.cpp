// The emote icons: loading "emote/01.tca" .. "emote/100.tca", the animation
// step every fourth loop frame, and icons that are missing or broken.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "engine/WFile.h"
#include "support/PictureFixtures.h"
#include "support/UiFixture.h"
#include "ui/EmoteIconSet.h"
#include "ui/TcaAnimation.h"

using namespace picture_test;

namespace {

std::vector<uint8_t> Icon(int frameCount) {
    std::vector<RgbaImage> frames;
    for (int f = 0; f < frameCount; ++f) frames.push_back(MakeFrame(6, 5, f));
    std::string err;
    std::vector<uint8_t> bytes = BuildTca(frames, false, 0, 0, &err);
    EXPECT_FALSE(bytes.empty()) << err;
    return bytes;
}

class EmoteIconSetTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        pack = std::make_unique<MemoryPack>("emote.dat", MemoryPack::Members{
                                                             {"emote/01.tca", Icon(5)},
                                                             {"emote/09.tca", Icon(1)},
                                                             {"emote/50.tca", {'T', 'C', 'A', '+', 3, 0}},
                                                             {"emote/100.tca", Icon(2)},
                                                         });
    }
    void TearDown() override {
        icons.reset();
        pack.reset();
        UiFixture::TearDown();
    }
    std::unique_ptr<MemoryPack> pack;
    std::unique_ptr<EmoteIconSet> icons;
};

TEST_F(EmoteIconSetTest, LoadsTheHundredIconsAndLetsGoOfThePack) {
    icons = std::make_unique<EmoteIconSet>();
    for (const auto& icon : icons->icons) EXPECT_EQ(icon, nullptr);  // made empty
    icons->frames[3] = 7;
    icons->last_drawn[3] = 7;
    icons->tick = 2;
    icons->Load();
    EXPECT_EQ(WFile::DataFileRefCount("emote.dat"), 1);  // the test's own hold alone
    icons->Load();                                       // a set made again
    EXPECT_EQ(WFile::DataFileRefCount("emote.dat"), 1);
    pack.reset();  // the icons hold their own bytes
    EXPECT_FALSE(WFile::IsDataFileOpen("emote.dat"));
    for (int n = 0; n < EmoteIconSet::kIconCount; ++n) ASSERT_NE(icons->icons[n], nullptr) << n;
    struct Case {
        int n, count;
    } cases[] = {{0, 5}, {8, 1}, {99, 2}, {49, 0} /* broken */, {1, 0} /* missing */};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const TcaAnimation* a = icons->Icon(c.n);
        if (c.count == 0) {
            EXPECT_EQ(a, nullptr);
            EXPECT_EQ(icons->icons[c.n]->frames, nullptr);
        } else {
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->count, c.count);
        }
    }
    EXPECT_EQ(icons->Icon(-1), nullptr);
    EXPECT_EQ(icons->Icon(100), nullptr);
    EXPECT_EQ(icons->frames[3], 0);
    EXPECT_EQ(icons->last_drawn[3], 0);
    EXPECT_EQ(icons->tick, 0);
}

TEST_F(EmoteIconSetTest, IconsStepEveryFourthTick) {
    icons = std::make_unique<EmoteIconSet>();
    icons->Load();
    // The 1st, 5th, 9th ... calls advance: five frames are round after 5 steps.
    std::vector<int> five, two;
    for (int call = 1; call <= 21; ++call) {
        icons->Tick();
        five.push_back(icons->frames[0]);
        two.push_back(icons->frames[99]);
    }
    EXPECT_EQ(five, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 0, 0, 0, 0, 1}));
    EXPECT_EQ(two, (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0}));
    EXPECT_EQ(icons->frames[8], 0);   // one frame
    EXPECT_EQ(icons->frames[49], 0);  // no frames: left alone
    EXPECT_EQ(icons->frames[1], 0);
}

TEST_F(EmoteIconSetTest, ReleaseAndTheGlobalSet) {
    ASSERT_EQ(g_emoteIcons, nullptr);
    auto icons = std::make_unique<EmoteIconSet>();
    g_emoteIcons = icons.get();
    g_emoteIcons->Load();
    ASSERT_NE(g_emoteIcons->Icon(0), nullptr);
    g_emoteIcons->Release();
    for (int n = 0; n < EmoteIconSet::kIconCount; ++n) EXPECT_EQ(g_emoteIcons->Icon(n), nullptr);
    g_emoteIcons->Tick();  // nothing to move, nothing to break
    EXPECT_EQ(g_emoteIcons->frames[0], 0);
    g_emoteIcons = nullptr;
}

}  // namespace
