// Texts that keep to their columns and frames and read on their ground, met
// in the demo as a player meets them: a battle's ranking of ten, whose last
// rank has two digits and one of whose names is longer than its column; the
// guild skill page's menus, whose items say what they do and are longer than
// the menu guessed from their letter count; the character sheet's list of
// titles, over the sheet's light title bar and its picture; the message log's
// tab labels; the text emotes on their backing; the guild table of the land,
// one of whose guilds has a long name, a long seat and more than two years;
// the own guild's state with a long rank; the friend search's choices.
// (Every frame is also judged by the frame checks: a text of too little
// contrast with its ground fails there.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "DemoClientFixture.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "support/DrawnGlyphs.h"
#include "ui/MenuMessageWnd.h"
#include "ui/PopupMenu.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/OrgPages.h"
#include "windows/info/MenuBfList.h"
#include "windows/social/MenuCheckOrgState.h"
#include "windows/social/MenuFindFriend.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuOrg.h"
#include "windows/social/MenuOrgState.h"
#include "windows/social/MenuOthers.h"
#include "windows/social/MenuSysMsn.h"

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
            more += "  send 165 u8:7 s32:" + std::to_string(rank) + " s32:1 s32:1 textz:\"" +
                    (rank == 6 ? kLongName : "Ulf") + "|Lanterns|Guard\"\n";
        script.insert(at + last.size(), more);
        // The hero holds two titles.
        const std::string enter = "  game enter\n";
        const size_t hero = script.find(enter);
        EXPECT_NE(hero, std::string::npos) << "the demo's scene has no entry";
        if (hero != std::string::npos)
            script.insert(hero + enter.size(), std::string("  send 162 u8:1 text4:\"T001\" textz:\"") + kTitles[0] +
                                                   "\"\n  send 162 u8:1 text4:\"T002\" textz:\"" + kTitles[1] + "\"\n");
        // Every guild of the land: one more after the demo's three, whose
        // fields are as long as the record holds them, or nearly.
        const std::string millers = "text24:\"Millers\" text12:\"Wenna\"\n";
        const size_t guilds = script.find(millers);
        EXPECT_NE(guilds, std::string::npos) << "the demo's guild table has no Millers";
        if (guilds != std::string::npos)
            script.insert(guilds + millers.size(),
                          "  send 149 u8:97 u32:0xa04 u32:123456 u16:140 s32:62899200 text15:\"The Far Reaches\" "
                          "text24:\"Keepers of the Lantern\" text12:\"Bartholomew\"\n");
        // The own guild's rank takes the 39 letters its field holds.
        const std::string rank = "text39:\"Leader\"";
        const size_t state = script.find(rank);
        EXPECT_NE(state, std::string::npos) << "the demo's guild state has no rank";
        if (state != std::string::npos) script.replace(state, rank.size(), std::string("text39:\"") + kLongRank + "\"");
        return script;
    }
    static constexpr const char* kLongRank = "Keeper of the western roads and the wel";
    static constexpr const char* kTitles[2] = {"Keeper of the Lantern", "Friend of the Mill"};
    // A name of 19 bytes, the most a ranking field holds.
    static constexpr const char* kLongName = "Bartholomew Oakhart";
    GameWindows& W() { return *g_game->windows; }
    // Old Mira's guild window on its skill page, where the hero may choose research.
    void OpenTheGuildSkills() {
        ASSERT_NO_FATAL_FAILURE(EnterWorld());
        ASSERT_NO_FATAL_FAILURE(Talk(kMira, "look bb9#", 3, "talk bb9# guild", 5));
        ASSERT_TRUE(FramesUntil([&] { return W().org && W().org->IsShown(); })) << "no guild window";
        MenuOrg& org = *W().org;
        Click(org.x + 150, org.y + 35);
        ASSERT_TRUE(FramesUntil([&] { return org.page == MenuOrg::kSkillsPage && org.skills[5].id != 0; }));
        ASSERT_GE(org.own_rank, 8) << "the hero may not choose research";
    }
    // Edda's ranking of ten, from her board down the south-east street; what
    // `drawn` holds from before the talk is dropped.
    void OpenTheRanking(DrawnGlyphs& drawn) {
        ASSERT_NO_FATAL_FAILURE(EnterWorld());
        ASSERT_NO_FATAL_FAILURE(WalkTo(59, 36, "past the smithy"));
        ASSERT_NO_FATAL_FAILURE(WalkTo(62, 33, "down the south-east street"));
        drawn.Clear();
        ASSERT_NO_FATAL_FAILURE(Talk(kEdda, "look bbb#", 6, "talk bbb# war", 1));
        ASSERT_NO_FATAL_FAILURE(Choose(4, 0, "talk bbb# battle", 11));
        ASSERT_TRUE(FramesUntil([&] {
            return W().bf_list && W().bf_list->IsShown() && W().bf_list->rows_filled == MenuBfList::kRankRows;
        })) << "the ranking of ten never showed";
        Frames(2);
    }
    // Edda's guild ledgers ("Join a guild"), its `option` then: what `drawn`
    // holds from before is dropped.
    void OpenTheGuildLedger(DrawnGlyphs& drawn, int option, const char* line, int records) {
        ASSERT_NO_FATAL_FAILURE(EnterWorld());
        ASSERT_NO_FATAL_FAILURE(WalkTo(59, 36, "past the smithy"));
        ASSERT_NO_FATAL_FAILURE(WalkTo(62, 33, "down the south-east street"));
        ASSERT_NO_FATAL_FAILURE(Talk(kEdda, "look bbb#", 5, "talk bbb# joining", 1));
        drawn.Clear();
        ASSERT_NO_FATAL_FAILURE(Choose(5, option, line, records));
        Move(700, 580);
        Frames(2);
    }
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

// The glyphs of `text` as drawn into a width: the whole text, or its head
// cut and ended in "..." (see FindRun); empty for neither.
std::vector<DrawnGlyphs::Glyph> FindFitted(const DrawnGlyphs& drawn, const std::string& text, int x0, int x1, int top,
                                           int bottom) {
    for (size_t k = text.size(); k > 0; --k) {
        std::string head = text.substr(0, k);
        if (k < text.size()) {
            while (!head.empty() && head.back() == ' ') head.pop_back();
            head += "...";
        }
        auto run = FindRun(drawn, head, x0, x1, top, bottom);
        if (!run.empty()) return run;
    }
    return {};
}

// Every rank of the battle's ranking ends before its row's name begins.
TEST_F(DemoColumnsTest, ABattleRankOfTwoDigitsEndsBeforeItsName) {
    DrawnGlyphs drawn;
    ASSERT_NO_FATAL_FAILURE(OpenTheRanking(drawn));
    const MenuBfList& board = *W().bf_list;
    const WCanvas& canvas = *g_app->CurrentCanvas();
    const int left = canvas.OriginX() + board.x;
    for (int r = 0; r < MenuBfList::kRankRows; ++r) {
        const std::string rank = board.rows[r][0], name = board.rows[r][1];
        SCOPED_TRACE("rank " + rank + ", " + name);
        const int top = canvas.OriginY() + board.y + 300 + 16 * r;
        // The rank, then the name: drawn one after the other.
        const auto run = FindFitted(drawn, rank + name, left, left + 40, top - 2, top + 20);
        ASSERT_FALSE(run.empty()) << "the row was not drawn on the board";
        const DrawnGlyphs::Glyph &lastDigit = run[rank.size() - 1], &firstLetter = run[rank.size()];
        EXPECT_LT(lastDigit.x + lastDigit.w, firstLetter.x) << "the rank runs into the name";
    }
}

// Every field of the battle's ranking stands in its column: a name longer
// than its column is cut short, ending in "...", before the next column.
TEST_F(DemoColumnsTest, ARankingFieldEndsBeforeTheNextColumn) {
    DrawnGlyphs drawn;
    ASSERT_NO_FATAL_FAILURE(OpenTheRanking(drawn));
    const MenuBfList& board = *W().bf_list;
    const WCanvas& canvas = *g_app->CurrentCanvas();
    const int left = canvas.OriginX() + board.x;
    bool cut = false;
    for (int r = 0; r < MenuBfList::kRankRows; ++r) {
        const int top = canvas.OriginY() + board.y + 300 + 16 * r;
        for (int c = 1; c < MenuBfList::kFields; ++c) {
            const std::string field = board.rows[r][c];
            SCOPED_TRACE("row " + std::to_string(r) + ", column " + std::to_string(c) + ": " + field);
            const int x = left + MenuBfList::kColumnX[c];
            const int end =
                left + (c + 1 < MenuBfList::kFields ? MenuBfList::kColumnX[c + 1] : MenuBfList::kTableRight);
            const auto run = FindFitted(drawn, field, x - 2, x + 3, top - 2, top + 20);
            ASSERT_FALSE(run.empty()) << "the field was not drawn in its column";
            EXPECT_LT(run.back().x + run.back().w, end) << "it runs into the next column";
            if (run.size() < DrawnGlyphs::Inked(field).size()) {
                cut = true;
                EXPECT_GE(run.size(), 8u) << "cut to a stub";
            }
        }
    }
    EXPECT_TRUE(cut) << "no name was long enough to be cut";
}

// The guild skill page's menus say what their items do: "Research" opens the
// research menu, "Abandon" asks whether to give the skill up, "Stop research"
// ends the guild's research, "Close" only closes.
TEST_F(DemoColumnsTest, TheSkillMenusSayWhatTheirItemsDo) {
    ASSERT_NO_FATAL_FAILURE(OpenTheGuildSkills());
    MenuOrg& org = *W().org;
    const auto openSkillMenu = [&] {
        RightClick(org.x + 60, org.y + 69 + 8);
        ASSERT_TRUE(FramesUntil([&] { return org.skill_menu->IsOpen(); })) << "no skill menu";
    };
    const auto texts = [](const PopupMenu& menu) {
        std::vector<std::string> all;
        for (int i = 0; i < menu.GetCount(); ++i) all.push_back(menu.GetText(i));
        return all;
    };
    ASSERT_NO_FATAL_FAILURE(openSkillMenu());
    PopupMenu& skills = *org.skill_menu;
    EXPECT_EQ(texts(skills), (std::vector<std::string>{"Research", "Abandon", "Close"}));
    Move(skills.x + 20, skills.y + skills.row_height / 2);
    PopupMenu& research = *org.research_menu;
    ASSERT_TRUE(FramesUntil([&] { return research.IsOpen(); })) << "Research did not open the research menu";
    EXPECT_EQ(texts(research), (std::vector<std::string>{"Research: small step", "Research: medium step",
                                                         "Research: large step", "Stop research", "Close"}));
    // "Stop research" ends the research of the chosen skill.
    size_t mark = Mark();
    Across(research.x + 20, research.y + 3 * research.row_height + research.row_height / 2);
    ASSERT_TRUE(Answered(mark, "<- talk bb9# research.104.0\n", 0));
    // "Abandon" asks first.
    ASSERT_NO_FATAL_FAILURE(openSkillMenu());
    Move(skills.x + 20, skills.y + skills.row_height + skills.row_height / 2);
    Frames(2);
    Click(skills.x + 20, skills.y + skills.row_height + skills.row_height / 2);
    ASSERT_TRUE(FramesUntil([&] { return org.confirm_box && org.confirm_box->IsShown(); })) << "Abandon did not ask";
    const std::string question = org.confirm_box->Text();
    ASSERT_NE(org.SelectedSkill(), nullptr);
    EXPECT_NE(question.find(org.SelectedSkill()->name), std::string::npos) << question;
}

// The guild skill page's research menu holds its items within its frame.
TEST_F(DemoColumnsTest, TheResearchMenuHoldsItsItemsWithinItsFrame) {
    ASSERT_NO_FATAL_FAILURE(OpenTheGuildSkills());
    MenuOrg& org = *W().org;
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
// reads on it after the row that hides the title, and a row chosen shows
// that title.
TEST_F(DemoColumnsTest, TheTitleListReadsOverTheSheet) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    MainBarButton("prop");
    ASSERT_TRUE(FramesUntil([&] { return W().person && W().person->IsShown() && W().person->CurrentPage() == 0; }))
        << "no sheet";
    MenuPerson& sheet = *W().person;
    ASSERT_NE(sheet.titles, nullptr) << "no title button";
    DrawnGlyphs drawn;
    // The button lies on the sheet, wholly on the screen: pressed in its middle.
    const ControlGeom& button = sheet.titles->geom;
    EXPECT_LE(button.x + button.w, sheet.w) << "the title button hangs past the sheet's right edge";
    ASSERT_LE(sheet.x + button.x + button.w, 800) << "the title button lies partly off the screen";
    Click(sheet.x + button.x + button.w / 2, sheet.y + button.y + button.h / 2);
    OrgPages& org = *sheet.org;
    ASSERT_TRUE(FramesUntil([&] { return org.TitlesOpen(); })) << "the title list did not open";
    Frames(3);
    const WCanvas& canvas = *g_app->CurrentCanvas();
    // The first row says what choosing it does: no title shown.
    const char* rows[3] = {"No title", kTitles[0], kTitles[1]};
    for (int row = 0; row <= 2; ++row) {
        SCOPED_TRACE(rows[row]);
        const int top = canvas.OriginY() + sheet.y + OrgPages::kTitleY + row * OrgPages::kTitleRowHeight;
        const int left = canvas.OriginX() + sheet.x + OrgPages::kTitleX;
        EXPECT_FALSE(FindRun(drawn, rows[row], left, left + 8, top, top + 2 * OrgPages::kTitleRowHeight).empty())
            << "the row is not drawn in its place";
    }
    const size_t mark = Mark();
    Click(sheet.x + OrgPages::kTitleX + 20,
          sheet.y + OrgPages::kTitleY + 2 * OrgPages::kTitleRowHeight + OrgPages::kTitleRowHeight / 2);
    ASSERT_TRUE(Answered(mark, "<- title show T002\n", 0));
    EXPECT_FALSE(org.TitlesOpen());
}

// The message log's tab labels stand in their tabs, clear of the dividers.
TEST_F(DemoColumnsTest, TheMessageLogsTabLabelsStandClearOfTheDividers) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    MenuOthers& bar = *W().others;
    const MenuButton& log = *bar.log_button;
    DrawnGlyphs drawn;
    Click(bar.x + log.geom.x + log.geom.w / 2, bar.y + log.geom.y + log.geom.h / 2);
    ASSERT_TRUE(FramesUntil([&] { return W().sys_msn && W().sys_msn->IsShown(); })) << "no message log";
    Move(700, 580);
    Frames(2);
    const MenuSysMsn& box = *W().sys_msn;
    const WCanvas& canvas = *g_app->CurrentCanvas();
    const int top = canvas.OriginY() + box.y + MenuSysMsn::kStripTop;
    for (int t = 0; t < MenuSysMsn::kTabs; ++t) {
        const std::string label = box.TabLabel(t);
        SCOPED_TRACE(label);
        const int left = canvas.OriginX() + box.x + MenuSysMsn::kStripLeft + MenuSysMsn::kTabW * t;
        const auto run = FindFitted(drawn, label, left, left + MenuSysMsn::kTabW, top - 2, top + 18);
        ASSERT_FALSE(run.empty()) << "the label was not drawn in its tab";
        EXPECT_GE(run.front().x, left + 2) << "it touches the divider on its left";
        EXPECT_LE(run.back().x + run.back().w, left + MenuSysMsn::kTabW - 2) << "it touches the divider on its right";
        EXPECT_EQ(run.size(), DrawnGlyphs::Inked(label).size()) << "the label was cut";
    }
}

// Every text emote stands on the dark fill of its backing, clear of the
// fainter corner pictures.
TEST_F(DemoColumnsTest, TheTextEmotesStandOnTheirBacking) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    MenuOthers& bar = *W().others;
    DrawnGlyphs drawn;
    Click(bar.x + bar.emote2_button->geom.x + bar.emote2_button->geom.w / 2,
          bar.y + bar.emote2_button->geom.y + bar.emote2_button->geom.h / 2);
    ASSERT_EQ(bar.panel_mode, 2) << "the text emote panel did not open";
    Move(700, 580);
    Frames(2);
    const WCanvas& canvas = *g_app->CurrentCanvas();
    const EmotePanel::Backing back = bar.TextBacking();
    const int square = EmotePanel::kBackingSquare;
    const int bx = canvas.OriginX() + back.x, by = canvas.OriginY() + back.y;
    const int bw = square * back.cols, bh = square * back.rows;
    const auto onCorner = [&](const DrawnGlyphs::Glyph& g) {
        for (int cx : {bx, bx + bw - square})
            for (int cy : {by, by + bh - square})
                if (g.x < cx + square && g.x + g.w > cx && g.y < cy + square && g.y + g.h > cy) return true;
        return false;
    };
    int listed = 0;
    for (int r = 0; r < EmotePanel::kTextRows; ++r)
        for (int c = 0; c < EmotePanel::kTextColumns; ++c) {
            const EmotePanel::PanelText& t = bar.panel_texts[r][c];
            if (!t.shown) continue;
            ++listed;
            SCOPED_TRACE(t.text);
            const int x = canvas.OriginX() + 30 + 70 * c, y = canvas.OriginY() + 50 + 20 * r;
            const auto run = FindFitted(drawn, t.text, x - 2, x + 3, y - 2, y + 20);
            ASSERT_FALSE(run.empty()) << "the emote was not drawn in its place";
            for (const DrawnGlyphs::Glyph& g : run) {
                SCOPED_TRACE(std::string(1, char(g.code)));
                EXPECT_TRUE(g.x >= bx && g.y >= by && g.x + g.w <= bx + bw && g.y + g.h <= by + bh)
                    << "the letter stands off the backing";
                EXPECT_FALSE(onCorner(g)) << "the letter stands on a corner of the backing";
            }
        }
    EXPECT_GE(listed, 10) << "the text emote panel is (nearly) empty";
}

// Every field of the guild table stands in its column: a guild's long name
// is cut short, ending in "...", before its leader's, and its age of two
// years reads whole before the table's scroll bar.
TEST_F(DemoColumnsTest, AGuildTableFieldEndsBeforeTheNextColumn) {
    DrawnGlyphs drawn;
    ASSERT_NO_FATAL_FAILURE(OpenTheGuildLedger(drawn, 0, "talk bbb# join", 4));
    ASSERT_TRUE(FramesUntil([&] { return W().check_org_state && W().check_org_state->IsShown(); })) << "no guild table";
    const MenuCheckOrgState& table = *W().check_org_state;
    ASSERT_EQ(table.count, 4);
    const WCanvas& canvas = *g_app->CurrentCanvas();
    const int left = canvas.OriginX() + table.x;
    // The columns as the table lays them out, and the table's scroll bar.
    constexpr int kColumnX[] = {40, 110, 230, 280, 380, 430}, kBarX = 482;
    bool cut = false;
    for (int r = 0; r < table.count; ++r) {
        const OrgStateEntry& e = table.entries[size_t(r)];
        const std::string fields[] = {e.name,
                                      e.second,
                                      std::to_string(e.value_c),
                                      e.country,
                                      std::to_string(e.value_b),
                                      std::to_string(e.weeks) + " " + GetTextLine(1374)};
        const int top = canvas.OriginY() + table.y + 60 + 18 * r;
        for (size_t c = 0; c < std::size(fields); ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + ", column " + std::to_string(c) + ": " + fields[c]);
            const int x = left + kColumnX[c];
            const int end = left + (c + 1 < std::size(kColumnX) ? kColumnX[c + 1] : kBarX);
            const auto run = FindFitted(drawn, fields[c], x - 2, x + 3, top - 2, top + 20);
            ASSERT_FALSE(run.empty()) << "the field was not drawn in its column";
            EXPECT_LT(run.back().x + run.back().w, end) << "it runs into the next column";
            if (run.size() < DrawnGlyphs::Inked(fields[c]).size()) {
                cut = true;
                EXPECT_GE(run.size(), 8u) << "cut to a stub";
                EXPECT_NE(c, std::size(fields) - 1) << "the age was cut";
            }
        }
    }
    EXPECT_TRUE(cut) << "no name was long enough to be cut";
}

// The own guild's state: a rank as long as its field holds ends inside the
// window, cut short with "..." where it does not fit.
TEST_F(DemoColumnsTest, TheGuildStatesRankEndsInsideTheWindow) {
    DrawnGlyphs drawn;
    ASSERT_NO_FATAL_FAILURE(OpenTheGuildLedger(drawn, 2, "talk bbb# state", 3));
    ASSERT_TRUE(FramesUntil([&] { return W().org_state && W().org_state->IsShown(); })) << "no guild state";
    const MenuOrgState& state = *W().org_state;
    const WCanvas& canvas = *g_app->CurrentCanvas();
    const int left = canvas.OriginX() + state.x, top = canvas.OriginY() + state.y + 60;
    const auto run = FindFitted(drawn, kLongRank, left + 88, left + 93, top - 2, top + 20);
    ASSERT_FALSE(run.empty()) << "the rank was not drawn in its place";
    EXPECT_LE(run.back().x + run.back().w, left + state.w - 4) << "the rank runs past the window's edge";
}

// The friend search's choices read between their labels and the arrow
// buttons that open their menus: a seat chosen whose name is long is not
// hidden under its button.
TEST_F(DemoColumnsTest, TheFriendSearchsChoiceStandsClearOfItsButton) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    MainBarButton("friend");
    ASSERT_TRUE(FramesUntil([&] { return W().friends && W().friends->IsShown(); })) << "no friend window";
    MenuFriend& friends = *W().friends;
    ClickButton(friends, *friends.search_button);
    ASSERT_TRUE(FramesUntil([&] { return W().find_friend && W().find_friend->IsShown(); })) << "no friend search";
    MenuFindFriend& search = *W().find_friend;
    // The seat's menu, then its seventh item.
    ClickButton(search, *search.choice_buttons[1]);
    PopupMenu& menu = *search.menus[1];
    ASSERT_TRUE(FramesUntil([&] { return menu.IsOpen(); })) << "the seat's menu did not open";
    constexpr int kItem = 6;
    const std::string seat = search.ItemText(1, kItem);
    ASSERT_GT(seat.size(), 10u) << "the demo's seventh seat is short: " << seat;
    DrawnGlyphs drawn;
    Across(menu.x + 20, menu.y + menu.row_height * kItem + menu.row_height / 2);
    ASSERT_EQ(search.choice[1], kItem);
    Move(700, 580);
    Frames(2);
    const WCanvas& canvas = *g_app->CurrentCanvas();
    const int left = canvas.OriginX() + search.x, top = canvas.OriginY() + search.y + 53;
    const int button = left + search.choice_buttons[1]->geom.x;
    const auto run = FindFitted(drawn, seat, left + 40, button, top - 2, top + 18);
    ASSERT_FALSE(run.empty()) << "the seat chosen is not drawn on its row";
    EXPECT_LT(run.back().x + run.back().w, button) << "the seat runs under its button";
}

}  // namespace
