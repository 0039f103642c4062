#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ZipWriter.h"
#include "engine/WFile.h"
#include "engine/WObject.h"
#include "engine/WPictureFileJob.h"
#include "engine/WPixel.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// 0xRRGGBB pixels, row 0 at the top.
using Picture = std::vector<std::vector<uint32_t>>;

const Picture kPicture = {
    {0xFF0000, 0x00FF00, 0x0000FF},
    {0x123456, 0xFFFFFF, 0x000000},
};

// A 24-bit bottom-up BMP.
Bytes MakeBmp(const Picture& p) {
    int h = int(p.size()), w = int(p[0].size());
    int stride = (w * 3 + 3) & ~3;
    Bytes b(54 + size_t(stride) * size_t(h), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(w));
    Put32(b, 22, uint32_t(h));
    Put16(b, 26, 1);
    Put16(b, 28, 24);
    Put32(b, 34, uint32_t(stride * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t at = 54 + size_t(h - 1 - y) * size_t(stride) + size_t(x) * 3;
            uint32_t c = p[size_t(y)][size_t(x)];
            b[at] = uint8_t(c);
            b[at + 1] = uint8_t(c >> 8);
            b[at + 2] = uint8_t(c >> 16);
        }
    return b;
}

// An uncompressed (type 2) or run-length (type 10) true-colour TGA; 32-bit
// pixels take their alpha from `alpha`. `topDown` sets the origin bit.
Bytes MakeTga(const Picture& p, const std::vector<std::vector<uint8_t>>* alpha, bool topDown, bool rle) {
    int h = int(p.size()), w = int(p[0].size());
    int bpp = alpha ? 4 : 3;
    Bytes b(18, 0);
    b[2] = rle ? 10 : 2;
    Put16(b, 12, uint32_t(w));
    Put16(b, 14, uint32_t(h));
    b[16] = uint8_t(bpp * 8);
    b[17] = uint8_t((alpha ? 8 : 0) | (topDown ? 0x20 : 0));
    for (int r = 0; r < h; ++r) {
        int y = topDown ? r : h - 1 - r;
        for (int x = 0; x < w; ++x) {
            if (rle) b.push_back(0);  // a raw packet of one pixel
            uint32_t c = p[size_t(y)][size_t(x)];
            b.push_back(uint8_t(c));
            b.push_back(uint8_t(c >> 8));
            b.push_back(uint8_t(c >> 16));
            if (alpha) b.push_back((*alpha)[size_t(y)][size_t(x)]);
        }
    }
    return b;
}

SDL_Surface* MakeSurface(int w, int h, uint32_t (*colourAt)(int, int)) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = 0xFF000000u | colourAt(x, y);
    return s;
}

// Saves through SDL2_image into memory (JPG or PNG).
Bytes Save(SDL_Surface* s, bool jpg) {
    Bytes buf(1 << 20);
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), int(buf.size()));
    int rc = jpg ? IMG_SaveJPG_RW(s, rw, 0, 95) : IMG_SavePNG_RW(s, rw, 0);
    Sint64 n = SDL_RWtell(rw);
    SDL_RWclose(rw);
    if (rc != 0 || n <= 0) return {};
    buf.resize(size_t(n));
    return buf;
}

void ExpectPicture(const WBitmap& b, const Picture& p) {
    ASSERT_EQ(b.GetH(), int(p.size()));
    ASSERT_EQ(b.GetW(), int(p[0].size()));
    for (size_t y = 0; y < p.size(); ++y)
        for (size_t x = 0; x < p[0].size(); ++x) EXPECT_EQ(b.Row(int(y))[x], RgbToPixel(p[y][x])) << x << "," << y;
}

TEST(PictureFile, BmpDecodesToRgb565) {
    WBitmap b;
    Bytes bmp = MakeBmp(kPicture);
    ASSERT_TRUE(b.Load(bmp.data(), bmp.size()));
    ExpectPicture(b, kPicture);
    EXPECT_EQ(b.Row(1)[0], 0x11AA);
}

TEST(PictureFile, TgaDecodesColourAndAlpha) {
    const std::vector<std::vector<uint8_t>> alpha = {{0, 128, 255}, {1, 2, 254}};
    struct Case {
        bool withAlpha, topDown, rle;
    } cases[] = {
        {true, true, false}, {true, false, false}, {true, false, true}, {false, false, false}, {false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.withAlpha << c.topDown << c.rle);
        Bytes tga = MakeTga(kPicture, c.withAlpha ? &alpha : nullptr, c.topDown, c.rle);
        WAlphaBitmap a;
        ASSERT_TRUE(a.LoadTGA(tga.data(), tga.size()));
        ExpectPicture(a, kPicture);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(a.ChannelLine(y)[x], c.withAlpha ? alpha[size_t(y)][size_t(x)] : 255);
        // The same file decodes into a plain bitmap too (colour only).
        WBitmap b;
        ASSERT_TRUE(b.Load(tga.data(), tga.size()));
        ExpectPicture(b, kPicture);
    }
}

TEST(PictureFile, ColourMappedAndGreyTga) {
    // 2 x 1, bottom-up: a colour map of three 24-bit entries starting at index 5.
    Bytes mapped = {0, 1, 1, 5, 0, 3, 0, 24, 0, 0, 0, 0, 2, 0, 1, 0, 8, 0};
    for (uint32_t c : {0xFF0000u, 0x00FF00u, 0x123456u}) {
        mapped.push_back(uint8_t(c));
        mapped.push_back(uint8_t(c >> 8));
        mapped.push_back(uint8_t(c >> 16));
    }
    mapped.push_back(7);
    mapped.push_back(5);
    WAlphaBitmap a;
    ASSERT_TRUE(a.LoadTGA(mapped.data(), mapped.size()));
    ExpectPicture(a, {{0x123456, 0xFF0000}});
    EXPECT_EQ(a.ChannelLine(0)[0], 255);
    Bytes outOfMap = mapped;
    outOfMap.back() = 9;
    EXPECT_FALSE(a.LoadTGA(outOfMap.data(), outOfMap.size()));

    // Grey, run-length: one run packet of 3 pixels.
    Bytes grey = {0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 0, 8, 0x20, 0x82, 0x80};
    ASSERT_TRUE(a.LoadTGA(grey.data(), grey.size()));
    ExpectPicture(a, {{0x808080, 0x808080, 0x808080}});
}

TEST(PictureFile, JpgAndPngMadeBySdlImageDecode) {
    // Four flat 16 x 16 blocks, so that the JPG's blocks reproduce the colours.
    SDL_Surface* s = MakeSurface(32, 32, [](int x, int y) -> uint32_t {
        static const uint32_t c[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
        return c[(y / 16) * 2 + x / 16];
    });
    ASSERT_NE(s, nullptr);
    Bytes jpg = Save(s, true);
    Bytes png = Save(s, false);
    SDL_FreeSurface(s);
    ASSERT_FALSE(png.empty());
    WBitmap p;
    ASSERT_TRUE(p.Load(png.data(), png.size()));
    EXPECT_EQ(p.Row(3)[3], 0xF800);
    EXPECT_EQ(p.Row(20)[30], 0x8410);
    if (jpg.empty()) GTEST_SKIP() << "this SDL2_image cannot write JPG";
    WBitmap j;
    ASSERT_TRUE(j.Load(jpg.data(), jpg.size()));
    ASSERT_EQ(j.GetW(), 32);
    ASSERT_EQ(j.GetH(), 32);
    struct Probe {
        int x, y;
        uint32_t rgb;
    } probes[] = {{8, 8, 0xFF0000}, {24, 8, 0x00FF00}, {8, 24, 0x0000FF}, {24, 24, 0x808080}};
    for (const auto& pr : probes) {
        uint32_t got = PixelToRgb(j.Row(pr.y)[pr.x]);
        for (int sh : {16, 8, 0})
            EXPECT_NEAR(int((got >> sh) & 0xFF), int((pr.rgb >> sh) & 0xFF), 24) << pr.x << "," << pr.y;
    }
}

TEST(PictureFile, DamagedBytesFailAndLeaveTheBitmapEmpty) {
    Bytes bmp = MakeBmp(kPicture);
    Bytes tga = MakeTga(kPicture, nullptr, false, false);
    Bytes hugeBmp = bmp;
    Put32(hugeBmp, 18, 30000);
    Put32(hugeBmp, 22, 30000);
    Bytes negBmp = bmp;
    Put32(negBmp, 18, 0x80000000u);
    Bytes hugeTga = tga;
    Put16(hugeTga, 12, 65535);
    Put16(hugeTga, 14, 65535);
    Bytes zeroTga = tga;
    Put16(zeroTga, 12, 0);
    Bytes shortTga(tga.begin(), tga.begin() + 25);
    Bytes shortBmp(bmp.begin(), bmp.begin() + 60);
    Bytes badRle = MakeTga(kPicture, nullptr, false, true);
    badRle.resize(badRle.size() - 5);
    Bytes jpgHead = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x03};
    Bytes garbage(300, 0xA5);
    Bytes pngHead = {0x89, 'P', 'N', 'G',  '\r', '\n', 0x1A, '\n', 0,    0, 0, 13, 'I', 'H', 'D',
                     'R',  0,   0,   0x7F, 0xFF, 0,    0,    0x7F, 0xFF, 8, 6, 0,  0,   0};
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},           {"garbage", garbage},         {"huge bmp", hugeBmp},   {"negative bmp", negBmp},
        {"huge tga", hugeTga},   {"zero tga", zeroTga},        {"short tga", shortTga}, {"short bmp", shortBmp},
        {"cut rle tga", badRle}, {"bare jpg header", jpgHead}, {"huge png", pngHead},
    };
    for (const auto& c : cases) {
        WBitmap b;
        ASSERT_TRUE(b.Load(bmp.data(), bmp.size()));
        EXPECT_FALSE(b.Load(c.bytes.data(), c.bytes.size())) << c.name;
        EXPECT_FALSE(b.IsValid()) << c.name;
        EXPECT_EQ(b.GetW(), 0) << c.name;
        WAlphaBitmap a;
        EXPECT_FALSE(a.LoadTGA(c.bytes.data(), c.bytes.size())) << c.name;
        EXPECT_FALSE(a.IsValid()) << c.name;
    }
    WAlphaBitmap a;
    EXPECT_FALSE(a.LoadTGA(bmp.data(), bmp.size()));  // a TGA loader takes TGA only
    EXPECT_FALSE(a.LoadTGA(nullptr, 10));
    WBitmap b;
    EXPECT_FALSE(b.Load(nullptr, 10));
}

// A PNG cut inside its chunks made the decoder behind SDL2_image read stale
// bytes for ever; cut, corrupted and chunk-less PNGs are refused before it.
TEST(PictureFile, CutAndCorruptedPngAreRefusedAtOnce) {
    SDL_Surface* s = MakeSurface(32, 32, [](int x, int y) -> uint32_t { return uint32_t(x * 8) << 16 | uint32_t(y); });
    ASSERT_NE(s, nullptr);
    const Bytes png = Save(s, false);
    SDL_FreeSurface(s);
    ASSERT_GT(png.size(), 60u);
    WBitmap whole;
    ASSERT_TRUE(whole.Load(png.data(), png.size()));

    Bytes badCrc = png;
    badCrc[29] ^= 0x01;  // inside IHDR's CRC
    Bytes longChunk = png;
    longChunk[33] = 0x7F;  // the second chunk claims more bytes than there are
    Bytes noIend(png.begin(), png.end() - 12);
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"cut after the header", Bytes(png.begin(), png.begin() + 33)},
        {"cut in the middle", Bytes(png.begin(), png.begin() + long(png.size() / 2))},
        {"cut before IEND", noIend},
        {"IHDR CRC wrong", badCrc},
        {"chunk longer than the file", longChunk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WBitmap b;
        EXPECT_FALSE(b.Load(c.bytes.data(), c.bytes.size()));
        EXPECT_FALSE(b.IsValid());
    }
}

// A bitmap keeps its buffers' room from one picture to the next, and a
// decode leaves them unset until it writes them: a picture decoded where
// another was shows its own pixels and alphas only, and one that fails (a
// run-length stream cut short) shows nothing, whether read from memory or
// from a pack member.
TEST(PictureFile, APictureDecodedWhereAnotherWasShowsNothingOfIt) {
    const Picture other = {{0x0F0F0F, 0x1E1E1E, 0x2D2D2D}, {0x3C3C3C, 0x4B4B4B, 0x5A5A5A}};
    const std::vector<std::vector<uint8_t>> otherAlpha = {{7, 7, 7}, {7, 7, 7}};
    const std::vector<std::vector<uint8_t>> alpha = {{0, 128, 255}, {1, 2, 254}};
    const Bytes before = MakeTga(other, &otherAlpha, false, false);
    Bytes cutRle = MakeTga(kPicture, nullptr, false, true);
    cutRle.resize(cutRle.size() - 6);  // past the header's least size, short of its last pixels
    SDL_Surface* s = MakeSurface(3, 2, [](int x, int y) { return kPicture[size_t(y)][size_t(x)]; });
    ASSERT_NE(s, nullptr);
    const Bytes png = Save(s, false);
    SDL_FreeSurface(s);
    struct Case {
        const char* name;
        Bytes bytes;
        bool tga, loads;
        const std::vector<std::vector<uint8_t>>* alpha;
    } cases[] = {
        {"tga", MakeTga(kPicture, nullptr, false, false), true, true, nullptr},
        {"tga top-down with alpha", MakeTga(kPicture, &alpha, true, false), true, true, &alpha},
        {"run-length tga", MakeTga(kPicture, nullptr, false, true), true, true, nullptr},
        {"bmp", MakeBmp(kPicture), false, true, nullptr},
        {"png", png, false, true, nullptr},
        {"run-length tga cut short", cutRle, true, false, nullptr},
    };
    ZipWriter zip;
    for (size_t i = 0; i < std::size(cases); ++i)
        ASSERT_TRUE(zip.Add("stale/" + std::to_string(i), cases[i].bytes, ZipWriter::Method::Store));
    const Bytes archive = zip.Finish();
    ASSERT_TRUE(WFile::OpenDataFileFromMemory("stale.dat", archive.data(), archive.size()));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string member = "stale/" + std::to_string(i);
        for (const bool fromPack : {false, true}) {
            SCOPED_TRACE(fromPack ? "pack member" : "memory");
            WBitmap plain;
            ASSERT_TRUE(plain.Load(before.data(), before.size()));
            const bool loaded = fromPack ? plain.LoadMember(member.c_str()) == PictureLoad::Ok
                                         : plain.Load(c.bytes.data(), c.bytes.size());
            EXPECT_EQ(loaded, c.loads);
            if (c.loads)
                ExpectPicture(plain, kPicture);
            else
                EXPECT_FALSE(plain.IsValid());
        }
        if (!c.tga) continue;
        for (const bool fromPack : {false, true}) {
            SCOPED_TRACE(fromPack ? "alpha, pack member" : "alpha, memory");
            WAlphaBitmap a;
            ASSERT_TRUE(a.LoadTGA(before.data(), before.size()));
            const bool loaded = fromPack ? a.LoadTGAMember(member.c_str()) == PictureLoad::Ok
                                         : a.LoadTGA(c.bytes.data(), c.bytes.size());
            EXPECT_EQ(loaded, c.loads);
            if (!c.loads) {
                EXPECT_FALSE(a.IsValid());
                continue;
            }
            ExpectPicture(a, kPicture);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(a.AlphaAt(x, y), c.alpha ? (*c.alpha)[size_t(y)][size_t(x)] : 255) << x << "," << y;
        }
    }
    WFile::CloseDataFile("stale.dat");
}

}  // namespace

// A picture's size is checked from its header before decoding (a stated
// 4100 x 4100 passes the side limit but not the pixel cap), and the pictures
// held at once stay within the budget: a picture past it is refused with its
// size named, and taken once another is released.
TEST(PictureFile, SizeAndHeldPicturesAreCapped) {
    Bytes big = MakeTga(kPicture, nullptr, false, false);
    Put16(big, 12, 4100);
    Put16(big, 14, 4100);
    const size_t base = PictureShare::Held();
    WBitmap b;
    EXPECT_FALSE(b.Load(big.data(), big.size()));
    EXPECT_EQ(PictureShare::Held(), base);

    const Bytes bmp = MakeBmp(kPicture);
    const Bytes tga = MakeTga(kPicture, nullptr, false, false);
    const size_t bmpBytes = 6 * sizeof(uint16_t), tgaBytes = 6 * (sizeof(uint16_t) + 1);
    const size_t saved = PictureShare::SetBudget(base + bmpBytes + tgaBytes);
    {
        WBitmap first;
        WAlphaBitmap second;
        ASSERT_TRUE(first.Load(bmp.data(), bmp.size()));
        ASSERT_TRUE(second.LoadTGA(tga.data(), tga.size()));
        EXPECT_EQ(PictureShare::Held(), base + bmpBytes + tgaBytes);
        WBitmap third;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(third.Load(bmp.data(), bmp.size()));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("picture of 3 x 2 refused"), std::string::npos) << err;
        EXPECT_FALSE(third.IsValid());
        first.Release();
        EXPECT_TRUE(third.Load(bmp.data(), bmp.size()));
        ASSERT_TRUE(first.Load(tga.data(), tga.size()) == false);  // the budget is full again
        WBitmap copy = third;                                      // a copy holds no share of the budget
        EXPECT_EQ(PictureShare::Held(), base + bmpBytes + tgaBytes);
    }
    EXPECT_EQ(PictureShare::Held(), base);
    PictureShare::SetBudget(saved);
}

// A job reads and decodes on its worker thread the first of its members that
// loads, keeps its pack open until it has, and hands the picture over (with a
// copy of it to paint on when asked) with each member's outcome.
// A job for a TGA with its alpha hands over the colours and the alphas, and
// a copy of both when asked.
TEST(PictureFile, ATgaJobHandsOverItsAlphaAndACopy) {
    const std::vector<std::vector<uint8_t>> alpha = {{0, 128, 255}, {1, 2, 254}};
    ZipWriter zip;
    ASSERT_TRUE(zip.Add("tgajobs/alpha.tga", MakeTga(kPicture, &alpha, false, false)));
    const Bytes archive = zip.Finish();
    ASSERT_TRUE(WFile::OpenDataFileFromMemory("tgajobs.dat", archive.data(), archive.size()));
    WPictureFileJob job;
    ASSERT_TRUE(job.StartTga("tgajobs.dat", {"tgajobs/none.tga", "tgajobs/alpha.tga"}, true));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!job.Ready()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the job's worker never finished";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    WAlphaBitmap picture, copy;
    std::vector<PictureLoad> results;
    EXPECT_EQ(job.Take(picture, &results), 1);
    job.TakeWorkCopy(copy);
    EXPECT_EQ(results, (std::vector<PictureLoad>{PictureLoad::NotFound, PictureLoad::Ok}));
    for (const WAlphaBitmap* b : {&picture, &copy}) {
        ExpectPicture(*b, kPicture);
        ASSERT_TRUE(b->HasChannel());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(b->ChannelLine(y)[x], alpha[size_t(y)][size_t(x)]);
    }
    WFile::CloseDataFile("tgajobs.dat");
}

TEST(PictureFile, AJobDecodesOnItsWorkerThreadAndHandsThePictureOver) {
    const Bytes tga = MakeTga(kPicture, nullptr, false, false);
    Bytes damaged = tga;
    damaged.resize(30);  // the header of a 3 x 2 picture, and too few bytes for its pixels
    ZipWriter zip;
    ASSERT_TRUE(zip.Add("jobs/damaged.tga", damaged));
    ASSERT_TRUE(zip.Add("jobs/good.tga", tga));
    const Bytes archive = zip.Finish();
    ASSERT_TRUE(WFile::OpenDataFileFromMemory("jobs.dat", archive.data(), archive.size()));
    WBitmap direct;
    ASSERT_EQ(direct.LoadMember("jobs/good.tga"), PictureLoad::Ok);
    const Bytes want(reinterpret_cast<const uint8_t*>(direct.Pixels()),
                     reinterpret_cast<const uint8_t*>(direct.Pixels() + 6));
    const size_t held = PictureShare::Held();
    struct Row {
        const char* what;
        std::vector<std::string> paths;
        bool workCopy;
        int loaded;
        std::vector<PictureLoad> results;
    } rows[] = {
        {"the first loads", {"jobs/good.tga", "jobs/none.tga"}, false, 0, {PictureLoad::Ok, PictureLoad::NotFound}},
        {"after a missing and a damaged one, with a copy",
         {"jobs/none.tga", "jobs/damaged.tga", "jobs/good.tga"},
         true,
         2,
         {PictureLoad::NotFound, PictureLoad::CutShort, PictureLoad::Ok}},
        {"none loads", {"jobs/none.tga", "jobs/damaged.tga"}, true, -1, {PictureLoad::NotFound, PictureLoad::CutShort}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WPictureFileJob job;
        ASSERT_TRUE(job.Start("jobs.dat", row.paths, row.workCopy));
        EXPECT_TRUE(job.Running());
        EXPECT_FALSE(job.Start("jobs.dat", row.paths)) << "a second start while one runs";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!job.Ready()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the job's worker never finished";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        WBitmap picture, copy;
        std::vector<PictureLoad> results;
        EXPECT_EQ(job.Take(picture, &results), row.loaded);
        job.TakeWorkCopy(copy);
        EXPECT_FALSE(job.Running());
        EXPECT_EQ(WFile::DataFileRefCount("jobs.dat"), 1) << "the pack is given back once the picture is taken";
        EXPECT_EQ(results, row.results);
        if (row.loaded < 0) {
            EXPECT_FALSE(picture.IsValid());
            EXPECT_FALSE(copy.IsValid());
            continue;
        }
        ASSERT_EQ(picture.GetW(), 3);
        ASSERT_EQ(picture.GetH(), 2);
        EXPECT_EQ(Bytes(reinterpret_cast<const uint8_t*>(picture.Pixels()),
                        reinterpret_cast<const uint8_t*>(picture.Pixels() + 6)),
                  want);
        EXPECT_EQ(PictureShare::Held(), held + 6 * sizeof(uint16_t)) << "the picture keeps its share of the budget";
        EXPECT_EQ(copy.IsValid(), row.workCopy);
        if (row.workCopy) {
            EXPECT_EQ(Bytes(reinterpret_cast<const uint8_t*>(copy.Pixels()),
                            reinterpret_cast<const uint8_t*>(copy.Pixels() + 6)),
                      want);
        }
    }
    {
        // A job that goes before its picture was taken is given up: its
        // worker gives the pack back and lets go of the picture.
        WPictureFileJob job;
        ASSERT_TRUE(job.Start("jobs.dat", {"jobs/good.tga"}));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (WPictureFileJob::WorkLeft() > 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the given-up job's worker never finished";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(WFile::DataFileRefCount("jobs.dat"), 1);
    EXPECT_EQ(PictureShare::Held(), held);
    WFile::CloseDataFile("jobs.dat");
}
