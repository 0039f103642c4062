// Arbitrary bytes as the plain-text data tables that no other target reads: the
// map number and link files with route searches, a map's jump file, the body
// part order tables, the product list and its names, the two banned-word
// lists with texts to mask, and the chat window's answer file with a question. Nothing may be read or written out of bounds, every
// route and table stays within its limits, and every text stays terminated.
//
// Input: byte 0 picks the reader; the rest is split at NUL bytes into the files
// that reader takes (a missing one is empty).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/BanFilter.h"
#include "platform/WritableDir.h"
#include "scene/CharOrderTable.h"
#include "scene/MapGraph.h"
#include "windows/character/ProductTable.h"
#include "windows/social/MenuChatWnd.h"

namespace {

char g_scratchDir[] = "/tmp/fuzz_plain_tables.XXXXXX";

// The product reader notes each broken line in the state folder's log: that
// folder is one that does not exist, so that nothing is written.
void SetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!mkdtemp(g_scratchDir)) std::abort();
    const std::string none = std::string(g_scratchDir) + "/none";
    UseUserFolders({none, none, none});
    std::atexit([] { rmdir(g_scratchDir); });
}

std::vector<std::string> Split(const uint8_t* data, size_t size, size_t parts) {
    std::vector<std::string> out(parts);
    size_t k = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && k + 1 < parts) {
            ++k;
            continue;
        }
        out[k].push_back(char(data[i]));
    }
    return out;
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void MapLinks(const std::vector<std::string>& f, uint8_t pick) {
    MapGraph g;
    g.LoadFromText(f[0], f[1]);
    Check(g.map_count >= 0 && g.map_count <= MapGraph::kMaxMaps);
    const int n = g.map_count;
    for (int k = 0; k < 8 && n > 0; ++k) {
        const int from = (pick + k * 37) % (n + 2) - 1, to = (pick * 7 + k * 53) % (n + 2) - 1;
        const bool found = g.FindRoute(from, to);
        Check(g.route_length >= 0 && g.route_length <= MapGraph::kMaxMaps);
        Check(!found || g.route_length >= 2);
        (void)g.Linked(from, to);
    }
}

void JumpFile(const std::vector<std::string>& f, uint8_t pick) {
    int x = 0, y = 0;
    (void)FindJumpCell(f[0], int(pick), &x, &y);
    char name[16];
    JumpFileName(int(pick) * 997, name, sizeof name);
    Check(strnlen(name, sizeof name) < sizeof name);
}

void OrderTables(const std::vector<std::string>& f, uint8_t pick) {
    const bool old = pick & 1;
    CharOrderTable t(old ? nullptr : f[0].c_str(), old ? nullptr : f[1].c_str(), old ? nullptr : f[2].c_str(),
                     old ? f[0].c_str() : nullptr);
    for (int k = 0; k < 64; ++k) {
        int32_t order[9];
        for (int i = 0; i < 9; ++i) order[i] = i;
        const int a = (pick + k) % 13, frame = (k * 7) % 42 - 1, dir = k % 10 - 1, kind = k % 3;
        if (old) {
            t.LookupOld(10000 + 100 * (k % 4), k % 25, a, kind, frame, dir, order);
        } else {
            t.LookupNew(1 + (k * 151) % 2000, k % 10, k % 9 - 1, a, kind, frame, dir, order);
            t.LookupTwoPart(k % 3, k % 8, a - 1, frame, dir, order);
        }
        for (int i = 0; i < 9; ++i) Check(order[i] >= 0 && order[i] <= 8);
    }
}

void Products(const std::vector<std::string>& f) {
    ProductTable t;
    t.ParseList(f[0]);
    Check(t.entries.size() <= ProductTable::kMaxEntries);
    t.ApplyNames(f[1]);
    if (!t.entries.empty()) t.SetDesc(t.entries.front().id, f[2]);
    for (const ProductEntry& e : t.entries) {
        Check(strnlen(e.name, sizeof e.name) < sizeof e.name);
        Check(strnlen(e.desc, sizeof e.desc) < sizeof e.desc);
    }
}

void BannedWords(const std::vector<std::string>& f, uint8_t pick) {
    BanFilter words(pick % 20);
    words.LoadBytes(reinterpret_cast<const uint8_t*>(f[0].data()), f[0].size());
    size_t count = 0;
    for (const auto& bucket : words.buckets)
        for (const std::string& w : bucket) {
            Check(!w.empty() && w.size() <= size_t(BanFilter::kMaxWord));
            ++count;
        }
    Check(count <= BanFilter::kMaxWords);
    std::string text = f[1];
    (void)words.Match(text.data());
    BanStrFilter list(nullptr);
    list.SetList(reinterpret_cast<const uint8_t*>(f[2].data()), f[2].size());
    list.mask_char = char(pick);
    text = f[1];
    list.Mask(text.data());
}

void Answers(const std::vector<std::string>& f) {
    const std::vector<AnswerKeyword> keywords = MenuChatWnd::ParseAnswerFile(f[0]);
    Check(keywords.size() <= MenuChatWnd::kMaxKeywords);
    size_t lines = 0;
    for (const AnswerKeyword& k : keywords) {
        Check(k.keyword.size() <= MenuChatWnd::kKeywordMax);
        for (const std::string& a : k.answers) Check(a.size() <= MenuChatWnd::kAnswerLineMax);
        lines += k.answers.size();
        (void)MenuChatWnd::ContainsKeyword(f[1], k.keyword);
    }
    Check(lines <= MenuChatWnd::kMaxAnswerLines);
    const std::vector<std::string> pieces = MenuChatWnd::CutPieces(f[1]);
    Check(!pieces.empty() && pieces.size() <= size_t(MenuChatWnd::kMaxPieces));
    for (const std::string& p : pieces) Check(p.size() < MenuChatWnd::kPieceSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 256 * 1024) return 0;
    SetUp();
    const uint8_t which = data[0] % 6, pick = uint8_t(data[0] / 6);
    const std::vector<std::string> f = Split(data + 1, size - 1, 3);
    switch (which) {
        case 0: MapLinks(f, pick); break;
        case 1: JumpFile(f, pick); break;
        case 2: OrderTables(f, pick); break;
        case 3: Products(f); break;
        case 4: BannedWords(f, pick); break;
        default: Answers(f); break;
    }
    return 0;
}
