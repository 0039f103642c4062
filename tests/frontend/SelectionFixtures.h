// Fixtures of the character selection and creation tests: the screens' art and
// two figure packs built in memory, and character records as the server sends
// them (handed to the dispatcher by record_feed::Deliver, records/RecordFeed.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrontEndFixtures.h"
#include "PictureWriter.h"
#include "scene/CharOrderTable.h"
#include "scene/SpriteSetCache.h"
#include "support/RecordBuilder.h"
#include "ui/ImageButtonFixtures.h"

namespace frontend_test {

// A figure set: 8 directions of `frames` frames, a w x h body in `rgb` with a
// darker head, so that a golden picture shows where and how it stands.
inline std::vector<uint8_t> FigureSet(int frames, uint32_t rgb, int w = 24, int h = 40) {
    std::vector<RgbaImage> images;
    for (int d = 0; d < 8; ++d)
        for (int f = 0; f < frames; ++f) {
            RgbaImage img(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const bool head = y < h / 4 && x >= w / 4 && x < 3 * w / 4;
                    const bool body = y >= h / 4 && x >= 2 && x < w - 2;
                    // The side the figure faces is marked, so turning shows.
                    const bool mark = y >= h / 4 && y < h / 4 + 4 && x < 2 + 2 * (d % 4);
                    if (head)
                        img.Set(x, y, 0xF8D0A0);
                    else if (mark)
                        img.Set(x, y, 0xF8F8F8);
                    else if (body)
                        img.Set(x, y, rgb);
                }
            images.push_back(img);
        }
    std::string err;
    std::vector<uint8_t> bytes = BuildTcp(images, 8, frames, false, 0, 0, &err);
    EXPECT_FALSE(bytes.empty()) << err;
    return bytes;
}

// Every animation of one figure (the common weapon class 99).
inline MemoryPack::Members FigurePack(int cloth, uint32_t rgb) {
    MemoryPack::Members m;
    for (int a = 1; a <= 14; ++a) {
        char name[40];
        std::snprintf(name, sizeof name, "char/c%05d/99/%02d.tcp", cloth, a);
        m[name] = FigureSet(a == 1 ? 4 : 2, rgb);
    }
    return m;
}

struct SlotRecord {
    int slot = 1;
    int32_t id = 100;
    uint8_t info = 7;
    uint32_t cloth = 10001;
    int16_t hair = 3;
    int16_t part1 = 0, part2 = 0;
    uint8_t weapon = 61;
    uint8_t grade = 2;
    std::string name = "Hero";
    std::string text = "text";
    uint16_t colour = 0;
};

inline std::vector<uint8_t> FullRecord(const SlotRecord& r) {
    return RecordBuilder::Short(73)
        .U8(11)
        .U8(uint8_t(r.slot))
        .I32(r.id)
        .U8(r.info)
        .U32(r.cloth)
        .U16(r.colour)
        .I16(r.hair)
        .U16(r.colour)
        .I16(r.part1)
        .U16(r.colour)
        .I16(r.part2)
        .U16(r.colour)
        .U8(r.weapon)
        .U8(r.grade)
        .U16(r.colour)
        .U16(r.colour)
        .Text(r.name, 12)
        .Text(r.text, 20)
        .Build();
}

inline std::vector<uint8_t> ShortRecord(const SlotRecord& r) {
    return RecordBuilder::Short(73)
        .U8(9)
        .U8(uint8_t(r.slot))
        .I32(r.id)
        .U8(r.info)
        .U32(r.cloth)
        .Text(r.name, 12)
        .Text(r.text, 6)
        .Build();
}

}  // namespace frontend_test
