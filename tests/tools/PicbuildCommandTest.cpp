// PNG files, and the picbuild and packbuild commands run as a user runs them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "PictureIo.h"
#include "PictureReader.h"
#include "PngFile.h"
#include "engine/WPixel.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string Tool(const char* name) { return std::string(VD_BINARY_DIR) + "/" + name; }

RgbaImage Sample(int w, int h, int seed) {
    RgbaImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t rgb =
                PixelToRgb(RgbToPixel(uint32_t((x * 40 + seed) & 0xFF) << 16 | uint32_t(y * 60) << 8 | 0x80));
            uint8_t a = x == 0 ? 0 : (x == 1 ? uint8_t((10 * 255 + 15) / 31) : 255);
            img.Set(x, y, a ? rgb : 0, a);
        }
    return img;
}

TEST(PngFile, RoundTripAndBrokenInput) {
    RgbaImage img(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) img.Set(x, y, uint32_t(x * 30) << 16 | uint32_t(y * 50) << 8 | 7, uint8_t(x * 40));
    Bytes png;
    std::string err;
    ASSERT_TRUE(PngEncode(img, png, &err)) << err;
    RgbaImage back;
    ASSERT_TRUE(PngDecode(png.data(), png.size(), back, &err)) << err;
    EXPECT_EQ(back.w, 7);
    EXPECT_EQ(back.h, 5);
    EXPECT_EQ(back.rgba, img.rgba);

    TempDir tmp("vd-picbuild");
    fs::path dir = tmp.path();
    ASSERT_TRUE(PngWriteFile((dir / "a.png").string(), img, &err)) << err;
    ASSERT_TRUE(PngReadFile((dir / "a.png").string(), back, &err)) << err;
    EXPECT_EQ(back.rgba, img.rgba);

    EXPECT_FALSE(PngReadFile((dir / "missing.png").string(), back, &err));
    for (size_t n : {size_t(0), size_t(8), size_t(20), png.size() / 2}) {
        Bytes cut(png.begin(), png.begin() + long(n));
        EXPECT_FALSE(PngDecode(cut.data(), cut.size(), back, &err)) << n;
    }
    Bytes junk(100, 0x55);
    EXPECT_FALSE(PngDecode(junk.data(), junk.size(), back, &err));
    EXPECT_FALSE(PngEncode(RgbaImage{}, png, &err));
}

TEST(PicbuildCommand, BuildsEveryFormAndWritesPngsBack) {
    if (!fs::exists(Tool("picbuild"))) GTEST_SKIP() << "picbuild not built";
    TempDir tmp("vd-picbuild");
    fs::path dir = tmp.path();
    std::string err;
    std::vector<std::string> pngs;
    std::vector<RgbaImage> images;
    for (int i = 0; i < 8; ++i) {
        images.push_back(Sample(5, 3, i * 16));
        pngs.push_back((dir / ("p" + std::to_string(i) + ".png")).string());
        ASSERT_TRUE(PngWriteFile(pngs.back(), images.back(), &err)) << err;
    }
    const std::string tcb = (dir / "one.tcb").string(), tca = (dir / "anim.tca").string(),
                      tcp = (dir / "set.tcp").string();

    ToolRun r = RunTool(Tool("picbuild"), {"tcb", pngs[0], tcb, "--plus", "--anchor", "-2,3"}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    Bytes bytes;
    PictureFile pf;
    ASSERT_TRUE(ReadFileBytes(tcb, bytes));
    ASSERT_TRUE(ParsePicture(bytes, pf, &err)) << err;
    EXPECT_EQ(pf.magic, "TCB+");
    EXPECT_EQ(pf.header.x, -2);
    EXPECT_EQ(pf.header.y, 3);
    EXPECT_EQ(pf.header.w, 5);

    r = RunTool(Tool("picbuild"), {"tca", tca, pngs[0], pngs[1], pngs[2]}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(ReadFileBytes(tca, bytes));
    ASSERT_TRUE(ParsePicture(bytes, pf, &err)) << err;
    EXPECT_EQ(pf.magic, "TCA ");
    EXPECT_EQ(pf.frames.size(), 3u);

    std::vector<std::string> tcpArgs{"tcp", tcp, "--frames", "1"};
    tcpArgs.insert(tcpArgs.end(), pngs.begin(), pngs.end());
    r = RunTool(Tool("picbuild"), tcpArgs, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(ReadFileBytes(tcp, bytes));
    ASSERT_TRUE(ParsePicture(bytes, pf, &err)) << err;
    EXPECT_EQ(pf.magic, "TCP ");
    EXPECT_EQ(pf.dirs, 8);
    EXPECT_EQ(pf.framesPerDir, 1);

    // Back to PNG: every frame matches the picture it came from.
    r = RunTool(Tool("picbuild"), {"png", tcp, (dir / "out").string()}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    for (int d = 0; d < 8; ++d) {
        RgbaImage back;
        ASSERT_TRUE(PngReadFile((dir / ("out_d" + std::to_string(d) + "_000.png")).string(), back, &err)) << err;
        EXPECT_EQ(back.rgba, images[size_t(d)].rgba) << "direction " << d;
    }
    r = RunTool(Tool("picbuild"), {"png", tca, (dir / "anim").string()}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "anim_002.png"));
    r = RunTool(Tool("picbuild"), {"png", tcb, (dir / "one").string()}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "one.png"));
}

TEST(PicbuildCommand, RefusesBadInputWithAMessage) {
    if (!fs::exists(Tool("picbuild"))) GTEST_SKIP() << "picbuild not built";
    TempDir tmp("vd-picbuild");
    fs::path dir = tmp.path();
    std::string err;
    const std::string good = (dir / "good.png").string(), junk = (dir / "junk.png").string(),
                      broken = (dir / "broken.tcb").string(), out = (dir / "out.tcb").string();
    ASSERT_TRUE(PngWriteFile(good, Sample(4, 4, 0), &err));
    ASSERT_TRUE(WriteFileBytes(junk, Bytes(64, 0x41)));
    Bytes tcb(600, 0);
    std::memcpy(tcb.data(), "TCB ", 4);
    tcb[516 + 12] = 0x7F;  // a height the data cannot hold
    ASSERT_TRUE(WriteFileBytes(broken, tcb));

    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"no command", {}, 2, "usage"},
        {"unknown command", {"gif"}, 2, "unknown command"},
        {"missing input", {"tcb", (dir / "none.png").string(), out}, 1, "no such file"},
        {"not a PNG", {"tcb", junk, out}, 1, "PNG"},
        {"bad anchor", {"tcb", good, out, "--anchor", "1;2"}, 2, "--anchor"},
        {"tcp without --frames", {"tcp", out, good}, 2, "--frames"},
        {"tcp picture count", {"tcp", out, "--frames", "2", good, good}, 2, "needs 16 pictures"},
        {"unknown option", {"tca", out, "--fast", good}, 2, "unknown option"},
        {"broken picture file", {"png", broken, (dir / "x").string()}, 1, "broken"},
        {"not a picture file", {"png", good, (dir / "x").string()}, 1, "not a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun r = RunTool(Tool("picbuild"), c.args, dir);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(out));
}

TEST(PackbuildCommand, PacksAFolder) {
    if (!fs::exists(Tool("packbuild"))) GTEST_SKIP() << "packbuild not built";
    TempDir tmp("vd-picbuild");
    fs::path dir = tmp.path();
    fs::create_directories(dir / "in/menu");
    std::ofstream(dir / "in/menu/a.txt") << "a";
    ToolRun r = RunTool(Tool("packbuild"), {(dir / "in").string(), (dir / "out.dat").string()}, dir);
    EXPECT_EQ(r.code, 0) << r.err;
    Bytes bytes;
    ASSERT_TRUE(ReadFileBytes((dir / "out.dat").string(), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 2), "PK");
    r = RunTool(Tool("packbuild"), {(dir / "missing").string(), (dir / "x.dat").string()}, dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no such folder"), std::string::npos);
    r = RunTool(Tool("packbuild"), {}, dir);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("usage"), std::string::npos);
}

}  // namespace
