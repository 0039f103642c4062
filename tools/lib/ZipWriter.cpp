#include "ZipWriter.h"

#include <zlib.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {
constexpr uint16_t kMethodStore = 0;
constexpr uint16_t kMethodDeflate = 8;
constexpr uint16_t kVersion = 20;  // 2.0: deflate, folders
constexpr uint16_t kFlagUtf8 = 0x0800;
constexpr uint16_t kDosTime = 0;
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
constexpr size_t kMaxEntries = 0xFFFF;
constexpr uint64_t kMaxSize = 0xFFFFFFFFull;

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

uint16_t FlagsFor(const std::string& name) {
    for (unsigned char c : name)
        if (c >= 0x80) return kFlagUtf8;
    return 0;
}

// Raw deflate (no zlib header), as zip stores it. false when zlib fails.
bool Deflate(const void* data, size_t size, std::vector<uint8_t>& out) {
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    out.resize(deflateBound(&zs, uLong(size)) + 16);
    zs.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    zs.avail_in = uInt(size);
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    int rc = deflate(&zs, Z_FINISH);
    size_t produced = zs.total_out;
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) return false;
    out.resize(produced);
    return true;
}
}  // namespace

uint32_t ZipWriter::Crc32(const void* data, size_t size, uint32_t crc) {
    const auto* p = static_cast<const Bytef*>(data);
    uLong c = crc;
    while (size > 0) {
        uInt chunk = size > (1u << 30) ? (1u << 30) : uInt(size);
        c = crc32(c, p, chunk);
        p += chunk;
        size -= chunk;
    }
    return uint32_t(c);
}

bool ZipWriter::Add(const std::string& rawName, const void* data, size_t size, Method method) {
    std::string name = rawName;
    for (char& c : name)
        if (c == '\\') c = '/';
    if (name.empty() || name.front() == '/' || name.size() > 0xFFFF) return false;
    if (names_.count(name)) return false;
    if (entries_.size() >= kMaxEntries || uint64_t(size) > kMaxSize) return false;
    if (size > 0 && data == nullptr) return false;
    if (uint64_t(size) > std::numeric_limits<uInt>::max()) method = Method::Store;

    Entry e;
    e.name = name;
    e.size = uint32_t(size);
    e.crc = Crc32(data, size);

    std::vector<uint8_t> packed;
    const uint8_t* payload = static_cast<const uint8_t*>(data);
    size_t payloadSize = size;
    e.method = kMethodStore;
    if (method != Method::Store) {
        if (!Deflate(data, size, packed)) return false;
        if (method == Method::Deflate || packed.size() < size) {
            e.method = kMethodDeflate;
            payload = packed.data();
            payloadSize = packed.size();
        }
    }
    if (uint64_t(body_.size()) + 30 + name.size() + payloadSize > kMaxSize) return false;
    e.compressed = uint32_t(payloadSize);
    e.offset = uint32_t(body_.size());

    Put32(body_, 0x04034b50);
    Put16(body_, kVersion);
    Put16(body_, FlagsFor(name));
    Put16(body_, e.method);
    Put16(body_, kDosTime);
    Put16(body_, kDosDate);
    Put32(body_, e.crc);
    Put32(body_, e.compressed);
    Put32(body_, e.size);
    Put16(body_, uint16_t(name.size()));
    Put16(body_, 0);
    body_.insert(body_.end(), name.begin(), name.end());
    if (payloadSize) body_.insert(body_.end(), payload, payload + payloadSize);

    names_.insert(name);
    entries_.push_back(std::move(e));
    return true;
}

std::vector<uint8_t> ZipWriter::Finish() const {
    std::vector<uint8_t> out = body_;
    const uint32_t dirOffset = uint32_t(out.size());
    for (const Entry& e : entries_) {
        Put32(out, 0x02014b50);
        Put16(out, kVersion);  // made by: MS-DOS attributes, version 2.0
        Put16(out, kVersion);
        Put16(out, FlagsFor(e.name));
        Put16(out, e.method);
        Put16(out, kDosTime);
        Put16(out, kDosDate);
        Put32(out, e.crc);
        Put32(out, e.compressed);
        Put32(out, e.size);
        Put16(out, uint16_t(e.name.size()));
        Put16(out, 0);  // extra
        Put16(out, 0);  // comment
        Put16(out, 0);  // disk
        Put16(out, 0);  // internal attributes
        Put32(out, 0);  // external attributes
        Put32(out, e.offset);
        out.insert(out.end(), e.name.begin(), e.name.end());
    }
    const uint32_t dirSize = uint32_t(out.size() - dirOffset);
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, uint16_t(entries_.size()));
    Put16(out, uint16_t(entries_.size()));
    Put32(out, dirSize);
    Put32(out, dirOffset);
    Put16(out, 0);
    return out;
}

bool ZipWriter::WriteFile(const std::string& path) const {
    std::vector<uint8_t> bytes = Finish();
    std::string tmp = path + ".tmp" + std::to_string(getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}
