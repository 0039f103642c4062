// A large picture in the data (within the limits a picture may have) does not
// freeze the frames: with a 4000 x 4000 picture in a pack (the town's minimap,
// the grass's ground sheet, the skill window's picture, the game screen's own
// bars and marker) entering the world keeps every frame of the loop within a
// bound (a wait on a lock or a join counts), and the picture is shown once it
// is ready. The picture lands while a compared frame is drawn, after the
// check's copy of the process was made: the frame the player gets is still the
// one the copy composes whole. Leaving the world while the pictures of the
// minimap, the ground sheet and the skill window decode keeps every frame
// within the bound too.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "DemoClientFixture.h"
#include "ZipWriter.h"
#include "engine/WFile.h"
#include "engine/WPictureFileJob.h"
#include "engine/WScreenshot.h"
#include "platform/ThreadReaper.h"
#include "scene/GroundTiles.h"
#include "scene/HudPanels.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/FrameTimeScale.h"
#include "support/LandingGate.h"
#include "support/ThreadCount.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"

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

constexpr int kSide = 4000;
constexpr uint32_t kColour = 0x20C040;  // the picture's one colour, 0xRRGGBB
// A colour as the client holds it (RGB565).
constexpr uint16_t Rgb565(uint32_t c) {
    return uint16_t(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x1F));
}
constexpr uint16_t kShown = Rgb565(kColour);
// A picture under the HUD's white texts takes a dark colour, so that they
// stay readable on it.
constexpr uint32_t kDarkColour = 0x183018;

// Where the large picture goes and how it is seen to show.
struct LargePictureCase {
    const char* name;
    const char* pack;     // rebuilt with the picture (null: the member is a loose file)
    const char* member;   // the picture's member (a true-colour TGA, whatever its name says)
    const char* dropped;  // members of the pack ending so are left out (they would be read instead), or null
    char alt_key;         // pressed with Alt once in the world (0: none)
    // The picture has come (the loop runs until it has).
    bool (*came)(const WinGame& game);
    // It shows as the player sees it.
    void (*shows)(const WinGame& game, const std::vector<uint16_t>& frame);
    uint32_t colour = kColour;  // the picture's one colour
};

void PrintTo(const LargePictureCase& c, std::ostream* os) { *os << c.name; }

// The last presented frame's pixels.
std::vector<uint16_t> LastFrame() {
    std::vector<uint16_t> frame;
    int w = 0, h = 0;
    if (!WGetLastFrame(frame, w, h)) frame.clear();
    return frame;
}

// Presented pixels of the picture's colour.
size_t Shown(const std::vector<uint16_t>& frame, uint16_t shown = kShown) {
    return size_t(std::count(frame.begin(), frame.end(), shown));
}

const LargePictureCase kLargePictureCases[] = {
    {"Minimap", "map/001.dat", "map/001/001.bmp", ".tcb", 0,
     [](const WinGame& game) { return game.minimap_picture.GetW() == kSide; },
     [](const WinGame& game, const std::vector<uint16_t>&) {
         // The round minimap shows the picture's colour.
         const WBitmap& canvas = game.minimap_canvas;
         ASSERT_GT(canvas.GetH(), 0);
         EXPECT_EQ(canvas.Pixels()[size_t(canvas.GetH() / 2) * size_t(canvas.GetW()) + size_t(canvas.GetW() / 2)],
                   kShown);
     }},
    // The town is grass where nothing else lies (tile 1): its diamonds lie on
    // the ground around the plaza.
    {"GroundSheet", "surface/tile.dat", "surface/tile/01.bmp", nullptr, 0,
     [](const WinGame&) { return Shown(LastFrame()) > size_t(5000); },
     [](const WinGame& game, const std::vector<uint16_t>&) {
         EXPECT_GT(game.ground_tiles->BaseState(1), 0) << "the sheet's group";
     }},
    // The skill window is made when it is first needed (here the player opens
    // it with Alt+V); its crafting picture is kept, not drawn.
    {"SkillWindowPicture", "menu/skill.dat", "menu/skill/makeprofi.tga", nullptr, 'V',
     [](const WinGame& game) { return game.windows->skill && game.windows->skill->make_profi.GetW() == kSide; },
     [](const WinGame& game, const std::vector<uint16_t>&) {
         const WAlphaBitmap& picture = game.windows->skill->make_profi;
         ASSERT_EQ(picture.GetH(), kSide);
         EXPECT_EQ(picture.Pixels()[size_t(kSide / 2) * size_t(kSide) + size_t(kSide / 2)], kShown);
         EXPECT_EQ(picture.AlphaAt(kSide / 2, kSide / 2), 255);
     }},
    // The game screen's own pictures, loaded as the world is entered: the
    // hero's bars are drawn from work copies cut to the role's values, which
    // came before the picture did (the hero enters with life and experience
    // short of full).
    {"HeroLifeBar", "menu/main.dat", "menu/main/hero_hp.tga", nullptr, 0,
     [](const WinGame& game) { return game.bar_images[0].GetW() == kSide; },
     [](const WinGame& game, const std::vector<uint16_t>&) {
         ASSERT_NE(g_roleAttr, nullptr);
         const RoleAttr& role = *g_roleAttr;
         ASSERT_LT(role.hp, role.max_hp) << "the hero's life is full: the cut shows nothing";
         // (a cut holds at most kBarCutMost of the picture each way)
         const WAlphaBitmap& work = game.bar_work[0];
         EXPECT_EQ(work.GetW(), std::min(kSide, kBarCutMost));
         EXPECT_EQ(work.GetH(), std::min(int(int64_t(kSide) * role.hp / role.max_hp), kBarCutMost))
             << "the life bar's cut";
         ASSERT_TRUE(work.IsValid());
         EXPECT_EQ(work.Pixels()[0], kShown);
     }},
    {"HeroExperienceBar", "menu/main.dat", "menu/main/hero_exp.tga", nullptr, 0,
     [](const WinGame& game) { return game.bar_images[5].GetW() == kSide; },
     [](const WinGame& game, const std::vector<uint16_t>& frame) {
         ASSERT_NE(g_roleAttr, nullptr);
         const RoleAttr& role = *g_roleAttr;
         ASSERT_LT(role.exp, role.next_level_exp) << "the hero's experience is full: the cut shows nothing";
         EXPECT_EQ(game.bar_work[5].GetW(), std::min(int(int64_t(kSide) * role.exp / role.next_level_exp), kBarCutMost))
             << "the experience bar's cut";
         // The bar is drawn on the role panel.
         EXPECT_GT(Shown(frame, Rgb565(kDarkColour)), size_t(5000));
     },
     kDarkColour},
    // The map's marker of tile labels (a loose file).
    {"ItemMarker", nullptr, "item/item.tga", nullptr, 0,
     [](const WinGame& game) { return game.item_image.GetW() == kSide; },
     [](const WinGame& game, const std::vector<uint16_t>&) {
         const WAlphaBitmap& picture = game.item_image;
         ASSERT_EQ(picture.GetH(), kSide);
         EXPECT_EQ(picture.Pixels()[size_t(kSide / 2) * size_t(kSide) + size_t(kSide / 2)], kShown);
     }},
};

// The picture job's worker is held by the gate until a compared frame's copy
// was made.
std::atomic<bool> g_pictureLanded{false};
void PictureFinishing(bool published) {
    if (published)
        g_pictureLanded = true;
    else
        LandingGate::Hold();
}

// The longest a frame of the loop may take while the world is entered or left
// (in the plain build on a quiet machine).
const double kLongestFrameMs = 250 * FrameTimeScale();

class LargePictureFixture : public DemoClientFixture {
protected:
    // The case's pack is rebuilt with a true-colour TGA of kSide x kSide as
    // its member (or the TGA is written as its loose file).
    void RebuildPack(const LargePictureCase& c) {
        if (!c.pack) {
            const std::vector<uint8_t> tga = LargeTga(c.colour);
            WriteFile(c.member, std::string(tga.begin(), tga.end()));
            return;
        }
        const std::string pack = c.pack;
        const std::string whole = ReadFile(pack);
        ASSERT_TRUE(WFile::OpenDataFile(pack.c_str()));
        ZipWriter zip;
        const size_t cut = c.dropped ? std::strlen(c.dropped) : 0;
        for (const std::string& name : MemberNames(whole)) {
            if (c.dropped && name.size() > cut && name.compare(name.size() - cut, cut, c.dropped) == 0) continue;
            if (name == c.member) continue;
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(WFile::Load(name.c_str(), bytes)) << name;
            ASSERT_TRUE(zip.Add(name, bytes));
        }
        WFile::CloseDataFile(pack.c_str());
        ASSERT_TRUE(zip.Add(c.member, LargeTga(c.colour), ZipWriter::Method::Deflate));
        ASSERT_TRUE(zip.WriteFile(dir() + "/" + c.pack));
    }

    // A true-colour TGA of kSide x kSide in `colour`.
    static std::vector<uint8_t> LargeTga(uint32_t colour) {
        std::vector<uint8_t> tga(18 + size_t(kSide) * kSide * 3);
        tga[2] = 2;  // true colour, plain
        tga[12] = uint8_t(kSide), tga[13] = uint8_t(kSide >> 8);
        tga[14] = uint8_t(kSide), tga[15] = uint8_t(kSide >> 8);
        tga[16] = 24;
        tga[17] = 0x20;
        for (size_t p = 18; p < tga.size(); p += 3) {
            tga[p] = uint8_t(colour), tga[p + 1] = uint8_t(colour >> 8), tga[p + 2] = uint8_t(colour >> 16);
        }
        return tga;
    }
};

class DemoLargePictureTest : public LargePictureFixture, public ::testing::WithParamInterface<LargePictureCase> {
protected:
    void BeforeStart() override { RebuildPack(GetParam()); }
};

TEST_P(DemoLargePictureTest, EnteringTheWorldKeepsEveryFrameShortAndThenShowsThePicture) {
    const LargePictureCase& c = GetParam();
    double worst = 0;
    frame_ms = [&worst](double ms) { worst = std::max(worst, ms); };
    std::optional<LandingGate> gate;
    g_pictureLanded = false;
    if (LandingGate::Used()) {
        gate.emplace([] { return g_pictureLanded.load(); });
        WPictureFileJob::SetFinishHook(&PictureFinishing);
    }
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    if (c.alt_key) AltKey(c.alt_key);
    const WinGame& game = *g_game;
    // The picture is decoded off the frame loop: under the sanitizers on a busy
    // machine that takes far longer than a server's answer, so it has a
    // deadline of its own.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (!c.came(game)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << c.member << " was not shown within 180 s";
        Frames(1);
        // The worker shares the processor with the frames: leave it room.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Frames(3);
    if (gate) {
        EXPECT_TRUE(LandingGate::LandedAfterACopy()) << "the picture did not land in a compared frame";
    }
    WPictureFileJob::SetFinishHook(nullptr);
    frame_ms = nullptr;
    EXPECT_LE(worst, kLongestFrameMs) << "the longest frame while entering the world";
    c.shows(game, LastFrame());
}

INSTANTIATE_TEST_SUITE_P(Pictures, DemoLargePictureTest, ::testing::ValuesIn(kLargePictureCases),
                         [](const ::testing::TestParamInfo<LargePictureCase>& info) { return info.param.name; });

// The picture workers begin their decodes once the player leaves (held till
// then, a bounded time): the decodes run while the game goes.
std::atomic<bool> g_leaving{false};
std::atomic<int> g_begun{0};  // decodes begun

std::span<const LargePictureCase> LeavingCases() { return std::span(kLargePictureCases).first(3); }

// The first cases' packs (the minimap, the ground sheet, the skill window's
// picture: pictures of the world and of a window) are rebuilt with their large
// pictures; the client's end leaves none of the threads it made behind.
class DemoLeavingLargePicturesTest : public LargePictureFixture {
protected:
    void SetUp() override {
        // (the threads an earlier test's client left end with it)
        WPictureFileJob::StopWorkers();
        JoinReapedThreads();
        threads_before_ = thread_count::Settled();
        LargePictureFixture::SetUp();
    }
    void BeforeStart() override {
        for (const LargePictureCase& c : LeavingCases()) ASSERT_NO_FATAL_FAILURE(RebuildPack(c));
    }
    void TearDown() override {
        WPictureFileJob::SetBeginHook(nullptr);
        g_leaving = true;  // (a worker still held goes on)
        LargePictureFixture::TearDown();
        EXPECT_EQ(thread_count::Settled(), threads_before_) << "threads left running after the client's end";
    }
    int threads_before_ = 0;
};

void BeginOnceThePlayerLeaves() {
    ++g_begun;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!g_leaving.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(DemoLeavingLargePicturesTest, LeavingTheWorldWhileTheyDecodeKeepsEveryFrameShortAndEndsTheDecodes) {
    g_leaving = false;
    g_begun = 0;
    WPictureFileJob::SetBeginHook(&BeginOnceThePlayerLeaves);
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    for (const LargePictureCase& c : LeavingCases())
        if (c.alt_key) AltKey(c.alt_key), AltKey(c.alt_key);  // the window opened (its picture asked for) and closed
    ASSERT_TRUE(FramesUntil([] { return WPictureFileJob::WorkLeft() == LeavingCases().size(); }))
        << WPictureFileJob::WorkLeft() << " of the large pictures are being decoded";
    EXPECT_LE(g_begun.load(), kPictureWorkers) << "decodes run at once";
    // The player leaves (Esc, the quit dialog's way back to the server list)
    // as the decodes begin.
    double worst = 0;
    frame_ms = [&worst](double ms) { worst = std::max(worst, ms); };
    g_leaving = true;
    ASSERT_NO_FATAL_FAILURE(LogOut());
    ASSERT_TRUE(FramesUntil([] { return g_game == nullptr; })) << "the game object was not freed after play";
    // The decodes were given up as it went: each read stops within a step of
    // it (the frame loop's own reads stand still meanwhile).
    const uint64_t read = WFile::MemberBytesRead();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (WPictureFileJob::WorkLeft() > 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the given-up decodes did not end within 60 s";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_LE(WFile::MemberBytesRead() - read, uint64_t(kPictureWorkers) << 20)
        << "the given-up decodes read on after the game went";
    Frames(5);
    frame_ms = nullptr;
    EXPECT_LE(worst, kLongestFrameMs) << "the longest frame while leaving the world";
}

}  // namespace
