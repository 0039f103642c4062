// The quest log: the name and link files, titles and steps in list order,
// replacing and removing entries, descriptions with their links and
// deadlines, the requests for missing descriptions and the give-up box.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/RecordBuilder.h"
#include "support/WindowsFixture.h"  // the game objects (also picks the test program's libraries)
#include "ui/ListCtrl.h"
#include "ui/MenuMessageWnd.h"
#include "ui/TextBox.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/MenuQuest.h"

namespace {

using wintest::Payload;
using wintest::Sent;
using Lines = std::vector<std::string>;

RecordBuilder Title(int page, int quest, const std::string& text) {
    return RecordBuilder::Long(81).I8(int8_t(page)).I8(1).I16(int16_t(quest)).Raw(text);
}
RecordBuilder Entry(int page, int kind, int quest, int step, const std::string& text) {
    return RecordBuilder::Long(81).I8(int8_t(page)).I8(int8_t(kind)).I16(int16_t(quest)).I16(int16_t(step)).Raw(text);
}
RecordBuilder Timed(int page, int quest, int step, int32_t seconds, const std::string& text) {
    return RecordBuilder::Long(81).I8(int8_t(page)).I8(4).I16(int16_t(quest)).I16(int16_t(step)).I32(seconds).Raw(text);
}

class MenuQuestTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        InstallFakeClock(1000);
        quest = std::make_unique<MenuQuest>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        quest.reset();
        RemoveFakeClock();
        WindowFixture::TearDown();
    }
    void Feed(const RecordBuilder& b) {
        Payload p(b);
        quest->UpdateQuest(p.View());
    }
    Lines Rows(int page) const {
        Lines out;
        const ListCtrl& l = *quest->lists[page - 1];
        for (int r = 0; r < l.GetRowCount(); ++r) out.push_back(l.GetCell(r, 0) ? l.GetCell(r, 0) : "");
        return out;
    }
    std::string Box() const {
        // The stored lines, oldest first, joined by the blank each wrap takes.
        std::string out;
        const ChatLineRing& r = quest->desc_box->ring;
        for (int i = r.oldest; i != r.cur; i = r.Next(i)) out += (out.empty() ? "" : " ") + std::string(r.Line(i));
        return out;
    }
    std::unique_ptr<MenuQuest> quest;
};

TEST(MenuQuestFiles, NamesAndLinks) {
    static char names[4][MenuQuest::kNameSize];
    struct Case {
        std::string bytes;
        bool complete;
        Lines names;
    } cases[] = {
        {"\xFF\xFEMill\r\nWell\r\n", true, {"Mill", "Well", "", ""}},
        {"\xFF\xFE"
         "A\r\n\nB\r\n",
         false,
         {"A", "", "", ""}},  // an empty line ends the reading
        {"\xFF\xFE"
         "A\r\ntail without LF",
         true,
         {"A", "", "", ""}},
        {"\xFF\xFE" + std::string(150, 'n') + "\r\n", true, {std::string(99, 'n'), "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 12));
        std::memset(names, 0, sizeof names);
        EXPECT_EQ(MenuQuest::ParseNames(c.bytes, names, 4), c.complete);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(std::string(names[i]), c.names[size_t(i)]);
    }
    MenuQuest::Link links[3] = {};
    EXPECT_EQ(MenuQuest::ParseLinks("5,0,1,2,30,40\n5,1,0,2,31,41\nbroken\n6,0,0,1,1,1\n", links, 3), 2);
    EXPECT_EQ(links[1].y, 41);
    EXPECT_EQ(MenuQuest::ParseLinks("1,2,3,4,5,6\n1,2,3,4,5,6\n1,2,3,4,5,6\n1,2,3,4,5,6\n", links, 3), 3);
}

TEST_F(MenuQuestTest, StepsStandBelowTheirQuestNewestFirst) {
    Feed(Title(1, 5, "Mill"));
    Feed(Title(1, 6, "Well"));
    Feed(Entry(1, 2, 5, 1, "Fetch wood"));
    Feed(Entry(1, 2, 5, 2, "Saw it"));
    EXPECT_EQ(Rows(1), (Lines{"Mill", "  Saw it", "  Fetch wood", "Well"}));
    // A title for an entry that exists replaces it in its row, keeping the selection.
    quest->lists[0]->selected_row = 3;
    Feed(Title(1, 6, "Deep well"));
    EXPECT_EQ(Rows(1), (Lines{"Mill", "  Saw it", "  Fetch wood", "Deep well"}));
    EXPECT_EQ(quest->lists[0]->selected_row, 3);
    // The story page keeps its own entries.
    Feed(Title(2, 5, "Story"));
    EXPECT_EQ(Rows(2), Lines{"Story"});
    EXPECT_EQ(quest->entries[MenuQuest::kPlacesPerPage].quest, 5);
}

TEST_F(MenuQuestTest, RemovingStepsAndMainEntries) {
    Feed(Title(1, 5, "Mill"));
    Feed(Entry(1, 2, 5, 1, "one"));
    Feed(Entry(1, 2, 5, 2, "two"));
    Feed(Title(1, 5, ""));  // the main entry stays while it has steps
    EXPECT_EQ(Rows(1), (Lines{"Mill", "  two", "  one"}));
    Feed(Entry(1, 2, 5, 2, ""));
    EXPECT_EQ(Rows(1), (Lines{"Mill", "  one"}));
    Feed(Entry(1, 2, 5, 1, ""));  // the last step takes its quest along
    EXPECT_EQ(Rows(1), Lines{});
    EXPECT_TRUE(quest->entries[0].Free());
    Feed(Entry(1, 2, 9, 1, ""));  // nothing to remove: nothing happens
    EXPECT_EQ(Rows(1), Lines{});
}

TEST_F(MenuQuestTest, EveryRecordMakesItsPageCurrent) {
    struct Case {
        RecordBuilder record;
        int page;
    } cases[] = {
        {Title(2, 1, "a"), 2},       {Entry(1, 3, 1, 0, ""), 1},  {Entry(2, 9, 1, 0, "x"), 2},
        {Entry(0, 1, 1, 0, "x"), 1}, {Entry(7, 1, 1, 0, "x"), 1},
    };
    for (const Case& c : cases) {
        Feed(c.record);
        EXPECT_EQ(quest->current_page, c.page);
    }
    // A list byte other than 1 or 2 adds nothing.
    EXPECT_EQ(Rows(1), Lines{});
}

TEST_F(MenuQuestTest, DescriptionsWithLinksAndRequestsForMissingOnes) {
    std::strcpy(quest->names[3], "Mill");
    quest->links[0] = {5, 0, 3, 2, 30, 40};
    quest->links[1] = {5, 1, 3, 2, 31, 41};
    quest->links[2] = {5, 0, 3000, 2, 1, 1};  // names no quest name: left out
    Feed(Title(1, 5, "Mill"));
    quest->Show(true);
    quest->lists[0]->selected_row = 0;
    quest->ShowEntry();  // no description yet: asked for
    EXPECT_EQ(Sent(), Lines{"quest intro 1 5 0\r\n"});
    Feed(Entry(1, 3, 5, 0, "Go to the mill."));
    EXPECT_EQ(quest->entries[0].desc, "\t#16515072,Mill=2,30,40\t$\nGo to the mill.");
    EXPECT_EQ(Sent(), Lines{});
    // A description for an entry that does not exist makes the entry, titleless.
    Feed(Entry(1, 3, 8, 0, "Loose"));
    EXPECT_EQ(quest->entries[1].quest, 8);
    EXPECT_EQ(Rows(1), (Lines{"Mill", ""}));
}

TEST_F(MenuQuestTest, TimedDescriptionsCountDownAndAskAgainWhenDue) {
    Feed(Title(1, 5, "Race"));
    quest->lists[0]->selected_row = 0;
    Feed(Timed(1, 5, 0, 600, "%d minutes left, 100%% sure"));
    EXPECT_EQ(quest->entries[0].deadline, g_fakeNow + 600000);
    struct Case {
        uint32_t after;
        const char* shown;
        Lines sent;
    } cases[] = {
        {0, "10 minutes left, 100% sure", {}},
        {59999, "9 minutes left, 100% sure", {}},
        {600000, "", {"quest intro 1 5 0\r\n"}},
    };
    const uint32_t start = g_fakeNow;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        g_fakeNow = start + c.after;
        quest->ShowEntry();
        EXPECT_EQ(Box(), c.shown);
        EXPECT_EQ(Sent(), c.sent);
    }
    // A server format with other directives is text, never a printf format.
    Feed(Timed(1, 5, 0, 120, "%s%n %d"));
    quest->ShowEntry();
    EXPECT_EQ(Box(), "%s%n 2");
}

TEST_F(MenuQuestTest, SelectRecordOpensTheLogOnTheEntry) {
    Feed(Title(2, 4, "Story one"));
    Feed(Title(2, 7, "Story two"));
    Feed(Entry(2, 3, 7, 0, "The tale."));
    Feed(Entry(2, 5, 7, 0, ""));
    EXPECT_TRUE(quest->IsShown());
    EXPECT_EQ(quest->lists[1]->selected_row, 1);
    EXPECT_EQ(quest->SelectedPlace(), MenuQuest::kPlacesPerPage + 1);
    EXPECT_EQ(Box(), "The tale.");
    EXPECT_EQ(Sent(), Lines{});
    quest->OnGiveUpClick();
    ASSERT_TRUE(g_game->windows->message_box);
    EXPECT_TRUE(g_game->windows->message_box->IsShown());
    EXPECT_STREQ(g_game->windows->message_box->reply1, "quest giveup 2 7 0\r\n");
}

TEST_F(MenuQuestTest, AFullPageTakesNoNewEntry) {
    for (int q = 1; q <= MenuQuest::kPlacesPerPage; ++q) Feed(Title(1, q, "q"));
    Feed(Title(1, 999, "one too many"));
    EXPECT_EQ(quest->lists[0]->GetRowCount(), MenuQuest::kPlacesPerPage);
    EXPECT_EQ(quest->FindPlace(1, 999, 0), -1);
    // A step of a quest whose main entry is not last pushes the last entry out.
    Feed(Entry(1, 2, 1, 1, "step"));
    EXPECT_EQ(quest->FindPlace(1, 1, 1), 1);
    EXPECT_EQ(quest->FindPlace(1, MenuQuest::kPlacesPerPage, 0), -1);
    EXPECT_EQ(quest->lists[0]->GetRowCount(), MenuQuest::kPlacesPerPage);
}

}  // namespace
