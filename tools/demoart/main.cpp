// demoart: draws the demo data set's pictures from the art list.
//
//   demoart ART_LIST GEN STAGE OUT
//
// Each line of the art list (data/demo/art/art.txt) names one picture file:
//
//   TARGET MEMBER KIND ARGS... [key:value...]
//
// TARGET is a pack path ("menu/server.dat": the member goes into GEN/packs/TARGET/
// and the pack is written to OUT/TARGET by the pack builder), "stage:NAME" (the
// member goes into STAGE/NAME/, a folder packed by another build rule) or "file"
// (a loose file OUT/MEMBER). The member's extension picks the format: .tcb, .tca,
// .tcp (8 directions), .bmp, .tga, .png. "each:A-B" repeats the line for the numbers A..B,
// which replace {i}, {i2} and {i4} in the target and the member (plain, 2 and 4 digits).
// "at:X,Y" moves a picture X, Y right of and below the place it is drawn at.
// "letters:1" on a button keeps its caption in the small letters; "face:0xRRGGBB"
// gives its resting frame a colour of its own (the other frames keep the first).
// "plate:0xRRGGBB" on a glow fills it with that colour inside its rim.
// "edge:0xRRGGBB" on a ring or hoop rims it on both sides in that colour.
// "mark:letter" on a button draws a letter's envelope on it (the mail button).
// "hang:N" puts N clear rows above a picture (a control placed above the top edge).
// "flush:left" on a box runs it on past its left edge: no rim or rounded corner there.
// "caps:both" on a thumb draws it as one closed marker instead of its three pieces.
// Scenery lines carry "object:G,N" (group and image of the scenery index) and
// optionally "flat"; OUT/object/checkobject.dat and OUT/object/object.txt are
// written from them. The kind "copy FILE" is no picture: it puts FILE (beside the
// art list) into the target as it is, for a text that belongs in a pack of
// pictures. GEN/stamp is written last.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Art.h"
#include "PackBuilder.h"
#include "PictureIo.h"
#include "PictureWriter.h"
#include "PngFile.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxLine = 4096;
constexpr int kMaxEach = 64;

bool Tokenize(const std::string& line, std::vector<std::string>& out) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string t;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] == '"') {
                size_t end = line.find('"', i + 1);
                if (end == std::string::npos) return false;
                t += line.substr(i + 1, end - i - 1);
                i = end + 1;
            } else {
                t += line[i++];
            }
        }
        out.push_back(t);
    }
    return true;
}

// A member or pack path: relative, no "..", plain characters only.
bool SafePath(const std::string& p) {
    if (p.empty() || p.size() > 200 || p[0] == '/' || p.find("..") != std::string::npos) return false;
    for (char c : p) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                  c == '+' || c == '.' || c == '/' || c == '{' || c == '}';
        if (!ok) return false;
    }
    return true;
}

std::string Number(int v, int digits) {
    std::string s = std::to_string(v);
    while (int(s.size()) < digits) s = "0" + s;
    return s;
}

std::string Fill(std::string member, int index) {
    for (auto [key, digits] : {std::pair{"{i}", 0}, {"{i2}", 2}, {"{i4}", 4}}) {
        for (size_t at; (at = member.find(key)) != std::string::npos;)
            member.replace(at, std::string(key).size(), Number(index, digits));
    }
    return member;
}

std::string Extension(const std::string& p) {
    size_t dot = p.rfind('.');
    return dot == std::string::npos ? std::string() : p.substr(dot + 1);
}

// 24-bit bottom-up BMP of an RGBA picture (alpha dropped).
Bytes Bmp(const RgbaImage& img) {
    size_t row = (size_t(img.w) * 3 + 3) / 4 * 4;
    size_t size = 54 + row * size_t(img.h);
    Bytes b(size, 0);
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, uint32_t(size), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, uint32_t(img.w), 4);
    put(22, uint32_t(img.h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, uint32_t(row * size_t(img.h)), 4);
    for (int y = 0; y < img.h; ++y) {
        uint8_t* out = b.data() + 54 + row * size_t(img.h - 1 - y);
        for (int x = 0; x < img.w; ++x) {
            const uint8_t* p = img.At(x, y);
            out[x * 3 + 0] = p[2];
            out[x * 3 + 1] = p[1];
            out[x * 3 + 2] = p[0];
        }
    }
    return b;
}

// 32-bit true-colour TGA with alpha, rows top to bottom.
Bytes Tga(const RgbaImage& img) {
    Bytes b(18, 0);
    b[2] = 2;
    b[12] = uint8_t(img.w);
    b[13] = uint8_t(img.w >> 8);
    b[14] = uint8_t(img.h);
    b[15] = uint8_t(img.h >> 8);
    b[16] = 32;
    b[17] = 0x28;  // 8 alpha bits, top-left origin
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const uint8_t* p = img.At(x, y);
            b.insert(b.end(), {p[2], p[1], p[0], p[3]});
        }
    return b;
}

struct ObjectEntry {
    uint32_t ax, ay, w, h;
    bool flat;
};

class Generator {
public:
    Generator(fs::path source, fs::path gen, fs::path stage, fs::path out)
        : source_(source), gen_(gen), stage_(stage), out_(out) {}

    bool Line(const std::vector<std::string>& t, int number);
    bool Finish();

private:
    bool Make(const std::string& target, const std::string& member, const std::string& kind, const art::Args& args,
              int index, int number);
    bool Fail(int number, const std::string& why) {
        std::fprintf(stderr, "demoart: line %d: %s\n", number, why.c_str());
        return false;
    }

    // Removes the loose and staged files an earlier run wrote that this run
    // did not (a line taken out of the list), then records this run's.
    bool ForgetStaleFiles(std::string* err);

    // Writes the member's bytes where the target puts them.
    bool Write(const std::string& target, const std::string& member, const Bytes& bytes, int number);

    fs::path source_, gen_, stage_, out_;
    std::set<std::string> packs_;
    std::set<std::string> written_;       // loose and staged files written by this run
    std::map<int, ObjectEntry> objects_;  // (group - 1) * 64 + (image - 1)
};

bool Generator::Line(const std::vector<std::string>& t, int number) {
    if (t.size() < 3) return Fail(number, "expected TARGET MEMBER KIND ...");
    art::Args args;
    for (size_t i = 3; i < t.size(); ++i) {
        size_t colon = t[i].find(':');
        if (colon != std::string::npos && colon > 0 && t[i][0] != '#')
            args.options.emplace(t[i].substr(0, colon), t[i].substr(colon + 1));
        else if (t[i] == "flat")
            args.options.emplace("flat", "1");
        else
            args.words.push_back(t[i]);
    }
    const std::string& target = t[0];
    if (target != "file" && target.rfind("stage:", 0) != 0 && (!SafePath(target) || Extension(target) != "dat"))
        return Fail(number, "bad target '" + target + "'");
    if (target.rfind("stage:", 0) == 0 && !SafePath(target.substr(6))) return Fail(number, "bad stage name");
    if (!SafePath(t[1])) return Fail(number, "bad member path '" + t[1] + "'");
    int first = 0, last = 0;
    std::string each = args.Option("each");
    if (!each.empty()) {
        size_t dash = each.find('-');
        if (dash == std::string::npos) return Fail(number, "each:A-B expected");
        first = std::atoi(each.substr(0, dash).c_str());
        last = std::atoi(each.substr(dash + 1).c_str());
        if (first < 0 || last < first || last - first >= kMaxEach || last > 9999)
            return Fail(number, "each range out of bounds");
    }
    for (int i = first; i <= last; ++i)
        if (!Make(Fill(target, i), Fill(t[1], i), t[2], args, i, number)) return false;
    return true;
}

bool Generator::Make(const std::string& target, const std::string& member, const std::string& kind, const art::Args& a,
                     int index, int number) {
    if (kind == "copy") {
        const std::string name = a.Word(0);
        if (name.empty() || !SafePath(name)) return Fail(number, "copy FILE expected (a plain relative path)");
        std::ifstream in(source_ / name, std::ios::binary);
        if (!in) return Fail(number, "cannot read " + (source_ / name).string());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return Write(target, member, Bytes(text.begin(), text.end()), number);
    }
    art::Frames f;
    if (kind == "screen")
        f.images.push_back(art::Screen(a));
    else if (kind == "button")
        f = art::Button(a);
    else if (kind == "arrow")
        f = art::Arrow(a);
    else if (kind == "thumb")
        f = art::Thumb(a);
    else if (kind == "bar")
        f.images.push_back(art::Bar(a));
    else if (kind == "box")
        f.images.push_back(art::Box(a));
    else if (kind == "bezel")
        f.images.push_back(art::Bezel(a));
    else if (kind == "tick")
        f.images.push_back(art::Tick(a));
    else if (kind == "check")
        f.images.push_back(art::Check(a));
    else if (kind == "tile")
        f.images.push_back(art::Tile(a));
    else if (kind == "sign")
        f.images.push_back(art::SignPiece(a));
    else if (kind == "piece")
        f.images.push_back(art::FramePiece(a, index));
    else if (kind == "window")
        f.images.push_back(art::Window(a));
    else if (kind == "glow")
        f = art::Glow(a);
    else if (kind == "ring")
        f = art::Ring(a);
    else if (kind == "cellframe")
        f = art::CellFrame(a);
    else if (kind == "hoop") {  // a ring placed by its top-left corner
        f = art::Ring(a);
        f.anchor_x = f.anchor_y = 0;
    } else if (kind == "diamond")
        f.images.push_back(art::Diamond(a));
    else if (kind == "pulse")
        f = art::Pulse(a);
    else if (kind == "gauge")
        f.images.push_back(art::Gauge(a));
    else if (kind == "orb")
        f.images.push_back(art::Orb(a));
    else if (kind == "light")
        f.images.push_back(art::Light(a, index));
    else if (kind == "sparks")
        f = art::Sparks(a);
    else if (kind == "banner")
        f = art::Banner(a);
    else if (kind == "clock")
        f = art::Clock(a);
    else if (kind == "face")
        f.images.push_back(art::Face(a, index));
    else if (kind == "choice")
        f.images.push_back(art::Choice(a));
    else if (kind == "icon") {  // item icons are placed by their middle (cells, key strip, ground)
        f.images.push_back(art::Icon(a, false));
        f.anchor_x = f.images[0].w / 2;
        f.anchor_y = f.images[0].h / 2;
    } else if (kind == "skill")  // the same pictures for skills, placed by their top-left corner
        f.images.push_back(art::Icon(a, true));
    else if (kind == "tiles")
        f.images.push_back(art::TileSheet(a));
    else if (kind == "scenery")
        f = art::Scenery(a);
    else if (kind == "figure")
        f = art::Figure(a, index);
    else if (kind == "emote")
        f = art::Emote(a, index);
    else if (kind == "pointer")
        f = art::Pointer(a, index);
    else if (kind == "digits")
        f = art::Digits(a);
    else if (kind == "portrait")
        f.images.push_back(art::Portrait(a, index));
    else
        return Fail(number, "unknown kind '" + kind + "'");
    if (f.images.empty()) return Fail(number, "nothing drawn");
    // "at:X,Y": the picture stands X, Y right of and below the place it is drawn at.
    if (const std::string at = a.Option("at"); !at.empty()) {
        int x = 0, y = 0;
        char end = 0;
        if (std::sscanf(at.c_str(), "%d,%d%c", &x, &y, &end) != 2 || x < 0 || y < 0 || x > 255 || y > 255)
            return Fail(number, "at:X,Y expected (0..255 each)");
        f.anchor_x = -x;
        f.anchor_y = -y;
    }

    // "hang:N": N clear rows above each picture, for a control placed N rows
    // above the screen's top edge, so that all of it shows.
    if (const std::string hang = a.Option("hang"); !hang.empty()) {
        int rows = 0;
        char end = 0;
        if (std::sscanf(hang.c_str(), "%d%c", &rows, &end) != 1 || rows < 0 || rows > 255)
            return Fail(number, "hang:N expected (0..255)");
        for (RgbaImage& img : f.images) {
            RgbaImage taller(img.w, img.h + rows);
            std::copy(img.rgba.begin(), img.rgba.end(),
                      taller.rgba.begin() + std::ptrdiff_t(taller.rgba.size() - img.rgba.size()));
            img = std::move(taller);
        }
    }

    std::string ext = Extension(member), err;
    Bytes bytes;
    if (ext == "tcb")
        bytes = BuildTcb(f.images[0], false, f.anchor_x, f.anchor_y, &err);
    else if (ext == "tca")
        bytes = BuildTca(f.images, false, f.anchor_x, f.anchor_y, &err);
    else if (ext == "tcp") {
        if (f.images.size() % 8 != 0) return Fail(number, "a sprite set needs 8 directions");
        bytes = BuildTcp(f.images, 8, int(f.images.size() / 8), false, f.anchor_x, f.anchor_y, &err);
    } else if (ext == "bmp")
        bytes = Bmp(f.images[0]);
    else if (ext == "tga" || ext == "TGA")
        bytes = Tga(f.images[0]);
    else if (ext == "png") {
        if (!PngEncode(f.images[0], bytes, &err)) bytes.clear();
    } else
        return Fail(number, "unknown file type ." + ext);
    if (bytes.empty()) return Fail(number, member + ": " + err);
    if (!Write(target, member, bytes, number)) return false;

    std::string object = a.Option("object");
    if (!object.empty()) {
        int g = 0, n = 0;
        if (std::sscanf(object.c_str(), "%d,%d", &g, &n) != 2 || g < 1 || g > 256 || n < 1 || n > 64)
            return Fail(number, "object:G,N with G 1..256 and N 1..64 expected");
        const RgbaImage& first = f.images[0];
        objects_[(g - 1) * 64 + (n - 1)] = {uint32_t(f.anchor_x), uint32_t(f.anchor_y), uint32_t(first.w),
                                            uint32_t(first.h), !a.Option("flat").empty()};
    }
    return true;
}

bool Generator::Write(const std::string& target, const std::string& member, const Bytes& bytes, int number) {
    std::string err;
    fs::path path;
    if (target == "file") {
        path = out_ / member;
    } else if (target.rfind("stage:", 0) == 0) {
        path = stage_ / target.substr(6) / member;
    } else {
        path = gen_ / "packs" / target / member;
        packs_.insert(target);
    }
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (!WriteFileBytes(path.string(), bytes, &err)) return Fail(number, err);
    if (target == "file" || target.rfind("stage:", 0) == 0) written_.insert(path.lexically_normal().string());
    return true;
}

bool Generator::ForgetStaleFiles(std::string* err) {
    const fs::path list = gen_ / "written.txt";
    // Only paths under the two folders this tool writes loose files into.
    auto under = [](const fs::path& p, const fs::path& root) {
        const fs::path rel = p.lexically_relative(root.lexically_normal());
        return !rel.empty() && *rel.begin() != "..";
    };
    std::ifstream before(list, std::ios::binary);
    std::string line;
    while (std::getline(before, line)) {
        const fs::path p = fs::path(line).lexically_normal();
        if (written_.count(p.string()) || !(under(p, out_) || under(p, stage_))) continue;
        std::error_code ec;
        fs::remove(p, ec);
    }
    std::string text;
    for (const std::string& p : written_) text += p + "\n";
    std::error_code ec;
    fs::create_directories(gen_, ec);
    return WriteFileBytes(list.string(), Bytes(text.begin(), text.end()), err);
}

bool Generator::Finish() {
    std::string err;
    if (!ForgetStaleFiles(&err)) {
        std::fprintf(stderr, "demoart: %s\n", err.c_str());
        return false;
    }
    for (const std::string& pack : packs_) {
        fs::path out = out_ / pack;
        std::error_code ec;
        fs::create_directories(out.parent_path(), ec);
        if (!PackBuilder::BuildFile((gen_ / "packs" / pack).string(), out.string(), &err)) {
            std::fprintf(stderr, "demoart: %s: %s\n", pack.c_str(), err.c_str());
            return false;
        }
    }
    if (!objects_.empty()) {
        // The scenery index: 256 x 64 records of anchor x, anchor y, width, height.
        Bytes index(256 * 64 * 16, 0);
        std::string flat;
        for (auto [k, e] : objects_) {
            uint32_t v[4] = {e.ax, e.ay, e.w, e.h};
            for (int i = 0; i < 4; ++i)
                for (int b = 0; b < 4; ++b)
                    index[size_t(k) * 16 + size_t(i) * 4 + size_t(b)] = uint8_t(v[i] >> (8 * b));
            if (e.flat) flat += std::to_string(k / 64 + 1) + " " + std::to_string(k % 64 + 1) + "\n";
        }
        std::error_code ec;
        fs::create_directories(out_ / "object", ec);
        if (!WriteFileBytes((out_ / "object" / "checkobject.dat").string(), index, &err) ||
            !WriteFileBytes((out_ / "object" / "object.txt").string(), Bytes(flat.begin(), flat.end()), &err)) {
            std::fprintf(stderr, "demoart: %s\n", err.c_str());
            return false;
        }
    }
    return WriteFileBytes((gen_ / "stamp").string(), Bytes{'o', 'k', '\n'}, &err);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: demoart ART_LIST GEN STAGE OUT\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "demoart: cannot read %s\n", argv[1]);
        return 1;
    }
    std::error_code ec;
    fs::remove_all(fs::path(argv[2]) / "packs", ec);
    Generator gen(fs::path(argv[1]).parent_path(), argv[2], argv[3], argv[4]);
    std::string line;
    int number = 0;
    std::vector<std::string> tokens;
    while (std::getline(in, line)) {
        ++number;
        if (line.size() > kMaxLine) {
            std::fprintf(stderr, "demoart: line %d: too long\n", number);
            return 1;
        }
        if (!Tokenize(line, tokens)) {
            std::fprintf(stderr, "demoart: line %d: unclosed quote\n", number);
            return 1;
        }
        if (tokens.empty()) continue;
        if (!gen.Line(tokens, number)) return 1;
    }
    return gen.Finish() ? 0 : 1;
}
