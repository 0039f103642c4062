// ZipWriter: builds a zip archive (stored or deflated members, CRC-32) in memory
// and hands it back as bytes or writes it to a file. Used by the pack builder and
// by tests that need data packs. No zip64: at most 65,535 members and sizes below
// 4 GiB. Member times are fixed (1980-01-01 00:00) so that the same input always
// gives the same archive.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class ZipWriter {
public:
    enum class Method {
        Store,    // kept as is
        Deflate,  // always deflated
        Auto,     // deflated, unless that is not smaller
    };

    // Adds a member. The name is written with '/' between folders ('\' is turned
    // into '/'). Returns false for an empty or absolute name, a name given twice,
    // or when the archive limits are reached.
    bool Add(const std::string& name, const void* data, size_t size, Method method = Method::Auto);
    bool Add(const std::string& name, const std::string& text, Method method = Method::Auto) {
        return Add(name, text.data(), text.size(), method);
    }
    bool Add(const std::string& name, const std::vector<uint8_t>& bytes, Method method = Method::Auto) {
        return Add(name, bytes.data(), bytes.size(), method);
    }

    size_t Count() const { return entries_.size(); }

    // The finished archive (members so far, central directory and end record).
    // The writer can go on taking members afterwards.
    std::vector<uint8_t> Finish() const;
    // Writes the finished archive to a file (through a temporary file and a
    // rename). true on success.
    bool WriteFile(const std::string& path) const;

    // CRC-32 as zip uses it (polynomial 0xEDB88320).
    static uint32_t Crc32(const void* data, size_t size, uint32_t crc = 0);

private:
    struct Entry {
        std::string name;
        uint16_t method = 0;
        uint32_t crc = 0;
        uint32_t compressed = 0;
        uint32_t size = 0;
        uint32_t offset = 0;  // of the local header within body_
    };
    std::vector<Entry> entries_;
    std::unordered_set<std::string> names_;
    std::vector<uint8_t> body_;  // local headers and member data
};
