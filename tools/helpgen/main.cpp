// helpgen: stores readable help texts the way the client reads its help files.
//
//   helpgen SRC OUT NAME...
//
// Each SRC/NAME (UTF-8 text, LF or CR LF lines) is written to OUT/NAME with CR LF
// line ends and every byte inverted.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: helpgen SRC OUT NAME...\n", stderr);
        return 2;
    }
    const fs::path src = argv[1], out = argv[2];
    std::error_code ec;
    fs::create_directories(out, ec);
    for (int i = 3; i < argc; ++i) {
        const std::string name = argv[i];
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
            std::fprintf(stderr, "helpgen: bad name %s\n", name.c_str());
            return 1;
        }
        std::ifstream in(src / name, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "helpgen: cannot read %s\n", (src / name).c_str());
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::string bytes;
        for (char c : text.str()) {
            if (c == '\r') continue;
            if (c == '\n') bytes += '\r';
            bytes += c;
        }
        for (char& c : bytes) c = char(~static_cast<unsigned char>(c));
        std::ofstream file(out / name, std::ios::binary);
        if (!file.write(bytes.data(), std::streamsize(bytes.size()))) {
            std::fprintf(stderr, "helpgen: cannot write %s\n", (out / name).c_str());
            return 1;
        }
    }
    return 0;
}
