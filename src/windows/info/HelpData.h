// HelpData: the help system's files and the parsers of their formats. Every
// help file is stored with each byte inverted; a reader takes the whole file,
// inverts it and parses the result:
//   help/help.txt       the topic tree: a root line, then one line per entry,
//                       its depth given by leading TABs; pages start with '#'
//                       and end in a four-digit page number "(0032)"
//   help/desc.dat       '#' key line, then the text line shown for a folder
//   help/hyperlink.dat  '#' name line, then the topic file it opens
//   help/%04d.dat       topic pages: text with link markup
//                       "<#RRGGBB,?target ...]display ...#"
// Lines end in CR LF. Every file is untrusted: sizes, depths, counts and field
// lengths are bounded, and nothing is read outside the bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace help {

constexpr size_t kPageSize = 10240;         // page text, terminator included
constexpr size_t kTitleSize = 256;          // page title, terminator included
constexpr size_t kFileNameLimit = 256;      // a topic file name of this many bytes is refused
constexpr size_t kTreeFileLimit = 1 << 20;  // larger tree, desc or link files are cut here
constexpr int kMaxDepth = 32;               // deeper entries are taken at this depth
constexpr int kMaxNodes = 4096;             // entries beyond are not read
constexpr size_t kDescKeySize = 100, kDescTextSize = 500;
constexpr size_t kLinkNameSize = 20, kLinkTargetSize = 100;
constexpr int kMaxDescEntries = 1024, kMaxHyperlinks = 1024;
constexpr size_t kMarkupTargetSize = 258, kMarkupDisplaySize = 50;

// Replaces every byte by its complement.
void InvertBytes(uint8_t* bytes, size_t size);
// Reads the member `path` (loose file or open pack; '\' read as '/') whole, at
// most `limit` bytes, and inverts it. False when it does not open.
bool LoadInverted(const char* path, size_t limit, std::string& out);

// The file a topic name opens: the name unchanged when its fourth-last byte is
// '.' or its third-last byte is 't', otherwise the name with ".dat"; a name of
// fewer than four bytes gets ".dat". Empty for a null name or one of 256 bytes
// or more.
std::string TopicFileName(const char* name);
// The number of a tree page's file, "help/NNNN.dat" (or with '\'; letters in
// any case), as the tree names its page rows; -1 for any other file name.
int TreePageNumber(std::string_view fileName);

// Copies at most cap - 1 bytes of `text` (never cutting a UTF-8 character).
std::string CutText(std::string_view text, size_t cap);

struct TopicNode {
    int page = -1;
    bool expanded = false;
    std::string name;
    std::vector<std::unique_ptr<TopicNode>> children;
};

// Parses an inverted help.txt into the root's children; returns the root
// title (the text from the first 'H' to the end of its line, empty when there
// is none, and then the root has no children).
std::string ParseTopicTree(std::string_view text, TopicNode& root);

struct DescEntry {
    std::string key;   // at most 99 bytes
    std::string text;  // at most 499 bytes
};
std::vector<DescEntry> ParseDescFile(std::string_view text);

struct Hyperlink {
    std::string name;    // at most 19 bytes
    std::string target;  // at most 99 bytes
};
// Reading ends at the first name of 20 bytes or more or target of 100 bytes or
// more; the entries before it stay.
std::vector<Hyperlink> ParseHyperlinkFile(std::string_view text);

// One link of a page: "<#" colour ',' skipped-byte target-word ... ']'
// display-word ... '#'.
struct LinkMarkup {
    uint32_t colour = 0;
    std::string target;   // at most 257 bytes; empty: an inert link
    std::string display;  // at most 49 bytes
    size_t end = 0;       // the position after the closing '#' (the text's end when missing)
};
// True when the text at `pos` starts a link ("<#"); fills `out`.
bool ParseLinkMarkup(std::string_view text, size_t pos, LinkMarkup& out);

// The width estimate of a link's display text before it is measured: half a
// font height per ASCII byte, a whole one per wider character.
int EstimateWidth(std::string_view display, int fontHeight);

}  // namespace help
