#include "core/IniReader.h"

#include <cstring>
#include <vector>

#include "engine/WFile.h"

IniReader::~IniReader() = default;

void IniReader::Close() {
    text.reset();
    size = 0;
    sections.reset();
    section_count = 0;
}

bool IniReader::OpenBytes(const void* bytes, size_t n) {
    Close();
    if (!bytes && n) return false;
    text = std::make_unique<char[]>(n ? n : 1);
    if (n) std::memcpy(text.get(), bytes, n);
    size = n;
    IndexSections();
    return true;
}

bool IniReader::Open(const char* path) {
    Close();
    if (!path) return false;
    WFile f;
    if (f.Open(path) != 0) return false;
    std::vector<uint8_t> bytes(f.GetSize());
    size_t got = bytes.empty() ? 0 : f.Read(bytes.data(), bytes.size());
    f.Close();
    return OpenBytes(bytes.data(), got);
}

size_t IniReader::NextLine(size_t pos) const {
    while (pos < size && text[pos] != '\n') ++pos;
    return pos < size ? pos + 1 : size;
}

void IniReader::IndexSections() {
    sections.reset();
    section_count = 0;
    size_t count = 0;
    for (size_t p = 0; p < size; p = NextLine(p))
        if (text[p] == '[') ++count;
    if (!count) return;
    sections = std::make_unique<size_t[]>(count);
    for (size_t p = 0; p < size; p = NextLine(p))
        if (text[p] == '[') sections[section_count++] = p + 1;
}

long IniReader::FindSection(const char* name) const {
    if (!text || !name) return -1;
    size_t want = std::strlen(name);
    for (size_t i = 0; i < section_count; ++i) {
        size_t start = sections[i], end = start;
        while (end < size && text[end] != ']' && text[end] != '\n') ++end;
        size_t len = end - start;
        bool closed = end < size && text[end] == ']';
        if (!closed && len && text[start + len - 1] == '\r') --len;
        if (len == want && std::memcmp(text.get() + start, name, want) == 0) return long(start);
    }
    return -1;
}

long IniReader::FindKey(size_t sectionOffset, const char* key) const {
    if (!text || !key) return -1;
    size_t klen = std::strlen(key);
    for (size_t p = NextLine(sectionOffset); p < size; p = NextLine(p)) {
        if (text[p] == '[') return -1;
        if (p + klen < size && std::memcmp(text.get() + p, key, klen) == 0 && text[p + klen] == '=')
            return long(p + klen + 1);
    }
    return -1;
}

bool IniReader::GetValue(const char* section, const char* key, char* buffer, size_t bufSize) const {
    if (!text || !buffer || bufSize == 0) return false;
    long s = FindSection(section);
    if (s < 0) return false;
    long v = FindKey(size_t(s), key);
    if (v < 0 || size_t(v) >= size) return false;
    std::memset(buffer, 0, bufSize);
    size_t n = 0;
    for (size_t p = size_t(v); p < size && text[p] != '\n' && n < bufSize; ++p) buffer[n++] = text[p];
    if (n > 0 && buffer[n - 1] == '\r') buffer[--n] = '\0';
    if (n == bufSize) buffer[bufSize - 1] = '\0';
    return true;
}
