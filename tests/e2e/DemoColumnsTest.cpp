// Texts that keep to their columns and frames, met in the demo as a player
// meets them: a battle's ranking of ten, whose last rank has two digits, and
// the guild skill page's research menu, whose items are longer than the menu
// guessed from their letter count.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoClientFixture.h"
#include "engine/WCanvas.h"
#include "support/DrawnGlyphs.h"
#include "ui/PopupMenu.h"
#include "windows/info/MenuBfList.h"
#include "windows/social/MenuOrg.h"

namespace {

using namespace demo_client;

constexpr int32_t kEdda = 0xbbb, kMira = 3001;

class DemoColumnsTest : public DemoClientFixture {
protected:
    std::string ServerScript() override {
        std::string script = DemoClientFixture::ServerScript();
        // Edda's battle ranks ten: five more rows after the demo's five.
        const std::string last = "textz:\"Lina|Lanterns|Herbalist\"\n";
        const size_t at = script.find(last);
        EXPECT_NE(at, std::string::npos) << "the demo's battle has no row for Lina";
        if (at == std::string::npos) return script;
        std::string more;
        for (int rank = 6; rank <= MenuBfList::kRankRows; ++rank)
            more += "  send 165 u8:7 s32:" + std::to_string(rank) + " s32:1 s32:1 textz:\"Ulf|Lanterns|Guard\"\n";
        return script.insert(at + last.size(), more);
    }
    GameWindows& W() { return *g_game->windows; }
};

// The drawn glyphs that spell `text` (blanks left out on both sides), the
// first starting within [x0, x1] on a row between `top` and `bottom`; empty
// for none. (Glyphs behind a window are recorded too: only a whole run counts.)
std::vector<DrawnGlyphs::Glyph> FindRun(const DrawnGlyphs& drawn, const std::string& text, int x0, int x1, int top,
                                        int bottom) {
    const std::string want = DrawnGlyphs::Inked(text);
    const auto& g = drawn.glyphs;
    for (size_t k = 0; !want.empty() && k < g.size(); ++k) {
        if (g[k].x < x0 || g[k].x > x1 || g[k].y < top || g[k].y + g[k].h > bottom) continue;
        std::vector<DrawnGlyphs::Glyph> run;
        for (size_t j = k; j < g.size() && run.size() < want.size(); ++j) {
            if (g[j].code == ' ') continue;
            if (g[j].code != uint8_t(want[run.size()])) break;
            run.push_back(g[j]);
        }
        if (run.size() == want.size()) return run;
    }
    return {};
}

// Every rank of the battle's ranking ends before its row's name begins.
TEST_F(DemoColumnsTest, ABattleRankOfTwoDigitsEndsBeforeItsName) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    // Edda's board stands down the south-east street.
    ASSERT_NO_FATAL_FAILURE(WalkTo(59, 36, "past the smithy"));
    ASSERT_NO_FATAL_FAILURE(WalkTo(62, 33, "down the south-east street"));
    DrawnGlyphs drawn;
    ASSERT_NO_FATAL_FAILURE(Talk(kEdda, "look bbb#", 6, "talk bbb# war", 1));
    ASSERT_NO_FATAL_FAILURE(Choose(4, 0, "talk bbb# battle", 11));
    ASSERT_TRUE(FramesUntil([&] {
        return W().bf_list && W().bf_list->IsShown() && W().bf_list->rows_filled == MenuBfList::kRankRows;
    })) << "the ranking of ten never showed";
    Frames(2);
    const MenuBfList& board = *W().bf_list;
    const WCanvas& canvas = *g_app->CurrentCanvas();
    const int left = canvas.OriginX() + board.x;
    for (int r = 0; r < MenuBfList::kRankRows; ++r) {
        const std::string rank = board.rows[r][0], name = board.rows[r][1];
        SCOPED_TRACE("rank " + rank + ", " + name);
        const int top = canvas.OriginY() + board.y + 300 + 16 * r;
        // The rank, then the name: drawn one after the other.
        const auto run = FindRun(drawn, rank + name, left, left + 40, top - 2, top + 20);
        ASSERT_FALSE(run.empty()) << "the row was not drawn on the board";
        const DrawnGlyphs::Glyph &lastDigit = run[rank.size() - 1], &firstLetter = run[rank.size()];
        EXPECT_LT(lastDigit.x + lastDigit.w, firstLetter.x) << "the rank runs into the name";
    }
}

// The guild skill page's research menu holds its items within its frame.
TEST_F(DemoColumnsTest, TheResearchMenuHoldsItsItemsWithinItsFrame) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    ASSERT_NO_FATAL_FAILURE(Talk(kMira, "look bb9#", 3, "talk bb9# guild", 5));
    MenuOrg& org = *W().org;
    ASSERT_TRUE(FramesUntil([&] { return org.IsShown(); }));
    Click(org.x + 150, org.y + 35);
    ASSERT_TRUE(FramesUntil([&] { return org.page == MenuOrg::kSkillsPage && org.skills[5].id != 0; }));
    ASSERT_GE(org.own_rank, 8) << "the hero may not choose research";
    RightClick(org.x + 60, org.y + 69 + 8);
    PopupMenu& skills = *org.skill_menu;
    ASSERT_TRUE(FramesUntil([&] { return skills.IsOpen(); })) << "no skill menu";
    DrawnGlyphs drawn;
    Move(skills.x + 20, skills.y + skills.row_height / 2);
    PopupMenu& research = *org.research_menu;
    ASSERT_TRUE(FramesUntil([&] { return research.IsOpen(); })) << "the research menu did not open";
    Frames(2);
    const WCanvas& canvas = *g_app->CurrentCanvas();
    const int left = canvas.OriginX() + research.x, top = canvas.OriginY() + research.y;
    for (int i = 0; i < research.GetCount(); ++i) {
        const std::string item = research.GetText(i);
        SCOPED_TRACE(item);
        const int rowTop = top + i * research.row_height;
        const auto run =
            FindRun(drawn, item, left, left + PopupMenu::kTextInset + 4, rowTop, rowTop + 2 * research.row_height);
        ASSERT_FALSE(run.empty()) << "the item was not drawn in its row";
        const DrawnGlyphs::Glyph& last = run.back();
        EXPECT_LE(last.x + last.w, left + research.FrameWidth()) << "its end stands past the frame's right edge";
    }
}

}  // namespace
