// mapbuild: writes a map package from its text source (see MapBuilder.h).
//   mapbuild SOURCE.txt NUMBER OUT.dat
// NUMBER names the members inside the pack ("080/080.map" for 80); the client
// opens the result as "map/NNN.dat".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MapBuilder.h"
#include "PictureIo.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: mapbuild SOURCE.txt NUMBER OUT.dat\n");
        return 2;
    }
    char* end = nullptr;
    const long number = std::strtol(argv[2], &end, 10);
    if (!*argv[2] || *end || number < 0 || number > 999) {
        std::fprintf(stderr, "mapbuild: NUMBER must be 0..999\n");
        return 2;
    }
    Bytes src;
    std::string err;
    if (!ReadFileBytes(argv[1], src, &err)) {
        std::fprintf(stderr, "mapbuild: %s\n", err.c_str());
        return 1;
    }
    MapBuilder map;
    if (!MapBuilder::FromText(std::string(src.begin(), src.end()), map, &err)) {
        std::fprintf(stderr, "mapbuild: %s: %s\n", argv[1], err.c_str());
        return 1;
    }
    if (!map.WritePack(argv[3], int(number), &err)) {
        std::fprintf(stderr, "mapbuild: %s\n", err.c_str());
        return 1;
    }
    return 0;
}
