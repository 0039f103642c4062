// The picture files the game screen reads from pack members (the minimap, the
// ground's tile sheets, the head-up display's bars): each member's header is
// read first, and a picture larger than a picture may be, or one the
// pictures' memory budget has no room for, is refused from it: no more of the
// member than its header is inflated, and the missing-data report names the
// member and why.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PngFile.h"
#include "ZipWriter.h"
#include "core/MissingData.h"
#include "engine/WFile.h"
#include "engine/WObject.h"
#include "scene/GameResources.h"
#include "scene/GroundTiles.h"
#include "scene/Minimap.h"
#include "support/PictureFixtures.h"
#include "support/SceneFixture.h"
#include "ui/TcbImage.h"

namespace {

using picture_test::DeflatedPack;
using picture_test::PutLe16;
using picture_test::PutLe32;

enum class Format { Bmp, Png, Jpg, Tga };

void PutBe16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}
void PutBe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    PutBe16(b, at, v >> 16);
    PutBe16(b, at + 2, v);
}

// A file of `size` bytes: the header of a w x h picture of the format, then
// zeros (which deflate to almost nothing).
std::vector<uint8_t> HeaderThenZeros(Format format, uint32_t w, uint32_t h, size_t size) {
    std::vector<uint8_t> b(size, 0);
    switch (format) {
        case Format::Bmp:
            b[0] = 'B';
            b[1] = 'M';
            PutLe32(b, 2, int32_t(size));
            PutLe32(b, 10, 54);  // the pixels' offset
            PutLe32(b, 14, 40);  // the info header's size
            PutLe32(b, 18, int32_t(w));
            PutLe32(b, 22, int32_t(h));
            PutLe16(b, 26, 1);
            PutLe16(b, 28, 24);
            break;
        case Format::Png: {
            const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
            std::copy(signature, signature + 8, b.begin());
            PutBe32(b, 8, 13);
            std::copy_n("IHDR", 4, b.begin() + 12);
            PutBe32(b, 16, w);
            PutBe32(b, 20, h);
            b[24] = 8;  // bits a channel
            b[25] = 2;  // RGB
            PutBe32(b, 29, uint32_t(crc32(crc32(0, Z_NULL, 0), b.data() + 12, 17)));
            break;
        }
        case Format::Jpg: {
            const uint8_t app0[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
            std::copy(app0, app0 + sizeof app0, b.begin());
            const size_t sof = sizeof app0;
            b[sof] = 0xFF;
            b[sof + 1] = 0xC0;
            PutBe16(b, sof + 2, 17);
            b[sof + 4] = 8;
            PutBe16(b, sof + 5, h);
            PutBe16(b, sof + 7, w);
            b[sof + 9] = 3;
            break;
        }
        case Format::Tga:
            b[2] = 2;  // true colour
            PutLe16(b, 12, int16_t(w));
            PutLe16(b, 14, int16_t(h));
            b[16] = 24;
            b[17] = 0x20;
            break;
    }
    return b;
}

class PictureMemberTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ClearMissingDataReport();
        budget_before_ = PictureShare::SetBudget(PictureShare::kBudget);
    }
    void TearDown() override {
        PictureShare::SetBudget(budget_before_);
        ClearMissingDataReport();
        SceneFixture::TearDown();
    }
    size_t budget_before_ = 0;
};

TEST_F(PictureMemberTest, APicturePastTheCapsOrTheBudgetIsRefusedFromItsHeader) {
    // Each member is 1 MiB inflated (a header and zeros, a few KiB deflated).
    // 30000 x 30000 is past the largest picture; 4000 x 4000 (32 MiB decoded)
    // is within it but past a budget with 1 MiB of room.
    constexpr size_t kMember = size_t(1) << 20;
    // The most of a member a header takes: the formats' headers, read in
    // steps that at most double, stay below it.
    constexpr uint64_t kHeaderBytes = 64;
    const char* const kLarge = "larger than a picture may be";
    const char* const kBudget = "past the memory budget of the pictures";
    const char* const kCut = "cut short: fewer bytes than the pixels its header states";
    enum class Reader { Minimap, TileSheet, HudBar };
    struct Row {
        const char* what;
        Reader reader;
        Format format;
        uint32_t w, h;
        bool tightBudget;
        const char* why;
        size_t size = kMember;
    };
    const Row rows[] = {
        {"minimap, BMP past the caps", Reader::Minimap, Format::Bmp, 30000, 30000, false, kLarge},
        {"minimap, PNG past the caps", Reader::Minimap, Format::Png, 30000, 30000, false, kLarge},
        {"minimap, JPG past the caps", Reader::Minimap, Format::Jpg, 30000, 30000, false, kLarge},
        {"minimap, TGA past the caps", Reader::Minimap, Format::Tga, 30000, 30000, false, kLarge},
        {"minimap, BMP past the budget", Reader::Minimap, Format::Bmp, 4000, 4000, true, kBudget},
        {"minimap, PNG past the budget", Reader::Minimap, Format::Png, 4000, 4000, true, kBudget},
        {"minimap, JPG past the budget", Reader::Minimap, Format::Jpg, 4000, 4000, true, kBudget},
        {"minimap, TGA past the budget", Reader::Minimap, Format::Tga, 4000, 4000, true, kBudget},
        {"ground tile sheet, JPG past the budget", Reader::TileSheet, Format::Jpg, 4000, 4000, true, kBudget},
        {"HUD bar, TGA past the caps", Reader::HudBar, Format::Tga, 30000, 30000, false, kLarge},
        {"HUD bar, TGA past the budget", Reader::HudBar, Format::Tga, 4000, 4000, true, kBudget},
        // 16384 x 1024 pixels (64 MiB while decoded) stated by a header in 1 KiB.
        {"minimap, TGA with fewer bytes than its pixels", Reader::Minimap, Format::Tga, 16384, 1024, false, kCut, 1024},
        {"minimap, BMP with fewer bytes than its pixels", Reader::Minimap, Format::Bmp, 16384, 1024, false, kCut, 1024},
        {"HUD bar, TGA with fewer bytes than its pixels", Reader::HudBar, Format::Tga, 16384, 1024, false, kCut, 1024},
    };
    int mapId = 60;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ClearMissingDataReport();
        const std::vector<uint8_t> bytes = HeaderThenZeros(row.format, row.w, row.h, row.size);
        std::string pack, member;
        if (row.reader == Reader::Minimap) {
            char name[48];
            std::snprintf(name, sizeof name, "map/%03d/%03d.bmp", mapId, mapId);
            member = name;
            std::snprintf(name, sizeof name, "map/%03d.dat", mapId);
            pack = name;
        } else if (row.reader == Reader::TileSheet) {
            pack = "surface/tile.dat";
            member = "surface/tile/01.jpg";
        } else {
            pack = "menu/main.dat";
            member = "menu/main/hero_hp.tga";
        }
        const DeflatedPack mounted(pack, {{member, bytes}});
        PictureShare::SetBudget(row.tightBudget ? PictureShare::Held() + (size_t(1) << 20) : PictureShare::kBudget);
        const size_t held = PictureShare::Held();
        const uint64_t read0 = WFile::MemberBytesRead();
        {
            MissingDataAsker asker("PictureMemberTest");
            if (row.reader == Reader::Minimap) {
                TcbImage tcb;
                WBitmap picture;
                EXPECT_EQ(minimap::LoadPicture(mapId++, tcb, picture, nullptr, 0), minimap::Loaded::None);
                EXPECT_FALSE(picture.IsValid());
            } else if (row.reader == Reader::TileSheet) {
                GroundTiles tiles;
                WLozenge diamond;
                tiles.GetDiamond(diamond, 0x0000);  // base tile 1: its sheet is 01.jpg
                // A sheet this large is read on a worker: its outcome comes
                // when the frame takes it.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (tiles.PendingSheets() > 0) {
                    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the sheet's worker never finished";
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    EXPECT_FALSE(tiles.TakeReadySheets()) << "a sheet past the budget came";
                }
                EXPECT_EQ(tiles.BaseState(1), 0) << "a sheet past the budget was cut into diamonds";
            } else {
                WAlphaBitmap bar;
                EXPECT_FALSE(LoadTgaTwice(member.c_str(), &bar, nullptr));
                EXPECT_FALSE(bar.IsValid());
            }
        }
        // (A sheet's header is read twice: for its size, which sends a large
        // one to a worker, and by the worker.)
        const uint64_t headers = row.reader == Reader::TileSheet ? 2 : 1;
        EXPECT_LE(WFile::MemberBytesRead() - read0, headers * kHeaderBytes)
            << "bytes inflated before the picture was refused";
        EXPECT_EQ(PictureShare::Held(), held) << "a refused picture kept a share of the budget";
        EXPECT_EQ(MissingDataReportText(), member + " (PictureMemberTest): " + row.why + "\n");
    }
}

TEST_F(PictureMemberTest, APictureWithinTheCapsAndTheBudgetLoadsFromItsMember) {
    // The minimap's member named .bmp may hold a picture of any of the formats;
    // one that fits loads, holding its decoded size of the budget. (A header
    // and zeros make a black BMP or TGA.)
    std::vector<uint8_t> png;
    ASSERT_TRUE(PngEncode(picture_test::MakeFrame(24, 16, 5, 0), png));
    struct Row {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Row rows[] = {
        {"BMP", HeaderThenZeros(Format::Bmp, 24, 16, 54 + 24 * 16 * 3)},
        {"PNG", png},
        {"TGA", HeaderThenZeros(Format::Tga, 24, 16, 18 + 24 * 16 * 3)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const DeflatedPack mounted("map/061.dat", {{"map/061/061.bmp", row.bytes}});
        TcbImage tcb;
        WBitmap picture;
        const size_t held = PictureShare::Held();
        {
            MissingDataAsker asker("PictureMemberTest");
            EXPECT_EQ(minimap::LoadPicture(61, tcb, picture, nullptr, 0), minimap::Loaded::Bitmap);
        }
        EXPECT_EQ(picture.GetW(), 24);
        EXPECT_EQ(picture.GetH(), 16);
        EXPECT_EQ(PictureShare::Held() - held, size_t(24 * 16 * 2));
        EXPECT_EQ(MissingDataReportText(), "");
    }
}

// A ground sheet too large to decode within a frame is read on a worker: its
// diamonds are empty (nothing drawn) until the frame takes it, then cut from it.
TEST_F(PictureMemberTest, ALargeTileSheetIsCutOnceItsWorkerIsDone) {
    constexpr uint32_t kW = 1100, kH = 1000;  // past the pixels worth a worker
    const DeflatedPack mounted("surface/tile.dat",
                               {{"surface/tile/01.bmp", HeaderThenZeros(Format::Bmp, kW, kH, 54 + kW * kH * 3)}});
    GroundTiles tiles;
    WLozenge diamond;
    tiles.GetDiamond(diamond, 0x0000);  // base tile 1
    EXPECT_FALSE(diamond.IsValid()) << "a diamond of a sheet still being read";
    EXPECT_EQ(tiles.PendingSheets(), 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool came = false;
    while (!came) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the sheet's worker never finished";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        came = tiles.TakeReadySheets();
    }
    EXPECT_EQ(tiles.PendingSheets(), 0);
    EXPECT_EQ(tiles.BaseState(1), 1);
    EXPECT_EQ(tiles.SheetRequests(), 1) << "the sheet is asked for once";
    tiles.GetDiamond(diamond, 0x0000);
    EXPECT_TRUE(diamond.IsValid());
    EXPECT_EQ(MissingDataReportText(), "");
}

// A ground tile sheet that is there but cannot be used is named by its own
// file and why, not as the .jpg tried before it being missing.
TEST_F(PictureMemberTest, AnUnusableTileSheetIsNamedByItsOwnFileAndWhy) {
    const std::vector<uint8_t> garbage(600, 0x5A);  // no picture format's header
    struct Row {
        const char* what;
        std::vector<uint8_t> bytes;
        bool brokenInPack;  // its deflated data does not inflate
        const char* report;
    } rows[] = {
        {"damaged in its pack", HeaderThenZeros(Format::Bmp, 64, 32, 54 + 64 * 32 * 3), true,
         "surface/tile/01.bmp (PictureMemberTest): damaged: there, but its bytes cannot be read back\n"},
        {"no picture", garbage, false, "surface/tile/01.bmp (PictureMemberTest): unreadable\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ClearMissingDataReport();
        ZipWriter zip;
        const std::string member = "surface/tile/01.bmp";
        ASSERT_TRUE(zip.Add(member, row.bytes, ZipWriter::Method::Deflate));
        std::vector<uint8_t> archive = zip.Finish();
        // The member's data follows its local header (30 bytes and the name):
        // a first block of the reserved type stops the inflater at once.
        if (row.brokenInPack) archive[30 + member.size()] = 0xFF;
        ASSERT_TRUE(WFile::OpenDataFileFromMemory("surface/tile.dat", archive.data(), archive.size()));
        {
            MissingDataAsker asker("PictureMemberTest");
            GroundTiles tiles;
            WLozenge diamond;
            tiles.GetDiamond(diamond, 0x0000);  // base tile 1: its sheet is 01.jpg, else 01.bmp
            EXPECT_EQ(tiles.BaseState(1), 0);
        }
        WFile::CloseDataFile("surface/tile.dat");
        EXPECT_EQ(MissingDataReportText(), row.report);
    }
}

}  // namespace
