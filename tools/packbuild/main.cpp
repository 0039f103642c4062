// packbuild: a folder, with all its subfolders, into a data pack (.dat, a zip archive).
#include <cstdio>
#include <string>

#include "PackBuilder.h"

namespace {

const char kUsage[] =
    "usage: packbuild FOLDER OUT.dat\n"
    "  packs every file under FOLDER; member paths are relative to FOLDER with '/'\n"
    "  between folders (\"menu/share/close.tca\")\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string err;
    if (!PackBuilder::BuildFile(argv[1], argv[2], &err)) {
        std::fprintf(stderr, "packbuild: %s\n", err.c_str());
        return 1;
    }
    std::printf("%s: written\n", argv[2]);
    return 0;
}
