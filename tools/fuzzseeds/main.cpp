// fuzzseeds OUTDIR: writes a seed corpus for each fuzz target into
// OUTDIR/<target>/, made by the project's own builders, so that the short fuzz
// runs start from valid files and reach the deep decoders at once.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "PngFile.h"
#include "ZipWriter.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

bool g_failed = false;

void Write(const fs::path& dir, const std::string& name, const Bytes& bytes) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "fuzzseeds: cannot write %s\n", (dir / name).c_str());
        g_failed = true;
    }
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Prefixed(uint8_t first, const Bytes& rest) {
    Bytes b{first};
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

RgbaImage Picture(int w, int h, bool translucent) {
    RgbaImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool hole = (x + y) % 7 == 0;
            const uint8_t alpha = hole ? 0 : translucent && x % 3 == 0 ? 128 : 255;
            img.Set(x, y, uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8 | uint32_t((x * y) & 0xFF), alpha);
        }
    return img;
}

Bytes Bmp24(int w, int h) {
    const int row = (w * 3 + 3) & ~3;
    const uint32_t size = uint32_t(54 + row * h);
    Bytes b(size, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b[size_t(54 + y * row + x * 3)] = uint8_t(x * 20);
    return b;
}

Bytes Tga32(int w, int h, bool rle) {
    Bytes b(18, 0);
    b[2] = rle ? 10 : 2;
    b[12] = uint8_t(w);
    b[14] = uint8_t(h);
    b[16] = 32;
    b[17] = 8;
    for (int i = 0; i < w * h; ++i) {
        if (rle) b.push_back(0);  // a raw packet of one pixel
        b.insert(b.end(), {uint8_t(i), uint8_t(i * 3), uint8_t(i * 7), uint8_t(255 - i)});
    }
    return b;
}

Bytes ShortRecord(uint8_t type, const Bytes& payload) {
    Bytes r{uint8_t(payload.size() + 1), type};
    r.insert(r.end(), payload.begin(), payload.end());
    r.push_back(0);
    return r;
}

Bytes LongRecord(uint8_t type, const Bytes& payload) {
    const size_t len = payload.size() + 3;
    Bytes r{0xFF, 0xFF, uint8_t(len), uint8_t(len >> 8), type};
    r.insert(r.end(), payload.begin(), payload.end());
    r.push_back(0);
    return r;
}

// Arrivals for the framing target: each chunk of at most 256 bytes with its size byte.
Bytes Arrivals(uint8_t selector, const Bytes& stream) {
    Bytes b{selector};
    for (size_t at = 0; at < stream.size(); at += 256) {
        const size_t n = std::min<size_t>(256, stream.size() - at);
        b.push_back(uint8_t(n - 1));
        b.insert(b.end(), stream.begin() + long(at), stream.begin() + long(at + n));
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzzseeds OUTDIR\n");
        return 2;
    }
    const fs::path out = argv[1];

    // Pictures of the packs: TCB, TCA and TCP in their forms, as members.
    const RgbaImage small = Picture(12, 9, false), soft = Picture(10, 6, true);
    const Bytes tcb = BuildTcb(small), tcbPlus = BuildTcb(soft, true, 3, 2);
    const Bytes tca = BuildTca({small, soft}), tcaPlus = BuildTca({soft, small}, true);
    std::vector<RgbaImage> eight(8 * 2, small), five(5 * 2, soft);
    const Bytes tcp = BuildTcp(eight, 8, 2), tcpFive = BuildTcp(five, 5, 2, true);
    const fs::path pictures = out / "pictures";
    Write(pictures, "tcb", Prefixed(8, tcb));
    Write(pictures, "tcb_plus", Prefixed(8, tcbPlus));
    Write(pictures, "tca", Prefixed(8, tca));
    Write(pictures, "tca_plus", Prefixed(8, tcaPlus));
    Write(pictures, "tcp", Prefixed(8, tcp));
    Write(pictures, "tcp_five", Prefixed(8, tcpFive));

    // Picture files: PNG, BMP, TGA.
    const fs::path files = out / "picture_files";
    Bytes png;
    if (PngEncode(soft, png)) Write(files, "soft.png", png);
    if (PngEncode(small, png)) Write(files, "small.png", png);
    Write(files, "picture.bmp", Bmp24(9, 5));
    Write(files, "plain.tga", Tga32(4, 3, false));
    Write(files, "rle.tga", Tga32(4, 3, true));

    // Raw sprite data: the body of a TCB after its header is enough to start from.
    Palette565 palette{};
    std::vector<Bytes> sprites;
    if (EncodeFrames({small, soft}, 1, 1, palette, sprites))
        for (size_t i = 0; i < sprites.size(); ++i) Write(out / "sprite", "sprite" + std::to_string(i), sprites[i]);

    // A pack with folders, text and pictures.
    ZipWriter zip;
    zip.Add("menu/a.tcb", tcb);
    zip.Add("menu/b.tca", tca, ZipWriter::Method::Store);
    zip.Add("readme.txt", std::string("a pack member\r\n"));
    Write(out / "pack", "pack.zip", zip.Finish());

    // Records: the greeting, a status record, a chat line, a long record.
    Bytes greeting{1, 0, 0};
    for (int i = 0; i < 32; ++i) greeting.push_back(uint8_t(i));
    greeting.insert(greeting.end(), {0x44, 0x33, 0x22, 0x11});
    const fs::path dispatch = out / "dispatch";
    Write(dispatch, "greeting", ShortRecord(73, greeting));
    Write(dispatch, "status", ShortRecord(255, {9, 0}));
    Write(dispatch, "chat", LongRecord(62, Text("\x1b[1;2mhello [player,Ann] world")));
    Write(dispatch, "attr", ShortRecord(61, {160, 1, 2, 3, 4, 5, 6, 7, 8}));

    // Framing: plain records in the plain state, and the greeting while waiting.
    Bytes stream = ShortRecord(73, greeting);
    for (int i = 0; i < 20; ++i) {
        const Bytes r = ShortRecord(uint8_t(40 + i), Bytes(size_t(i * 3), uint8_t(i)));
        stream.insert(stream.end(), r.begin(), r.end());
    }
    Write(out / "net_framer", "plain", Arrivals(1, stream));
    Write(out / "net_framer", "greeting", Arrivals(0, ShortRecord(73, greeting)));
    Write(out / "net_framer", "keyed", Arrivals(2, Bytes(64, 0x5A)));

    // Display-text tables and ini texts (the first byte picks the reader).
    const Bytes table = Text("\xEF\xBB\xBFline one\r\n\x1b[2;255;0;0mred\r\n中文\r\n\r\n");
    for (uint8_t which = 0; which < 3; ++which)
        Write(out / "text_tables", "table" + std::to_string(which), Prefixed(which, table));

    // The map loader edits a valid package: the empty input loads it whole.
    Write(out / "map_loader", "empty", {});

    if (g_failed) return 1;
    std::printf("fuzz seeds written to %s\n", out.c_str());
    return 0;
}
