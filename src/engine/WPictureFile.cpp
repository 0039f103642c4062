// Pictures from files held in memory: WBitmap::Load (BMP, JPG, TGA, PNG) and
// WAlphaBitmap::LoadTGA, decoded by SDL2_image (TGA by our own decoder below)
// and converted to RGB565 (and an 8-bit alpha). The bytes are untrusted: the header's size is checked before
// anything is decoded, and a damaged file fails without touching memory it
// does not own.
#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/WFile.h"
#include "engine/WObject.h"
#include "engine/WPictureFileJob.h"
#include "engine/WorkCancel.h"
#include "platform/UnfilledVector.h"

namespace {

// Largest picture accepted: 16384 pixels a side and 16 million pixels (64 MiB
// while decoded), from a file of at most 64 MiB. Checked from the header, before
// anything is decoded.
constexpr uint32_t kMaxSide = 16384;
constexpr uint64_t kMaxPixels = 16ull * 1024 * 1024;
constexpr size_t kMaxPictureFile = size_t(64) << 20;

std::atomic<size_t> g_pictureBytes{0};
std::atomic<size_t> g_pictureBudget{PictureShare::kBudget};

uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }
uint32_t Be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t Be32(const uint8_t* p) { return (Be16(p) << 16) | Be16(p + 2); }

bool SizeOk(uint64_t w, uint64_t h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels; }

enum class Kind { Unknown, Bmp, Png, Jpg, Tga };

// The PNG decoder behind SDL2_image reads past the end of a cut file without
// noticing (stale bytes taken for chunk after chunk, for ever), so a PNG reaches
// it only when every chunk lies inside the bytes with its CRC right, the first
// is IHDR and the last IEND.
bool PngChunksOk(const uint8_t* b, size_t n) {
    constexpr size_t kMaxChunks = 1 << 16;
    size_t pos = 8;  // after the signature
    for (size_t count = 0; count < kMaxChunks; ++count) {
        if (n - pos < 12) return false;
        const uint32_t len = Be32(b + pos);
        if (len > n - pos - 12) return false;
        const uint8_t* type = b + pos + 4;
        for (int i = 0; i < 4; ++i)
            if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z'))) return false;
        if (count == 0 && (std::memcmp(type, "IHDR", 4) != 0 || len != 13)) return false;
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, uInt(len) + 4);
        if (crc != Be32(b + pos + 8 + len)) return false;
        if (std::memcmp(type, "IEND", 4) == 0) return true;
        pos += 12 + size_t(len);
    }
    return false;
}

// What the first bytes of a picture file tell.
enum class Head {
    Ok,     // a header of a known format, stating a size in range
    Bad,    // no picture's header, or a size out of range
    Short,  // more bytes are needed to tell (`need` of them)
};

// The fewest bytes a TGA whose 18-byte header is `b` takes: the header, its
// id and colour map, and its pixels (each run-length packet holds at most 128
// pixels); 0 when the header names no pixel size.
uint64_t TgaLeastBytes(const uint8_t* b) {
    const uint64_t mapBytes = b[1] == 1 ? uint64_t(Le16(b + 5)) * ((uint64_t(b[7]) + 7) / 8) : 0;
    const uint64_t pixelBytes = (uint64_t(b[16]) + 7) / 8;
    if (pixelBytes == 0) return 0;
    const uint64_t pixels = uint64_t(Le16(b + 12)) * Le16(b + 14);
    const uint64_t body = b[2] >= 9 ? (pixels + 127) / 128 * (1 + pixelBytes) : pixels * pixelBytes;
    return 18 + uint64_t(b[0]) + mapBytes + body;
}

// Recognises the format from the first `n` bytes of a file and reads the size
// its header states (into pw, ph as soon as it is read). `least`: the fewest
// bytes the whole file must have for the pixels its header states, where the
// format tells (else 0).
Head ProbeHead(const uint8_t* b, size_t n, Kind& kind, uint64_t& pw, uint64_t& ph, size_t& need,
               uint64_t* least = nullptr) {
    kind = Kind::Unknown;
    need = 0;
    if (least) *least = 0;
    const auto more = [&need](size_t bytes) {
        need = bytes;
        return Head::Short;
    };
    const auto sized = [&pw, &ph](uint64_t w, uint64_t h) {
        pw = w;
        ph = h;
        return SizeOk(w, h) ? Head::Ok : Head::Bad;
    };
    if (n < 3) return more(3);
    if (b[0] == 'B' && b[1] == 'M') {
        kind = Kind::Bmp;
        if (n < 26) return more(26);
        uint32_t hs = Le32(b + 14);
        if (hs == 12) return sized(Le16(b + 18), Le16(b + 20));
        if (n < 34) return more(34);
        int32_t w = int32_t(Le32(b + 18)), h = int32_t(Le32(b + 22));
        int64_t ah = h < 0 ? -int64_t(h) : h;
        // Plain rows (no compression): the pixels start where the header says
        // and take their rows, each padded to 4 bytes.
        if (least && w > 0 && Le32(b + 30) == 0 && Le16(b + 28) != 0)
            *least = uint64_t(Le32(b + 10)) + (uint64_t(w) * Le16(b + 28) + 31) / 32 * 4 * uint64_t(ah);
        return w > 0 ? sized(uint64_t(w), uint64_t(ah)) : Head::Bad;
    }
    if (b[0] == 0x89 && b[1] == 'P') {
        if (n < 24) return more(24);
        if (std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) != 0) return Head::Bad;
        kind = Kind::Png;
        return sized(Be32(b + 16), Be32(b + 20));
    }
    if (b[0] == 0xFF && b[1] == 0xD8) {
        kind = Kind::Jpg;
        // Walk the markers to the frame header.
        size_t i = 2;
        for (;;) {
            if (i + 4 > n) return more(i + 4);
            if (b[i] != 0xFF) return Head::Bad;
            uint8_t m = b[i + 1];
            if (m == 0xFF) {
                ++i;
                continue;
            }
            if (m == 0xD8 || (m >= 0xD0 && m <= 0xD7) || m == 0x01) {
                i += 2;
                continue;
            }
            uint32_t len = Be16(b + i + 2);
            if (len < 2) return Head::Bad;
            bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
            if (sof) {
                if (i + 9 > n) return more(i + 9);
                return sized(Be16(b + i + 7), Be16(b + i + 5));
            }
            if (m == 0xD9 || m == 0xDA) return Head::Bad;  // no frame header before the data
            i += 2 + len;
        }
    }
    // TGA has no signature: colour-map type 0 or 1, image type 1-3 or 9-11.
    if (b[1] <= 1 && ((b[2] >= 1 && b[2] <= 3) || (b[2] >= 9 && b[2] <= 11))) {
        kind = Kind::Tga;
        if (n < 18) return more(18);
        if (least) *least = TgaLeastBytes(b);
        return sized(Le16(b + 12), Le16(b + 14));
    }
    return Head::Bad;
}

// Recognises the format of a whole file and checks the size the header
// states. false when the header is short or states a size out of range.
// A file shorter than the pixels its header states is refused here, before
// anything is allocated for them.
bool Probe(const uint8_t* b, size_t n, Kind& kind, uint64_t& pw, uint64_t& ph) {
    size_t need = 0;
    uint64_t least = 0;
    if (ProbeHead(b, n, kind, pw, ph, need, &least) != Head::Ok || n < least) return false;
    return kind != Kind::Png || PngChunksOk(b, n);
}

// TGA: our own decoder (colour-mapped, true-colour and grey, plain or
// run-length), checking every read against the bytes given, since a cut
// run-length stream must fail rather than decode into stale pixels.
bool DecodeTga(const uint8_t* b, size_t n, UnfilledVector<uint32_t>& argb, int& w, int& h) {
    if (n < 18) return false;
    const unsigned idLen = b[0], mapType = b[1], type = b[2];
    const unsigned mapFirst = Le16(b + 3), mapLen = Le16(b + 5), mapBits = b[7];
    w = int(Le16(b + 12));
    h = int(Le16(b + 14));
    const unsigned bits = b[16], desc = b[17];
    if (!SizeOk(uint64_t(w), uint64_t(h)) || mapType > 1) return false;
    const bool rle = type >= 9;
    const unsigned base = rle ? type - 8 : type;
    if (base < 1 || base > 3) return false;
    size_t at = 18 + idLen;
    // Colour map.
    std::vector<uint32_t> map;
    if (mapType == 1) {
        if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return false;
        size_t eb = (mapBits + 7) / 8;
        if (at > n || size_t(mapLen) * eb > n - at) return false;
        map.resize(mapLen);
        for (unsigned i = 0; i < mapLen; ++i, at += eb) {
            const uint8_t* p = b + at;
            if (eb == 2) {
                unsigned v = Le16(p);
                uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, bl = v & 31;
                map[i] = 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) |
                         ((bl << 3) | (bl >> 2));
            } else {
                uint32_t a = eb == 4 ? p[3] : 0xFF;
                map[i] = (a << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
            }
        }
    }
    size_t pb;
    if (base == 1) {
        if (mapType != 1 || (bits != 8 && bits != 16)) return false;
        pb = bits / 8;
    } else if (base == 2) {
        if (bits != 15 && bits != 16 && bits != 24 && bits != 32) return false;
        pb = (bits + 7) / 8;
    } else {
        if (bits != 8 && bits != 16) return false;
        pb = bits / 8;
    }
    const bool alpha16 = (desc & 15) == 1;
    auto pixel = [&](const uint8_t* p, uint32_t& out) -> bool {
        if (base == 1) {
            unsigned i = pb == 1 ? p[0] : Le16(p);
            if (i < mapFirst || i - mapFirst >= map.size()) return false;
            out = map[i - mapFirst];
        } else if (base == 3) {
            uint32_t a = pb == 2 ? p[1] : 0xFF;
            out = (a << 24) | (uint32_t(p[0]) * 0x010101u);
        } else if (pb == 2) {
            unsigned v = Le16(p);
            uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, bl = v & 31;
            uint32_t a = alpha16 ? ((v & 0x8000) ? 0xFF : 0) : 0xFF;
            out = (a << 24) | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((bl << 3) | (bl >> 2));
        } else {
            uint32_t a = pb == 4 ? p[3] : 0xFF;
            out = (a << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        }
        return true;
    };
    const size_t total = size_t(w) * size_t(h);
    // Not set first: the loop below places every one of the `total` pixels
    // exactly once (a run never passes the end), or fails.
    argb.clear();
    argb.resize(total);
    // Pixels in file order, placed by the origin bits.
    const bool topDown = (desc & 0x20) != 0, rightToLeft = (desc & 0x10) != 0;
    auto place = [&](size_t k, uint32_t v) {
        size_t fy = k / size_t(w), fx = k % size_t(w);
        size_t y = topDown ? fy : size_t(h) - 1 - fy;
        size_t x = rightToLeft ? size_t(w) - 1 - fx : fx;
        argb[y * size_t(w) + x] = v;
    };
    size_t k = 0, look = 0;
    while (k < total) {
        if (k >= look) {  // a decode given up stops within a row
            if (WorkCancelled()) return false;
            look = k + size_t(w);
        }
        if (!rle) {
            if (at > n || n - at < pb) return false;
            uint32_t v;
            if (!pixel(b + at, v)) return false;
            at += pb;
            place(k++, v);
            continue;
        }
        if (at >= n) return false;
        unsigned head = b[at++];
        size_t count = (head & 0x7F) + 1;
        if (count > total - k) return false;
        if (head & 0x80) {
            if (n - at < pb) return false;
            uint32_t v;
            if (!pixel(b + at, v)) return false;
            at += pb;
            while (count--) place(k++, v);
        } else {
            if (count * pb > n - at) return false;
            while (count--) {
                uint32_t v;
                if (!pixel(b + at, v)) return false;
                at += pb;
                place(k++, v);
            }
        }
    }
    return true;
}

void InitImage() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG); });
}

// SDL keeps its error text per thread and frees it only for its own threads: a
// thread of ours that decoded a picture (the map render thread) frees it when
// it ends.
struct SdlThreadState {
    ~SdlThreadState() { SDL_TLSCleanup(); }
};

// Decodes into w x h ARGB pixels, row 0 at the top. false on failure.
// `share` takes the picture's share of the budget (bytesPerPixel a pixel) first.
// (A share the picture holds already, charged from its header, is kept.)
bool Decode(const void* bytes, size_t size, bool tgaOnly, UnfilledVector<uint32_t>& argb, int& w, int& h,
            PictureShare& share, size_t bytesPerPixel) {
    if (!bytes || size == 0 || size > kMaxPictureFile) return false;
    const auto* b = static_cast<const uint8_t*>(bytes);
    Kind kind;
    uint64_t pw = 0, ph = 0;
    if (!Probe(b, size, kind, pw, ph)) return false;
    if (tgaOnly && kind != Kind::Tga) return false;
    if (!share.Set(size_t(pw * ph) * bytesPerPixel)) {
        std::fprintf(
            stderr, "vdclient: a picture of %llu x %llu refused: the pictures held at once would pass %zu MiB\n",
            static_cast<unsigned long long>(pw), static_cast<unsigned long long>(ph), g_pictureBudget.load() >> 20);
        return false;
    }
    if (kind == Kind::Tga) return DecodeTga(b, size, argb, w, h);
    InitImage();
    static thread_local SdlThreadState thread_state;
    (void)thread_state;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) return false;
    SDL_Surface* s = nullptr;
    switch (kind) {
        case Kind::Bmp: s = IMG_LoadBMP_RW(rw); break;
        case Kind::Png: s = IMG_LoadPNG_RW(rw); break;
        case Kind::Jpg: s = IMG_LoadJPG_RW(rw); break;
        default: break;
    }
    SDL_RWclose(rw);
    if (!s) return false;
    // The decoder's picture must be the one the header announced (and the
    // budget was charged for): any other size is refused, never converted.
    SDL_Surface* c = nullptr;
    if (s->w > 0 && s->h > 0 && uint64_t(s->w) == pw && uint64_t(s->h) == ph)
        c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    bool ok = SDL_LockSurface(c) == 0;
    if (ok) {
        w = c->w;
        h = c->h;
        argb.resize(size_t(w) * size_t(h));  // (every row copied whole below)
        for (int y = 0; y < h; ++y)
            std::memcpy(argb.data() + size_t(y) * size_t(w),
                        static_cast<const uint8_t*>(c->pixels) + size_t(y) * size_t(c->pitch), size_t(w) * 4);
        SDL_UnlockSurface(c);
    }
    SDL_FreeSurface(c);
    return ok;
}

}  // namespace

bool PictureShare::Set(size_t bytes) {
    size_t held = g_pictureBytes.load();
    for (;;) {
        const size_t others = held - bytes_;
        const size_t budget = g_pictureBudget.load();
        const size_t want = others <= budget && bytes <= budget - others ? bytes : 0;
        if (g_pictureBytes.compare_exchange_weak(held, others + want)) {
            bytes_ = want;
            return want == bytes;
        }
    }
}

size_t PictureShare::Held() { return g_pictureBytes.load(); }

size_t PictureShare::SetBudget(size_t bytes) { return g_pictureBudget.exchange(bytes); }

namespace {

inline uint16_t To565(uint32_t argb) {
    return uint16_t(((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x001F));
}

// Reads the picture member at `path` into `file`, its header first: the
// picture's size is checked against the caps and taken from the budget
// (`bytesPerPixel` a pixel, into `share`) before the rest of the member is read
// or inflated. A TGA only when `tgaOnly`.
PictureLoad ReadPictureMember(WFile& file, const char* path, bool tgaOnly, PictureShare& share, size_t bytesPerPixel) {
    PictureLoad refused = PictureLoad::Unreadable;
    const auto admit = [&refused](size_t declared) {
        if (declared <= kMaxPictureFile) return true;
        refused = PictureLoad::TooLarge;
        return false;
    };
    const auto head = [&](const uint8_t* b, size_t n, size_t declared) -> size_t {
        Kind kind;
        uint64_t pw = 0, ph = 0, least = 0;
        size_t need = 0;
        const Head h = ProbeHead(b, n, kind, pw, ph, need, &least);
        if (h == Head::Short) {
            if (n >= declared) return WFile::kHeadRefuse;  // the whole member is less than a header
            // (a header of many parts is read in growing steps, not a part at a time)
            return std::max(need, std::min(2 * n, declared));
        }
        if (h == Head::Bad || (tgaOnly && kind != Kind::Tga)) {
            if (pw > kMaxSide || ph > kMaxSide || pw * ph > kMaxPixels) {
                refused = PictureLoad::TooLarge;
                std::fprintf(stderr, "vdclient: %s refused: a picture of %llu x %llu is larger than a picture may be\n",
                             path, static_cast<unsigned long long>(pw), static_cast<unsigned long long>(ph));
            }
            return WFile::kHeadRefuse;
        }
        if (!share.Set(size_t(pw * ph) * bytesPerPixel)) {
            refused = PictureLoad::OverBudget;
            std::fprintf(stderr,
                         "vdclient: %s refused: a picture of %llu x %llu would take the pictures held at once past "
                         "%zu MiB\n",
                         path, static_cast<unsigned long long>(pw), static_cast<unsigned long long>(ph),
                         g_pictureBudget.load() >> 20);
            return WFile::kHeadRefuse;
        }
        if (declared < least) {
            refused = PictureLoad::CutShort;
            std::fprintf(stderr,
                         "vdclient: %s refused: its header states a picture of %llu x %llu, which takes at least "
                         "%llu bytes, in %zu bytes\n",
                         path, static_cast<unsigned long long>(pw), static_cast<unsigned long long>(ph),
                         static_cast<unsigned long long>(least), declared);
            return WFile::kHeadRefuse;
        }
        return WFile::kHeadAdmit;
    };
    const int opened = file.Open(path, 0, admit, head);
    if (opened == 0) return PictureLoad::Ok;
    share.Set(0);
    if (opened == WFile::kRefusedBySize) return refused;
    // A member that is there but could not be read back is damaged, not missing.
    return WFile::Exists(path) ? PictureLoad::Damaged : PictureLoad::NotFound;
}

}  // namespace

PictureLoad WBitmap::LoadMember(const char* path) {
    WFile file;
    const PictureLoad read = ReadPictureMember(file, path, false, share_, sizeof(uint16_t));
    if (read != PictureLoad::Ok) {
        Load(nullptr, 0);  // (left empty, as a failed Load leaves it)
        return read;
    }
    return Load(file.Bytes().data(), file.Bytes().size()) ? PictureLoad::Ok : PictureLoad::Unreadable;
}

bool WBitmap::MemberPictureSize(const char* path, uint64_t& w, uint64_t& h) {
    bool sized = false;
    const auto head = [&](const uint8_t* b, size_t n, size_t declared) -> size_t {
        Kind kind;
        size_t need = 0;
        const Head got = ProbeHead(b, n, kind, w, h, need);
        if (got == Head::Short && n < declared) return std::max(need, std::min(2 * n, declared));
        sized = got == Head::Ok;
        return WFile::kHeadRefuse;  // the header told all there is to know
    };
    w = h = 0;
    WFile file;
    if (file.Open(path, 0, nullptr, head) == 0) {  // (a member shorter than the header asked for)
        Kind kind;
        size_t need = 0;
        sized = ProbeHead(file.Bytes().data(), file.Bytes().size(), kind, w, h, need) == Head::Ok;
    }
    return sized;
}

void WBitmap::TakePicture(WBitmap& from) {
    if (&from == this) return;
    pix_.swap(from.pix_);
    std::swap(w_, from.w_);
    std::swap(h_, from.h_);
    share_.Swap(from.share_);
    sign_.Changed();
    from.Release();
}

void WAlphaBitmap::TakePicture(WAlphaBitmap& from) {
    if (&from == this) return;
    alpha_.swap(from.alpha_);
    WBitmap::TakePicture(from);
    from.alpha_.clear();
    from.alpha_.shrink_to_fit();
}

PictureLoad WAlphaBitmap::LoadTGAMember(const char* path) {
    WFile file;
    const PictureLoad read = ReadPictureMember(file, path, true, share_, sizeof(uint16_t) + 1);
    if (read != PictureLoad::Ok) {
        LoadTGA(nullptr, 0);
        return read;
    }
    return LoadTGA(file.Bytes().data(), file.Bytes().size()) ? PictureLoad::Ok : PictureLoad::Unreadable;
}

bool WBitmap::Load(const void* bytes, size_t size) {
    sign_.Changed();
    w_ = h_ = 0;
    pix_.clear();
    UnfilledVector<uint32_t> argb;
    int w = 0, h = 0;
    if (!Decode(bytes, size, false, argb, w, h, share_, sizeof(uint16_t))) {
        share_.Set(0);
        return false;
    }
    pix_.resize(argb.size());  // (each pixel converted below)
    for (size_t i = 0; i < argb.size(); ++i) pix_[i] = To565(argb[i]);
    w_ = w;
    h_ = h;
    return true;
}

bool WAlphaBitmap::LoadTGA(const void* bytes, size_t size) {
    sign_.Changed();
    w_ = h_ = 0;
    pix_.clear();
    alpha_.clear();
    UnfilledVector<uint32_t> argb;
    int w = 0, h = 0;
    if (!Decode(bytes, size, true, argb, w, h, share_, sizeof(uint16_t) + 1)) {
        share_.Set(0);
        return false;
    }
    pix_.resize(argb.size());  // (each pixel and alpha converted below)
    alpha_.resize(argb.size());
    for (size_t i = 0; i < argb.size(); ++i) {
        pix_[i] = To565(argb[i]);
        alpha_[i] = uint8_t(argb[i] >> 24);
    }
    w_ = w;
    h_ = h;
    return true;
}
