#include "net/BanFilter.h"

#include <cstring>

#include "core/ReadPackFile.h"
#include "engine/WFile.h"

BanFilter* g_banFilter = nullptr;

namespace {

// Bytes of the character that starts with `lead` (UTF-8); a stray byte is one.
int CharStep(uint8_t lead) {
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    return 1;
}

// The longest start of `word` of at most `limit` bytes that ends on a whole character.
size_t CutToCharacters(const char* word, size_t length, size_t limit) {
    if (length <= limit) return length;
    size_t at = 0;
    while (at < length) {
        size_t step = size_t(CharStep(uint8_t(word[at])));
        if (at + step > limit) break;
        at += step;
    }
    return at;
}

}  // namespace

BanFilter::BanFilter(int count) : bucket_count(count <= 0 ? 10 : count) { buckets.resize(size_t(bucket_count)); }

BanFilter::~BanFilter() = default;

bool BanFilter::Load(const char* list_path) {
    if (!list_path) return false;
    std::string bytes;
    size_t length = 0;
    if (!ReadPackFile(list_path, bytes, length) || bytes.size() < kMinListSize) return false;
    LoadBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

void BanFilter::LoadBytes(const uint8_t* bytes, size_t size) {
    if (!bytes) return;
    std::string plain(size, '\0');
    for (size_t i = 0; i < size; ++i) plain[i] = char(~bytes[i]);
    size_t words = 0;
    for (const auto& bucket : buckets) words += bucket.size();
    size_t at = 0;
    while (at < size && words < kMaxWords) {
        size_t end = at;
        while (end < size && plain[end] != '\r' && plain[end] != '\n' && plain[end] != '\0') ++end;
        size_t length = CutToCharacters(plain.data() + at, end - at, kMaxWord);
        if (length > 0) {
            std::string word = plain.substr(at, length);
            uint8_t b0 = uint8_t(word[0]);
            uint8_t b1 = word.size() > 1 ? uint8_t(word[1]) : 0;
            buckets[size_t(Hash(b0, b1))].push_back(std::move(word));
            ++words;
        }
        at = end;
        while (at < size && (plain[at] == '\r' || plain[at] == '\n' || plain[at] == '\0')) ++at;
    }
}

int BanFilter::Match(char* text) const {
    if (!text) return 1;
    const size_t length = std::strlen(text);
    if (length < 4) return 1;
    const size_t last = length - 4;
    for (size_t i = 0; i <= last; i += size_t(CharStep(uint8_t(text[i])))) {
        const auto& bucket = buckets[size_t(Hash(uint8_t(text[i]), uint8_t(text[i + 1])))];
        for (const std::string& word : bucket) {
            if (word.size() > length - i) continue;
            if (std::memcmp(text + i, word.data(), word.size()) == 0) {
                std::memset(text + i, '*', word.size());
                return 0;
            }
        }
    }
    return 1;
}

BanStrFilter::BanStrFilter(const char* list_path) : path(list_path) {
    words.assign(1, '\0');
    std::vector<uint8_t> bytes;
    if (list_path && WFile::Load(list_path, bytes)) SetList(bytes.data(), bytes.size());
}

BanStrFilter::~BanStrFilter() = default;

void BanStrFilter::SetList(const uint8_t* bytes, size_t size) {
    words.assign(size + 1, '\0');
    for (size_t i = 0; bytes && i < size; ++i) words[i] = char(~bytes[i]);
    words_len = int(std::strlen(words.data()));
}

bool BanStrFilter::NextWord(int& start, int& length) {
    const char sep = separators.empty() ? '*' : separators[0];
    while (cursor < words_len && words[size_t(cursor)] == sep) ++cursor;
    if (cursor >= words_len) return false;
    start = cursor;
    while (cursor < words_len && words[size_t(cursor)] != sep) ++cursor;
    length = cursor - start;
    return true;
}

void BanStrFilter::Mask(char* text) {
    if (!text) return;
    const size_t n = std::strlen(text);
    cursor = 0;
    int start = 0, m = 0;
    while (NextWord(start, m)) {
        const char* w = words.data() + start;
        const size_t len = size_t(m);
        // One pass over the text: a failed partial match starts again at the byte
        // where it failed.
        size_t j = 0;
        for (size_t i = 0; i < n; ++i) {
            if (j == 0 && i + len > n) break;
            if (text[i] != w[j]) {
                j = 0;
                if (text[i] != w[0]) continue;
            }
            if (++j == len) {
                std::memset(text + i + 1 - len, mask_char, len);
                j = 0;
            }
        }
    }
}
