// A large picture in the data (within the limits a picture may have) does not
// freeze the frames: the demo's town map carries a 4000 x 4000 minimap, and
// entering the world with it keeps every frame of the loop within a bound of
// processor time, while the minimap is shown once it is ready.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "DemoClientFixture.h"
#include "ZipWriter.h"
#include "engine/WFile.h"
#include "scene/WinGame.h"
#include "support/FrameTimeScale.h"

namespace {

using namespace demo_client;

// The names of a zip archive's members, from its central directory.
std::vector<std::string> MemberNames(const std::string& zip) {
    std::vector<std::string> names;
    const auto* b = reinterpret_cast<const uint8_t*>(zip.data());
    auto le16 = [b](size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; };
    auto le32 = [&](size_t at) { return le16(at) | le16(at + 2) << 16; };
    const size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos || end + 22 > zip.size()) return names;
    size_t at = le32(end + 16);
    for (uint32_t k = le16(end + 10); k > 0 && at + 46 <= zip.size(); --k) {
        const size_t nameLen = le16(at + 28);
        names.emplace_back(zip.substr(at + 46, nameLen));
        at += 46 + nameLen + le16(at + 30) + le16(at + 32);
    }
    return names;
}

class DemoLargePictureTest : public DemoClientFixture {
protected:
    static constexpr int kSide = 4000;
    static constexpr uint32_t kColour = 0x20C040;  // the picture's one colour, 0xRRGGBB

    // The town's minimap becomes a true-colour TGA of kSide x kSide (stored
    // under the minimap's .bmp name, which takes any picture format) in place
    // of its TCB picture.
    void BeforeStart() override {
        const std::string pack = "map/001.dat";
        const std::string whole = ReadFile(pack);
        ASSERT_TRUE(WFile::OpenDataFile(pack.c_str()));
        ZipWriter zip;
        for (const std::string& name : MemberNames(whole)) {
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tcb") == 0) continue;
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(WFile::Load(name.c_str(), bytes)) << name;
            ASSERT_TRUE(zip.Add(name, bytes));
        }
        WFile::CloseDataFile(pack.c_str());
        std::vector<uint8_t> tga(18 + size_t(kSide) * kSide * 3);
        tga[2] = 2;  // true colour, plain
        tga[12] = uint8_t(kSide), tga[13] = uint8_t(kSide >> 8);
        tga[14] = uint8_t(kSide), tga[15] = uint8_t(kSide >> 8);
        tga[16] = 24;
        tga[17] = 0x20;
        for (size_t p = 18; p < tga.size(); p += 3) {
            tga[p] = uint8_t(kColour), tga[p + 1] = uint8_t(kColour >> 8), tga[p + 2] = uint8_t(kColour >> 16);
        }
        ASSERT_TRUE(zip.Add("map/001/001.bmp", tga, ZipWriter::Method::Deflate));
        ASSERT_TRUE(zip.WriteFile(dir() + "/" + pack));
    }
};

TEST_F(DemoLargePictureTest, EnteringTheWorldWithALargeMinimapKeepsEveryFrameShort) {
    // The longest a frame of the loop may take while the world is entered (in
    // the plain build on a quiet machine).
    const double kLongestFrameMs = 250 * FrameTimeScale();
    double worst = 0;
    frame_cpu_ms = [&worst](double ms) { worst = std::max(worst, ms); };
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const WinGame& game = *g_game;
    // The picture is decoded off the frame loop: under the sanitizers on a busy
    // machine that takes far longer than a server's answer, so it has a
    // deadline of its own.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (game.minimap_picture.GetW() != kSide) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the large minimap was not shown within 180 s";
        Frames(1);
        // The worker shares the processor with the frames: leave it room.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Frames(3);
    frame_cpu_ms = nullptr;
    EXPECT_LE(worst, kLongestFrameMs) << "the longest frame while entering the world, in processor time";
    // The round minimap shows the picture's colour.
    const uint16_t shown = uint16_t(((kColour >> 8) & 0xF800) | ((kColour >> 5) & 0x07E0) | ((kColour >> 3) & 0x1F));
    const WBitmap& canvas = game.minimap_canvas;
    ASSERT_GT(canvas.GetH(), 0);
    EXPECT_EQ(canvas.Pixels()[size_t(canvas.GetH() / 2) * size_t(canvas.GetW()) + size_t(canvas.GetW() / 2)], shown);
}

}  // namespace
