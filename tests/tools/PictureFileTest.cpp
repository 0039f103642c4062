// The picture file writers lay out every header field and offset where the
// loaders read them; the reader takes them apart again and refuses broken files.
#include <gtest/gtest.h>

#include "PictureEncoder.h"
#include "PictureReader.h"
#include "PictureWriter.h"
#include "engine/WPixel.h"

namespace {

int16_t Get16(const Bytes& b, size_t at) { return int16_t(uint16_t(b[at] | b[at + 1] << 8)); }
uint32_t Get32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
std::string Magic(const Bytes& b) { return std::string(b.begin(), b.begin() + 4); }
Bytes Slice(const Bytes& b, size_t at, size_t n) { return Bytes(b.begin() + long(at), b.begin() + long(at + n)); }

Palette565 TestPalette() {
    Palette565 p{};
    for (size_t i = 0; i < 256; ++i) p[i] = uint16_t(i * 257 + 3);
    return p;
}

bool PaletteAt(const Bytes& file, size_t at, const Palette565& p) {
    for (size_t i = 0; i < 256; ++i)
        if (uint16_t(Get16(file, at + 2 * i)) != p[i]) return false;
    return true;
}

// A small sprite w x h of one index, whose data differ by `seed`.
Bytes Sprite(int w, int h, int seed, int ax = 0, int ay = 0) {
    IndexedImage img(w, h);
    for (size_t i = 0; i < img.index.size(); ++i) {
        img.index[i] = uint8_t(seed + int(i) % 3);
        img.alpha5[i] = 31;
    }
    Bytes s;
    EXPECT_TRUE(EncodeSprite(img, ax, ay, s));
    return s;
}

std::vector<Bytes> Sprites(int n, int base = 0) {
    std::vector<Bytes> v;
    for (int i = 0; i < n; ++i) v.push_back(Sprite(2 + i % 4, 1 + i % 3, base + i, i, -i));
    return v;
}

TEST(TcbFile, PlainAndPlusLayouts) {
    const Palette565 pal = TestPalette();
    const Bytes s = Sprite(5, 3, 1, 2, -1);

    Bytes plain = MakeTcb(pal, s);
    EXPECT_EQ(Magic(plain), "TCB ");
    EXPECT_TRUE(PaletteAt(plain, 4, pal));
    EXPECT_EQ(Slice(plain, 516, s.size()), s);
    EXPECT_EQ(plain.size(), 516 + s.size());

    // The "+" header may differ from the sprite data; it is written as given.
    Bytes plus = MakeTcb(pal, s, TcbForm::Plus, PictureHeader{9, 8, -7, 6, 1});
    EXPECT_EQ(Magic(plus), "TCB+");
    EXPECT_EQ(Get16(plus, 4), 9);
    EXPECT_EQ(Get16(plus, 6), 8);
    EXPECT_EQ(Get16(plus, 8), -7);
    EXPECT_EQ(Get16(plus, 10), 6);
    EXPECT_TRUE(PaletteAt(plus, 12, pal));
    EXPECT_EQ(Slice(plus, 524, s.size()), s);

    // Without a header given, the sprite's own values.
    Bytes deflt = MakeTcb(pal, s, TcbForm::Plus);
    EXPECT_EQ(Get16(deflt, 4), 5);
    EXPECT_EQ(Get16(deflt, 6), 3);
    EXPECT_EQ(Get16(deflt, 8), 2);
    EXPECT_EQ(Get16(deflt, 10), -1);

    PictureFile pf;
    std::string err;
    ASSERT_TRUE(ParsePicture(plain, pf, &err)) << err;
    EXPECT_EQ(pf.kind, PictureKind::Tcb);
    EXPECT_FALSE(pf.plus);
    EXPECT_EQ(pf.header.w, 5);
    EXPECT_EQ(pf.header.x, 2);
    EXPECT_EQ(pf.palette, pal);
    ASSERT_EQ(pf.frames.size(), 1u);
    EXPECT_EQ(pf.frames[0], s);
    ASSERT_TRUE(ParsePicture(plus, pf, &err)) << err;
    EXPECT_TRUE(pf.plus);
    EXPECT_EQ(pf.header.w, 9);
    EXPECT_EQ(pf.header.y, 6);
    EXPECT_EQ(pf.frames[0], s);
}

TEST(TcaFile, PlainAndPlusLayoutsWithOffsetsFromThePalette) {
    const Palette565 pal = TestPalette();
    const std::vector<Bytes> frames = Sprites(3);
    struct Case {
        TcaForm form;
        const char* magic;
        size_t head;
    };
    for (Case c : {Case{TcaForm::Plain, "TCA ", 8}, Case{TcaForm::Plus, "TCA+", 16}}) {
        SCOPED_TRACE(c.magic);
        Bytes f = MakeTca(pal, frames, c.form, PictureHeader{40, 30, 4, 5, 7});
        EXPECT_EQ(Magic(f), c.magic);
        EXPECT_EQ(Get16(f, 4), 3);
        if (c.form == TcaForm::Plain) {
            EXPECT_EQ(Get16(f, 6), 0);
        } else {
            EXPECT_EQ(Get16(f, 6), 40);
            EXPECT_EQ(Get16(f, 8), 30);
            EXPECT_EQ(Get16(f, 10), 4);
            EXPECT_EQ(Get16(f, 12), 5);
            EXPECT_EQ(Get16(f, 14), 7);
        }
        EXPECT_TRUE(PaletteAt(f, c.head, pal));
        // Offsets count from the first palette byte; the data follow the table.
        EXPECT_EQ(Get32(f, c.head + 512), 512u + 4 * 3);
        for (size_t i = 0; i < 3; ++i) {
            uint32_t off = Get32(f, c.head + 512 + 4 * i);
            EXPECT_EQ(Slice(f, c.head + off, frames[i].size()), frames[i]) << "frame " << i;
        }
        PictureFile pf;
        std::string err;
        ASSERT_TRUE(ParsePicture(f, pf, &err)) << err;
        EXPECT_EQ(pf.kind, PictureKind::Tca);
        EXPECT_EQ(pf.framesPerDir, 3);
        EXPECT_EQ(pf.frames, frames);
        if (c.form == TcaForm::Plain) {  // taken from frame 0, extra 1
            EXPECT_EQ(pf.header.w, 2);
            EXPECT_EQ(pf.header.h, 1);
            EXPECT_EQ(pf.header.extra, 1);
        } else {
            EXPECT_EQ(pf.header.w, 40);
            EXPECT_EQ(pf.header.extra, 7);
        }
    }
}

TEST(TcaFile, FramesStoredOutOfOrder) {
    const Palette565 pal = TestPalette();
    const std::vector<Bytes> frames = Sprites(3);
    Bytes f = MakeTca(pal, frames, TcaForm::Plus, std::nullopt, {2, 0, 1});
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(Get32(f, 16 + 512 + 8), 512u + 12);  // frame 2 first
    EXPECT_GT(Get32(f, 16 + 512), Get32(f, 16 + 512 + 8));
    PictureFile pf;
    ASSERT_TRUE(ParsePicture(f, pf));
    EXPECT_EQ(pf.frames, frames);
    std::string err;
    EXPECT_TRUE(MakeTca(pal, frames, TcaForm::Plain, std::nullopt, {0, 0, 1}, &err).empty());
    EXPECT_TRUE(MakeTca(pal, {}, TcaForm::Plain, std::nullopt, {}, &err).empty());
}

struct TcpCase {
    const char* name;
    TcpForm form;
    const char* magic;
    int dirs;
    std::array<int, 8> source;
    int storedDirs;
};

TEST(TcpFile, EveryFormLaysOutHeaderTableAndFrames) {
    const Palette565 pal = TestPalette();
    const int F = 3;
    const std::array<int, 8> all{-1, -1, -1, -1, -1, -1, -1, -1};
    const TcpCase cases[] = {
        {"plain 8", TcpForm::Plain, "TCP ", 8, all, 8},
        {"plus 8", TcpForm::Plus, "TCP+", 8, all, 8},
        {"five directions", TcpForm::Plus, "TCP+", 5, all, 5},
        {"two directions", TcpForm::Plain, "TCP ", 2, all, 2},
        {"mirrored", TcpForm::Hash, "TCP#", 8, {-1, -1, -1, -1, 2, 1, 0, -1}, 5},
        {"copies kept", TcpForm::Dollar, "TCP$", 8, {-1, 9, -1, 9, 3, 1, 0, -1}, 3},
    };
    for (const TcpCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Bytes> frames = Sprites(c.storedDirs * F, 10);
        TcpLayout layout;
        layout.form = c.form;
        layout.dirs = c.dirs;
        layout.framesPerDir = F;
        layout.header = PictureHeader{64, 96, -3, 12, 2};
        layout.source = c.source;
        std::string err;
        Bytes f = MakeTcp(pal, frames, layout, &err);
        ASSERT_FALSE(f.empty()) << err;

        const bool plain = c.form == TcpForm::Plain;
        const size_t head = plain ? 12 : 20;
        EXPECT_EQ(Magic(f), c.magic);
        EXPECT_EQ(Get16(f, 4), c.dirs);
        EXPECT_EQ(Get16(f, 6), F);
        EXPECT_EQ(Get16(f, 8), 64);
        EXPECT_EQ(Get16(f, 10), 96);
        if (!plain) {
            EXPECT_EQ(Get16(f, 12), -3);
            EXPECT_EQ(Get16(f, 14), 12);
            EXPECT_EQ(Get16(f, 16), 2);
            EXPECT_EQ(Get16(f, 18), 0);
        }
        EXPECT_TRUE(PaletteAt(f, head, pal));

        // The table: stored frames contiguous in table order right after it, each
        // entry counted from the palette; unstored directions marked.
        const size_t table = head + 512;
        size_t expect = 512 + 4 * size_t(c.dirs) * F, next = 0;
        for (int d = 0; d < c.dirs; ++d)
            for (int fr = 0; fr < F; ++fr) {
                uint32_t e = Get32(f, table + 4 * (size_t(d) * F + size_t(fr)));
                if (c.source[size_t(d)] >= 0) {
                    EXPECT_EQ(e, 0x80000000u | uint32_t(c.source[size_t(d)])) << d;
                    continue;
                }
                EXPECT_EQ(e, expect) << "direction " << d << " frame " << fr;
                EXPECT_EQ(Slice(f, head + e, frames[next].size()), frames[next]);
                expect += frames[next++].size();
            }
        EXPECT_EQ(head + expect, f.size());

        PictureFile pf;
        ASSERT_TRUE(ParsePicture(f, pf, &err)) << err;
        EXPECT_EQ(pf.magic, c.magic);
        EXPECT_EQ(pf.dirs, c.dirs);
        EXPECT_EQ(pf.framesPerDir, F);
        EXPECT_EQ(pf.frames, frames);
        EXPECT_EQ(pf.header.w, 64);
        if (!plain) {
            EXPECT_EQ(pf.header.extra, 2);
        }
        if (c.form == TcpForm::Hash || c.form == TcpForm::Dollar) {
            for (int d = 0; d < 8; ++d) EXPECT_EQ(pf.source[size_t(d)], c.source[size_t(d)]);
        }
    }
}

TEST(TcpFile, WriterRefusesInconsistentLayouts) {
    const Palette565 pal = TestPalette();
    TcpLayout layout;
    layout.framesPerDir = 2;
    std::string err;
    EXPECT_TRUE(MakeTcp(pal, Sprites(15), layout, &err).empty());  // 8 x 2 needed
    EXPECT_FALSE(err.empty());
    layout.source[3] = 1;  // markers belong to "TCP#" / "TCP$" only
    EXPECT_TRUE(MakeTcp(pal, Sprites(14), layout, &err).empty());
    layout.form = TcpForm::Hash;
    EXPECT_FALSE(MakeTcp(pal, Sprites(14), layout, &err).empty()) << err;
    layout.framesPerDir = 0;
    EXPECT_TRUE(MakeTcp(pal, {}, layout, &err).empty());
}

TEST(PictureBuilder, FromRgbaFramesShareOnePalette) {
    RgbaImage a(4, 2), b(4, 2);
    a.Fill(0xFF0000);
    b.Fill(0x00FF00);
    b.Set(3, 1, 0, 0);
    std::string err;
    Bytes tca = BuildTca({a, b, a}, true, 2, 1, &err);
    ASSERT_FALSE(tca.empty()) << err;
    std::vector<RgbaImage> back;
    ASSERT_TRUE(DecodePicture(tca, back, &err)) << err;
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].rgba, a.rgba);
    EXPECT_EQ(back[1].rgba, b.rgba);
    EXPECT_EQ(back[2].rgba, a.rgba);
    PictureFile pf;
    ASSERT_TRUE(ParsePicture(tca, pf));
    EXPECT_EQ(pf.header.w, 4);
    EXPECT_EQ(pf.header.h, 2);
    EXPECT_EQ(pf.header.x, 2);
    EXPECT_EQ(pf.header.y, 1);

    std::vector<RgbaImage> set;
    for (int i = 0; i < 5 * 2; ++i) set.push_back(i % 2 ? a : b);
    Bytes tcp = BuildTcp(set, 5, 2, false, 0, 0, &err);
    ASSERT_FALSE(tcp.empty()) << err;
    ASSERT_TRUE(ParsePicture(tcp, pf, &err)) << err;
    EXPECT_EQ(pf.dirs, 5);
    EXPECT_EQ(pf.frames.size(), 10u);
    EXPECT_TRUE(BuildTcp(set, 8, 2, false, 0, 0, &err).empty());
    EXPECT_TRUE(BuildTcb(a, true, 40000, 0, &err).empty());
    EXPECT_TRUE(BuildTcb(RgbaImage{}, false, 0, 0, &err).empty());
}

TEST(PictureReader, RefusesBrokenFilesWithoutReadingOutside) {
    RgbaImage img(6, 3);
    img.Fill(0x123456);
    img.Set(0, 0, 0, 0);
    img.Set(2, 1, 0xFFFFFF, 128);
    std::vector<RgbaImage> set(16, img);
    std::string err;
    const Bytes files[] = {BuildTcb(img, false), BuildTcb(img, true), BuildTca({img, img}, false),
                           BuildTca({img, img}, true), BuildTcp(set, 8, 2, true)};
    for (const Bytes& good : files) {
        SCOPED_TRACE(Magic(good));
        std::vector<RgbaImage> out;
        ASSERT_TRUE(DecodePicture(good, out, &err)) << err;
        // Every shorter prefix is refused (copied so that the sanitizer sees any
        // read past its end).
        for (size_t n = 0; n < good.size(); ++n) {
            Bytes cut(good.begin(), good.begin() + long(n));
            EXPECT_FALSE(DecodePicture(cut, out, &err)) << "length " << n;
        }
    }
    std::vector<RgbaImage> out;
    Bytes bad = files[0];
    bad[3] = 'X';
    EXPECT_FALSE(DecodePicture(bad, out, &err));
    EXPECT_NE(err.find("not a picture"), std::string::npos);

    Bytes tca = files[2];
    tca[8 + 512] = 0xF0;  // frame 0 offset far outside
    tca[8 + 512 + 1] = 0xFF;
    EXPECT_FALSE(DecodePicture(tca, out, &err));
    Bytes tcaNeg = files[2];
    tcaNeg[4] = 0xFF;  // frame count -1
    tcaNeg[5] = 0xFF;
    EXPECT_FALSE(DecodePicture(tcaNeg, out, &err));

    Bytes tcp = files[4];
    std::swap(tcp[20 + 512], tcp[20 + 512 + 4]);  // first two offsets swapped
    EXPECT_FALSE(DecodePicture(tcp, out, &err));
    Bytes tcpHuge = files[4];
    tcpHuge[4] = 0xFF;  // 32767 directions: the table does not fit
    tcpHuge[5] = 0x7F;
    EXPECT_FALSE(DecodePicture(tcpHuge, out, &err));
}

TEST(PictureReader, SurvivesCorruptedBytes) {
    RgbaImage img(9, 4);
    img.Fill(0x336699);
    img.Set(1, 1, 0xFFFFFF, 100);
    img.Set(2, 2, 0, 0);
    std::vector<RgbaImage> set(10, img);
    const Bytes files[] = {BuildTcb(img, true), BuildTca({img, img, img}, true), BuildTcp(set, 5, 2, true)};
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (const Bytes& good : files) {
        for (int round = 0; round < 400; ++round) {
            Bytes bad = good;
            for (int k = 0; k < 3; ++k) bad[next() % bad.size()] = uint8_t(next());
            std::vector<RgbaImage> out;
            std::string err;
            if (!DecodePicture(bad, out, &err)) {
                EXPECT_FALSE(err.empty());
            }
        }
    }
}

}  // namespace
