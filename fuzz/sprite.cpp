// Arbitrary bytes as sprite data: Create, then draw in every mode on a small
// canvas and into a bitmap, and decode.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/WCanvas.h"
#include "engine/WObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static uint16_t palette[256];
    static uint16_t other[256];
    static bool init = false;
    if (!init) {
        for (int i = 0; i < 256; ++i) {
            palette[i] = uint16_t(i * 257);
            other[i] = uint16_t(~i);
        }
        init = true;
    }
    // Exactly sized copy so that any read past the end is caught.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);

    WSprite s;
    if (!s.Create(palette, bytes.get(), size)) return 0;
    static WCanvas canvas(48, 40);
    static WBitmap bitmap(40, 32);
    const int modes[] = {0, 1, 3, 4, 5};
    s.SetUserData(other);
    for (int m : modes) {
        s.SetUserData(int(size & 0xFF));
        canvas.Reset();
        canvas.SetPos(int(size % 61) - 20, int(size % 37) - 10);
        canvas.Draw(s, m);
    }
    canvas.Clear(0);
    bitmap.Paint(s, 3, 2);
    if (int64_t(s.GetW()) * s.GetH() <= (1 << 22)) {
        std::vector<uint16_t> px;
        std::vector<uint8_t> al;
        s.Decode(px, al);
    }
    WSprite d;
    s.Duplicate(d);
    canvas.Draw(d, 0);
    return 0;
}
