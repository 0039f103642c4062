// The picture loaders (TCB, TCA, TCP), the frame records and the sprite mirror,
// over pictures made by the picture builder and packs mounted from memory.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "support/PictureFixtures.h"
#include "ui/FrameSprite.h"
#include "ui/SpriteData.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"
#include "ui/TcpSpriteSet.h"

using namespace picture_test;

namespace {

// Quantises frames onto one palette and encodes them with one anchor.
struct Encoded {
    Palette565 palette{};
    std::vector<Bytes> sprites;
};
Encoded EncodeAll(const std::vector<RgbaImage>& frames, int ax = 0, int ay = 0) {
    Encoded e;
    std::string err;
    EXPECT_TRUE(EncodeFrames(frames, ax, ay, e.palette, e.sprites, &err)) << err;
    return e;
}

// Decoded pixels of a sprite made by the builder, for comparison with a frame.
Decoded DecodeBytes(const Encoded& e, size_t i) {
    WSprite s;
    EXPECT_TRUE(s.Create(e.palette.data(), e.sprites[i].data(), e.sprites[i].size()));
    return Decode(&s);
}

// Frames of a sprite set, direction by direction, each a little different.
std::vector<RgbaImage> SetFrames(int dirs, int fpd) {
    std::vector<RgbaImage> frames;
    for (int d = 0; d < dirs; ++d)
        for (int f = 0; f < fpd; ++f) frames.push_back(MakeFrame(6 + d, 5, d * 10 + f, 1 + (d + f) % 3));
    return frames;
}

}  // namespace

// ---------------------------------------------------------------- TCB

TEST(TcbImageTest, SizeComesFromSpriteDataOrHeader) {
    const Encoded e = EncodeAll({MakeFrame(5, 4, 1)}, 70000 /* wider than int16 */, -3);
    PictureHeader header;
    header.w = 7;
    header.h = 9;
    header.x = 3;
    header.y = 4;
    MemoryPack pack({{"pic/plain.tcb", MakeTcb(e.palette, e.sprites[0], TcbForm::Plain)},
                     {"pic/plus.tcb", MakeTcb(e.palette, e.sprites[0], TcbForm::Plus, header)}});
    struct Case {
        const char* path;
        int w, h, x, y;
    } cases[] = {
        {"pic/plain.tcb", 5, 4, int16_t(70000), -3},  // from the sprite data, anchors cut to 16 bits
        {"pic/plus.tcb", 7, 9, 3, 4},                 // from the header, though the sprite differs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TcbImage img;
        ASSERT_EQ(img.Load(c.path, 0, 0), 0);
        EXPECT_TRUE(img.HasPicture());
        EXPECT_EQ(img.w, c.w);
        EXPECT_EQ(img.h, c.h);
        EXPECT_EQ(img.x, c.x);
        EXPECT_EQ(img.y, c.y);
        EXPECT_EQ(img.sprite.GetW(), 5);
        EXPECT_EQ(static_cast<const void*>(img.palette), static_cast<const void*>(img.buffer.get()));
        EXPECT_EQ(Decode(&img.sprite), DecodeBytes(e, 0));
    }
}

TEST(TcbImageTest, LoadsFromOffsetAndLengthInsideMember) {
    const Bytes a = BuildTcb(MakeFrame(6, 3, 2));
    const Bytes b = BuildTcb(MakeFrame(4, 8, 3), true);
    Bytes both = a;
    both.insert(both.end(), b.begin(), b.end());
    MemoryPack pack({{"pic/both.bin", both}});
    TcbImage img;
    ASSERT_EQ(img.Load("pic/both.bin", 0, int(a.size())), 0);
    EXPECT_EQ(img.w, 6);
    ASSERT_EQ(img.Load("pic/both.bin", int(a.size()), 0), 0);
    EXPECT_EQ(img.w, 4);
    EXPECT_EQ(img.h, 8);
    // A length reaching past the member, a negative offset or length.
    EXPECT_EQ(img.Load("pic/both.bin", int(a.size()), int(b.size()) + 1), kPictureLoadError);
    EXPECT_EQ(img.Load("pic/both.bin", -1, 0), kPictureLoadError);
    EXPECT_EQ(img.Load("pic/both.bin", 0, -5), kPictureLoadError);
    EXPECT_EQ(img.Load("pic/both.bin", int(both.size()) + 1, 0), kPictureLoadError);
    EXPECT_FALSE(img.HasPicture());
}

TEST(PictureLoadersTest, AnimationAndSetLoadFromOffsetInsideMember) {
    const Bytes pad(37, 0xAB);
    const Bytes tca = BuildTca({MakeFrame(4, 4, 1), MakeFrame(7, 3, 2)});
    const Bytes tcp = BuildTcp(SetFrames(5, 2), 5, 2, true);
    Bytes member = pad;
    member.insert(member.end(), tca.begin(), tca.end());
    member.insert(member.end(), tcp.begin(), tcp.end());
    MemoryPack pack({{"pic/mixed.bin", member}});
    TcaAnimation anim;
    ASSERT_EQ(anim.Load("pic/mixed.bin", int(pad.size()), int(tca.size())), 0);
    EXPECT_EQ(anim.count, 2);
    EXPECT_EQ(anim.Frame(1)->GetW(), 7);
    TcpSpriteSet set;
    ASSERT_EQ(set.Load("pic/mixed.bin", int(pad.size() + tca.size()), 0), 0);
    EXPECT_EQ(set.dirs, 8);
    EXPECT_EQ(set.count, 16);
    // The animation's bytes read as a set, and a length cutting the set short.
    EXPECT_EQ(set.Load("pic/mixed.bin", int(pad.size()), 0), kPictureLoadError);
    EXPECT_EQ(set.Load("pic/mixed.bin", int(pad.size() + tca.size()), int(tcp.size()) - 50), kPictureLoadError);
}

TEST(TcbImageTest, ReplaceAndFailedLoad) {
    MemoryPack pack({{"pic/a.tcb", BuildTcb(MakeFrame(6, 3, 2))}, {"pic/b.tcb", BuildTcb(MakeFrame(9, 2, 4))}});
    TcbImage img;
    EXPECT_FALSE(img.HasPicture());
    ASSERT_EQ(img.Load("pic/a.tcb"), 0);
    ASSERT_EQ(img.Load("pic/b.tcb"), 0);
    EXPECT_EQ(img.w, 9);
    EXPECT_EQ(img.sprite.GetW(), 9);
    EXPECT_EQ(img.Load("pic/missing.tcb"), kPictureLoadError);
    EXPECT_FALSE(img.HasPicture());
    EXPECT_EQ(img.buffer, nullptr);
    EXPECT_FALSE(img.sprite.IsValid());
    ASSERT_EQ(img.Load("PIC\\A.TCB"), 0);  // pack paths: '\' and any case
    EXPECT_EQ(img.w, 6);
    img.Release();
    EXPECT_FALSE(img.HasPicture());
    EXPECT_EQ(img.Load(nullptr), kPictureLoadError);
}

// A picture whose member inflates past the picture cap is refused without being
// read whole (it would be held twice while it loads); a large one under it loads.
TEST(TcbImageTest, AMemberInflatingPastThePictureCapIsRefusedUnread) {
    Bytes big = BuildTcb(MakeFrame(6, 3, 2));
    Bytes under = big;
    under.resize(size_t(1) << 20, 0);
    big.resize(kMaxPictureMemberBytes + 1, 0);
    ZipWriter zip;
    ASSERT_TRUE(zip.Add("huge/big.tcb", big, ZipWriter::Method::Deflate));
    ASSERT_TRUE(zip.Add("huge/under.tcb", under, ZipWriter::Method::Deflate));
    const std::vector<uint8_t> archive = zip.Finish();
    ASSERT_TRUE(WFile::OpenDataFileFromMemory("huge.dat", archive.data(), archive.size()));
    TcbImage img;
    EXPECT_EQ(img.Load("huge/big.tcb"), kPictureLoadError);
    EXPECT_EQ(img.buffer, nullptr);
    EXPECT_EQ(img.Load("huge/under.tcb"), 0);
    EXPECT_EQ(img.w, 6);
    img.Release();
    WFile::CloseDataFile("huge.dat");
}

// ---------------------------------------------------------------- TCA

TEST(TcaAnimationTest, PlainFormTakesFrameZeroValues) {
    const Encoded e = EncodeAll({MakeFrame(3, 2, 1), MakeFrame(8, 6, 2), MakeFrame(5, 5, 3)}, 2, 7);
    // Frame 0 is smaller than the others; the frames are stored out of order.
    MemoryPack pack({{"anim/a.tca", MakeTca(e.palette, e.sprites, TcaForm::Plain, std::nullopt, {2, 0, 1})}});
    TcaAnimation anim;
    EXPECT_EQ(anim.frames, nullptr);
    ASSERT_EQ(anim.Load("anim/a.tca", 0, 0), 0);
    EXPECT_EQ(anim.count, 3);
    EXPECT_EQ(anim.extra, 1);
    EXPECT_EQ(anim.w, 3);
    EXPECT_EQ(anim.h, 2);
    EXPECT_EQ(anim.x, 2);
    EXPECT_EQ(anim.y, 7);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Decode(anim.Frame(i)), DecodeBytes(e, size_t(i))) << "frame " << i;
    EXPECT_EQ(anim.Frame(3), nullptr);
    EXPECT_EQ(anim.Frame(-1), nullptr);
}

TEST(TcaAnimationTest, PlusFormHeaderAndHeaderOnlyLoad) {
    const Encoded e = EncodeAll({MakeFrame(4, 4, 1), MakeFrame(4, 4, 2)});
    PictureHeader header;
    header.w = 40;
    header.h = 30;
    header.x = -5;
    header.y = 6;
    header.extra = 12;
    MemoryPack pack({{"anim/p.tca", MakeTca(e.palette, e.sprites, TcaForm::Plus, header)},
                     {"anim/a.tca", MakeTca(e.palette, e.sprites, TcaForm::Plain)}});
    struct Case {
        const char* path;
        int withFrames;
        bool framesExpected;
        int w, extra;
    } cases[] = {
        {"anim/p.tca", 1, true, 40, 12},
        {"anim/p.tca", 0, false, 40, 12},  // header only
        {"anim/a.tca", 0, true, 4, 1},     // a plain animation always loads its frames
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " frames " + std::to_string(c.withFrames));
        TcaAnimation anim;
        ASSERT_EQ(anim.LoadFile(c.path, c.withFrames), 0);
        EXPECT_EQ(anim.count, 2);
        EXPECT_EQ(anim.w, c.w);
        EXPECT_EQ(anim.extra, c.extra);
        EXPECT_EQ(anim.frames != nullptr, c.framesExpected);
        if (c.framesExpected) {
            EXPECT_EQ(Decode(anim.Frame(1)), DecodeBytes(e, 1));
        }
    }
    TcaAnimation anim;
    ASSERT_EQ(anim.Load("anim/p.tca"), 0);
    EXPECT_EQ(anim.x, -5);
    EXPECT_EQ(anim.y, 6);
    EXPECT_EQ(anim.h, 30);
}

TEST(TcaAnimationTest, ReplaceAndFailedLoad) {
    MemoryPack pack({{"anim/a.tca", BuildTca({MakeFrame(4, 4, 1), MakeFrame(4, 4, 2)})},
                     {"anim/b.tca", BuildTca({MakeFrame(6, 2, 3)})}});
    TcaAnimation anim;
    ASSERT_EQ(anim.Load("anim/a.tca"), 0);
    ASSERT_EQ(anim.Load("anim/b.tca"), 0);
    EXPECT_EQ(anim.count, 1);
    EXPECT_EQ(anim.Frame(0)->GetW(), 6);
    EXPECT_EQ(anim.Load("anim/none.tca"), kPictureLoadError);
    EXPECT_EQ(anim.frames, nullptr);
    EXPECT_EQ(anim.buffer, nullptr);
    EXPECT_EQ(anim.Frame(0), nullptr);
}

// ---------------------------------------------------------------- TCP

TEST(TcpSpriteSetTest, PlainEightDirections) {
    const std::vector<RgbaImage> frames = SetFrames(8, 2);
    const Encoded e = EncodeAll(frames, 11, -4);
    TcpLayout plain;
    plain.dirs = 8;
    plain.framesPerDir = 2;
    TcpLayout plus = plain;
    plus.form = TcpForm::Plus;
    PictureHeader header;
    header.w = 50;
    header.h = 60;
    header.x = 7;
    header.y = 8;
    header.extra = 3;
    plus.header = header;
    MemoryPack pack({{"char/plain.tcp", MakeTcp(e.palette, e.sprites, plain)},
                     {"char/plus.tcp", MakeTcp(e.palette, e.sprites, plus)}});
    struct Case {
        const char* path;
        int x, y, extra;
    } cases[] = {{"char/plain.tcp", 11, -4, 1}, {"char/plus.tcp", 7, 8, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TcpSpriteSet set;
        ASSERT_EQ(set.Load(c.path, 0, 0), 0);
        EXPECT_EQ(set.dirs, 8);
        EXPECT_EQ(set.frames_per_dir, 2);
        EXPECT_EQ(set.count, 16);
        EXPECT_EQ(set.x, c.x);
        EXPECT_EQ(set.y, c.y);
        EXPECT_EQ(set.extra, c.extra);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(Decode(set.Frame(i / 2, i % 2)), DecodeBytes(e, size_t(i))) << i;
        EXPECT_EQ(set.Frame(8, 0), nullptr);
        EXPECT_EQ(set.Frame(0, 2), nullptr);
    }
}

TEST(TcpSpriteSetTest, FiveAndTwoDirectionSetsWidenToEight) {
    const Encoded five = EncodeAll(SetFrames(5, 2), 2, 3);
    const Encoded two = EncodeAll(SetFrames(2, 2), 2, 3);
    TcpLayout l5;
    l5.dirs = 5;
    l5.framesPerDir = 2;
    TcpLayout l2 = l5;
    l2.dirs = 2;
    l2.form = TcpForm::Plus;
    MemoryPack pack({{"char/five.tcp", MakeTcp(five.palette, five.sprites, l5)},
                     {"char/two.tcp", MakeTcp(two.palette, two.sprites, l2)}});

    // For each direction: the stored direction it shows and whether mirrored.
    struct Shown {
        int stored;
        bool mirrored;
    };
    const Shown fiveMap[8] = {{0, false}, {1, false}, {2, false}, {3, false},
                              {2, true},  {1, true},  {0, true},  {4, false}};
    const Shown twoMap[8] = {{0, false}, {0, false}, {1, false}, {1, false},
                             {1, true},  {0, true},  {0, true},  {0, true}};
    struct Case {
        const char* path;
        const Encoded* enc;
        const Shown* map;
    } cases[] = {{"char/five.tcp", &five, fiveMap}, {"char/two.tcp", &two, twoMap}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TcpSpriteSet set;
        ASSERT_EQ(set.Load(c.path), 0);
        EXPECT_EQ(set.dirs, 8);
        EXPECT_EQ(set.count, 16);
        for (int d = 0; d < 8; ++d)
            for (int f = 0; f < 2; ++f) {
                const Decoded want = DecodeBytes(*c.enc, size_t(c.map[d].stored * 2 + f));
                const Decoded got = Decode(set.Frame(d, f));
                EXPECT_GT(OpaqueCount(got), 0u);
                EXPECT_EQ(got, c.map[d].mirrored ? Flip(want) : want) << "direction " << d << " frame " << f;
                const int anchor = set.Frame(d, f)->AnchorX();
                EXPECT_EQ(anchor, c.map[d].mirrored ? want.w - 2 : 2) << "direction " << d;
            }
    }
}

TEST(TcpSpriteSetTest, MarkedDirectionsAreMirroredOrKeepTheirCopy) {
    // Stored directions give their frames in direction order.
    struct Case {
        const char* name;
        TcpForm form;
        std::array<int, 8> source;
        // What each direction shows: the stored direction (by its number) and mirrored.
        std::array<int, 8> shows;
        std::array<bool, 8> mirrored;
    } cases[] = {
        {"hash",
         TcpForm::Hash,
         {-1, -1, -1, -1, 3, 2, 5, 0},
         {0, 1, 2, 3, 3, 2, 2, 0},
         {false, false, false, false, true, true, false, true}},  // 6 mirrors the mirror in 5
        {"dollar",
         TcpForm::Dollar,
         {-1, 9, -1, 9, 3, 1, 0, -1},
         {0, 0, 2, 2, 2, 0, 0, 7},
         {false, false, false, false, true, true, true, false}},
        {"dollar stored copy dir",
         TcpForm::Dollar,
         {-1, -1, -1, 9, 1, 2, 0, 0},
         {0, 1, 2, 2, 1, 2, 0, 0},
         {false, false, false, false, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RgbaImage> frames;
        std::vector<int> storedDirs;
        for (int d = 0; d < 8; ++d)
            if (c.source[size_t(d)] < 0) {
                storedDirs.push_back(d);
                for (int f = 0; f < 2; ++f) frames.push_back(MakeFrame(5 + d, 4, d * 10 + f, 1 + d % 3));
            }
        const Encoded e = EncodeAll(frames, 1, 1);
        TcpLayout layout;
        layout.form = c.form;
        layout.dirs = 8;
        layout.framesPerDir = 2;
        layout.source = c.source;
        MemoryPack pack({{"char/marked.tcp", MakeTcp(e.palette, e.sprites, layout)}});
        TcpSpriteSet set;
        ASSERT_EQ(set.Load("char/marked.tcp"), 0);
        for (int d = 0; d < 8; ++d) {
            size_t storedIndex = 0;
            while (storedDirs[storedIndex] != c.shows[size_t(d)]) ++storedIndex;
            for (int f = 0; f < 2; ++f) {
                const Decoded want = DecodeBytes(e, storedIndex * 2 + size_t(f));
                EXPECT_EQ(Decode(set.Frame(d, f)), c.mirrored[size_t(d)] ? Flip(want) : want)
                    << "direction " << d << " frame " << f;
            }
        }
    }
}

TEST(TcpSpriteSetTest, ReplaceAndFailedLoadKeepPalette) {
    MemoryPack pack(
        {{"char/a.tcp", BuildTcp(SetFrames(8, 1), 8, 1)}, {"char/b.tcp", BuildTcp(SetFrames(2, 3), 2, 3, true)}});
    TcpSpriteSet set;
    ASSERT_EQ(set.Load("char/a.tcp"), 0);
    ASSERT_EQ(set.Load("char/b.tcp"), 0);
    EXPECT_EQ(set.frames_per_dir, 3);
    EXPECT_EQ(set.count, 24);
    EXPECT_EQ(set.frame_data.size(), 24u);
    const uint16_t colour = set.palette[1];
    EXPECT_EQ(set.Load("char/none.tcp"), kPictureLoadError);
    EXPECT_EQ(set.frames, nullptr);
    EXPECT_TRUE(set.frame_data.empty());
    EXPECT_EQ(set.palette[1], colour);
    EXPECT_EQ(set.Frame(0, 0), nullptr);
}

// ---------------------------------------------------------------- mirroring

TEST(MirrorSpriteDataTest, LeadingSkipBecomesTheLeftMargin) {
    // Skip 10, then a run of 20 pixels: 30 of 40 pixels covered.
    const std::vector<uint8_t> src = HandSprite(4, 5, 40, {{0xCA, 0x94, 7}});
    const std::vector<uint8_t> m = MirrorSpriteData(src);
    const std::vector<uint8_t> want = HandSprite(36, 5, 40, {{0xCA, 0x94, 7}});
    EXPECT_EQ(m, want);  // one skip of 10 at the start, nothing at the end
}

TEST(MirrorSpriteDataTest, OperationsReverseAndMarginsSplit) {
    struct Case {
        const char* name;
        int w;
        std::vector<uint8_t> line, mirrored;
    } cases[] = {
        {"literal indexes reverse", 5, {0x43, 1, 2, 3}, {0xC2, 0x43, 3, 2, 1}},
        {"operations reverse, inner skip stays",
         8,
         {0x82, 9, 0xC1, 0x21, 4, 0x02, 5, 17},
         {0xC2, 0x02, 5, 17, 0x21, 4, 0xC1, 0x82, 9}},
        {"margin over 61 pixels", 200, {0x81, 3}, {0xD0, 0xFD, 0xFD, 0xFD, 0x81, 3}},
        {"only skips", 12, {0xC5, 0xC7}, {}},
        {"covers more than the width", 2, {0x84, 3}, {0x84, 3}},
        {"empty line", 3, {}, {0xC3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> m = MirrorSpriteData(HandSprite(0, 0, c.w, {c.line}));
        EXPECT_EQ(m, HandSprite(c.w, 0, c.w, {c.mirrored}));
    }
}

TEST(MirrorSpriteDataTest, TwiceGivesBackAnchorAndPixels) {
    for (int seed = 0; seed < 4; ++seed) {
        const Encoded e = EncodeAll({MakeFrame(13 + seed * 20, 7, seed, seed * 3)}, 5 - seed * 4, 2);
        const std::vector<uint8_t> once = MirrorSpriteData(e.sprites[0]);
        const std::vector<uint8_t> twice = MirrorSpriteData(once);
        ASSERT_FALSE(twice.empty());
        WSprite a, b, c;
        ASSERT_TRUE(a.Create(e.palette.data(), e.sprites[0].data(), e.sprites[0].size()));
        ASSERT_TRUE(b.Create(e.palette.data(), once.data(), once.size()));
        ASSERT_TRUE(c.Create(e.palette.data(), twice.data(), twice.size()));
        EXPECT_EQ(c.AnchorX(), a.AnchorX());
        EXPECT_EQ(b.AnchorX(), a.GetW() - a.AnchorX());
        EXPECT_EQ(Decode(&b), Flip(Decode(&a)));
        EXPECT_EQ(Decode(&c), Decode(&a));
    }
}

TEST(MirrorSpriteDataTest, BrokenOrOversizedDataIsRefused) {
    std::vector<uint8_t> good = HandSprite(0, 0, 4, {{0x82, 1}});
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    std::vector<Case> cases;
    cases.push_back({"shorter than a header", std::vector<uint8_t>(good.begin(), good.begin() + 15)});
    {
        std::vector<uint8_t> b = good;
        PutLe32(b, 12, 1000000);  // height's offsets past the end
        cases.push_back({"huge height", b});
    }
    {
        std::vector<uint8_t> b = good;
        PutLe32(b, 12, -1);
        cases.push_back({"negative height", b});
    }
    {
        std::vector<uint8_t> b = good;
        PutLe32(b, 8, -4);
        cases.push_back({"negative width", b});
    }
    {
        std::vector<uint8_t> b = good;
        PutLe32(b, 16, int32_t(b.size()));
        cases.push_back({"line offset past the end", b});
    }
    {
        std::vector<uint8_t> b = good;
        PutLe32(b, 16, 4);
        cases.push_back({"line offset inside the header", b});
    }
    {
        std::vector<uint8_t> b = good;
        b.pop_back();  // no terminator
        cases.push_back({"line without its end", b});
    }
    cases.push_back({"literal past the end", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    cases.back().data.back() = 0x45;  // literal of 5 with no index bytes
    // A line that needs more than 2,048 bytes mirrored: 1,100 single alpha pixels.
    std::vector<uint8_t> wide;
    for (int i = 0; i < 1100; ++i) {
        wide.push_back(0x3F);
        wide.push_back(1);
    }
    cases.push_back({"line too long", HandSprite(0, 0, 1100, {wide})});
    // A line of a huge width: the margin alone does not fit.
    cases.push_back({"margin too wide", HandSprite(0, 0, 0x7FFFFFFF, {{0x81, 1}})});
    // Three bytes per pixel: more than (2W + 1) * H in all.
    cases.push_back(
        {"over the total budget", HandSprite(0, 0, 4, {{0x01, 1, 31, 0x01, 1, 31, 0x01, 1, 31, 0x01, 1, 31}})});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(MirrorSpriteData(c.data).empty());
    }
    EXPECT_TRUE(MirrorSpriteData(nullptr, 10).empty());
    EXPECT_FALSE(MirrorSpriteData(good).empty());
}

// ---------------------------------------------------------------- broken files

namespace {

// The loaders over one member; every load must fail and leave nothing loaded.
void ExpectRefusedByAll(const std::vector<uint8_t>& member, const char* what) {
    SCOPED_TRACE(what);
    MemoryPack pack({{"bad/x.bin", member}});
    TcbImage img;
    EXPECT_EQ(img.Load("bad/x.bin"), kPictureLoadError);
    EXPECT_FALSE(img.HasPicture());
    TcaAnimation anim;
    EXPECT_EQ(anim.Load("bad/x.bin"), kPictureLoadError);
    EXPECT_EQ(anim.frames, nullptr);
    TcpSpriteSet set;
    EXPECT_EQ(set.Load("bad/x.bin"), kPictureLoadError);
    EXPECT_EQ(set.frames, nullptr);
    EXPECT_TRUE(set.frame_data.empty());
}

// Offsets of the "+" headers.
constexpr size_t kTcaTable = 16 + 512;  // "TCA+": first offset entry
constexpr size_t kTcpTable = 20 + 512;  // "TCP+/#/$": first offset entry

}  // namespace

TEST(PictureLoadersTest, BrokenPicturesAreRefused) {
    const Encoded e = EncodeAll({MakeFrame(6, 4, 1), MakeFrame(6, 4, 2)});
    const Bytes tcb = MakeTcb(e.palette, e.sprites[0], TcbForm::Plus);
    const Bytes tca = MakeTca(e.palette, e.sprites, TcaForm::Plus);
    TcpLayout l8;
    l8.form = TcpForm::Plus;
    l8.dirs = 8;
    l8.framesPerDir = 1;
    const Encoded e8 = EncodeAll(SetFrames(8, 1));
    const Bytes tcp = MakeTcp(e8.palette, e8.sprites, l8);
    TcpLayout lh = l8;
    lh.form = TcpForm::Hash;
    lh.source = {-1, -1, -1, -1, 0, 1, 2, 3};
    const Encoded e4 = EncodeAll(SetFrames(4, 1));
    const Bytes hash = MakeTcp(e4.palette, e4.sprites, lh);
    lh.form = TcpForm::Dollar;
    const Bytes dollar = MakeTcp(e4.palette, e4.sprites, lh);
    ASSERT_FALSE(tcb.empty());
    ASSERT_FALSE(tca.empty());
    ASSERT_FALSE(tcp.empty());
    ASSERT_FALSE(hash.empty());

    // Every good file loads with its own loader first.
    {
        MemoryPack pack({{"ok/a.tcb", tcb}, {"ok/a.tca", tca}, {"ok/a.tcp", tcp}, {"ok/h.tcp", hash}});
        TcbImage img;
        EXPECT_EQ(img.Load("ok/a.tcb"), 0);
        TcaAnimation anim;
        EXPECT_EQ(anim.Load("ok/a.tca"), 0);
        TcpSpriteSet set;
        EXPECT_EQ(set.Load("ok/a.tcp"), 0);
        EXPECT_EQ(set.Load("ok/h.tcp"), 0);
    }

    auto edit = [](Bytes b, auto fn) {
        fn(b);
        return b;
    };
    struct Case {
        const char* name;
        Bytes member;
    } cases[] = {
        {"empty member", {}},
        {"unknown magic", edit(tcb, [](Bytes& b) { b[3] = '?'; })},
        {"magic only", Bytes(tcb.begin(), tcb.begin() + 4)},
        {"tcb cut in the palette", Bytes(tcb.begin(), tcb.begin() + 300)},
        {"tcb sprite header cut", Bytes(tcb.begin(), tcb.begin() + 12 + 512 + 10)},
        {"tcb line offset past the end", edit(tcb, [](Bytes& b) { PutLe32(b, 12 + 512 + 16, 1 << 20); })},
        {"tcb negative height", edit(tcb, [](Bytes& b) { PutLe32(b, 12 + 512 + 12, -2); })},
        {"tca negative count", edit(tca, [](Bytes& b) { PutLe16(b, 4, -1); })},
        {"tca huge count", edit(tca, [](Bytes& b) { PutLe16(b, 4, 32767); })},
        {"tca frame offset past the end", edit(tca, [](Bytes& b) { PutLe32(b, kTcaTable + 4, 1 << 30); })},
        {"tca frame offset negative", edit(tca, [](Bytes& b) { PutLe32(b, kTcaTable, -100); })},
        {"tca frame offset in the table", edit(tca, [](Bytes& b) { PutLe32(b, kTcaTable, 512); })},
        {"tca cut in the frames", Bytes(tca.begin(), tca.end() - 30)},
        {"plain tca without frames", edit(tca,
                                          [](Bytes& b) {
                                              std::memcpy(b.data(), "TCA ", 4);
                                              PutLe16(b, 4, 0);
                                          })},
        {"tcp negative direction count", edit(tcp, [](Bytes& b) { PutLe16(b, 4, -8); })},
        {"tcp zero frames", edit(tcp, [](Bytes& b) { PutLe16(b, 6, 0); })},
        {"tcp huge counts", edit(tcp,
                                 [](Bytes& b) {
                                     PutLe16(b, 4, 32767);
                                     PutLe16(b, 6, 32767);
                                 })},
        {"tcp negative frame size", edit(tcp, [](Bytes& b) { PutLe32(b, kTcpTable + 4, 520); })},
        {"tcp last frame past the end", edit(tcp, [](Bytes& b) { PutLe32(b, kTcpTable + 28, 3); })},
        {"tcp frame size past the end", edit(tcp, [](Bytes& b) { PutLe32(b, kTcpTable + 4, 1 << 30); })},
        {"tcp cut before the last frame", Bytes(tcp.begin(), tcp.end() - 60)},
        {"tcp# with 5 directions", edit(hash, [](Bytes& b) { PutLe16(b, 4, 5); })},
        {"tcp# mirror source 8", edit(hash, [](Bytes& b) { PutLe32(b, kTcpTable + 16, int32_t(0x80000008u)); })},
        {"tcp# mirror source 9", edit(hash, [](Bytes& b) { PutLe32(b, kTcpTable + 16, int32_t(0x80000009u)); })},
        {"tcp# mirror source huge", edit(hash, [](Bytes& b) { PutLe32(b, kTcpTable + 16, int32_t(0xFFFFFFFFu)); })},
        {"tcp# mirror of itself", edit(hash, [](Bytes& b) { PutLe32(b, kTcpTable + 16, int32_t(0x80000004u)); })},
        {"tcp# mirror of a later direction",
         edit(hash, [](Bytes& b) { PutLe32(b, kTcpTable + 16, int32_t(0x80000006u)); })},
        {"tcp$ keeps a copy it never got",
         edit(dollar, [](Bytes& b) { PutLe32(b, kTcpTable + 16, int32_t(0x80000009u)); })},
    };
    for (const Case& c : cases) ExpectRefusedByAll(c.member, c.name);
}

TEST(PictureLoadersTest, FailedLoadReleasesWhatWasHeld) {
    MemoryPack pack({{"ok/a.tcb", BuildTcb(MakeFrame(5, 5, 1))},
                     {"ok/a.tca", BuildTca({MakeFrame(5, 5, 1)})},
                     {"ok/a.tcp", BuildTcp(SetFrames(8, 1), 8, 1)},
                     {"bad/short.tcb", Bytes{'T', 'C', 'B', ' ', 1, 2}},
                     {"bad/short.tca", Bytes{'T', 'C', 'A', '+', 1, 0}},
                     {"bad/short.tcp", Bytes{'T', 'C', 'P', ' ', 8, 0, 1}}});
    TcbImage img;
    ASSERT_EQ(img.Load("ok/a.tcb"), 0);
    EXPECT_EQ(img.Load("bad/short.tcb"), kPictureLoadError);
    EXPECT_FALSE(img.HasPicture());
    TcaAnimation anim;
    ASSERT_EQ(anim.Load("ok/a.tca"), 0);
    EXPECT_EQ(anim.Load("bad/short.tca"), kPictureLoadError);
    EXPECT_EQ(anim.frames, nullptr);
    TcpSpriteSet set;
    ASSERT_EQ(set.Load("ok/a.tcp"), 0);
    EXPECT_EQ(set.Load("bad/short.tcp"), kPictureLoadError);
    EXPECT_EQ(set.frames, nullptr);
}

// ---------------------------------------------------------------- frame pool

TEST(FrameSpriteTest, SingleFramesReuseTheirStorage) {
    const size_t before = g_frameSpritePool.FreeCount();
    auto* a = new FrameSprite();
    const auto firstAddress = reinterpret_cast<std::uintptr_t>(a);
    delete a;
    EXPECT_EQ(g_frameSpritePool.FreeCount(), before + 1);
    auto* b = new FrameSprite();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b), firstAddress);
    EXPECT_EQ(g_frameSpritePool.FreeCount(), before);
    delete b;
    // Arrays use the ordinary allocation.
    std::unique_ptr<FrameSprite[]> arr(new FrameSprite[3]);
    arr.reset();
    EXPECT_EQ(g_frameSpritePool.FreeCount(), before + 1);
}
