// The help window as the player sees it in the demo: the topic tree opened at
// its first page, the page with its two links, the title above it. Skipped when
// the demo data was not built or the font packages are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/TextTable.h"
#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "scene/HudCommon.h"
#include "support/DemoSet.h"
#include "support/GoldenPicture.h"
#include "support/TestFonts.h"
#include "support/WindowsFixture.h"
#include "ui/TextDraw.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/HelpData.h"
#include "windows/info/MenuHelp.h"

namespace {

class MenuHelpGoldenTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (!std::filesystem::exists(kDemoDir + "/menu/help.dat")) GTEST_SKIP() << "demo data not built";
        if (!test_fonts::FontsInstalled(true)) GTEST_SKIP() << "font packages not installed";
        WFile::SetBaseDir(kDemoDir);
        LoadTextTable((kDemoDir + "/menu/vl.dat").c_str());
        wrapped = test_fonts::MakeFont(13);
        bold = test_fonts::MakeFont(14, 0, 700);
        g_hudText.wrapped = wrapped.get();
        g_hudText.label_bold = bold.get();
    }
    void TearDown() override {
        g_hudText.wrapped = g_hudText.label_bold = nullptr;
        wrapped.reset();
        bold.reset();
        FreeTextTable();
        WindowFixture::TearDown();
    }
    std::unique_ptr<WFont> wrapped, bold;
};

TEST_F(MenuHelpGoldenTest, FirstPageWithItsLinks) {
    MenuHelp help(nullptr, 0, 0, 0, 0);
    ASSERT_EQ(help.w, 390);
    help.SetPos(5, 5);
    help.Show(true);
    // Open the root and the first folder, then its first page.
    for (int row : {1, 2, 3}) {
        const int y = help.y + MenuHelp::kTreeHitY + (row - 1) * help.tree->row_height + 2;
        help.OnLButtonDown(0, wintest::At(help.x + MenuHelp::kTreeHitX + 30, y));
    }
    ASSERT_EQ(help.tree->selected_page, 1);
    WCanvas canvas(400, 340);
    canvas.Clear(0);
    help.Draw(&canvas);
    int live = 0;
    for (const HelpLinkRecord& l : help.tree->links) live += l.width > 0 ? 1 : 0;
    EXPECT_EQ(live, 3);  // Moving, Keys and Settings
    golden::Check(golden::FromCanvas(canvas), "help_window_demo", "tests/windows/info/golden");
}

// A link shows one word (the markup reads its display text as a word): a
// demo page whose link names more loses the rest from the page and from the
// title the link opens. Every link also leads to a page of the demo.
TEST_F(MenuHelpGoldenTest, EveryDemoLinkShowsItsWholeTextAndOpensAPage) {
    int links = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kDemoDir + "/help")) {
        const std::string name = entry.path().filename().string();
        if (name.size() != 8 || name.find_first_not_of("0123456789") != 4) continue;
        SCOPED_TRACE(name);
        std::string page;
        ASSERT_TRUE(help::LoadInverted(("help/" + name).c_str(), help::kPageSize - 1, page));
        for (size_t at = page.find("<#"); at != std::string::npos; at = page.find("<#", at + 1)) {
            help::LinkMarkup m;
            ASSERT_TRUE(help::ParseLinkMarkup(page, at, m));
            const size_t close = page.find(']', at);
            ASSERT_NE(close, std::string::npos);
            ASSERT_GT(m.end, close + 1);
            std::string_view written(page.data() + close + 1, m.end - 1 - (close + 1));
            while (!written.empty() && written.front() == ' ') written.remove_prefix(1);
            while (!written.empty() && written.back() == ' ') written.remove_suffix(1);
            EXPECT_EQ(m.display, written);
            std::string target;
            EXPECT_TRUE(help::LoadInverted(help::TopicFileName(m.target.c_str()).c_str(), help::kPageSize - 1, target))
                << m.target;
            ++links;
        }
    }
    EXPECT_GE(links, 5);
}

// The Keys page names each bar with its keys: the circles of the shortcut bar
// answer 1 to 0 (and Q to F, Z, X), the key strip at the bottom left F1 to F10
// (the page gave F1 to F10 to the shortcut bar, whose circles F1 never fires).
TEST_F(MenuHelpGoldenTest, TheKeysPageNamesEachBarWithItsKeys) {
    std::string page;
    ASSERT_TRUE(help::LoadInverted("help/0003.dat", help::kPageSize - 1, page));
    const struct {
        const char* keys;  // how a line of the page starts
        const char* bar;   // the bar the line must name
    } rows[] = {{"1 to 0 - ", "shortcut bar"}, {"F1 to F10 - ", "key strip"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.keys);
        const size_t at = page.find(std::string("\n") + r.keys);
        ASSERT_NE(at, std::string::npos);
        const std::string line = page.substr(at + 1, page.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find(r.bar), std::string::npos) << line;
    }
}

// Every row of the demo's topic tree shows its whole name: the tree, 102
// pixels wide, cut "Assistant skills" to "Assistant skil".
TEST_F(MenuHelpGoldenTest, EveryTopicNameFitsTheTree) {
    MenuHelp help(nullptr, 0, 0, 0, 0);
    ASSERT_NE(help.font, nullptr);
    const HelpTextView::Measure measure = FontMeasure(help.font);
    auto iconWidth = [&](int frame) {
        const auto* f = help.icons.Frame(frame);
        return f ? f->GetW() : 0;
    };
    int rows = 0;
    std::function<void(const help::TopicNode&, int)> walk = [&](const help::TopicNode& node, int depth) {
        const std::string name = help.tree->ShownName(node);
        SCOPED_TRACE(name);
        // The row's text stops before a letter that starts within a clipping
        // step of the tree's edge (DrawClippedText).
        int width = 0, lastStart = 0;
        for (int at = 0; at < int(name.size());) {
            lastStart = width;
            width += measure(DecodeUtf8Char(name.c_str(), &at));
        }
        const bool page = node.children.empty() && &node != &help.tree->root;
        const int left = depth * HelpTopicTree::kIndent + std::max(iconWidth(page ? 2 : 0), iconWidth(1)) + 2;
        EXPECT_LT(left + lastStart + kClippedTextStep, HelpTopicTree::kWidth);
        EXPECT_LE(left + width, HelpTopicTree::kWidth);
        ++rows;
        for (const auto& c : node.children) walk(*c, depth + 1);
    };
    walk(help.tree->root, 0);
    EXPECT_GE(rows, 20);
}

}  // namespace
