// Arbitrary bytes as the help system's files: written inverted into a program
// folder and read back by the help readers (topic tree, folder texts,
// hyperlinks, a topic page), then the tree's rows selected and the page laid
// out. Nothing may be read outside the file's bytes, fields must stay within
// their limits and the layout within its line table.
//
// Input: the bytes the reader sees after inversion; the same bytes serve as
// every help file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "engine/WFile.h"
#include "windows/info/HelpData.h"
#include "windows/info/HelpTextView.h"
#include "windows/info/HelpTopicTree.h"

namespace {

char g_scratchDir[] = "/tmp/fuzz_help.XXXXXX";

void SetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!mkdtemp(g_scratchDir)) std::abort();
    std::filesystem::create_directories(std::string(g_scratchDir) + "/help");
    WFile::SetBaseDir(g_scratchDir);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_scratchDir, ec);
    });
}

bool WriteInverted(const char* name, const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    help::InvertBytes(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    return WriteWhole(std::string(g_scratchDir) + "/help/" + name, reinterpret_cast<const uint8_t*>(bytes.data()),
                      bytes.size());
}

void CheckTree(const help::TopicNode& node, int depth) {
    if (depth > help::kMaxDepth + 1) __builtin_trap();
    for (const auto& c : node.children) CheckTree(*c, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    SetUp();
    for (const char* name : {"help.txt", "desc.dat", "hyperlink.dat", "0001.dat"})
        if (!WriteInverted(name, data, size)) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The tree with its folder texts, read from the files.
    HelpTopicTree tree(true, 12, 37, nullptr, nullptr, 14);
    CheckTree(tree.root, 0);
    for (const auto& d : tree.descs)
        if (d.key.size() >= help::kDescKeySize || d.text.size() >= help::kDescTextSize) __builtin_trap();
    // Every row the clicks can reach, twice (open, then close).
    for (int pass = 0; pass < 2; ++pass)
        for (int row = 1; row <= 40; ++row) {
            tree.SelectRow(row);
            if (tree.title.size() >= help::kTitleSize) __builtin_trap();
        }
    (void)tree.GetHeight();
    tree.LoadPage(1);
    if (tree.page.size() >= help::kPageSize) __builtin_trap();

    for (const auto& l : help::ParseHyperlinkFile(text))
        if (l.name.size() >= help::kLinkNameSize || l.target.size() >= help::kLinkTargetSize) __builtin_trap();

    // Every link of the page, and the page's layout with two glyph widths.
    help::LinkMarkup link;
    for (size_t pos = 0; pos < text.size(); ++pos) {
        if (!help::ParseLinkMarkup(text, pos, link)) continue;
        if (link.end > text.size() || link.end <= pos || link.target.size() >= help::kMarkupTargetSize ||
            link.display.size() >= help::kMarkupDisplaySize)
            __builtin_trap();
        (void)help::TopicFileName(link.target.c_str());
    }
    HelpTextView view;
    for (int width : {0, 7}) {
        const int lines = view.Layout(
            tree.page, [width](uint32_t) { return width; }, 12);
        if (lines < 0 || lines >= HelpTextView::kMaxLines) __builtin_trap();
        for (int i = 0; i <= lines; ++i)
            if (size_t(view.LineStart(i)) > tree.page.size()) __builtin_trap();
    }
    return 0;
}
