// mapbuild: writes a map package from its text source (see MapBuilder.h).
//   mapbuild SOURCE.txt NUMBER OUT.dat
// NUMBER names the members inside the pack ("080/080.map" for 80); the client
// opens the result as "map/NNN.dat". The pack also gets the map's minimap
// picture "map/NNN/NNN.tcb", drawn from its ground.
//   mapbuild SOURCE.txt NUMBER OUT.dat AREA.tcb
// also writes the world map's area picture of the map: the minimap's cells
// stretched over 800 pixels, as high as the world map scales the map.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MapBuilder.h"
#include "PictureIo.h"
#include "PictureWriter.h"
#include "ZipWriter.h"

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: mapbuild SOURCE.txt NUMBER OUT.dat [AREA.tcb]\n");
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
    ZipWriter zip;
    map.AddTo(zip, int(number));
    const Bytes minimap = BuildTcb(map.MinimapImage(), false, 0, 0, &err);
    if (minimap.empty()) {
        std::fprintf(stderr, "mapbuild: minimap: %s\n", err.c_str());
        return 1;
    }
    char member[32];
    std::snprintf(member, sizeof member, "map/%03ld/%03ld.tcb", number, number);
    zip.Add(member, minimap);
    if (!zip.WriteFile(argv[3])) {
        std::fprintf(stderr, "mapbuild: cannot write %s\n", argv[3]);
        return 1;
    }
    if (argc == 5) {
        // Walking cell (x, y) lies at minimap pixel (50 + x, 50 + H - 1 - y).
        // Off the map's ground the picture is clear: the world's picture shows.
        const RgbaImage cells = map.MinimapImage(1, true);
        const int w = map.WalkW(), h = map.WalkH();
        const int areaH = h * 25600 / (w * 48);
        RgbaImage area(800, areaH > 0 ? areaH : 1);
        for (int py = 0; py < area.h; ++py)
            for (int px = 0; px < area.w; ++px) {
                const int sx = std::min(cells.w - 1, 50 + px * w / 800);
                const int sy = std::min(cells.h - 1, 50 + py * h / area.h);
                area.Set(px, py, cells.Rgb(sx, sy), cells.Alpha(sx, sy));
            }
        const Bytes picture = BuildTcb(area, false, 0, 0, &err);
        if (picture.empty() || !WriteFileBytes(argv[4], picture, &err)) {
            std::fprintf(stderr, "mapbuild: area picture: %s\n", err.c_str());
            return 1;
        }
    }
    return 0;
}
