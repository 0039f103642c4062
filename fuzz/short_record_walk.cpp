// The framer's walk over short records that follow one another (from several
// places at once over a long stretch) on stretches made from the input: it must
// stop where the record-by-record walk stops, with the same lengths, and read
// nothing at the limit or past it, nor write past the room it was given.
//
// Input: bytes 0 and 1 place the limit; each later byte adds a short record of
// N = 2 + byte % 64 (type: the byte; payload: the next input byte repeated,
// zeros included), or, from 0xF8 on, one raw byte (0xF8 adds a zero: padding;
// the others are noise that breaks the record it falls in).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/NetLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    std::vector<uint8_t> stretch;
    for (size_t i = 2; i < size && stretch.size() < 16384; ++i) {
        const uint8_t c = data[i];
        if (c >= 0xF8) {
            stretch.push_back(c == 0xF8 ? 0 : c);
            continue;
        }
        const size_t n = 2 + c % 64;
        stretch.push_back(uint8_t(n));
        stretch.push_back(c);
        stretch.insert(stretch.end(), n - 2, i + 1 < size ? data[i + 1] : 0);
        stretch.push_back(0);
    }
    // The limit ends the buffer, so that a read at it or past it is caught.
    const size_t cut = size_t(data[0] | data[1] << 8) % (stretch.size() + 1);
    const size_t limit = stretch.size() - (cut < stretch.size() / 2 ? cut : 0);
    std::vector<uint8_t> bytes(stretch.begin(), stretch.begin() + long(limit));
    if (bytes.empty()) return 0;

    // Record by record, by the framing's own rule.
    std::vector<uint16_t> want;
    size_t stop = 0;
    for (int r; stop < limit && bytes[stop] != 0 && bytes[stop] != 0xFF &&
                (r = FramedRecordLength(&bytes[stop], int(limit - stop))) > 0;
         stop += size_t(r))
        want.push_back(uint16_t(r));
    // Room for every length the stretch can hold and the walks' spacing.
    std::vector<uint16_t> got(limit / 2 + 20);
    uint16_t* out = got.data();
    const unsigned char* end = NetLink::WalkShortRecords(bytes.data(), bytes.data() + limit, out, got.size());
    if (size_t(end - bytes.data()) != stop || size_t(out - got.data()) != want.size()) abort();
    for (size_t k = 0; k < want.size(); ++k)
        if (got[k] != want[k]) abort();
    return 0;
}
