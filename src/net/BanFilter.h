// The banned-word filters.
//
// BanFilter masks banned words in the chat and login lines the client sends; its
// list ("menu/share/newmap.txt") is indexed by the first two bytes of each word.
// BanStrFilter masks every listed word in texts that windows receive or that the
// player types; its lists are '*'-separated. Every list is stored with each byte
// inverted and is inverted back when read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BanFilter {
public:
    static constexpr int kMaxWord = 29;           // longer words are cut to this
    static constexpr size_t kMinListSize = 1000;  // a shorter list counts as missing
    // Words past this many are dropped: each costs a string, and every line sent
    // is compared with the words of its bucket at each of its bytes.
    static constexpr size_t kMaxWords = size_t(1) << 16;

    // bucket_count of 0 or less becomes 10.
    explicit BanFilter(int bucket_count);
    virtual ~BanFilter();

    // Reads the list (a loose file in the program folder, or the member of the open
    // data packs) of 1,000 bytes or more, and indexes it. False when it cannot be read.
    bool Load(const char* path);
    // Indexes a list as stored (bytes inverted). Lines end at CR, LF or NUL; empty
    // lines are skipped, and so is every word once kMaxWords are indexed.
    void LoadBytes(const uint8_t* bytes, size_t size);
    // Finds the first banned word in a NUL-terminated text and overwrites it with
    // '*'. 0 when it masked a word, 1 when it found none. No match starts in the
    // text's last three bytes.
    int Match(char* text) const;

    std::vector<std::vector<std::string>> buckets;
    int bucket_count;

private:
    int Hash(uint8_t b0, uint8_t b1) const { return (b0 * 16 + b1) % bucket_count; }
};

class BanStrFilter {
public:
    // Reads the list `path` from the open data packs; a missing member gives an
    // empty list. The path is kept by pointer, as given.
    explicit BanStrFilter(const char* path);
    virtual ~BanStrFilter();

    // Indexes a list as stored (bytes inverted), replacing the current one.
    void SetList(const uint8_t* bytes, size_t size);
    // Overwrites every occurrence of every listed word in `text` with mask_char.
    void Mask(char* text);

    std::string separators = "*";
    int separator_len = 1;
    std::vector<char> words;  // the list, inverted back, NUL-terminated
    int words_len = 0;
    const char* path = nullptr;
    char mask_char = '*';
    int cursor = 0;

private:
    // The next word from `cursor` on: its start and length; false when none is left.
    bool NextWord(int& start, int& length);
};

// The filter of the sent lines, made by the application at start (default mode only).
extern BanFilter* g_banFilter;
