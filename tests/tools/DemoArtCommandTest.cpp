// The demo art command: an art list becomes picture files, packs, loose files and
// the scenery index; broken or unsafe lines stop it with the line named.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "PictureIo.h"
#include "PictureReader.h"
#include "support/RunTool.h"

namespace fs = std::filesystem;

namespace {

fs::path FreshDir() {
    static int n = 0;
    fs::path p = fs::temp_directory_path() / ("vd-demoart-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

using ToolResult = ToolRun;

// Runs demoart on an art list text in `dir` (gen, stage and out folders inside).
ToolResult DemoArt(const fs::path& dir, const std::string& list) {
    std::ofstream(dir / "art.txt", std::ios::binary) << list;
    return RunTool(
        std::string(VD_BINARY_DIR) + "/demoart",
        {(dir / "art.txt").string(), (dir / "gen").string(), (dir / "stage").string(), (dir / "out").string()}, dir);
}

std::vector<RgbaImage> Frames(const fs::path& file, PictureFile* parsed = nullptr) {
    Bytes bytes;
    std::vector<RgbaImage> frames;
    EXPECT_TRUE(ReadFileBytes(file.string(), bytes)) << file;
    std::string err;
    EXPECT_TRUE(DecodePicture(bytes, frames, &err)) << file << ": " << err;
    if (parsed) {
        EXPECT_TRUE(ParsePicture(bytes, *parsed, &err)) << err;
    }
    return frames;
}

bool Built() { return fs::exists(std::string(VD_BINARY_DIR) + "/demoart"); }

TEST(DemoArtCommand, ListBecomesPicturesPacksAndTheSceneryIndex) {
    if (!Built()) GTEST_SKIP() << "demoart not built";
    fs::path dir = FreshDir();
    ToolResult r = DemoArt(dir,
                           "# comment\n"
                           "menu/x.dat menu/x/back.tcb screen night 80 60 title:\"Hi\" panel:4,4,30,20\n"
                           "menu/x.dat menu/x/ok.tca button 40 20 0x2A6A3A \"OK\"\n"
                           "char/c1.dat char/c1/99/02.tcp figure guard walk 4\n"
                           "stage:tile surface/tile/01.bmp tiles grass\n"
                           "file menu/sel/light{i2}.tcb light 8 8 0xFFC070 each:0-2\n"
                           "object/01.dat object/01/03.tca scenery house object:1,3\n"
                           "object/01.dat object/01/08.tca scenery flowers object:1,8 flat\n");
    ASSERT_EQ(r.code, 0) << r.err;

    fs::path packs = dir / "gen" / "packs";
    EXPECT_EQ(Frames(packs / "menu/x.dat/menu/x/back.tcb")[0].w, 80);
    EXPECT_EQ(Frames(packs / "menu/x.dat/menu/x/ok.tca").size(), 4u);  // normal, hover, pressed, disabled
    PictureFile tcp;
    std::vector<RgbaImage> figure = Frames(packs / "char/c1.dat/char/c1/99/02.tcp", &tcp);
    EXPECT_EQ(tcp.dirs, 8);
    EXPECT_EQ(tcp.framesPerDir, 4);
    ASSERT_EQ(figure.size(), 32u);
    // The figure stands on its anchor: opaque pixels reach close to it from above.
    EXPECT_GT(tcp.header.y, figure[0].h / 2);

    // Packs are zip archives; loose files keep their numbered names.
    for (const char* pack : {"menu/x.dat", "char/c1.dat", "object/01.dat"}) {
        SCOPED_TRACE(pack);
        Bytes b;
        ASSERT_TRUE(ReadFileBytes((dir / "out" / pack).string(), b));
        ASSERT_GE(b.size(), 4u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 2), "PK");
    }
    for (const char* f : {"light00.tcb", "light01.tcb", "light02.tcb"})
        EXPECT_TRUE(fs::exists(dir / "out/menu/sel" / f)) << f;

    // The base tile sheet: 192 x 96, 13 diamonds in their places, magenta between.
    Bytes bmp;
    ASSERT_TRUE(ReadFileBytes((dir / "stage/tile/surface/tile/01.bmp").string(), bmp));
    ASSERT_GE(bmp.size(), 54u + 192u * 96u * 3u);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = bmp.data() + 54 + size_t(95 - y) * 192 * 3 + size_t(x) * 3;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    };
    EXPECT_EQ(bmp[18] | bmp[19] << 8, 192);
    EXPECT_EQ(bmp[22] | bmp[23] << 8, 96);
    const int centres[13][2] = {{0, 0},    {64, 0},  {128, 0}, {32, 16}, {96, 16}, {0, 32},  {64, 32},
                                {128, 32}, {32, 48}, {96, 48}, {0, 64},  {64, 64}, {128, 64}};
    for (auto [x, y] : centres) EXPECT_NE(pixel(x + 32, y + 16), 0xFF00FFu) << x << "," << y;
    EXPECT_EQ(pixel(0, 0), 0xFF00FFu);

    // Scenery index: 16,384 records; (1,3) holds the house's anchor and size.
    Bytes index;
    ASSERT_TRUE(ReadFileBytes((dir / "out/object/checkobject.dat").string(), index));
    ASSERT_EQ(index.size(), 262144u);
    auto word = [&](size_t record, int i) {
        const uint8_t* p = index.data() + record * 16 + size_t(i) * 4;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    PictureFile house;
    std::vector<RgbaImage> houseFrames = Frames(packs / "object/01.dat/object/01/03.tca", &house);
    ASSERT_FALSE(houseFrames.empty());
    EXPECT_EQ(word(2, 0), uint32_t(house.header.x));
    EXPECT_EQ(word(2, 1), uint32_t(house.header.y));
    EXPECT_EQ(word(2, 2), uint32_t(houseFrames[0].w));
    EXPECT_EQ(word(2, 3), uint32_t(houseFrames[0].h));
    EXPECT_EQ(word(3, 2), 0u);  // no image 1,4
    std::ifstream flat(dir / "out/object/object.txt");
    std::string line;
    std::getline(flat, line);
    EXPECT_EQ(line, "1 8");
    fs::remove_all(dir);
}

// A loose or staged picture whose line left the list goes with it: a stale
// loose file would stand in for the pack member of the same name. Files the
// tool never wrote stay.
TEST(DemoArtCommand, ALineTakenOutOfTheListTakesItsLooseFileAlong) {
    if (!Built()) GTEST_SKIP() << "demoart not built";
    fs::path dir = FreshDir();
    fs::create_directories(dir / "out" / "menu");
    std::ofstream(dir / "out" / "menu" / "mine.txt") << "kept";
    const std::string kept = "file menu/a/kept.tcb light 8 8 0xFFC070\n";
    ToolResult r = DemoArt(dir, kept +
                                    "file menu/a/gone.tcb light 8 8 0xFFC070\n"
                                    "stage:tile surface/tile/09.bmp tiles grass\n");
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(fs::exists(dir / "out/menu/a/gone.tcb"));
    ASSERT_TRUE(fs::exists(dir / "stage/tile/surface/tile/09.bmp"));
    r = DemoArt(dir, kept);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "out/menu/a/kept.tcb"));
    EXPECT_FALSE(fs::exists(dir / "out/menu/a/gone.tcb"));
    EXPECT_FALSE(fs::exists(dir / "stage/tile/surface/tile/09.bmp"));
    EXPECT_TRUE(fs::exists(dir / "out/menu/mine.txt"));
    fs::remove_all(dir);
}

TEST(DemoArtCommand, BrokenOrUnsafeLinesStopWithTheLine) {
    if (!Built()) GTEST_SKIP() << "demoart not built";
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"menu/x.dat menu/x/a.tcb sculpture 3\n", "line 2: unknown kind 'sculpture'"},
        {"menu/x.dat ../../etc/a.tcb box 8 8\n", "line 2: bad member path"},
        {"/tmp/x.dat menu/a.tcb box 8 8\n", "line 2: bad target"},
        {"menu/x.dat menu/a.gif box 8 8\n", "line 2: unknown file type .gif"},
        {"menu/x.dat menu/a{i}.tcb box 8 8 each:0-5000\n", "line 2: each range out of bounds"},
        {"menu/x.dat menu/a.tcp box 8 8\n", "line 2: a sprite set needs 8 directions"},
        {"object/01.dat object/01/01.tca scenery rock object:0,1\n", "line 2: object:G,N"},
        {"menu/x.dat menu/a.tcb box \"8 8\n", "line 2: unclosed quote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        fs::path dir = FreshDir();
        ToolResult r = DemoArt(dir, std::string("# first line\n") + c.line);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "gen" / "stamp"));
        EXPECT_FALSE(fs::exists(dir.parent_path() / "etc"));
        fs::remove_all(dir);
    }
}

}  // namespace

// In the demo's screen backgrounds an item cell ("track") lies wholly on a text
// field or panel or wholly off it: a field drawn over part of a cell hides that
// cell's edge (the character sheet's lowest worn-item cells were cut so).
TEST(DemoArtList, NoItemCellIsPartlyCoveredByAFieldOrPanel) {
    std::ifstream in(std::string(VD_SOURCE_DIR) + "/data/demo/art/art.txt");
    ASSERT_TRUE(in.good());
    struct Box {
        int x, y, w, h;
    };
    const std::regex boxRe(R"(\b(field|panel|track):(-?\d+),(-?\d+),(\d+),(\d+))");
    std::string line;
    int number = 0, screens = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#' || line.find(" screen ") == std::string::npos) continue;
        ++screens;
        std::vector<Box> cells, areas;
        for (std::sregex_iterator m(line.begin(), line.end(), boxRe), end; m != end; ++m) {
            const Box b{std::stoi((*m)[2]), std::stoi((*m)[3]), std::stoi((*m)[4]), std::stoi((*m)[5])};
            ((*m)[1] == "track" ? cells : areas).push_back(b);
        }
        for (const Box& c : cells)
            for (const Box& a : areas) {
                const bool overlap = c.x < a.x + a.w && a.x < c.x + c.w && c.y < a.y + a.h && a.y < c.y + c.h;
                const bool inside = c.x >= a.x && c.y >= a.y && c.x + c.w <= a.x + a.w && c.y + c.h <= a.y + a.h;
                EXPECT_TRUE(!overlap || inside)
                    << "line " << number << ": cell " << c.x << "," << c.y << " " << c.w << "x" << c.h << " cut by "
                    << a.x << "," << a.y << " " << a.w << "x" << a.h;
            }
    }
    EXPECT_GT(screens, 10);
}

// Buttons of one pack with the same size and colour form a row (the mall's
// tabs): their captions are all drawn in the large letters or all in the small
// ones, so that no caption of a row looks smaller than its neighbours.
TEST(DemoArtList, ButtonsOfARowLetterTheirCaptionsAlike) {
    std::ifstream in(std::string(VD_SOURCE_DIR) + "/data/demo/art/art.txt");
    ASSERT_TRUE(in.good());
    const std::regex buttonRe(R"re(^(\S+) \S+ button (\d+) (\d+) (0x[0-9A-Fa-f]+) "([^"]*)"(.*)$)re");
    struct Caption {
        int line;
        std::string text;
        bool large;
    };
    std::map<std::string, std::vector<Caption>> rows;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::smatch m;
        if (!std::regex_match(line, m, buttonRe) || m[6].str().find("letters:1") != std::string::npos) continue;
        const int w = std::stoi(m[2]), h = std::stoi(m[3]);
        const std::string text = m[5];
        // The art tool's rule: large letters are 12 pixels a character and keep
        // 5 pixels clear of each side.
        const bool large = h >= 22 && int(text.size()) * 12 - 2 <= w - 10;
        rows[m[1].str() + " " + m[2].str() + "x" + m[3].str() + " " + m[4].str()].push_back({number, text, large});
    }
    ASSERT_FALSE(rows.empty());
    for (const auto& [row, captions] : rows)
        for (const Caption& c : captions)
            EXPECT_EQ(c.large, captions.front().large)
                << "line " << c.line << " \"" << c.text << "\" is lettered unlike \"" << captions.front().text
                << "\" in the row " << row;
}

// Captions a window draws at fixed places over its demo background (most in
// black) start inside a light field of that background, clear of its border.
TEST(DemoArtList, FixedCaptionsStartInsideTheirField) {
    const struct {
        const char* background;
        int x, y;  // the caption's top left, window-relative
    } cases[] = {
        // The guild page's three list captions (members, applicants, notes).
        {"menu/person/orgback1.tcb", 24, 283},
        {"menu/person/orgback1.tcb", 89, 283},
        {"menu/person/orgback1.tcb", 206, 283},
        {"menu/person/orgback2.tcb", 24, 283},
        {"menu/person/orgback3.tcb", 24, 283},
        // The PK value in black right of the tabs of the first page.
        {"menu/person/back.tcb", 220, 48},
        // The pet list's names, black on the pets page.
        {"menu/person/petback.tcb", 36, 78},
    };
    constexpr int kClear = 3;  // pixels between the border and the first letter
    const std::regex fieldRe(R"(\bfield:(-?\d+),(-?\d+),(\d+),(\d+))");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.background) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        std::ifstream in(std::string(VD_SOURCE_DIR) + "/data/demo/art/art.txt");
        ASSERT_TRUE(in.good());
        std::string line;
        bool listed = false, inside = false;
        while (std::getline(in, line)) {
            if (line.find(std::string(" ") + c.background + " ") == std::string::npos) continue;
            listed = true;
            for (std::sregex_iterator m(line.begin(), line.end(), fieldRe), end; m != end; ++m) {
                const int fx = std::stoi((*m)[1]), fy = std::stoi((*m)[2]), fw = std::stoi((*m)[3]),
                          fh = std::stoi((*m)[4]);
                inside = inside || (c.x >= fx + kClear && c.x < fx + fw && c.y >= fy && c.y < fy + fh);
            }
        }
        EXPECT_TRUE(listed);
        EXPECT_TRUE(inside) << "no field holds the caption with " << kClear << " pixels to spare";
    }
}

// The shortcut slots' rings on the HUD stand out on every ground of the demo
// (grass, the dirt path, the cobbles, sand, water): on each, a good share of a
// ring's pixels is far lighter or far darker than the ground under it (brown
// rings vanished on the brown path).
TEST(DemoArtList, TheShortcutRingStandsOutOnEveryGround) {
    if (!Built()) GTEST_SKIP() << "demoart not built";
    std::ifstream in(std::string(VD_SOURCE_DIR) + "/data/demo/art/art.txt");
    ASSERT_TRUE(in.good());
    std::string list, line;
    std::vector<std::string> grounds;
    while (std::getline(in, line)) {
        const bool ring = line.find(" menu/main/grid.tcb ") != std::string::npos;
        const bool tiles = line.rfind("stage:tile ", 0) == 0 && line.find(" tiles ") != std::string::npos;
        if (tiles) grounds.push_back(line.substr(11, line.find(' ', 11) - 11));
        if (ring || tiles) list += line + "\n";
    }
    ASSERT_GE(grounds.size(), 3u);
    const fs::path dir = FreshDir();
    const ToolResult r = DemoArt(dir, list);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<RgbaImage> ring = Frames(dir / "gen/packs/menu/main.dat/menu/main/grid.tcb");
    ASSERT_FALSE(ring.empty());
    auto luma = [](int r, int g, int b) { return 0.299 * r + 0.587 * g + 0.114 * b; };
    for (const std::string& ground : grounds) {
        SCOPED_TRACE(ground);
        // The ground's mean brightness over its tiles (24-bit BMP, magenta outside the diamonds).
        Bytes bmp;
        ASSERT_TRUE(ReadFileBytes((dir / "stage/tile" / ground).string(), bmp));
        ASSERT_GT(bmp.size(), 54u);
        const int w = bmp[18] | bmp[19] << 8, h = bmp[22] | bmp[23] << 8;
        const size_t row = (size_t(w) * 3 + 3) / 4 * 4;
        ASSERT_GE(bmp.size(), 54 + row * size_t(h));
        double sum = 0;
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = bmp.data() + 54 + row * size_t(y) + size_t(x) * 3;
                if (p[2] == 0xFF && p[1] == 0 && p[0] == 0xFF) continue;
                sum += luma(p[2], p[1], p[0]);
                ++n;
            }
        ASSERT_GT(n, 0);
        const double under = sum / n;
        int opaque = 0, apart = 0;
        for (int y = 0; y < ring[0].h; ++y)
            for (int x = 0; x < ring[0].w; ++x) {
                const uint8_t* p = ring[0].At(x, y);
                if (p[3] < 128) continue;
                ++opaque;
                apart += std::abs(luma(p[0], p[1], p[2]) - under) >= 70;
            }
        ASSERT_GT(opaque, 0);
        EXPECT_GE(apart * 10, opaque * 4) << apart << " of " << opaque << " ring pixels stand apart from " << under;
    }
}

// A window whose pages have a background each shows the open page's tab marked
// on that page's background: there the open tab differs from the others, which
// look alike.
TEST(DemoArtList, EachPageBackgroundMarksItsOwnTab) {
    if (!Built()) GTEST_SKIP() << "demoart not built";
    const struct {
        const char* background;
        int open;  // which tab the page belongs to
    } pages[] = {{"menu/skill/skillback.tcb", 0},     {"menu/skill/assistantback.tcb", 1},
                 {"menu/skill/lifeback.tcb", 2},      {"menu/friend/friendback.tcb", 0},
                 {"menu/friend/strangerback.tcb", 1}, {"menu/friend/blacklistback.tcb", 2},
                 {"menu/quest/genback.tcb", 0},       {"menu/quest/gutback.tcb", 1}};
    // The tabs' middles, window-relative, as the windows take their clicks.
    const std::map<std::string, std::vector<std::pair<int, int>>> tabs = {
        {"menu/skill/", {{43, 38}, {92, 38}, {141, 38}}},
        {"menu/friend/", {{52, 45}, {109, 45}, {166, 45}}},
        {"menu/quest/", {{50, 50}, {96, 50}}},
    };
    std::ifstream in(std::string(VD_SOURCE_DIR) + "/data/demo/art/art.txt");
    ASSERT_TRUE(in.good());
    std::string list, line;
    while (std::getline(in, line))
        for (const auto& p : pages)
            if (line.find(std::string(" ") + p.background + " ") != std::string::npos) list += line + "\n";
    const fs::path dir = FreshDir();
    const ToolResult r = DemoArt(dir, list);
    ASSERT_EQ(r.code, 0) << r.err;
    for (const auto& p : pages) {
        SCOPED_TRACE(p.background);
        const std::string bg = p.background;
        const std::string pack = bg.substr(0, bg.find('/', 5)) + ".dat";
        const std::vector<RgbaImage> img = Frames(dir / "gen/packs" / pack / bg);
        ASSERT_FALSE(img.empty());
        const auto& where = tabs.at(bg.substr(0, bg.find('/', 5) + 1));
        auto colour = [&](size_t t) {
            const uint8_t* px = img[0].At(where[t].first, where[t].second);
            return std::array<int, 3>{px[0], px[1], px[2]};
        };
        auto apart = [](std::array<int, 3> a, std::array<int, 3> b) {
            return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
        };
        for (size_t t = 0; t < where.size(); ++t) {
            if (int(t) == p.open) continue;
            EXPECT_GE(apart(colour(size_t(p.open)), colour(t)), 24) << "tab " << t << " looks like the open one";
            for (size_t u = t + 1; u < where.size(); ++u) {
                if (int(u) != p.open) {
                    EXPECT_LT(apart(colour(t), colour(u)), 8) << "closed tabs " << t << ", " << u;
                }
            }
        }
    }
}
