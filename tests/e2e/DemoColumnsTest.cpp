// Texts that keep to their columns and frames and read on their ground, met
// in the demo as a player meets them: a battle's ranking of ten, whose last
// rank has two digits; the guild skill page's research menu, whose items are
// longer than the menu guessed from their letter count; the character
// sheet's list of titles, over the sheet's light title bar and its picture.
// (Every frame is also judged by the frame checks: a text of too little
// contrast with its ground fails there.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "DemoClientFixture.h"
#include "engine/WCanvas.h"
#include "support/DrawnGlyphs.h"
#include "ui/PopupMenu.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/OrgPages.h"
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
        script.insert(at + last.size(), more);
        // The hero holds two titles.
        const std::string enter = "  game enter\n";
        const size_t hero = script.find(enter);
        EXPECT_NE(hero, std::string::npos) << "the demo's scene has no entry";
        if (hero != std::string::npos)
            script.insert(hero + enter.size(), std::string("  send 162 u8:1 text4:\"T001\" textz:\"") + kTitles[0] +
                                                   "\"\n  send 162 u8:1 text4:\"T002\" textz:\"" + kTitles[1] + "\"\n");
        return script;
    }
    static constexpr const char* kTitles[2] = {"Keeper of the Lantern", "Friend of the Mill"};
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
            // A letter's shadow (the same letter again a pixel aside) is read once.
            if (!run.empty() && g[j].code == run.back().code && std::abs(g[j].x - run.back().x) == 1 &&
                std::abs(g[j].y - run.back().y) == 1)
                continue;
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

// The title list opens framed beside the sheet's title bar: every title
// reads on it, and a row chosen shows that title.
TEST_F(DemoColumnsTest, TheTitleListReadsOverTheSheet) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    MainBarButton("prop");
    ASSERT_TRUE(FramesUntil([&] { return W().person && W().person->IsShown() && W().person->CurrentPage() == 0; }))
        << "no sheet";
    MenuPerson& sheet = *W().person;
    ASSERT_NE(sheet.titles, nullptr) << "no title button";
    DrawnGlyphs drawn;
    // The button hangs past the sheet's right edge: pressed where it shows.
    const ControlGeom& button = sheet.titles->geom;
    ASSERT_LT(sheet.x + button.x + 6, 800) << "the title button lies off the screen";
    Click(sheet.x + button.x + 6, sheet.y + button.y + button.h / 2);
    OrgPages& org = *sheet.org;
    ASSERT_TRUE(FramesUntil([&] { return org.TitlesOpen(); })) << "the title list did not open";
    Frames(3);
    const WCanvas& canvas = *g_app->CurrentCanvas();
    for (int row = 1; row <= 2; ++row) {
        SCOPED_TRACE(kTitles[row - 1]);
        const int top = canvas.OriginY() + sheet.y + OrgPages::kTitleY + row * OrgPages::kTitleRowHeight;
        const int left = canvas.OriginX() + sheet.x + OrgPages::kTitleX;
        EXPECT_FALSE(FindRun(drawn, kTitles[row - 1], left, left + 8, top, top + 2 * OrgPages::kTitleRowHeight).empty())
            << "the title is not drawn in its row";
    }
    const size_t mark = Mark();
    Click(sheet.x + OrgPages::kTitleX + 20,
          sheet.y + OrgPages::kTitleY + 2 * OrgPages::kTitleRowHeight + OrgPages::kTitleRowHeight / 2);
    ASSERT_TRUE(Answered(mark, "<- title show T002\n", 0));
    EXPECT_FALSE(org.TitlesOpen());
}

}  // namespace
