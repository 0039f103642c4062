// Ground tiles: sheets loaded once on first need and cut into diamonds, the
// three kinds of cell, and the animated cells.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>

#include "PictureWriter.h"
#include "PngFile.h"
#include "engine/WFile.h"
#include "scene/GroundTiles.h"
#include "support/PictureFixtures.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"
#include "ui/FrameSprite.h"

namespace {

// A sheet whose every pixel tells its position: red = x / 2, green = y * 4, blue = seed.
Bytes Sheet(int w, int h, int seed) {
    RgbaImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Set(x, y, (uint32_t((x / 2) & 0xF8) << 16) | (uint32_t((y * 4) & 0xFC) << 8) | uint32_t(seed & 0xF8));
    Bytes png;
    EXPECT_TRUE(PngEncode(img, png));
    return png;
}

uint16_t Rgb565(uint32_t rgb) {
    return uint16_t(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F));
}

// The centre pixel of a diamond cut at (x, y) of a sheet made with `seed`.
uint16_t Centre(int x, int y, int seed) {
    const int px = x + 32, py = y + 16;
    return Rgb565((uint32_t(((px / 2) & 0xF8)) << 16) | (uint32_t((py * 4) & 0xFC) << 8) | uint32_t(seed & 0xF8));
}

Bytes Animation(int frames) {
    std::vector<RgbaImage> images;
    for (int i = 0; i < frames; ++i) {
        RgbaImage img(4 + i, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4 + i; ++x) img.Set(x, y, 0x808080);
        images.push_back(img);
    }
    return BuildTca(images);
}

class GroundTilesTest : public SceneFixture {
protected:
    void Mount(const char* pack, const std::map<std::string, Bytes>& members) {
        ASSERT_TRUE(picture_test::MountMemoryPack(pack, members)) << pack;
        packs_.push_back(pack);
    }
    void TearDown() override {
        tiles_.reset();
        for (const std::string& p : packs_) WFile::CloseDataFile(p.c_str());
        WFile::CloseAll();
        SceneFixture::TearDown();
    }
    std::unique_ptr<GroundTiles> tiles_ = std::make_unique<GroundTiles>();
    std::vector<std::string> packs_;
};

TEST_F(GroundTilesTest, WordsPickBaseVariantAndTransitionDiamonds) {
    Mount("surface/tile.dat", {{"surface/tile/01.jpg", Sheet(192, 96, 8)},
                               {"surface/tile/02.bmp", Sheet(192, 96, 16)},
                               {"surface/tile/0303.jpg", Sheet(384, 160, 24)},
                               {"surface/tile/0203.jpg", Sheet(384, 192, 32)},
                               {"surface/tile/0204.jpg", Sheet(384, 192, 40)}});
    struct Case {
        const char* name;
        uint32_t word;
        int x, y, seed;
    } cases[] = {
        {"0x0000: base tile 1, diamond 0", 0x0000, 0, 0, 8},
        {"base tile 1, diamond 12", 12u << 10, 128, 64, 8},
        {"0x3421: base tile 2 from a BMP, index 13 clamped", 0x3421, 0, 0, 16},
        {"0x3842: first variant diamond of tile 3", 0x3842, 0, 0, 24},
        {"variant diamond 6 starts the second row", 0x0042 | (20u << 10), 32, 16, 24},
        {"0x0041: transition (2, 3), diamond 0", 0x0041, 0, 16, 32},
        {"transition (2, 3), diamond 59", 0x0041 | (59u << 10), 96, 160, 32},
    };
    WLozenge out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tiles_->GetDiamond(out, c.word);
        ASSERT_TRUE(out.IsValid());
        EXPECT_EQ(out.PixelAt(32, 16), Centre(c.x, c.y, c.seed));
    }
    EXPECT_EQ(tiles_->BaseState(1), 1);
    EXPECT_EQ(tiles_->VariantState(3), 3);
    EXPECT_EQ(tiles_->TransitionState(2, 3), 0);
    tiles_->GetDiamond(out, 0x0061);  // (2, 4): the next group
    EXPECT_EQ(tiles_->TransitionState(2, 4), 1);
    EXPECT_EQ(tiles_->TransitionCount(), 2);
}

TEST_F(GroundTilesTest, MissingSheetsAreAskedForOnceAndShowNothing) {
    WLozenge out;
    tiles_->GetDiamond(out, 0x0084);  // tile 5
    EXPECT_FALSE(out.IsValid());
    const int asked = tiles_->SheetRequests();
    tiles_->GetDiamond(out, 0x0084);
    tiles_->GetBaseDiamond(out, 5, 3);
    EXPECT_EQ(tiles_->SheetRequests(), asked);
    EXPECT_EQ(tiles_->BaseState(5), 0);
    tiles_->LoadTile("junk");
    tiles_->LoadTile("99.jpg");
    tiles_->LoadTile("4x.jpg");
    EXPECT_EQ(tiles_->SheetRequests(), asked);
}

TEST_F(GroundTilesTest, VariantAndTransitionRequestsDoNotHideEachOther) {
    // Variant tile 2 and transition (1, 32) would share one request key.
    Mount("surface/tile.dat",
          {{"surface/tile/0132.jpg", Sheet(384, 192, 8)}, {"surface/tile/0202.jpg", Sheet(384, 160, 16)}});
    WLozenge out;
    tiles_->GetTransitionDiamond(out, 1, 32, 0);
    EXPECT_TRUE(out.IsValid());
    tiles_->GetVariantDiamond(out, 2, 0);
    EXPECT_TRUE(out.IsValid());
    EXPECT_EQ(out.PixelAt(32, 16), Centre(0, 0, 16));
}

TEST_F(GroundTilesTest, AnimationsAreFlaggedAndAdvanceTogether) {
    Mount("surface/01.dat", {{"surface/01/15.tca", Animation(3)}});
    Mount("surface/33.dat", {{"surface/33/14.tca", Animation(2)}});
    Mount("surface/00.dat", {{"surface/00/00.tca", Animation(1)}});
    tiles_->ScanAnimations();
    const uint32_t plain = 14u << 10;                  // terrain 1 twice, index 14 -> surface/01/15.tca
    const uint32_t transition = 0x0001 | (13u << 10);  // first 2, second 1 -> surface/33/14.tca
    const uint32_t reversed = 0x0020;                  // second above first
    const uint32_t none = 0x0021 | (20u << 10);
    EXPECT_EQ(tiles_->HasAnimation(plain), 1);
    EXPECT_EQ(tiles_->HasAnimation(transition), 1);
    EXPECT_EQ(tiles_->HasAnimation(reversed), 0);
    EXPECT_EQ(tiles_->HasAnimation(none), 0);

    const FrameSprite* f1 = tiles_->NextAnimFrame(plain);
    const FrameSprite* f2 = tiles_->NextAnimFrame(plain);
    const FrameSprite* f0 = tiles_->NextAnimFrame(plain);
    ASSERT_TRUE(f1 && f2 && f0);
    EXPECT_EQ(f1->GetW(), 5);
    EXPECT_EQ(f2->GetW(), 6);
    EXPECT_EQ(f0->GetW(), 4);
    ASSERT_NE(tiles_->NextAnimFrame(transition), nullptr);
    // No file: the shared fallback.
    const FrameSprite* fallback = tiles_->NextAnimFrame(none);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetW(), 4);
}

TEST_F(GroundTilesTest, AnimationWithoutAnyFileGivesNoFrame) {
    EXPECT_EQ(tiles_->NextAnimFrame(0x0021), nullptr);
    EXPECT_EQ(tiles_->NextAnimFrame(0x0021), nullptr);
}

TEST_F(GroundTilesTest, ConstructionDeletesTheSheetLog) {
    WriteFile("tile.txt", "old log");
    tiles_ = std::make_unique<GroundTiles>();
    EXPECT_FALSE(Exists("tile.txt"));
}

}  // namespace

namespace {

TEST_F(GroundTilesTest, TransitionGroupsRunOutAfterTheLastOne) {
    std::map<std::string, Bytes> sheets;
    const Bytes tiny = Sheet(2, 2, 8);
    int pairs = 0;
    for (int a = 1; a <= 32 && pairs < GroundTiles::kTransitionGroups + 1; ++a)
        for (int b = 1; b <= 32 && pairs < GroundTiles::kTransitionGroups + 1; ++b)
            if (a != b) {
                char name[40];
                std::snprintf(name, sizeof name, "surface/tile/%02d%02d.jpg", a, b);
                sheets[name] = tiny;
                ++pairs;
            }
    Mount("surface/tile.dat", sheets);
    WLozenge out;
    int last = 0;
    for (const auto& [name, bytes] : sheets) {
        const int a = std::stoi(name.substr(13, 2)), b = std::stoi(name.substr(15, 2));
        tiles_->GetTransitionDiamond(out, a, b, 0);
        last = tiles_->TransitionState(a, b);
    }
    EXPECT_EQ(tiles_->TransitionCount(), GroundTiles::kTransitionGroups);
    EXPECT_EQ(last, 0);  // refused: shows group 0
    EXPECT_TRUE(out.IsValid());
}

// A loose animation file counts as a pack member does, in a folder of any case;
// folders that are not there are skipped.
TEST_F(GroundTilesTest, LooseAnimationsAreFlaggedBesideThePacks) {
    TempDir data("vdtiles");
    const Bytes anim = Animation(2);
    data.Write("Surface/02/16.tca", std::string(anim.begin(), anim.end()));
    data.Write("surface/40/20.tca", std::string(anim.begin(), anim.end()));
    const std::string before = WFile::BaseDir();
    WFile::SetBaseDir(data.path());
    Mount("surface/01.dat", {{"surface/01/15.tca", Animation(3)}});
    tiles_->ScanAnimations();
    WFile::SetBaseDir(before);
    struct Case {
        uint32_t word;
        int flagged;
    } const cases[] = {
        {14u << 10, 1},             // surface/01/15.tca in the pack
        {0x0021 | (15u << 10), 1},  // terrain 2 twice, index 15: the loose Surface/02/16.tca
        {0x0021 | (16u << 10), 0},  // nothing at surface/02/17.tca
        {0x0020 | (15u << 10), 0},  // second above first: never
    };
    for (const Case& c : cases) EXPECT_EQ(tiles_->HasAnimation(c.word), c.flagged) << std::hex << c.word;
    // A transition (second below first) in folder 40 (second + 33): first 8, second 7, index 19.
    EXPECT_EQ(tiles_->HasAnimation(0x0008 | (7u << 5) | (19u << 10)), 1);
}

TEST_F(GroundTilesTest, BothThreadsMayAskAtOnce) {
    Mount("surface/tile.dat", {{"surface/tile/01.jpg", Sheet(192, 96, 8)}});
    Mount("surface/01.dat", {{"surface/01/15.tca", Animation(3)}});
    tiles_->ScanAnimations();
    auto work = [this](uint32_t word) {
        WLozenge out;
        for (int i = 0; i < 300; ++i) {
            tiles_->GetDiamond(out, word);
            if (tiles_->NextAnimFrame(14u << 10) == nullptr) ADD_FAILURE();
        }
    };
    std::thread render(work, 0x0000);
    work(0x0400);
    render.join();
    EXPECT_EQ(tiles_->BaseState(1), 1);
}

}  // namespace
