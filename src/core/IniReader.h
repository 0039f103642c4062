// IniReader: a "[section]" / "key=value" text read whole from the data packs (map
// settings, the world map). Matching is exact and case-sensitive; there is no
// trimming, no comment syntax and no escaping.
#pragma once
#include <cstddef>
#include <memory>

class IniReader {
public:
    IniReader() = default;
    ~IniReader();
    IniReader(const IniReader&) = delete;
    IniReader& operator=(const IniReader&) = delete;

    // Loads a member of the open data packs; false (reader left empty) when it is
    // missing.
    bool Open(const char* path);
    // Loads a text held in memory (the bytes are copied).
    bool OpenBytes(const void* bytes, size_t size);
    // Copies the value of [section] key into buffer (at most size - 1 characters,
    // always terminated). false when nothing is loaded or the key is not found.
    bool GetValue(const char* section, const char* key, char* buffer, size_t size) const;
    // Frees and empties the reader; it can be opened again.
    void Close();

    // Offset after the next line feed at or after pos, or the size.
    size_t NextLine(size_t pos) const;
    void IndexSections();
    // The section's offset (just after its '['), or -1.
    long FindSection(const char* name) const;
    // The value's offset of the key inside the section, or -1.
    long FindKey(size_t sectionOffset, const char* key) const;

    std::unique_ptr<char[]> text;  // not terminated
    size_t size = 0;
    std::unique_ptr<size_t[]> sections;
    size_t section_count = 0;
};
