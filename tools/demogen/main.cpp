// demogen: makes the generated sources of the demo data set.
//
//   demogen SRC OUT
//
// From the hand-written texts in SRC it writes into OUT:
//   vl.dat                   the display-text table (two leading bytes, CR LF lines),
//                            then after a bare line feed its keyed section (texts/builtin.txt)
//   newmap.txt               the banned-word list, every byte inverted
//   tips/NNN.txt             the world map's place tips (worldmap/tips), inverted
//   answer.dat               the know-it-all's answers (texts/answer.txt, see there)
//   png/NAME.png             placeholder pictures (framed boxes with a stripe)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PictureTypes.h"
#include "PngFile.h"

namespace fs = std::filesystem;

namespace {

bool ReadText(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool WriteBytes(const fs::path& p, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary);
    if (!out) return false;
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

// LF line ends become CR LF; the table starts after two marker bytes.
std::string MakeTextTable(const std::string& text) {
    std::string out = "VL";
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string Invert(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = char(~static_cast<unsigned char>(c));
    return out;
}

// A framed box: border colour, fill colour, a diagonal stripe.
RgbaImage Box(int w, int h, uint32_t border, uint32_t fill) {
    RgbaImage img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            bool stripe = ((x + y) / 6) % 8 == 0;
            uint32_t c = edge ? border : (stripe ? (fill ^ 0x202020) : fill);
            uint8_t* p = img.At(x, y);
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
            p[3] = 255;
        }
    }
    return img;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// The answer file from its readable source: each "ask:" line's words become
// keywords ("#" and the word) followed by the entry's lines, last line first,
// as the client gives a keyword's lines in the opposite order. Returns an
// error text, empty when the file was made.
std::string MakeAnswerFile(const std::string& text, std::string& out) {
    constexpr size_t kKeywordMax = 99, kLineMax = 1023;
    struct Entry {
        std::vector<std::string> words, lines;
    };
    std::vector<Entry> entries;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = "answer.txt line " + std::to_string(number) + ": ";
        line = Trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line.find('#') != std::string::npos) return where + "\"#\" would start a keyword";
        if (line.compare(0, 4, "ask:") == 0) {
            entries.emplace_back();
            std::istringstream words(line.substr(4));
            for (std::string w; std::getline(words, w, '|');) {
                w = Trim(w);
                if (w.empty() || w.size() > kKeywordMax) return where + "a word is empty or too long";
                entries.back().words.push_back(w);
            }
            if (entries.back().words.empty()) return where + "no word to ask for";
            continue;
        }
        if (entries.empty()) return where + "an answer before the first \"ask:\"";
        if (line.size() > kLineMax) return where + "the line is too long";
        entries.back().lines.push_back(line);
    }
    out.clear();
    for (const Entry& e : entries) {
        if (e.lines.empty()) return "answer.txt: \"ask: " + e.words[0] + "\" has no answer";
        for (const std::string& w : e.words) {
            out += "#" + w + "\n";
            for (auto l = e.lines.rbegin(); l != e.lines.rend(); ++l) out += *l + "\n";
        }
    }
    return std::string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: demogen SRC OUT\n", stderr);
        return 2;
    }
    fs::path src = argv[1], out = argv[2];
    std::string text;
    if (!ReadText(src / "texts" / "vl.txt", text)) {
        std::fprintf(stderr, "demogen: cannot read %s\n", (src / "texts" / "vl.txt").c_str());
        return 1;
    }
    // The keyed section (the data's wording of the client's built-in texts)
    // follows the numbered lines after a bare line feed.
    std::string keyed;
    if (!ReadText(src / "texts" / "builtin.txt", keyed)) {
        std::fprintf(stderr, "demogen: cannot read %s\n", (src / "texts" / "builtin.txt").c_str());
        return 1;
    }
    if (!WriteBytes(out / "vl.dat", MakeTextTable(text) + "\n" + MakeTextTable(keyed).substr(2))) return 1;
    if (!ReadText(src / "texts" / "newmap.txt", text)) {
        std::fprintf(stderr, "demogen: cannot read %s\n", (src / "texts" / "newmap.txt").c_str());
        return 1;
    }
    if (!WriteBytes(out / "newmap.txt", Invert(text))) return 1;
    // The world map's place tips, stored inverted as the client reads them.
    std::error_code made;
    fs::create_directories(out / "tips", made);
    for (const char* name : {"001.txt", "002.txt"}) {
        if (!ReadText(src / "worldmap" / "tips" / name, text)) {
            std::fprintf(stderr, "demogen: cannot read %s\n", (src / "worldmap" / "tips" / name).c_str());
            return 1;
        }
        if (!WriteBytes(out / "tips" / name, Invert(text))) return 1;
    }
    if (!ReadText(src / "texts" / "answer.txt", text)) {
        std::fprintf(stderr, "demogen: cannot read %s\n", (src / "texts" / "answer.txt").c_str());
        return 1;
    }
    std::string answers;
    if (const std::string err = MakeAnswerFile(text, answers); !err.empty()) {
        std::fprintf(stderr, "demogen: %s\n", err.c_str());
        return 1;
    }
    if (!WriteBytes(out / "answer.dat", answers)) return 1;

    struct Pic {
        const char* name;
        int w, h;
        uint32_t border, fill;
    } pics[] = {
        {"tips2", 200, 120, 0xC8A050, 0x302820},
    };
    std::error_code ec;
    fs::create_directories(out / "png", ec);
    for (const Pic& p : pics) {
        std::string err;
        fs::path file = out / "png" / (std::string(p.name) + ".png");
        if (!PngWriteFile(file.string(), Box(p.w, p.h, p.border, p.fill), &err)) {
            std::fprintf(stderr, "demogen: %s: %s\n", file.c_str(), err.c_str());
            return 1;
        }
    }
    return 0;
}
