// Every window of the window table that scrolls a text or a list, opened as the
// player opens it and given more than a page to show: its view moves by the
// wheel over its content, by each arrow of its scroll bar, by PageDown and
// PageUp and by a press on the track (a page), every input sent through the
// main window's message routing. One table row a window; a window with more than a page and nothing
// that scrolls it fails. Bars of pages behind a tab stay still.
//
// The table finds its own rows: every place in the sources that makes a
// scrolling control or a view (ScrollingViewPlaces.h) is a row here or holds a
// reason there, and a test below fails naming any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ScrollingViewPlaces.h"
#include "app/ClientObjects.h"
#include "app/MainApp.h"
#include "app/WheelHandler.h"
#include "control/MainBar.h"
#include "engine/WBackend.h"
#include "engine/WCanvas.h"
#include "engine/WEngine.h"
#include "engine/WFile.h"
#include "frontend/MenuAgreement.h"
#include "platform/MessageBox.h"
#include "platform/WritableDir.h"
#include "records/DispatchServerMsg.h"
#include "records/HandleServerMsg.h"
#include "scene/RoleAttr.h"
#include "scene/TeamModel.h"
#include "scene/WinGame.h"
#include "support/DemoWindowData.h"
#include "support/DrawnGlyphs.h"
#include "support/FakeClock.h"
#include "support/GlobalsFixture.h"
#include "support/MousePoint.h"
#include "support/PictureFixtures.h"
#include "support/RecordBuilder.h"
#include "support/StallRecords.h"
#include "support/SweepFacts.h"
#include "support/TempDir.h"
#include "ui/ChatBox.h"
#include "ui/ChatLineRing.h"
#include "ui/ControlGeom.h"
#include "ui/EmoteIconSet.h"
#include "ui/IconListCtrl.h"
#include "ui/ListCtrl.h"
#include "ui/MemoEdit.h"
#include "ui/MenuButton.h"
#include "ui/PictureButton.h"
#include "ui/ScrollBar.h"
#include "ui/ScrollThumb.h"
#include "ui/TextBox.h"
#include "ui/TreeCtrl.h"
#include "ui/UiComboBox.h"
#include "ui/WheelScroll.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuCompoundWnd.h"
#include "windows/character/MenuLearn.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetCompound.h"
#include "windows/character/MenuSkill.h"
#include "windows/character/OrgPages.h"
#include "windows/character/PetBook.h"
#include "windows/info/HelpTopicTree.h"
#include "windows/info/MenuAnswer.h"
#include "windows/info/MenuBfList.h"
#include "windows/info/MenuBook.h"
#include "windows/info/MenuCompete.h"
#include "windows/info/MenuHelp.h"
#include "windows/info/MenuQuest.h"
#include "windows/info/MenuTakeTask.h"
#include "windows/info/MenuTalk.h"
#include "windows/info/MenuTips.h"
#include "windows/info/WorldMap.h"
#include "windows/social/MenuApplyJoinOrg.h"
#include "windows/social/MenuAuto.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuCheckOrgState.h"
#include "windows/social/MenuDak.h"
#include "windows/social/MenuFindFriend.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuGourdChannel.h"
#include "windows/social/MenuLookOrg.h"
#include "windows/social/MenuOrg.h"
#include "windows/social/MenuOrgListSl.h"
#include "windows/social/MenuOrgListZz.h"
#include "windows/social/MenuOthers.h"
#include "windows/social/MenuSysMsn.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuDistribute.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuPawn.h"

namespace {

using input_test::Point;

constexpr int kSystemMessageRecord = 34, kQuestEntryRecord = 81, kFriendRecord = 70;
constexpr uint8_t kElectionStatement = 2;
constexpr int kElectionRecord = 160, kNpcTalkRecord = 58, kLearnOfferRecord = 115, kTaskOfferRecord = 87;
constexpr int kLearnDescRecord = 54, kSkillDescRecord = 53;
constexpr uint8_t kTalkWithPortrait = 3;
constexpr int kSkillGroupRecord = 83, kOrgRecord = 149, kGourdRecord = 164, kMailRecord = 77, kLevelBookRecord = 166;
constexpr uint8_t kOrgMember = '[', kOrgApplicant = ']', kOrgStateEntry = 97, kGuildListEntry = 98, kJoinChoice = 53,
                  kVisitChoice = 54, kLedgerMembers = 10, kLedgerMember = 11, kLedgerApplicants = 20,
                  kLedgerApplicant = 21, kLedgerWar = 50, kLedgerBattle = 51, kGuildStandingEntry = 99,
                  kOrgListStart = 255, kGourdChannelEntry = 2, kBookPage = 1, kLedgerSkills = 30, kLedgerSkill = 31,
                  kLedgerNote = 40, kLedgerSavings = 60;
constexpr int kStorageRecord = 91;
constexpr int kCompoundRecord = 96, kBindKeyRecord = 75, kSkillIconRecord = 80;
constexpr int kActionSetRecord = 165, kActionSetEntry = 5;
constexpr int kMiscRecord = 165;
constexpr uint8_t kSectMapEntry = 4, kBattleResult = 6;
constexpr uint8_t kCraftEntry = 1, kCraftGroupEntry = 4;
constexpr int kTipsRecord = 59;
// A skill that asks for a number when used (its group: the id / 10).
constexpr int kNumberSkill = 4091;
constexpr uint8_t kFriendAdded = 1;
// A new friend's record: the name after 22 bytes of flags and words.
constexpr size_t kNewFriendNameAt = 22, kFriendNameBytes = 19;
constexpr int kGeneralQuests = 1, kQuestTitle = 1, kQuestDescription = 3, kQuestSelect = 5;
constexpr int kBlacklistRecord = 32, kTeamRecord = 84, kShopRecord = 40, kTradeRecord = 38, kPetRecord = 161;
constexpr uint8_t kBlacklistAdded = 1, kOrgNote = 'P';
constexpr const char* kPicturePack = "menu/pic.dat";

// The end of a text as the server sends it: big emotes (a row each line
// takes two) and line feeds on the last page, then the last line.
const std::string kEmoteEnd = "\n#12 Waves\nA bow #7 then\nLast words.";

WPARAM Wheel(int delta) { return WPARAM(uint32_t(uint16_t(int16_t(delta))) << 16); }

class EveryScrollingWindowTest : public GlobalsFixture {
public:
    void SetUp() override {
        GlobalsFixture::SetUp();
        if (std::string why = DemoWindowData::SkipReason("menu/help.dat"); !why.empty()) GTEST_SKIP() << why;
        WEngine_SetHeadless(true);
        SetMessageBoxHeadless(true);
        WResetBackend();
        demo.Open();
        WFile::OpenDataFile(kPicturePack);
        app = Objects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
        ResetWheelHandler();
        // The chat's emote icons, made as the program makes them before the game object.
        Objects().emote_icons.Make()->Load();
        MakeGameObjects();
        InstallFakeClock(50000);
        clock_installed = true;
        g_game->Show(true);
        g_mainBarHooks.send_line = [](char*, int n) { return n; };
    }
    void TearDown() override {
        if (g_game && g_game->windows) g_game->windows->world_map.reset();
        more_places.reset();
        g_mainBarHooks = {};
        ResetWheelHandler();
        if (clock_installed) RemoveFakeClock();
        GlobalsFixture::TearDown();
        if (WFile::IsDataFileOpen(kPicturePack)) WFile::CloseDataFile(kPicturePack);
        demo.Close();
        WResetBackend();
    }

    GameWindows& W() { return *g_game->windows; }
    WinGame& G() { return *g_game; }

    // The pixels of `w`'s rectangle in a frame of the game screen.
    std::vector<uint16_t> Frame(const MenuWindow& w) {
        g_fakeNow += 33;
        canvas.Clear(0);
        G().Draw(&canvas);
        std::vector<uint16_t> inside;
        for (int y = std::max(w.y, 0); y < std::min(w.y + w.h, kCanvasH); ++y)
            for (int x = std::max(w.x, 0); x < std::min(w.x + w.w, kCanvasW); ++x)
                inside.push_back(canvas.Pixels()[size_t(y) * kCanvasW + size_t(x)]);
        return inside;
    }
    void Click(int x, int y) {
        g_fakeNow += 1000;  // never a double click
        app->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
        app->SendMessage(WM_LBUTTONUP, 0, Point(x, y));
    }
    void PressBar(int index) {
        PictureButton* b = G().main_bar_order[index];
        ASSERT_NE(b, nullptr);
        Click(b->geom.x + b->geom.w / 2, b->geom.y + b->geom.h / 2);
    }
    void Record(const RecordBuilder& r) {
        std::vector<uint8_t> bytes = r.Buffer();
        HandleServerMsg(bytes.data(), bytes.size());
    }
    // An NPC's dialogue, its portrait above it, as the server sends it: a
    // spoken text longer than the window's box, then its options.
    void LongNpcTalk() {
        std::string spoken = "Garrick: Steel and mending.";
        for (int i = 1; i <= 12; ++i) spoken += "\nPart " + std::to_string(i) + ".";
        spoken += kEmoteEnd;
        Record(RecordBuilder::Short(kNpcTalkRecord)
                   .U8(kTalkWithPortrait)
                   .U16(54)
                   .Raw(spoken + "\n\x1b" + "Sharpen my sword\ntalk bba# sharpen\n\x1b" + "Goodbye\nCLOSE\n"));
    }
    // A press on the middle of a button placed at `g` in window `w`.
    void Press(const MenuWindow& w, const ControlGeom& g) { Click(w.x + g.x + g.w / 2, w.y + g.y + g.h / 2); }
    // The automatic replies as the player opens them: PALS, its Auto button,
    // PALS again (the friends window goes, the replies stay), then, with
    // `list`, the label that drops the answers' list down.
    void OpenAutoReplies(bool list) {
        if (!W().friends || !W().friends->IsShown()) PressBar(7);
        MenuFriend& f = *W().friends;
        Press(f, f.auto_button->geom);
        PressBar(7);
        ASSERT_TRUE(W().auto_reply && W().auto_reply->IsShown()) << "Auto opened no window";
        MenuAuto& a = *W().auto_reply;
        if (list) Click(a.x + 50, a.y + 41);
        ASSERT_EQ(a.answer_list->IsShown(), list);
        Frame(a);
    }
    // The world map's place list, opened as the player opens it: Alt+D (the
    // map of the player's own place), then a press
    // on the list's drop button. The world holds more places than the demo's
    // two (the town and the meadow by turns, each named by another line of the
    // text table): a list the map reads when it is first made.
    static constexpr int kManyPlaces = 24;
    void OpenPlaceList() {
        static constexpr int kNameLines[kManyPlaces] = {10, 11, 12, 13, 1,  2,  3,  4,  5,  6,  7,  8,
                                                        9,  21, 25, 26, 27, 28, 30, 31, 32, 33, 34, 35};
        if (!more_places) {
            std::string text;
            for (int i = 0; i < kManyPlaces; ++i)
                text +=
                    std::string(i % 2 ? "002 (094,071) (424,184) (470,170) " : "001 (107,081) (268,352) (300,330) ") +
                    std::to_string(kNameLines[i]) + "\n";
            more_places = std::make_unique<picture_test::MemoryPack>(
                "menu.dat", picture_test::MemoryPack::Members{
                                {"menu/worldmap/place.txt", std::vector<uint8_t>(text.begin(), text.end())}});
        }
        g_roleAttr->map_id = 1;
        app->SendMessage(WM_SYSKEYDOWN, 'D', KF_ALTDOWN_LPARAM);
        app->SendMessage(WM_SYSCHAR, 'd', KF_ALTDOWN_LPARAM);
        app->SendMessage(WM_SYSKEYUP, 'D', 0);
        ASSERT_TRUE(W().world_map && W().world_map->IsShown()) << "Alt+D opened no map";
        ASSERT_EQ(W().world_map->area_view, 1);
        ASSERT_EQ(int(W().world_map->places.size()), kManyPlaces) << "the map read another place list";
        Frame(G());
        const UiComboBox& box = *W().world_map->place_list;
        Click(box.drop_button->GetScreenX() + box.drop_button->geom.w / 2,
              box.drop_button->GetScreenY() + box.drop_button->geom.h / 2);
        Frame(G());
        ASSERT_TRUE(box.IsListShown()) << "the drop button opened no list";
    }

    static constexpr int kCanvasW = 992, kCanvasH = 728;
    MainApp* app = nullptr;
    DemoWindowData demo;
    bool clock_installed = false;
    WCanvas canvas{kCanvasW, kCanvasH};
    std::unique_ptr<picture_test::MemoryPack> more_places;
};

// The line a scrolling control shows first.
int LineOf(WheelScrollable* s) {
    if (auto* bar = dynamic_cast<ScrollBar*>(s)) return bar->GetLine();
    if (auto* thumb = dynamic_cast<ScrollThumb*>(s)) return thumb->value;
    return -1;
}

// What a view shows: the first row (or line) in view, the rows (or lines) it
// shows now and the rows it holds; a text box, the box and the first line of
// its last page (the lines of a page differ where a line takes two rows).
struct View {
    int first = 0, rows = 0, count = 0;
    const TextBox* text = nullptr;
    int last_first = -1;
    int LastFirst() const { return last_first >= 0 ? last_first : count - rows; }
};
// A point on the screen.
struct At {
    int x = 0, y = 0;
};

View TextView(const TextBox& b) {
    return {std::max(b.GetViewLine(), 0), b.GetViewLineCount(), b.GetLineCount(), &b,
            b.GetLineCount() - b.GetShownLineCount()};
}
// The stored line of a text box at `line` (0 = oldest).
const char* StoredLine(const TextBox& b, int line) { return b.ring.Line((b.ring.oldest + line) % b.ring.line_count); }
// The letters of a text box's last line as the box draws them: escapes and
// emote codes draw no letter.
std::string LastLineLetters(const TextBox& b) {
    const char* t = StoredLine(b, b.GetLineCount() - 1);
    std::string letters;
    for (int i = 0, n = int(std::strlen(t)); i < n;) {
        int emote = 0, len = 0;
        if (t[i] == 0x1b)
            i += std::max(ChatEscapeLength(t + i, n - i), 1);
        else if (ReadEmoteCode(t + i, &emote, &len))
            i += len;
        else
            letters += t[i++];
    }
    return letters;
}
// Whether a line of the last page (from `first`) takes two rows.
bool BigEmoteFrom(const TextBox& b, int first) {
    for (int l = first; l < b.GetLineCount(); ++l)
        if (b.ring.double_row[size_t((b.ring.oldest + l) % b.ring.line_count)]) return true;
    return false;
}
View ListView(const ListCtrl& l) { return {l.first_row, l.visible_rows, l.GetRowCount()}; }
// The middle of shown row k of a list control, a little in from its left.
At ShownListRow(const ListCtrl& l, int k) {
    return {l.GetScreenX() + std::min(30, l.geom.w / 2),
            l.GetScreenY() + l.top_margin + k * l.row_height + l.row_height / 2};
}
// The middle of shown row k of a list drawn by its window: rows of `height`
// from window y `top`, pressed at window x `x`.
At DrawnRow(const MenuWindow& w, int x, int top, int height, int k) {
    return {w.x + x, w.y + top + k * height + height / 2};
}
// The rows of a table of entries that are filled (an id other than 0).
template <class Entries>
int Filled(const Entries& entries) {
    int n = 0;
    for (const auto& e : entries)
        if (e.id != 0) ++n;
    return n;
}

constexpr const char* kWorldMapPlaceListRow = "the world map's place list (Alt+D, the list's drop button)";
constexpr int kManyPlacesShown = EveryScrollingWindowTest::kManyPlaces;

struct Row {
    const char* name;
    std::function<void(EveryScrollingWindowTest&)> open;  // as the player opens it
    std::function<MenuWindow*(GameWindows&)> slot;
    std::function<void(EveryScrollingWindowTest&)> fill;  // more than a page, as the player gets it
    // What the view shows now.
    std::function<View(GameWindows&)> view;
    // The bar the input moves (none: the window's first) and the bars of its
    // pages behind a tab, which nothing may move.
    std::function<WheelScrollable*(GameWindows&)> target = nullptr;
    std::function<std::vector<ScrollBar*>(GameWindows&)> still = nullptr;
    // The view starts at its end (the newest lines of a chat).
    bool starts_at_end = false;
    // A list the player chooses from: the row chosen (-1: none) and the screen
    // point of shown row k. A view with nothing to choose says why instead.
    std::function<int(GameWindows&)> chosen = nullptr;
    std::function<At(GameWindows&, int)> row_at = nullptr;
    const char* nothing_to_choose = nullptr;
    // What the player does at the end instead of a press below the last row
    // (a drop-down: he chooses its last row), and how the window then goes.
    std::function<void(EveryScrollingWindowTest&)> at_end = nullptr;
};

}  // namespace

TEST_F(EveryScrollingWindowTest, EveryScrollingWindowAnswersTheWheelItsArrowsAndItsTrack) {
    // The buttons of the pop-up column: OTHER slides it in first.
    auto column = [](int index) {
        return [index](EveryScrollingWindowTest& t) {
            if (!t.G().popup_open) {
                t.PressBar(9);
                for (int i = 0; i < 60 && !t.G().popup_open; ++i) t.Frame(t.G());
                for (int i = 0; i < 30; ++i) t.Frame(t.G());
            }
            t.PressBar(index);
        };
    };
    // The help's topics, clicked from the top until one needs scrolling (the
    // demo's key list).
    auto long_topic = [](EveryScrollingWindowTest& t) {
        MenuHelp& h = *t.W().help;
        const int step = h.font_height + 2;
        // The help opens on its first page, the tree open: the rows below the root.
        for (int row = 1; row < HelpTopicTree::kHeight / step && h.text_bar->GetLineCount() == 0; ++row)
            t.Click(h.x + MenuHelp::kTreeHitX + 20, h.y + MenuHelp::kTreeY + row * step + step / 2);
    };
    // The system channel's messages, as the server sends them.
    auto system_lines = [](EveryScrollingWindowTest& t) {
        for (int i = 0; i < 40; ++i)
            t.Record(RecordBuilder::Short(kSystemMessageRecord)
                         .Text(("The town crier's notice number " + std::to_string(i)).c_str()));
        t.Record(RecordBuilder::Short(kSystemMessageRecord).Text(("The crier ends." + kEmoteEnd).c_str()));
    };
    // The quests the server lists once the log opens.
    auto quests = [](EveryScrollingWindowTest& t) {
        for (int q = 1; q <= 30; ++q)
            t.Record(RecordBuilder::Short(kQuestEntryRecord)
                         .I8(kGeneralQuests)
                         .I8(kQuestTitle)
                         .I16(int16_t(q))
                         .Text(("Errand number " + std::to_string(q)).c_str()));
    };
    // The friends the server lists.
    auto friends = [](EveryScrollingWindowTest& t) {
        for (int i = 0; i < 30; ++i)
            t.Record(RecordBuilder::Short(kFriendRecord)
                         .U8(kFriendAdded)
                         .I32(5000 + i)
                         .Zeros(kNewFriendNameAt)
                         .Text("Friend " + std::to_string(i), kFriendNameBytes));
    };
    // The chat side's column of buttons, as at the entry to the world.
    auto chat_side = [](int index) {
        return [index](EveryScrollingWindowTest& t) {
            MenuOthers& o = *t.W().others;
            if (!o.IsShown()) t.W().ShowToolbar();
            const ControlGeom& g = o.buttons[index]->geom;
            t.Click(o.x + g.x + g.w / 2, o.y + g.y + g.h / 2);
        };
    };
    auto bar = [](int index) { return [index](EveryScrollingWindowTest& t) { t.PressBar(index); }; };
    // The sect's skill groups, as the server lists them.
    auto skill_groups = [](EveryScrollingWindowTest& t) {
        for (int g = 1; g <= 20; ++g)
            t.Record(RecordBuilder::Short(kSkillGroupRecord)
                         .U16(uint16_t(100 + g))
                         .U16(uint16_t(g))
                         .I32(0)
                         .Raw("Art of the " + std::to_string(g) + "th form"));
    };
    // The groups, the first shown chosen, then its description, longer than the area
    // above the cost lines, as the server answers the choice.
    auto skill_desc = [skill_groups](EveryScrollingWindowTest& t) {
        skill_groups(t);
        const MenuSkill& s = *t.W().skill;
        const At first = DrawnRow(s, 60, 50, 17, 0);
        t.Click(first.x, first.y);
        ASSERT_GE(s.sect.selected, 0) << "no group was chosen";
        std::string text = "The first art of the sect.";
        for (int i = 1; i <= 12; ++i) text += "\nStep " + std::to_string(i) + ".";
        text += kEmoteEnd;
        const int id = s.sect.groups[s.sect.selected].id;
        t.Record(RecordBuilder::Short(kSkillDescRecord).I16(int16_t(id)).Raw(text));
        t.Frame(*t.W().skill);
        ASSERT_GT(s.desc_box->GetLineCount(), 0) << "no description shown";
    };
    // The skill window's basic page (its third tab) and the action sets the
    // server lists.
    auto basic_page = [](EveryScrollingWindowTest& t) {
        t.PressBar(3);
        const MenuSkill& s = *t.W().skill;
        t.Click(s.x + 140, s.y + 40);
        ASSERT_EQ(s.page, MenuSkill::kBasicPage);
    };
    auto action_sets = [](EveryScrollingWindowTest& t) {
        for (int i = 1; i <= 20; ++i) {
            const std::string name = "Set " + std::to_string(i);
            t.Record(RecordBuilder::Short(kActionSetRecord)
                         .U8(kActionSetEntry)
                         .I8(1)
                         .U16(uint16_t(i))
                         .I8(int8_t(name.size()))
                         .Raw(name)
                         .Raw("Moves of the set"));
        }
    };
    auto sheet = [](GameWindows& w) { return static_cast<MenuWindow*>(w.person.get()); };
    // The guild's members and applicants, then the tab of sub-page `sub`.
    auto guild = [](int sub) {
        return [sub](EveryScrollingWindowTest& t) {
            for (int i = 0; i < 30; ++i) {
                t.Record(RecordBuilder::Short(kOrgRecord)
                             .U8(kOrgMember)
                             .I32(7000 + i)
                             .I32(i)
                             .U8(1)
                             .I32(0)
                             .I32(10 + i)
                             .U8(0)
                             .Text("Member" + std::to_string(i), 12)
                             .Text("Guard", 16)
                             .U16(0)
                             .U8(0));
                if (i < OrgPages::kJoinRows)
                    t.Record(RecordBuilder::Short(kOrgRecord)
                                 .U8(kOrgApplicant)
                                 .I32(8000 + i)
                                 .U16(uint16_t(5 + i))
                                 .Text("Hopeful" + std::to_string(i), 16)
                                 .U16(0)
                                 .U8(0));
            }
            const MenuPerson& p = *t.W().person;
            constexpr int kTabLeft[] = {26, 108, 190}, kTabWidth = 80, kTabY = 293;
            t.Click(p.x + kTabLeft[sub] + kTabWidth / 2, p.y + kTabY);
            ASSERT_EQ(p.Org()->sub_page, sub);
        };
    };
    // A friend-window tab (0 friends, 1 strangers, 2 blacklist), as the player presses it.
    auto friend_tab = [](int tab) {
        return [tab](EveryScrollingWindowTest& t) {
            const MenuFriend& f = *t.W().friends;
            constexpr int kTabLeft = 24, kTabStep = 57, kTabY = 44;
            t.Click(f.x + kTabLeft + kTabStep * tab + kTabStep / 2, f.y + kTabY);
            ASSERT_EQ(f.tab, tab);
        };
    };
    // The friends window, its search window on top of it.
    auto search_open = [friends, friend_tab](EveryScrollingWindowTest& t) {
        if (!t.W().friends || !t.W().friends->IsShown()) t.PressBar(7);
        friend_tab(0)(t);
        friends(t);
        MenuFriend& f = *t.W().friends;
        t.Press(f, f.search_button->geom);
    };
    // The search with every choice open lists every friend.
    auto search_fill = [](EveryScrollingWindowTest& t) {
        MenuFindFriend& s = *t.W().find_friend;
        t.Press(s, s.search_button->geom);
    };
    // The server lists the channels: its first one shows the window.
    auto channel = [](EveryScrollingWindowTest& t, int i) {
        t.Record(RecordBuilder::Short(kGourdRecord)
                     .U8(kGourdChannelEntry)
                     .I32(600 + i)
                     .I32(50)
                     .I32(i)
                     .Text("Channel " + std::to_string(i), 19));
    };
    auto gourd_open = [channel](EveryScrollingWindowTest& t) { channel(t, 0); };
    auto gourd_fill = [channel](EveryScrollingWindowTest& t) {
        for (int i = 1; i < 20; ++i) channel(t, i);
    };
    // The friends window, a friend chosen in its list, its Chat button.
    auto chat_open = [friends, friend_tab](EveryScrollingWindowTest& t) {
        if (!t.W().friends || !t.W().friends->IsShown()) t.PressBar(7);
        friend_tab(0)(t);
        friends(t);
        MenuFriend& f = *t.W().friends;
        const ListCtrl& list = *f.friend_list;
        t.Click(f.x + list.geom.x + 30,
                f.y + list.geom.y + list.top_margin + list.GetRowY(list.first_row) + list.row_height / 2);
        t.Press(f, f.chat_button->geom);
        ASSERT_TRUE(t.W().chat_wnd);
        ASSERT_GE(t.W().chat_wnd->partner_id, 5000) << "no friend was chosen";
    };
    auto history_open = [chat_open](EveryScrollingWindowTest& t) {
        chat_open(t);
        MenuChatWnd& c = *t.W().chat_wnd;
        t.Press(c, c.history_button->geom);
        ASSERT_TRUE(c.history_shown);
    };
    // The friend's messages, as the server hands them over while the chat is open.
    auto mails = [](EveryScrollingWindowTest& t) {
        const MenuChatWnd& c = *t.W().chat_wnd;
        for (int i = 0; i < 30; ++i)
            t.Record(RecordBuilder::Short(kMailRecord)
                         .U8(0)
                         .I32(c.partner_id)
                         .Text("2026-12-16 12:00:00", 19)
                         .Text("Friend", 12)
                         .Raw("Message number " + std::to_string(i) + (i == 29 ? kEmoteEnd : "")));
    };
    // A message typed into the private chat's field, longer than the field shows.
    auto long_message = [](EveryScrollingWindowTest& t) {
        const MenuChatWnd& c = *t.W().chat_wnd;
        t.Click(c.x + c.input->geom.x + 10, c.y + c.input->geom.y + 8);
        for (int i = 0; i < 12; ++i)
            for (char ch : "word" + std::to_string(i) + " and more ")
                t.app->SendMessage(WM_CHAR, WPARAM(uint8_t(ch)), 0);
        ASSERT_GT(c.input->used_lines, c.input->visible_lines) << "the message fits its field";
    };
    // A team of twelve (the player and eleven who joined), then an item the
    // team's loot game shares among all of them: the loot window opens.
    auto loot_open = [](EveryScrollingWindowTest& t) {
        for (int i = 1; i < TeamModel::kMembers; ++i)
            t.Record(RecordBuilder::Short(kTeamRecord)
                         .U8(TeamModel::kAdded)
                         .I32(9100 + i)
                         .I32(1)
                         .U8(12)
                         .Text("Mate" + std::to_string(i), 19));
        RecordBuilder loot = RecordBuilder::Short(kTeamRecord).U8(TeamModel::kLoot).I32(TeamModel::kMembers - 1);
        for (int i = 1; i < TeamModel::kMembers; ++i) loot.I32(9100 + i);
        t.Record(loot.I32(0x51).I32(512).Text("Axe", 19));
    };
    // The first shown candidate chosen, and the statement the server sends
    // for it, longer than its box.
    auto statement = [](EveryScrollingWindowTest& t) {
        MenuCompete& c = *t.W().compete;
        const At first = ShownListRow(*c.list, 0);
        t.Click(first.x, first.y);
        ASSERT_GE(c.list->selected_row, 0);
        std::string text = "Vote for me.";
        for (int i = 1; i <= 12; ++i) text += "^NPromise " + std::to_string(i) + ".";
        t.Record(RecordBuilder::Short(kElectionRecord)
                     .U8(kElectionStatement)
                     .I32(c.entries[size_t(c.list->selected_row)].id)
                     .I32(0)
                     .Raw(text));
        ASSERT_GT(c.statement->used_lines, c.statement->visible_lines) << "the statement fits its box";
    };
    // The level book's page for a level, as the server sends it: it shows the book.
    auto book_page = [](EveryScrollingWindowTest& t) {
        std::string text;
        for (int i = 1; i <= 14; ++i) text += "Step " + std::to_string(i) + " on.\n";  // a short record's room
        text += kEmoteEnd;
        t.Record(RecordBuilder::Short(kLevelBookRecord).U8(kBookPage).U8(1).U8(0).U8(30).Raw(text));
    };
    // The organisations the server lists for the state check: the first shows the list.
    auto org_state = [](int from, int to) {
        return [from, to](EveryScrollingWindowTest& t) {
            for (int i = from; i < to; ++i)
                t.Record(RecordBuilder::Short(kOrgRecord)
                             .U8(kOrgStateEntry)
                             .U32(uint32_t(900 + i))
                             .I32(i)
                             .U16(uint16_t(i))
                             .I32(0)
                             .Text("North", 15)
                             .Text("House " + std::to_string(i), 24)
                             .Text("Second", 12));
        };
    };
    auto npc_talk = [](EveryScrollingWindowTest& t) { t.LongNpcTalk(); };
    // A battle's result as the server sends it, its text of more rows than its
    // box shows: the results open.
    auto battle_result = [](EveryScrollingWindowTest& t) {
        std::string text = "1:The ford is ours.";
        for (int i = 1; i <= 8; ++i) text += "\nWave " + std::to_string(i) + " held.";
        t.Record(RecordBuilder::Short(kMiscRecord)
                     .U8(kBattleResult)
                     .I32(12)
                     .I32(6000)
                     .I32(4000)
                     .I32(3)
                     .Raw(text + kEmoteEnd + "|Lanterns|Ford|North Gate"));
    };
    // A teacher's "Teach me" line: the learning window opens, then the offers.
    constexpr uint32_t kTeacher = 0xbba;
    auto learn_open = [](EveryScrollingWindowTest& t) {
        t.Record(RecordBuilder::Short(kLearnOfferRecord).U16(0).U32(kTeacher).U16(10).U16(0));
    };
    // A storage keeper's page (record 91): its start opens the window, then
    // its entries, most past the seventh row of the grid.
    auto storage_open = [](EveryScrollingWindowTest& t) {
        t.Record(RecordBuilder::Short(kStorageRecord).U8(1).U8(0).I32(0xbb9).U8(2));
    };
    auto storage_entries = [](EveryScrollingWindowTest& t) {
        for (int n : {3, 50, 57, 71, 88, 96})
            t.Record(RecordBuilder::Short(kStorageRecord)
                         .U8(1)
                         .U8(uint8_t(n))
                         .I16(8)
                         .I16(int16_t(n))
                         .I8(0)
                         .U8(1)
                         .Text("Herb"));
    };
    auto learn_offers = [](EveryScrollingWindowTest& t) {
        for (int g = 1; g <= 20; ++g)
            t.Record(RecordBuilder::Short(kLearnOfferRecord)
                         .U16(uint16_t(100 + g))
                         .U16(0)
                         .U16(10)
                         .Text("Blade art " + std::to_string(g)));
    };
    // The offers, the first shown chosen, then its description, longer than the
    // area above the cost lines, as the server answers the choice.
    auto learn_desc = [learn_offers](EveryScrollingWindowTest& t) {
        learn_offers(t);
        const MenuLearn& learn = *t.W().learn;
        const At first = DrawnRow(learn, 100, 50, 20, 0);
        t.Click(first.x, first.y);
        ASSERT_GE(learn.selected, 0) << "no offer was chosen";
        std::string text = "The first form of the blade.";
        for (int i = 1; i <= 12; ++i) text += "\nForm " + std::to_string(i) + ".";
        text += kEmoteEnd;
        const int id = learn.offers[learn.selected].id;
        t.Record(RecordBuilder::Short(kLearnDescRecord).I16(int16_t(id)).Raw(text));
        ASSERT_GT(learn.desc_box->GetLineCount(), 0) << "no description shown";
    };
    // A giver's "Any work for me?" line: the task offer, its text longer than
    // the window's box, then the reply the Take button sends.
    auto task_offer = [](EveryScrollingWindowTest& t) {
        std::string task = "Goblins trouble the meadow north of the plaza.";
        for (int i = 1; i <= 14; ++i) task += "\nSign " + std::to_string(i) + ".";
        task += kEmoteEnd;
        t.Record(RecordBuilder::Short(kTaskOfferRecord).U8(1).U8(0).U16(1).Raw(task + "\x1b" + "task take 1"));
    };
    // The town clerk's guild lists: a start record shows the list, then its rows.
    auto org_list_start = [](uint8_t kind) {
        return [kind](EveryScrollingWindowTest& t) {
            t.Record(RecordBuilder::Short(kOrgRecord).U8(kind).U8(kOrgListStart));
        };
    };
    auto guild_list = [](EveryScrollingWindowTest& t) {
        for (int i = 0; i < 20; ++i)
            t.Record(RecordBuilder::Short(kOrgRecord)
                         .U8(kGuildListEntry)
                         .U8(uint8_t(1 + i % 5))
                         .U8(0)
                         .Text("Leader" + std::to_string(i), 16)
                         .Text("Guild " + std::to_string(i), 24)
                         .Text("None", 24)
                         .Text("Motto " + std::to_string(i), 24));
    };
    auto guild_standings = [](EveryScrollingWindowTest& t) {
        for (int i = 0; i < 20; ++i)
            t.Record(RecordBuilder::Short(kOrgRecord)
                         .U8(kGuildStandingEntry)
                         .U32(uint32_t(i))
                         .U32(2)
                         .U32(12)
                         .U32(21)
                         .Text("Guild " + std::to_string(i), 24));
    };
    // The clerk's election line: the candidates, as the server lists them (the first shows the list).
    auto candidates = [](int from, int to) {
        return [from, to](EveryScrollingWindowTest& t) {
            for (int i = from; i < to; ++i)
                t.Record(RecordBuilder::Short(kElectionRecord)
                             .U8(1)
                             .U32(uint32_t(2001 + i))
                             .U32(3003)
                             .U16(uint16_t(5 + i))
                             .U16(uint16_t(i))
                             .Text("Candidate " + std::to_string(i)));
        };
    };
    // The guild ledger (the innkeeper's guild line): a page's header shows the
    // window, then its rows, as the server sends them.
    auto ledger_header = [](uint8_t page) {
        return [page](EveryScrollingWindowTest& t) {
            RecordBuilder r = RecordBuilder::Short(kOrgRecord).U8(page).U32(7000).U8(9);
            if (page == kLedgerWar) r.U8(0);  // the list of battles
            t.Record(r.Text("Lantern", 12));
        };
    };
    auto ledger_members = [](EveryScrollingWindowTest& t) {
        for (int i = 0; i < 30; ++i)
            t.Record(RecordBuilder::Short(kOrgRecord)
                         .U8(kLedgerMember)
                         .U32(uint32_t(7000 + i))
                         .U32(0)
                         .U8(1)
                         .U32(0)
                         .U32(uint32_t(10 + i))
                         .U8(0)
                         .Text("Member" + std::to_string(i), 12)
                         .Text("Guard", 19));
    };
    // The war information the server sends for the battles page, longer than its box.
    auto ledger_war_info = [](EveryScrollingWindowTest& t) {
        constexpr uint8_t kLedgerWarInfo = 52;
        std::string text = "Terms:";
        for (int i = 1; text.size() + 24 + kEmoteEnd.size() < MenuOrg::kInfoSize; ++i)
            text += " Clause " + std::to_string(i) + ".";
        text += kEmoteEnd;
        t.Record(RecordBuilder::Short(kOrgRecord).U8(kLedgerWarInfo).Raw(text));
        const MenuOrg& o = *t.W().org;
        EXPECT_LE(o.info_box->geom.y + o.info_box->geom.h, o.h) << "the box reaches below the window's bottom edge";
    };
    auto ledger_applicants = [](EveryScrollingWindowTest& t) {
        for (int i = 0; i < 20; ++i)
            t.Record(RecordBuilder::Short(kOrgRecord)
                         .U8(kLedgerApplicant)
                         .U32(uint32_t(8000 + i))
                         .U16(uint16_t(5 + i))
                         .Text("Hopeful" + std::to_string(i), 19));
    };
    auto ledger_battles = [](EveryScrollingWindowTest& t) {
        for (int i = 0; i < 30; ++i)
            t.Record(RecordBuilder::Short(kOrgRecord)
                         .U8(kLedgerBattle)
                         .U32(uint32_t(9000 + i))
                         .I32(i)
                         .Text("Foe" + std::to_string(i), 12)
                         .Text("Lantern", 12));
    };
    // The clerk's "Guilds taking members" and "Guilds to visit" lines: the
    // list's start, then a row for each guild.
    auto choice_start = [](uint8_t kind) {
        return [kind](EveryScrollingWindowTest& t) {
            t.Record(RecordBuilder::Short(kOrgRecord).U8(kind).U8(1).U32(3003));
        };
    };
    auto choice_rows = [](uint8_t kind) {
        return [kind](EveryScrollingWindowTest& t) {
            for (int i = 0; i < 20; ++i)
                t.Record(RecordBuilder::Short(kOrgRecord)
                             .U8(kind)
                             .U8(2)
                             .U32(uint32_t(4200 + i))
                             .U8(0)
                             .I16(int16_t(i))
                             .I16(30)
                             .Text("North Meadow", 15)
                             .Text("Guild " + std::to_string(i), 24)
                             .Text("Hadric", 12));
        };
    };
    // The ledger's members, each with savings (the savings page ranks them).
    auto ledger_savers = [](EveryScrollingWindowTest& t) {
        for (int i = 0; i < MenuOrg::kRanked; ++i)
            t.Record(RecordBuilder::Short(kOrgRecord)
                         .U8(kLedgerMember)
                         .U32(uint32_t(7000 + i))
                         .U32(0)
                         .U8(1)
                         .U32(uint32_t(1000 + i))
                         .U32(uint32_t(10 + i))
                         .U8(0)
                         .Text("Member" + std::to_string(i), 12)
                         .Text("Guard", 19));
    };
    // The savings page as its tab asks for it: the members first, then the page.
    auto ledger_savings = [ledger_savers](EveryScrollingWindowTest& t) {
        t.Record(RecordBuilder::Short(kOrgRecord).U8(kLedgerMembers).U32(7000).U8(9).Text("Lantern", 12));
        ledger_savers(t);
        t.Record(RecordBuilder::Short(kOrgRecord).U8(kLedgerSavings).U32(7000).I32(123456));
    };
    auto ledger_skills_page = [](EveryScrollingWindowTest& t) {
        t.Record(RecordBuilder::Short(kOrgRecord).U8(kLedgerSkills).U32(7000).U8(9).I16(50).U16(0).Text("Lantern", 12));
    };
    // The guild's own skills beyond the fixed ones, as the server lists them.
    auto ledger_skills = [](EveryScrollingWindowTest& t) {
        for (int i = MenuOrg::kFixedSkills; i < MenuOrg::kSkills; ++i)
            t.Record(RecordBuilder::Short(kOrgRecord)
                         .U8(kLedgerSkill)
                         .U16(uint16_t(700 + i))
                         .I16(3)
                         .I32(0)
                         .Text("Guild art " + std::to_string(i), 199));
    };
    // The guild's first note, longer than its page ("^N" breaks a line).
    auto ledger_note = [](EveryScrollingWindowTest& t) {
        std::string text = "Rules of the hall.";
        for (int i = 1; i <= 22; ++i) text += "^NRule " + std::to_string(i) + ".";
        t.Record(RecordBuilder::Short(kOrgRecord).U8(kLedgerNote).U32(7000).U8(9).Raw(text));
    };
    // The crafting window, as the skill window's assistant page opens it: the
    // server's craft records list the craft there with its groups, the player
    // opens the skill window, its assistant tab and clicks the craft.
    auto craft_open = [](EveryScrollingWindowTest& t) {
        t.Record(RecordBuilder::Short(kCompoundRecord).U8(kCraftEntry).U16(1).U16(3).I32(7).Raw("Tailor"));
        for (int g = 1; g <= 20; ++g)
            t.Record(RecordBuilder::Short(kCompoundRecord)
                         .U8(kCraftGroupEntry)
                         .U16(1)
                         .U16(uint16_t(10 + g))
                         .Raw("Cloth of the " + std::to_string(g) + "th loom"));
        if (!t.W().skill || !t.W().skill->IsShown()) t.PressBar(3);
        const MenuSkill& s = *t.W().skill;
        t.Click(s.x + 90, s.y + 40);
        ASSERT_EQ(s.page, MenuSkill::kAssistantPage);
        // (back to the first craft, where an earlier row left the list: the
        // page is drawn first, as the player sees it before turning the wheel)
        t.Frame(t.G());
        for (int i = 0; i < 20 && s.assistant.first > 0; ++i)
            t.app->SendMessage(WM_MOUSEWHEEL, Wheel(120), Point(s.x + 100, s.y + 100));
        t.Click(s.x + 30, s.y + 50 + 17 / 2);
        t.W().skill->Show(false);
    };
    // The number dialog: a skill that asks for a number, bound to F1 (the
    // server hands back the bindings the player made), used by F1.
    auto number_skill = [](EveryScrollingWindowTest& t) {
        t.Record(RecordBuilder::Short(kSkillGroupRecord)
                     .U16(uint16_t(kNumberSkill / 10))
                     .U16(5)
                     .I32(0)
                     .Raw("Art of counting"));
        t.Record(
            RecordBuilder::Short(kSkillIconRecord).U16(uint16_t(kNumberSkill)).U8(5).I16(0).I16(0).Raw("Count out"));
        t.Record(RecordBuilder::Short(kBindKeyRecord).U8(1).Raw(std::to_string(kNumberSkill)));
    };
    auto use_number_skill = [](EveryScrollingWindowTest& t) {
        g_fakeNow += 5000;  // past the key's repeat guard
        t.app->SendMessage(WM_KEYDOWN, VK_F1, 0);
        t.app->SendMessage(WM_KEYUP, VK_F1, 0);
    };
    auto answer_open = [number_skill, use_number_skill](EveryScrollingWindowTest& t) {
        number_skill(t);
        use_number_skill(t);
    };
    // Ten numbers answered one after the other, then the dialog again with its
    // list of the earlier answers dropped down.
    auto answers = [use_number_skill](EveryScrollingWindowTest& t) {
        for (int i = 0; i < 10; ++i) {
            if (!t.W().answer->IsShown()) use_number_skill(t);
            ASSERT_TRUE(t.W().answer->IsShown());
            for (char c : std::to_string(11 + i)) t.app->SendMessage(WM_CHAR, WPARAM(uint8_t(c)), 0);
            t.app->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
            t.app->SendMessage(WM_CHAR, '\r', 0);
            ASSERT_FALSE(t.W().answer->IsShown()) << "the answer was not taken";
        }
        use_number_skill(t);
        MenuAnswer& a = *t.W().answer;
        t.Press(a, a.history_button->geom);
        ASSERT_TRUE(a.ListOpen());
    };
    constexpr const char* kText = "a text: its lines are read, not chosen";
    auto window = [](auto member) {
        return [member](GameWindows& w) { return static_cast<MenuWindow*>((w.*member).get()); };
    };
    auto list_row = [](auto list) { return [list](GameWindows& w, int k) { return ShownListRow(*list(w), k); }; };
    auto list_chosen = [](auto list) { return [list](GameWindows& w) { return list(w)->selected_row; }; };
    auto friend_list = [](GameWindows& w) { return w.friends->friend_list.get(); };
    auto quest_list = [](GameWindows& w) { return w.quest->lists[size_t(w.quest->current_page - 1)].get(); };
    auto search_list = [](GameWindows& w) { return w.find_friend->result_list.get(); };
    auto compete_list = [](GameWindows& w) { return w.compete->list.get(); };
    auto join_list = [](GameWindows& w) { return w.apply_join_org->list.get(); };
    auto visit_list = [](GameWindows& w) { return w.look_org->list.get(); };
    // Strangers' messages (a sender no friend), then the strangers tab.
    auto strangers = [friend_tab](EveryScrollingWindowTest& t) {
        for (int i = 0; i < 30; ++i)
            t.Record(RecordBuilder::Short(kMailRecord)
                         .U8(0)
                         .I32(6000 + i)
                         .Text("2026-12-16 12:00:00", 19)
                         .Text("Stranger" + std::to_string(i), 12)
                         .Raw("Hello number " + std::to_string(i)));
        friend_tab(1)(t);
    };
    // The blacklist, as the server lists it, then its tab.
    auto blacklist = [friend_tab](EveryScrollingWindowTest& t) {
        for (int i = 0; i < 30; ++i)
            t.Record(RecordBuilder::Short(kBlacklistRecord)
                         .U8(kBlacklistAdded)
                         .I32(6500 + i)
                         .Text("Pest" + std::to_string(i), kFriendNameBytes));
        friend_tab(2)(t);
    };
    // A quest with a description longer than its box, chosen as the server
    // chooses it in the log.
    auto quest_text = [](EveryScrollingWindowTest& t) {
        t.Record(RecordBuilder::Short(kQuestEntryRecord).I8(kGeneralQuests).I8(kQuestTitle).I16(1).Text("Long errand"));
        std::string text = "Walk the whole town.";
        for (int i = 1; i <= 20; ++i) text += "\nStop " + std::to_string(i) + ".";
        text += kEmoteEnd;
        t.Record(
            RecordBuilder::Short(kQuestEntryRecord).I8(kGeneralQuests).I8(kQuestDescription).I16(1).I16(0).Text(text));
        t.Record(RecordBuilder::Short(kQuestEntryRecord).I8(kGeneralQuests).I8(kQuestSelect).I16(1).I16(0));
        ASSERT_GT(t.W().quest->desc_box->GetLineCount(), 0) << "no description shown";
    };
    // The guild's note, longer than the guild page's box, then its tab.
    auto guild_note = [](EveryScrollingWindowTest& t) {
        std::string text = "Rules of the hall.";
        for (int i = 1; i <= 22; ++i) text += "^NRule " + std::to_string(i) + ".";
        t.Record(RecordBuilder::Short(kOrgRecord).U8(kOrgNote).Raw(text));
        const MenuPerson& p = *t.W().person;
        constexpr int kNoteTabX = 230, kTabY = 293;
        t.Click(p.x + kNoteTabX, p.y + kTabY);
        ASSERT_EQ(p.Org()->sub_page, 2);
    };
    // The crafts the player knows (the assistant page lists them), then the
    // skill window's assistant tab.
    auto crafts = [](EveryScrollingWindowTest& t) {
        for (int c = 1; c <= 20; ++c)
            t.Record(RecordBuilder::Short(kCompoundRecord)
                         .U8(kCraftEntry)
                         .U16(uint16_t(c))
                         .U16(3)
                         .I32(7)
                         .Raw("Craft of the " + std::to_string(c) + "th bench"));
        const MenuSkill& s = *t.W().skill;
        t.Click(s.x + 90, s.y + 40);
        ASSERT_EQ(s.page, MenuSkill::kAssistantPage);
    };
    // Every folder of the help's topic tree opened, the last first (each
    // press finds its folder below the ones above it, as they stand).
    auto help_folders = [](EveryScrollingWindowTest& t) {
        MenuHelp& h = *t.W().help;
        HelpTopicTree& tree = *h.tree;
        const int step = tree.row_height;
        auto press = [&](int row) {
            t.Click(h.x + MenuHelp::kTreeHitX + 30, h.y + MenuHelp::kTreeHitY + row * step + step / 2);
        };
        std::function<int(const help::TopicNode&)> shown = [&](const help::TopicNode& n) {
            int rows = 1;
            if (n.expanded)
                for (const auto& c : n.children) rows += shown(*c);
            return rows;
        };
        if (!tree.root.expanded) press(0);
        for (int f = int(tree.root.children.size()) - 1; f >= 0; --f) {
            if (tree.root.children[size_t(f)]->expanded) continue;
            int row = 1;
            for (int g = 0; g < f; ++g) row += shown(*tree.root.children[size_t(g)]);
            ASSERT_LT(row, tree.ShownRows()) << "folder " << f << " lies below the tree's view";
            press(row);
        }
        ASSERT_GT(tree.RowCount(), tree.ShownRows()) << "the open tree fits its view";
    };
    // Another player's stall as the server opens it, its ten pets, and the
    // stall's pets tab pressed.
    auto stall_pets = [](EveryScrollingWindowTest& t) {
        constexpr int kStallPetTabX = 100, kStallTabY = 38;
        t.Record(RecordBuilder::Short(kShopRecord).U8(0).I8(MenuBuy::kKindStall).I32(2001));
        for (int i = 0; i < MenuBuy::kPetRows; ++i) t.Record(StallPetRecord(kShopRecord, i));
        MenuBuy& b = *t.W().buy;
        t.Click(b.x + kStallPetTabX, b.y + kStallTabY);
        ASSERT_EQ(b.page, 1) << "the pets tab did not open";
    };
    auto pet_list = [](GameWindows& w) { return w.buy->pet_list.get(); };
    // A trade as the server opens it with a partner (its start record).
    auto trade_open = [](EveryScrollingWindowTest& t) {
        t.Record(RecordBuilder::Short(kTradeRecord).U8(1).U32(5).Text("Partner"));
    };
    // The partner's ten pets, as the server sends his offer.
    auto partner_pets = [](EveryScrollingWindowTest& t) {
        constexpr uint8_t kPartnerOffer = 7;
        constexpr int kOfferCells = 6;
        RecordBuilder r = RecordBuilder::Short(kTradeRecord).U8(kPartnerOffer);
        for (int i = 0; i < kOfferCells; ++i) r.I32(0).I16(0).I16(0).U8(0);
        std::string pets = "|";
        for (int i = 0; i < MenuExchange::kPetRows; ++i)
            pets += std::to_string(300 + i) + "|Mount " + std::to_string(i + 1) + "|";
        t.Record(r.U32(0).Raw(pets));
    };
    // The four own pets a player keeps, as the server lists them on the
    // character sheet (each again is the same pet).
    auto own_pets = [](EveryScrollingWindowTest& t) {
        constexpr uint8_t kPetAdded = 1;
        for (int i = 0; i < kOwnPetMax; ++i)
            t.Record(RecordBuilder::Short(kPetRecord)
                         .U8(kPetAdded)
                         .U32(uint32_t(400 + i))
                         .I32(i)
                         .Zeros(4 * 25)
                         .U8(0)
                         .Text("Own " + std::to_string(i + 1), 19));
    };
    auto own_pets_trade = [own_pets, trade_open](EveryScrollingWindowTest& t) {
        own_pets(t);
        trade_open(t);
    };
    // The fusion window as the sheet's pet page opens it (a pet chosen, its
    // Fuse button), on its tab `tab` (0 an item, 1 two pets).
    auto fusion_open = [own_pets](int tab) {
        return [own_pets, tab](EveryScrollingWindowTest& t) {
            if (!t.W().person || !t.W().person->IsShown()) t.PressBar(4);
            own_pets(t);
            t.Frame(t.G());
            MenuPerson& sheet = *t.W().person;
            const At first = ShownListRow(*sheet.pet_list, 0);
            t.Click(first.x, first.y);
            t.Press(sheet, sheet.fusion->geom);
            ASSERT_TRUE(t.W().pet_compound && t.W().pet_compound->IsShown()) << "Fuse opened no fusion window";
            MenuPetCompound& f = *t.W().pet_compound;
            constexpr int kTabX[] = {60, 140}, kTabY = 15;
            t.Click(f.x + kTabX[tab], f.y + kTabY);
            ASSERT_EQ(f.page, tab);
        };
    };
    auto fusion_list = [](int l) { return [l](GameWindows& w) { return w.pet_compound->lists[l].get(); }; };
    auto own_trade_list = [](GameWindows& w) { return w.exchange->own_list.get(); };
    auto partner_trade_list = [](GameWindows& w) { return w.exchange->partner_list.get(); };
    // Text views whose text the window writes itself: no big emote in it.
    const std::set<std::string> kTextsWithoutEmotes = {"guild ledger, savings (its Savings tab)"};
    const Row rows[] = {
        {"friends (PALS)", bar(7), window(&GameWindows::friends), friends,
         [friend_list](GameWindows& w) { return ListView(*friend_list(w)); }, nullptr, nullptr, false,
         list_chosen(friend_list), list_row(friend_list)},
        {"friends, strangers (PALS, its second tab)", bar(7), window(&GameWindows::friends), strangers,
         [](GameWindows& w) { return ListView(*w.friends->stranger_list); },
         [](GameWindows& w) -> WheelScrollable* { return w.friends->stranger_bar.get(); },
         [](GameWindows& w) {
             return std::vector<ScrollBar*>{w.friends->friend_bar.get(), w.friends->black_bar.get()};
         },
         false, list_chosen([](GameWindows& w) { return static_cast<ListCtrl*>(w.friends->stranger_list.get()); }),
         list_row([](GameWindows& w) { return static_cast<ListCtrl*>(w.friends->stranger_list.get()); })},
        {"friends, blacklist (PALS, its third tab)", bar(7), window(&GameWindows::friends), blacklist,
         [](GameWindows& w) { return ListView(*w.friends->black_list); },
         [](GameWindows& w) -> WheelScrollable* { return w.friends->black_bar.get(); },
         [](GameWindows& w) {
             return std::vector<ScrollBar*>{w.friends->friend_bar.get(), w.friends->stranger_bar.get()};
         },
         false, list_chosen([](GameWindows& w) { return w.friends->black_list.get(); }),
         list_row([](GameWindows& w) { return w.friends->black_list.get(); })},
        {"quest log, a quest's description (QUEST)", bar(5), window(&GameWindows::quest), quest_text,
         [](GameWindows& w) { return TextView(*w.quest->desc_box); },
         [](GameWindows& w) -> WheelScrollable* { return w.quest->text_bars[0].get(); }, nullptr, false, nullptr,
         nullptr, kText},
        {"guild page, the guild's note (ORG, its third tab)", column(14), sheet, guild_note,
         [](GameWindows& w) {
             const MemoEdit& n = *w.person->Org()->note;
             return View{n.first_line, n.visible_lines, n.used_lines};
         },
         [](GameWindows& w) -> WheelScrollable* { return w.person->Org()->note_bar.get(); },
         [](GameWindows& w) {
             return std::vector<ScrollBar*>{w.person->Org()->member_bar.get(), w.person->Org()->join_bar.get()};
         },
         false, nullptr, nullptr, "a text to read (the guild window's notes page is where it is written)"},
        {"quest log (QUEST)", bar(5), window(&GameWindows::quest), quests,
         [quest_list](GameWindows& w) { return ListView(*quest_list(w)); }, nullptr, nullptr, false,
         list_chosen(quest_list), list_row(quest_list)},
        {"help", column(11), window(&GameWindows::help), long_topic,
         [](GameWindows& w) {
             return View{w.help->view.first_line, MenuHelp::kShownLines, w.help->view.line_count};
         },
         nullptr, nullptr, false, nullptr, nullptr, "a topic's text: its lines are read, not chosen"},
        {"help, the topic tree (its folders open)", column(11), window(&GameWindows::help), help_folders,
         [](GameWindows& w) {
             const HelpTopicTree& t = *w.help->tree;
             return View{t.first_row, t.ShownRows(), t.RowCount()};
         },
         [](GameWindows& w) -> WheelScrollable* { return w.help->tree_bar.get(); }, nullptr, false, nullptr, nullptr,
         "a press opens or closes a folder and shows a page (ShownRowsTest's help tree case checks the press on "
         "the last drawn row and below it)"},
        {"another player's stall, its pets (the stall's pets tab)", stall_pets, window(&GameWindows::buy),
         [](EveryScrollingWindowTest&) {}, [pet_list](GameWindows& w) { return ListView(*pet_list(w)); },
         [](GameWindows& w) -> WheelScrollable* { return w.buy->pet_bar.get(); }, nullptr, false,
         [](GameWindows& w) { return w.buy->selected_pet; }, list_row(pet_list)},
        {"trade, the partner's pets (as the server sends his offer)", trade_open, window(&GameWindows::exchange),
         partner_pets,
         [](GameWindows& w) {
             return View{w.exchange->partner_first, MenuExchange::kShownPetRows, w.exchange->partner_pet_count};
         },
         [](GameWindows& w) -> WheelScrollable* { return w.exchange->partner_bar.get(); }, nullptr, false,
         [](GameWindows& w) { return w.exchange->selected_partner_row; }, list_row(partner_trade_list)},
        {"trade, own pets (the four a player keeps, then a trade)", own_pets_trade, window(&GameWindows::exchange),
         [](EveryScrollingWindowTest&) {},
         [](GameWindows& w) {
             return View{w.exchange->own_first, MenuExchange::kShownPetRows, OwnPetCount()};
         },
         [](GameWindows& w) -> WheelScrollable* { return w.exchange->own_bar.get(); }, nullptr, false,
         [](GameWindows& w) { return w.exchange->selected_own_row; }, list_row(own_trade_list)},
        {"system messages (chat side, L)", chat_side(5), window(&GameWindows::sys_msn), system_lines,
         [](GameWindows& w) { return TextView(*w.sys_msn->boxes[size_t(w.sys_msn->current_tab)]); }, nullptr, nullptr,
         false, nullptr, nullptr, kText},
        {"skills, the sect page (SKILL)", bar(3), window(&GameWindows::skill), skill_groups,
         [](GameWindows& w) {
             return View{w.skill->sect.first, MenuSkill::kVisibleRows, Filled(w.skill->sect.groups)};
         },
         [](GameWindows& w) -> WheelScrollable* { return w.skill->sect_bar.get(); },
         [](GameWindows& w) { return std::vector<ScrollBar*>{w.skill->assistant_bar.get()}; }, false,
         [](GameWindows& w) { return w.skill->sect.selected; },
         [](GameWindows& w, int k) { return DrawnRow(*w.skill, 60, 50, 17, k); }},
        {"skills, a group's description (SKILL, a group chosen)", bar(3), window(&GameWindows::skill), skill_desc,
         [](GameWindows& w) { return TextView(*w.skill->desc_box); },
         [](GameWindows& w) -> WheelScrollable* { return w.skill->desc_bar.get(); }, nullptr, false, nullptr, nullptr,
         kText},
        {"skills, the assistant page (SKILL, its second tab)", bar(3), window(&GameWindows::skill), crafts,
         [](GameWindows& w) {
             return View{w.skill->assistant.first, MenuSkill::kVisibleRows, Filled(w.skill->assistant.groups)};
         },
         [](GameWindows& w) -> WheelScrollable* { return w.skill->assistant_bar.get(); },
         [](GameWindows& w) { return std::vector<ScrollBar*>{w.skill->sect_bar.get()}; }, false,
         [](GameWindows& w) { return w.skill->assistant.selected; },
         [](GameWindows& w, int k) { return DrawnRow(*w.skill, 60, 50, 17, k); }},
        {"skills, the basic page's action sets (SKILL, its third tab)", basic_page, window(&GameWindows::skill),
         action_sets,
         [](GameWindows& w) {
             int sets = 0;
             for (const MenuSkill::SkillSet& set : w.skill->sets) sets += set.name[0] != 0;
             return View{w.skill->set_first, MenuSkill::kVisibleRows, sets};
         },
         [](GameWindows& w) -> WheelScrollable* { return w.skill->set_bar.get(); },
         [](GameWindows& w) {
             return std::vector<ScrollBar*>{w.skill->sect_bar.get(), w.skill->assistant_bar.get()};
         },
         false, [](GameWindows& w) { return w.skill->set_selected; },
         [](GameWindows& w, int k) { return DrawnRow(*w.skill, 60, 50, 17, k); }},
        {"guild page, members (ORG)", column(14), sheet, guild(0),
         [](GameWindows& w) {
             const OrgPages& o = *w.person->Org();
             return View{o.member_first, OrgPages::kShownRows, o.UsedMembers()};
         },
         [](GameWindows& w) -> WheelScrollable* { return w.person->Org()->member_bar.get(); },
         [](GameWindows& w) { return std::vector<ScrollBar*>{w.person->Org()->join_bar.get()}; }, false,
         [](GameWindows& w) { return w.person->Org()->member_selected; },
         [](GameWindows& w, int k) { return DrawnRow(*w.person, 100, 340, 18, k); }},
        {"guild page, applications (ORG, its second tab)", column(14), sheet, guild(1),
         [](GameWindows& w) {
             const OrgPages& o = *w.person->Org();
             return View{o.join_first, OrgPages::kShownRows, o.UsedJoins()};
         },
         [](GameWindows& w) -> WheelScrollable* { return w.person->Org()->join_bar.get(); },
         [](GameWindows& w) { return std::vector<ScrollBar*>{w.person->Org()->member_bar.get()}; }, false,
         [](GameWindows& w) { return w.person->Org()->join_selected; },
         [](GameWindows& w, int k) { return DrawnRow(*w.person, 100, 340, 18, k); }},
        {"friend search (PALS, search)", search_open, window(&GameWindows::find_friend), search_fill,
         [search_list](GameWindows& w) { return ListView(*search_list(w)); }, nullptr, nullptr, false,
         list_chosen(search_list), list_row(search_list)},
        {"the gourd's channels (as the server lists them)", gourd_open, window(&GameWindows::gourd_channel), gourd_fill,
         [](GameWindows& w) {
             const MenuGourdChannel& c = *w.gourd_channel;
             return View{c.first, MenuGourdChannel::kRows, int(c.entries.size())};
         },
         nullptr, nullptr, false, [](GameWindows& w) { return w.gourd_channel->selected; },
         [](GameWindows& w, int k) { return DrawnRow(*w.gourd_channel, 60, 47, MenuGourdChannel::kRowH, k); }},
        {"private chat (PALS, a friend, Chat)", chat_open, window(&GameWindows::chat_wnd), mails,
         [](GameWindows& w) { return TextView(*w.chat_wnd->current_box); },
         [](GameWindows& w) -> WheelScrollable* { return w.chat_wnd->current_bar.get(); }, nullptr, true, nullptr,
         nullptr, kText},
        {"private chat, the message being written (PALS, a friend, Chat)", chat_open, window(&GameWindows::chat_wnd),
         long_message,
         [](GameWindows& w) {
             const MemoEdit& m = *w.chat_wnd->input;
             return View{m.first_line, m.visible_lines, m.used_lines};
         },
         [](GameWindows& w) -> WheelScrollable* { return w.chat_wnd->input_bar.get(); }, nullptr, true, nullptr,
         nullptr, "a text being written: a press places the caret, not a choice"},
        {"loot of a team of twelve (as the server shares an item)", loot_open, window(&GameWindows::distribute),
         [](EveryScrollingWindowTest&) {}, [](GameWindows& w) { return ListView(*w.distribute->list); }, nullptr,
         nullptr, false, [](GameWindows& w) { return w.distribute->selected_row; },
         list_row([](GameWindows& w) { return w.distribute->list.get(); })},
        {"level book (as the server sends a level's page)", book_page, window(&GameWindows::book),
         [](EveryScrollingWindowTest&) {}, [](GameWindows& w) { return TextView(*w.book->text_box); }, nullptr, nullptr,
         false, nullptr, nullptr, kText},
        {"organisation state check (as the server lists it)", org_state(0, 1), window(&GameWindows::check_org_state),
         org_state(1, 25),
         [](GameWindows& w) {
             const MenuCheckOrgState& c = *w.check_org_state;
             return View{c.first_row, MenuCheckOrgState::kShownRows, c.count};
         },
         nullptr, nullptr, false, [](GameWindows& w) { return w.check_org_state->selected; },
         [](GameWindows& w, int k) { return DrawnRow(*w.check_org_state, 100, 60, 18, k); }},
        {"private chat's history (its History button)", history_open, window(&GameWindows::chat_wnd), mails,
         [](GameWindows& w) { return TextView(*w.chat_wnd->history_box); },
         [](GameWindows& w) -> WheelScrollable* { return w.chat_wnd->history_bar.get(); }, nullptr, true, nullptr,
         nullptr, kText},
        {"NPC talk (as the server sends a dialogue)", npc_talk, window(&GameWindows::talk),
         [](EveryScrollingWindowTest&) {}, [](GameWindows& w) { return TextView(*w.talk->text_box); }, nullptr, nullptr,
         false, nullptr, nullptr, kText},
        {"battlefield results (as the server sends a long result)", battle_result, window(&GameWindows::bf_list),
         [](EveryScrollingWindowTest&) {}, [](GameWindows& w) { return TextView(*w.bf_list->text_box); }, nullptr,
         nullptr, false, nullptr, nullptr, kText},
        {"task offer (a giver's Any work line)", task_offer, window(&GameWindows::take_task),
         [](EveryScrollingWindowTest&) {}, [](GameWindows& w) { return TextView(*w.take_task->text_box); }, nullptr,
         nullptr, false, nullptr, nullptr, kText},
        {"guild list (the clerk's Guild list line)", org_list_start(kGuildListEntry), window(&GameWindows::org_list_zz),
         guild_list,
         [](GameWindows&
                w) { return View{w.org_list_zz->first_row, MenuOrgListBase::kPageRows, w.org_list_zz->RowCount()}; },
         nullptr, nullptr, false, nullptr, nullptr, "a list to read: its rows are not chosen"},
        {"guild standings (the clerk's Guild standings line)", org_list_start(kGuildStandingEntry),
         window(&GameWindows::org_list_sl), guild_standings,
         [](GameWindows&
                w) { return View{w.org_list_sl->first_row, MenuOrgListBase::kPageRows, w.org_list_sl->RowCount()}; },
         nullptr, nullptr, false, nullptr, nullptr, "a list to read: its rows are not chosen"},
        {"election (the clerk's election line)", candidates(0, 1), window(&GameWindows::compete), candidates(1, 20),
         [compete_list](GameWindows& w) {
             return View{compete_list(w)->first_row, compete_list(w)->visible_rows, int(w.compete->entries.size())};
         },
         nullptr, nullptr, false, list_chosen(compete_list), list_row(compete_list)},
        {"election, a candidate's statement (the clerk's election line, a candidate)", candidates(0, 1),
         window(&GameWindows::compete), statement,
         [](GameWindows& w) {
             const MemoEdit& m = *w.compete->statement;
             return View{m.first_line, m.visible_lines, m.used_lines};
         },
         [](GameWindows& w) -> WheelScrollable* { return w.compete->statement_bar.get(); }, nullptr, false, nullptr,
         nullptr, "a text to read: its lines are read, not chosen"},
        {"guild ledger, members (the innkeeper's guild line)", ledger_header(kLedgerMembers), window(&GameWindows::org),
         ledger_members,
         [](GameWindows& w) {
             return View{w.org->member_first, MenuOrg::kMemberRows, w.org->FilledMembers()};
         },
         [](GameWindows& w) -> WheelScrollable* { return w.org->member_bar.get(); }, nullptr, false,
         [](GameWindows& w) { return w.org->member_selected; },
         [](GameWindows& w, int k) { return DrawnRow(*w.org, 100, 80, MenuOrg::kRowHeight, k); }},
        {"guild ledger, applicants", ledger_header(kLedgerApplicants), window(&GameWindows::org), ledger_applicants,
         [](GameWindows& w) {
             return View{w.org->applicant_first, MenuOrg::kApplicantRows, w.org->FilledApplicants()};
         },
         [](GameWindows& w) -> WheelScrollable* { return w.org->applicant_bar.get(); }, nullptr, false,
         [](GameWindows& w) { return w.org->applicant_selected; },
         [](GameWindows& w, int k) { return DrawnRow(*w.org, 100, 80, MenuOrg::kRowHeight, k); }},
        {"guild ledger, battles", ledger_header(kLedgerWar), window(&GameWindows::org), ledger_battles,
         [](GameWindows& w) {
             return View{w.org->war_first, MenuOrg::kWarRows, w.org->FilledWar()};
         },
         [](GameWindows& w) -> WheelScrollable* { return w.org->war_bar.get(); }, nullptr, false,
         [](GameWindows& w) { return w.org->war_selected; },
         [](GameWindows& w, int k) { return DrawnRow(*w.org, 100, 76, MenuOrg::kRowHeight, k); }},
        {"guild ledger, the war information (its battles page)", ledger_header(kLedgerWar), window(&GameWindows::org),
         ledger_war_info, [](GameWindows& w) { return TextView(*w.org->info_box); },
         [](GameWindows& w) -> WheelScrollable* { return w.org->info_bar.get(); }, nullptr, false, nullptr, nullptr,
         kText},
        {"guilds taking members (the clerk's line)", choice_start(kJoinChoice), window(&GameWindows::apply_join_org),
         choice_rows(kJoinChoice),
         [join_list](
             GameWindows&
                 w) { return View{join_list(w)->first_row, join_list(w)->visible_rows, w.apply_join_org->count}; },
         nullptr, nullptr, false, list_chosen(join_list), list_row(join_list)},
        {"guilds to visit (the clerk's line)", choice_start(kVisitChoice), window(&GameWindows::look_org),
         choice_rows(kVisitChoice),
         [visit_list](
             GameWindows& w) { return View{visit_list(w)->first_row, visit_list(w)->visible_rows, w.look_org->count}; },
         nullptr, nullptr, false, list_chosen(visit_list), list_row(visit_list)},
        {"guild ledger, skills (its Skills tab)", ledger_skills_page, window(&GameWindows::org), ledger_skills,
         [](GameWindows& w) {
             return View{w.org->skill_first, MenuOrg::kSkillRows, Filled(w.org->skills)};
         },
         [](GameWindows& w) -> WheelScrollable* { return w.org->skill_bar.get(); }, nullptr, false,
         [](GameWindows& w) { return w.org->skill_selected; },
         [](GameWindows& w, int k) { return DrawnRow(*w.org, 100, 68, MenuOrg::kRowHeight, k); }},
        {"guild ledger, savings (its Savings tab)", ledger_savings, window(&GameWindows::org),
         [](EveryScrollingWindowTest&) {}, [](GameWindows& w) { return TextView(*w.org->savings_box); },
         [](GameWindows& w) -> WheelScrollable* { return w.org->savings_bar.get(); }, nullptr, false, nullptr, nullptr,
         kText},
        {"guild ledger, notes (its Notes tab)", ledger_note, window(&GameWindows::org),
         [](EveryScrollingWindowTest&) {},
         [](GameWindows& w) {
             const MemoEdit& n = *w.org->note;
             return View{n.first_line, n.visible_lines, n.used_lines};
         },
         nullptr, nullptr, false, nullptr, nullptr, "a text being written: a press places the caret, not a choice"},
        {"crafting (the skill window's assistant page, a craft)", craft_open, window(&GameWindows::compound),
         [](EveryScrollingWindowTest&) {},
         [](GameWindows& w) {
             const TreeCtrl& t = *w.compound->tree;
             return View{t.first_row, t.visible_rows, t.total_rows};
         },
         nullptr, nullptr, false,
         [](GameWindows& w) {
             TreeCtrl& t = *w.compound->tree;
             for (int r = 0; r < t.total_rows; ++r)
                 if (t.GetSelected() && t.display_root->FindByRow(r) == t.GetSelected()) return r;
             return -1;
         },
         [](GameWindows& w, int k) {
             const TreeCtrl& t = *w.compound->tree;
             return At{t.GetScreenX() + 60, t.GetScreenY() + k * t.row_height + t.row_height / 2};
         }},
        {"earlier answers of the number dialog (a number skill's key, the list's arrow)", answer_open,
         window(&GameWindows::answer), answers, [](GameWindows& w) { return ListView(*w.answer->list); }, nullptr,
         nullptr, false, nullptr, nullptr,
         "a drop-down: a press takes the answer into the field and shuts the list, so no choice stays in it"},
        {"learning (a teacher's Teach me line)", learn_open, window(&GameWindows::learn), learn_offers,
         [](GameWindows& w) {
             return View{w.learn->first, MenuLearn::kVisibleRows, Filled(w.learn->offers)};
         },
         nullptr, nullptr, false, [](GameWindows& w) { return w.learn->selected; },
         [](GameWindows& w, int k) { return DrawnRow(*w.learn, 100, 50, 20, k); }},
        {"learning, an offer's description (a teacher's Teach me line, an offer chosen)", learn_open,
         window(&GameWindows::learn), learn_desc, [](GameWindows& w) { return TextView(*w.learn->desc_box); },
         [](GameWindows& w) -> WheelScrollable* { return w.learn->desc_bar.get(); }, nullptr, false, nullptr, nullptr,
         kText},
        {"storage (a keeper's page of 96 places, as the server sends it)", storage_open, window(&GameWindows::pawn),
         storage_entries,
         [](GameWindows& w) {
             return View{w.pawn->first_row, MenuPawn::kShownRows, MenuPawn::kRows};
         },
         nullptr, nullptr, false,
         [](GameWindows& w) { return w.pawn->selected_entry ? (w.pawn->selected_entry - 1) / MenuPawn::kColumns : -1; },
         [](GameWindows& w, int k) { return DrawnRow(*w.pawn, 33, 32, 37, k); }},
        {"automatic replies, the answers (PALS, Auto, its list)",
         [](EveryScrollingWindowTest& t) { t.OpenAutoReplies(true); }, window(&GameWindows::auto_reply),
         [](EveryScrollingWindowTest&) {}, [](GameWindows& w) { return ListView(*w.auto_reply->answer_list); }, nullptr,
         nullptr, false, nullptr, nullptr,
         "a drop-down: a press takes the answer into the field and shuts the list "
         "(TheAutomaticRepliesReachAndChooseTheirLastAnswer chooses the last)"},
        // (last: the fusion leaves the character sheet open on its pet page)
        {"fusion, the first list (the sheet's pet page, Fuse)", fusion_open(0), window(&GameWindows::pet_compound),
         [](EveryScrollingWindowTest&) {},
         [](GameWindows& w) {
             return View{w.pet_compound->list_pos[0], MenuPetCompound::kShownRows, OwnPetCount()};
         },
         [](GameWindows& w) -> WheelScrollable* { return w.pet_compound->bars[0].get(); }, nullptr, false,
         [](GameWindows& w) { return w.pet_compound->choice_row[0]; }, list_row(fusion_list(0))},
        {"fusion, the second list (the sheet's pet page, Fuse, its pets tab)", fusion_open(1),
         window(&GameWindows::pet_compound), [](EveryScrollingWindowTest&) {},
         [](GameWindows& w) {
             return View{w.pet_compound->list_pos[1], MenuPetCompound::kShownRows, OwnPetCount()};
         },
         [](GameWindows& w) -> WheelScrollable* { return w.pet_compound->bars[1].get(); }, nullptr, false,
         [](GameWindows& w) { return w.pet_compound->choice_row[1]; }, list_row(fusion_list(1))},
        // The world map lies over the scene, in front of every window: its
        // place list (on a panel of its own) is driven through the same routing.
        {kWorldMapPlaceListRow, [](EveryScrollingWindowTest& t) { t.OpenPlaceList(); },
         [](GameWindows& w) -> MenuWindow* { return w.world_map ? w.world_map->list_panel.get() : nullptr; },
         [](EveryScrollingWindowTest&) {}, [](GameWindows& w) { return ListView(*w.world_map->place_list->list); },
         nullptr, nullptr, false, nullptr, nullptr,
         "a drop-down: a press on a place opens that place and shuts the list (the last place is chosen at the end)",
         [](EveryScrollingWindowTest& t) {
             WorldMap& m = *t.W().world_map;
             const ListCtrl& list = *m.place_list->list;
             const At last = ShownListRow(list, list.visible_rows - 1);
             t.Click(last.x, last.y);
             t.Frame(t.G());
             EXPECT_EQ(m.current_place, kManyPlacesShown - 1) << "the last place was not chosen";
             EXPECT_STREQ(m.place_list->GetText(), m.places.back().name);
             EXPECT_FALSE(m.place_list->IsListShown());
             EXPECT_TRUE(m.IsShown());
             m.Close();
         }},
    };
    // Each place the table holds as a row names one of these rows.
    for (const auto& entry : scrolling_views::kRowOf) {
        const std::string& place = entry.first;
        const std::string& row = entry.second;
        const bool named = scrolling_views::kOwnTestRows.count(row) > 0 ||
                           std::any_of(std::begin(rows), std::end(rows), [&](const Row& r) { return row == r.name; });
        EXPECT_TRUE(named) << place << " names the row \"" << row << "\", which the table does not hold";
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Every row says what its view shows, and either how the player
        // chooses in it or why nothing is chosen there.
        ASSERT_TRUE(r.view);
        ASSERT_TRUE((r.chosen && r.row_at) != (r.nothing_to_choose != nullptr))
            << "the row neither checks the choice nor says why it cannot";
        r.open(*this);
        MenuWindow* w = r.slot(W());
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->IsShown());
        r.fill(*this);
        Frame(*w);
        const std::vector<WheelScrollable*> scrolling = WheelScrollablesOf(w);
        if (scrolling.empty()) {
            ADD_FAILURE() << "the window holds more than a page and nothing scrolls it";
            w->Show(false);
            continue;
        }
        WheelScrollable* s = r.target ? r.target(W()) : scrolling.front();
        ASSERT_NE(std::find(scrolling.begin(), scrolling.end(), s), scrolling.end())
            << "the window's shown list does not take the wheel";
        std::vector<std::pair<ScrollBar*, int>> still;
        if (r.still)
            for (ScrollBar* b : r.still(W())) {
                EXPECT_EQ(std::find(scrolling.begin(), scrolling.end(), b), scrolling.end())
                    << "a bar behind a tab takes the wheel";
                still.push_back({b, b->GetLine()});
            }
        int x = 0, y = 0, bw = 0, bh = 0;
        ASSERT_TRUE(s->WheelArea(x, y, bw, bh));
        const LPARAM overContent = Point(x - 20, y + bh / 2);
        if (r.starts_at_end) {
            auto* b = dynamic_cast<ScrollBar*>(s);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->GetLine(), b->GetLineCount() - 1) << "the newest lines are not in view";
            for (int i = 0; i < 100 && LineOf(s) > 0; ++i) app->SendMessage(WM_MOUSEWHEEL, Wheel(120), overContent);
        }
        ASSERT_EQ(LineOf(s), 0);
        ASSERT_GT(r.view(W()).count, r.view(W()).rows) << "the view holds no more than a page";
        // The player's choice: the second shown row. A press just below the
        // last shown row (on the slot a next row would take) chooses nothing.
        int chosen = -1;
        auto pressBelowTheLastRow = [&] {
            if (!r.chosen) return;
            const View v = r.view(W());
            const At last = r.row_at(W(), v.rows - 1), before = r.row_at(W(), v.rows - 2);
            Click(last.x, last.y + (last.y - before.y) / 2 + 2);
            Frame(*w);
            const int now = r.chosen(W());
            EXPECT_TRUE(now == chosen || now == -1) << "a press below the last shown row chose row " << now;
        };
        if (r.chosen) {
            const At second = r.row_at(W(), 1);
            Click(second.x, second.y);
            Frame(*w);
            chosen = r.chosen(W());
            EXPECT_EQ(chosen, r.view(W()).first + 1) << "a press on the second shown row chose another";
            pressBelowTheLastRow();
            chosen = r.chosen(W());
        }
        const int cx = x + bw / 2;
        // The input and what it should do to the first line shown: a line
        // count, or a page (the rows the view shows) on from where it was.
        constexpr int kPage = -1;
        struct Step {
            const char* what;
            std::function<void()> act;
            int line;
        };
        // (a notch moves three rows, or to the last page where it is nearer)
        const int wheelLine = std::min(kWheelLines, r.view(W()).LastFirst());
        const Step steps[] = {
            {"wheel on over the content", [&] { app->SendMessage(WM_MOUSEWHEEL, Wheel(-120), overContent); },
             wheelLine},
            {"wheel back", [&] { app->SendMessage(WM_MOUSEWHEEL, Wheel(120), overContent); }, 0},
            {"the down arrow", [&] { Click(cx, y + bh + 1 + bw / 2); }, 1},
            {"the up arrow", [&] { Click(cx, y - 1 - bw / 2); }, 0},
            {"PageDown", [&] { app->SendMessage(WM_KEYDOWN, VK_NEXT, 0); }, kPage},
            {"PageUp", [&] { app->SendMessage(WM_KEYDOWN, VK_PRIOR, 0); }, 0},
            {"the track below the thumb", [&] { Click(cx, y + bh - 1); }, kPage},
        };
        for (const Step& st : steps) {
            SCOPED_TRACE(st.what);
            const View before = r.view(W());
            const std::vector<uint16_t> was = Frame(*w);
            st.act();
            const std::vector<uint16_t> now = Frame(*w);
            if (st.line == kPage) {
                const int page = std::min(before.first + before.rows, before.LastFirst());
                EXPECT_EQ(r.view(W()).first, page) << "a page is not the " << before.rows << " rows the view shows";
                EXPECT_EQ(LineOf(s), page);
            } else {
                EXPECT_EQ(LineOf(s), st.line);
            }
            EXPECT_NE(was, now) << "the view did not move";
            EXPECT_TRUE(w->IsShown());
            for (const auto& [b, line] : still) EXPECT_EQ(b->GetLine(), line) << "a bar behind a tab moved";
            if (r.chosen) {
                EXPECT_EQ(r.chosen(W()), chosen) << "scrolling changed the choice";
            }
        }
        // The end shows a full page of the last rows.
        for (int i = 0; i < 200; ++i) app->SendMessage(WM_MOUSEWHEEL, Wheel(-120), overContent);
        Frame(*w);
        const View end = r.view(W());
        EXPECT_EQ(end.first + end.rows, end.count)
            << "its end shows rows " << end.first << ".." << end.first + end.rows - 1 << " of " << end.count;
        if (r.chosen) {
            EXPECT_EQ(r.chosen(W()), chosen) << "scrolling changed the choice";
        }
        if (end.text) {
            // With the bar at its end, the last line is drawn inside the box.
            const TextBox& box = *end.text;
            if (!kTextsWithoutEmotes.count(r.name)) {
                EXPECT_TRUE(BigEmoteFrom(box, end.first)) << "no line of the last page holds a big emote";
            }
            DrawnGlyphs drawn;
            Frame(*w);
            const DrawnGlyphs::Rect inside{w->x + box.geom.x, w->y + box.geom.y, box.geom.w, box.geom.h};
            const std::string last = LastLineLetters(box);
            EXPECT_TRUE(drawn.Shows(last, inside)) << "its end draws \"" << drawn.TextInside(inside)
                                                   << "\" in its box, not the last line's \"" << last << "\"";
        }
        if (r.at_end)
            r.at_end(*this);
        else
            pressBelowTheLastRow();
        w->Show(false);
    }
}

// A long description of a skill offer or group, as the server sends it for
// the one the player chose, keeps to its area: no letter of it is drawn over
// the level and cost lines below it (no two letters of different lines
// overlap).
TEST_F(EveryScrollingWindowTest, ALongSkillDescriptionKeepsAboveTheCostLines) {
    std::string text = "A long text of the art";
    for (int i = 1; i <= 9; ++i) text += " and its form number " + std::to_string(i);
    text += ".";
    const struct {
        const char* name;
        std::function<MenuWindow*(EveryScrollingWindowTest&)> open;  // the window, its first row chosen
        int record;
    } cases[] = {
        {"learning (a teacher's Teach me line, an offer chosen)",
         [](EveryScrollingWindowTest& t) -> MenuWindow* {
             t.Record(RecordBuilder::Short(kLearnOfferRecord).U16(0).U32(0xbba).U16(10).U16(0));
             t.Record(RecordBuilder::Short(kLearnOfferRecord).U16(101).U16(3).U16(10).Text("Blade art"));
             MenuLearn& learn = *t.W().learn;
             const At row = DrawnRow(learn, 100, 50, 20, 0);
             t.Click(row.x, row.y);
             EXPECT_EQ(learn.selected, 0);
             return &learn;
         },
         kLearnDescRecord},
        {"skills, the sect page (SKILL, a group chosen)",
         [](EveryScrollingWindowTest& t) -> MenuWindow* {
             t.PressBar(3);
             t.Record(RecordBuilder::Short(kSkillGroupRecord).U16(101).U16(3).I32(0).Raw("Art of the sect"));
             MenuSkill& skill = *t.W().skill;
             const At row = DrawnRow(skill, 60, 50, 17, 0);
             t.Click(row.x, row.y);
             EXPECT_EQ(skill.sect.selected, 0);
             return &skill;
         },
         kSkillDescRecord},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWindow* w = c.open(*this);
        ASSERT_TRUE(w && w->IsShown());
        Record(RecordBuilder::Short(c.record).I16(101).Raw(text));
        Frame(*w);
        DrawnGlyphs drawn;
        Frame(*w);
        const std::vector<DrawnGlyphs::Glyph> letters = drawn.Letters();
        ASSERT_GT(letters.size(), 20u);
        int overlaps = 0;
        for (size_t a = 0; a < letters.size(); ++a)
            for (size_t b = a + 1; b < letters.size(); ++b) {
                const DrawnGlyphs::Glyph &p = letters[a], &q = letters[b];
                const int ow = std::min(p.x + p.w, q.x + q.w) - std::max(p.x, q.x);
                const int oh = std::min(p.y + p.h, q.y + q.h) - std::max(p.y, q.y);
                // Letters of one line may touch; letters of two lines never meet.
                if (std::abs(p.y - q.y) >= 4 && ow > 1 && oh > 1) ++overlaps;
            }
        EXPECT_EQ(overlaps, 0) << "letters of the description are drawn over other lines";
        w->Show(false);
    }
}

// The user agreement on the demo's terms (longer than its box): the wheel over
// the text and the scrolling keys reach it through the main window's routing
// and scroll it, Home and End to its first and last page; the end makes Agree
// usable.
TEST_F(EveryScrollingWindowTest, TheAgreementScrollsByWheelAndKeysThroughTheRouting) {
    g_game->Show(false);
    MenuAgreement& a = *Objects().menu_agreement.Make(nullptr, 0, 0, 0, 0);
    a.Show(true);
    ScrollThumb& t = *a.scroll_thumb;
    ASSERT_GT(t.max, 0) << "the demo's terms fit their box";
    EXPECT_EQ(a.agree_button->state, 0);
    const LPARAM overText = Point(MenuAgreement::kTextX + 100, MenuAgreement::kTextY + 100);
    app->SendMessage(WM_MOUSEMOVE, 0, overText);
    auto key = [this](int vkey) {
        return [this, vkey] {
            app->SendMessage(WM_KEYDOWN, WPARAM(vkey), 0);
            app->SendMessage(WM_KEYUP, WPARAM(vkey), 0);
        };
    };
    const int page = std::min(t.page, t.max);
    ASSERT_GT(t.page, 1);
    struct Step {
        const char* what;
        std::function<void()> act;
        int value;
    };
    const Step steps[] = {
        {"wheel on", [&] { app->SendMessage(WM_MOUSEWHEEL, Wheel(-120), overText); }, std::min(kWheelLines, t.max)},
        {"wheel back", [&] { app->SendMessage(WM_MOUSEWHEEL, Wheel(120), overText); }, 0},
        {"Down", key(VK_DOWN), 1},
        {"Up", key(VK_UP), 0},
        {"PageDown", key(VK_NEXT), page},
        {"PageUp", key(VK_PRIOR), 0},
        {"End", key(VK_END), t.max},
        {"Home", key(VK_HOME), 0},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.act();
        EXPECT_EQ(t.value, st.value);
        EXPECT_EQ(std::max(a.text_box->GetViewLine(), 0), st.value) << "the text did not follow";
    }
    EXPECT_EQ(a.agree_button->state, 1) << "the end was reached";
    Objects().menu_agreement.Reset();
}

// A tip longer than its box, as the server sends it: the hint takes no
// pointer, so the box pages by itself while it shows, each page the rows the
// box shows and the last a full one, each shown as long as a short tip stays;
// the tip fades out only after its last row was shown.
TEST_F(EveryScrollingWindowTest, ALongTipPagesByItselfToAFullLastPage) {
    std::string tip = "Tip of the day: the town's trades.";
    for (int i = 1; i <= 17; ++i) tip += "\nHint number " + std::to_string(i) + " of the day.";
    // (a long record: the tip is longer than a short one holds)
    std::vector<uint8_t> bytes = RecordBuilder::Long(kTipsRecord).Text(tip).Buffer();
    DispatchServerMsg(bytes.data(), bytes.size());
    ASSERT_TRUE(W().tips && W().tips->IsShown());
    MenuTips& t = *W().tips;
    const TextBox& box = *t.text_box;
    const int rows = box.GetShownLineCount(), count = box.GetLineCount();
    ASSERT_GT(count, rows) << "the tip fits its box";
    // Each page shown in full view: its first row and the frames it stayed.
    std::vector<std::pair<int, int>> pages;
    std::vector<uint16_t> last_look;
    for (int i = 0; i < 40 * MenuTips::kLastFrame && t.IsShown(); ++i) {
        const std::vector<uint16_t> look = Frame(t);
        if (!t.IsShown() || t.alpha < 255) continue;
        const int first = std::max(box.GetViewLine(), 0);
        if (pages.empty() || pages.back().first != first) {
            if (!pages.empty()) {
                EXPECT_NE(look, last_look) << "the page turned, the tip's look did not";
            }
            pages.push_back({first, 0});
        }
        ++pages.back().second;
        last_look = look;
    }
    EXPECT_FALSE(t.IsShown()) << "the tip never faded";
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.front().first, 0);
    for (size_t p = 1; p < pages.size(); ++p)
        EXPECT_EQ(pages[p].first, std::min(pages[p - 1].first + rows, count - rows))
            << "page " << p << " is not the " << rows << " rows on from the one before";
    EXPECT_EQ(pages.back().first + rows, count)
        << "the last page shown ends on row " << pages.back().first + rows << " of " << count;
    for (const auto& [first, frames] : pages)
        EXPECT_GE(frames, MenuTips::kPageFrames - 1)
            << "the page from row " << first << " stayed " << frames << " frames";
}

// The automatic replies' answers: the dropped list lies in front of the
// buttons it reaches down over, the wheel over it reaches a full page of the
// last answers, and a press on the last row chooses it.
TEST_F(EveryScrollingWindowTest, TheAutomaticRepliesReachAndChooseTheirLastAnswer) {
    ASSERT_NO_FATAL_FAILURE(OpenAutoReplies(false));
    MenuAuto& a = *W().auto_reply;
    const ListCtrl& l = *a.answer_list;
    // The lower half of the list's last row, where the buttons below it stand.
    const int rowTop = a.y + l.geom.y + l.top_margin + (l.visible_rows - 1) * l.row_height;
    auto lastRowLook = [&] {
        Frame(a);
        std::vector<uint16_t> look;
        for (int y = rowTop + l.row_height / 2; y < rowTop + l.row_height; ++y)
            for (int x = a.x + l.geom.x; x < a.x + l.geom.x + l.geom.w; ++x)
                look.push_back(canvas.Pixels()[size_t(y) * kCanvasW + size_t(x)]);
        return look;
    };
    const std::vector<uint16_t> shut = lastRowLook();
    Click(a.x + 50, a.y + 41);
    ASSERT_TRUE(l.IsShown());
    const std::vector<uint16_t> dropped = lastRowLook();
    // (the list's dark rows against the light buttons: a button left in front
    // shows the list through a little, the list in front changes most pixels
    // by far; its rim and letters are light as well)
    auto luma = [](uint16_t p) { return ((p >> 11) << 3) * 3 + (((p >> 5) & 63) << 2) * 6 + ((p & 31) << 3); };
    size_t changed = 0;
    for (size_t i = 0; i < shut.size(); ++i) changed += std::abs(luma(shut[i]) - luma(dropped[i])) > 10 * 64;
    EXPECT_GT(changed, shut.size() / 2) << "the list's last row is under the buttons it drops over";
    const LPARAM over = Point(l.GetScreenX() + 10, l.GetScreenY() + 10);
    for (int i = 0; i < 20; ++i) app->SendMessage(WM_MOUSEWHEEL, Wheel(-120), over);
    Frame(a);
    EXPECT_EQ(l.first_row + l.visible_rows, MenuAuto::kAnswers)
        << "the end shows rows " << l.first_row << ".." << l.first_row + l.visible_rows - 1;
    std::strcpy(a.answers[MenuAuto::kAnswers - 1], "Back at dusk");
    const At last = ShownListRow(l, l.visible_rows - 1);
    Click(last.x, last.y);
    Frame(a);
    EXPECT_EQ(a.selected, MenuAuto::kAnswers - 1);
    EXPECT_STREQ(a.editor->text, "Back at dusk");
    EXPECT_FALSE(l.IsShown()) << "the choice left the list down";
}

// The automatic reply being written shows one line: as the player types a reply
// longer than it, the line shown is the caret's; the page keys page it back to
// its start a line at a time and on to its end; a press lands in the line
// shown; and Save keeps every byte the field took.
TEST_F(EveryScrollingWindowTest, TheAutomaticReplyBeingWrittenShowsTheCaretsLine) {
    TempDir user("vd-auto-reply");  // where Save writes the answers
    UseUserFolders(UserFolders{user.File("config"), user.File("state"), user.File("pictures")});
    struct ProgramFolderAgain {
        ~ProgramFolderAgain() { UseProgramFolder(); }
    } again;
    ASSERT_NO_FATAL_FAILURE(OpenAutoReplies(false));
    MenuAuto& a = *W().auto_reply;
    MemoEdit& e = *a.editor;
    const int fy = a.y + e.geom.y + MemoEdit::kFontHeight / 2;
    Click(a.x + e.geom.x + e.geom.w - 2, fy);  // right of the default answer's last line
    ASSERT_TRUE(e.focused) << "the press did not give the field the keyboard";
    for (int i = 0; i < 40; ++i) app->SendMessage(WM_KEYDOWN, VK_BACK, 0);
    ASSERT_STREQ(e.text, "");
    std::string reply;
    while (reply.size() < 2 * MenuAuto::kAnswerSize) reply += "Away until dusk, ask me again later. ";
    for (char c : reply) {
        app->SendMessage(WM_CHAR, WPARAM(uint8_t(c)), 0);
        ASSERT_TRUE(e.caret_line >= e.first_line && e.caret_line < e.first_line + e.visible_lines)
            << "the caret's line " << e.caret_line << " is out of view (from " << e.first_line << ") at " << e.Length()
            << " bytes";
    }
    const std::string typed = e.text;
    ASSERT_GT(e.used_lines, e.visible_lines) << "the reply fits its line";
    EXPECT_EQ(e.first_line + e.visible_lines, e.used_lines) << "the end is not the last line";
    const int pages = e.used_lines - e.visible_lines;
    std::vector<uint16_t> look = Frame(a);
    for (int i = 1; i <= pages; ++i) {
        app->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
        const std::vector<uint16_t> now = Frame(a);
        EXPECT_EQ(e.first_line, std::max(pages - i * e.visible_lines, 0)) << "PageUp " << i;
        EXPECT_NE(now, look) << "PageUp " << i << " did not move the line shown";
        look = now;
    }
    for (int i = 1; i <= pages; ++i) app->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(e.first_line + e.visible_lines, e.used_lines) << "PageDown did not reach the last line";
    Frame(a);
    Click(a.x + e.geom.x + 1, fy);
    EXPECT_EQ(e.caret, e.LineStart(e.first_line)) << "the press did not land in the line shown";
    EXPECT_STREQ(e.text, typed.c_str());
    Press(a, a.save_button->geom);
    EXPECT_STREQ(a.answers[a.selected], typed.c_str()) << "Save kept " << std::strlen(a.answers[a.selected])
                                                       << " of the " << typed.size() << " bytes the field showed";
}

// The table finds its own rows: every place in the client's sources that makes
// a control that scrolls or a view that may hold more than it shows is a row
// above or has a reason, even one only a record the demo never sends opens.
TEST(ScrollingViewSweep, EveryScrollingViewIsARowOrHasAReason) {
    const std::vector<sweep::Place> found = scrolling_views::Found(sweep::RealFacts());
    ASSERT_GT(found.size(), 50u) << "the sources were not read";
    for (const std::string& problem :
         sweep::Unaccounted(found, scrolling_views::RowKeys(), scrolling_views::AllReasons()))
        ADD_FAILURE() << problem;
    for (const std::string& problem :
         sweep::Contradicted(sweep::RealFacts(), scrolling_views::AllReasons(), scrolling_views::kClaims))
        ADD_FAILURE() << problem;
    for (const std::string& problem : sweep::WithoutClaim(scrolling_views::kReasons, scrolling_views::kClaims))
        ADD_FAILURE() << problem;
}

// What a reviewer would plant in the client's own tree that the table must
// name: a third list on the guild list base (its row count one short), a
// scroll bar, a list, a bar held through a type alias, a new kind of scrolling
// control, a bar a function makes for itself, and a list that registers the
// wheel handler. Each is named, and so is each key the tree no longer makes;
// a pointer that makes nothing and a type named in a comment are not.
TEST(ScrollingViewSweep, AnUnlistedScrollingViewIsNamed) {
    const std::map<std::string, std::string> files = {
        {"windows/social/MenuOrgListPlanted.h",
         "#pragma once\n#include <vector>\n#include \"windows/social/MenuOrgListBase.h\"\n"
         "class MenuOrgListPlanted : public MenuOrgListBase {\npublic:\n"
         "    MenuOrgListPlanted() : MenuOrgListBase(0, 0, 200, 200, \"\") {}\n"
         "    int RowCount() const override { return int(rows.size()) - 1; }\n"
         "    std::vector<int> rows;\n\nprivate:\n"
         "    void ClearRows() override { rows.clear(); }\n"
         "    void DrawHeadings(WCanvas*) override {}\n"
         "    void DrawRow(WCanvas*, int, int) override {}\n};\n"},
        {"ui/Dial.h",
         "#pragma once\n#include \"ui/ScrollBar.h\"\nclass Dial : public ScrollBar {\npublic:\n"
         "    using ScrollBar::ScrollBar;\n};\n"},
        {"windows/MenuPlanted.h",
         "#pragma once\n#include <memory>\n#include \"ui/Dial.h\"\n#include \"ui/ListCtrl.h\"\n"
         "#include \"ui/MenuWindow.h\"\n"
         "using Slider = ScrollBar;\n"
         "class MenuPlanted : public MenuWindow {\npublic:\n"
         "    MenuPlanted();\n    void OnRecord();\n"
         "    std::unique_ptr<ScrollBar> planted_bar, second_bar;\n"
         "    std::unique_ptr<ListCtrl> planted_list;\n"
         "    std::unique_ptr<Slider> slider;\n"
         "    Dial dial{this, 0, 0, 10, 90, \"\", 0};\n"
         "    ScrollBar* borrowed = nullptr;  // makes nothing\n"
         "};\n"},
        {"windows/MenuPlanted.cpp",
         "#include \"windows/MenuPlanted.h\"\n"
         "MenuPlanted::MenuPlanted() : MenuWindow(0, 0, 100, 100) {\n"
         "    planted_bar = std::make_unique<ScrollBar>(this, 1, 2, 3, 4, \"\", 0);  // the header's place\n"
         "    // std::unique_ptr<ScrollBar> in_a_comment;\n"
         "}\n"
         "void MenuPlanted::OnRecord() { auto popup_bar = std::make_unique<ScrollBar>(this, 1, 2, 3, 4, \"\", 0); }\n"},
        {"frontend/PlantedWheel.cpp",
         "enum class Wheel { Planted };\nvoid RegisterWheel(Wheel) {}\n"
         "void PlantedUp() { RegisterWheel(Wheel::Planted); }\n"},
    };
    const sweep::PlantedTree tree(files);
    const sweep::Facts facts = sweep::Planted(tree, files);
    std::set<std::string> rows = scrolling_views::RowKeys();
    rows.insert("windows/MenuPlanted.h:second_bar");
    std::map<std::string, std::string> reasons = scrolling_views::AllReasons();
    reasons.emplace("windows/Gone.h:bar", "gone");
    const std::vector<std::string> problems = sweep::Unaccounted(scrolling_views::Found(facts), rows, reasons);
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "frontend/PlantedWheel.cpp:Planted (line 3) is neither a row nor a reason",
                            "windows/MenuPlanted.cpp:popup_bar (line 6) is neither a row nor a reason",
                            "windows/MenuPlanted.h:dial (line 14) is neither a row nor a reason",
                            "windows/MenuPlanted.h:planted_bar (line 11) is neither a row nor a reason",
                            "windows/MenuPlanted.h:planted_list (line 12) is neither a row nor a reason",
                            "windows/MenuPlanted.h:slider (line 13) is neither a row nor a reason",
                            "windows/social/MenuOrgListPlanted.h:bar (line 4) is neither a row nor a reason",
                            "windows/Gone.h:bar has a reason, but no place in the sources makes it",
                        }));
}

namespace {

// The wheel receivers the client's sources name: what the main window's wheel
// routing hands the wheel to (each call of its own functions in the routing
// and in its hand-over to what the frame draws over the scene),
// every window that registers the wheel handler, and every control the wheel
// scrolls (the scrolling table's kinds). The routing's calls are rows of the
// table below or hold a reason; the controls are the scrolling table's, each
// wheeled by its row there or holding its reason there.
std::vector<sweep::Place> WheelReceivers(const sweep::Facts& facts) {
    std::vector<sweep::Place> found = sweep::CallsMadeBy(facts, "MainApp::OnMouseWheel");
    // What the frame draws over the scene has the wheel first: what the
    // routing's call hands it to there.
    for (sweep::Place& p : sweep::CallsMadeBy(facts, "WinGame::WheelOverScene")) found.push_back(p);
    // (what a registration names: `this`, a member, `x.get()`'s x)
    for (const sweep::Facts::Call& c : facts.calls)
        if ((c.name == "set_wheel" || c.name == "SetWheelHandler") && !c.arg0.empty() && c.arg0 != "nullptr")
            found.push_back({c.file, c.line, c.arg0});
    for (sweep::Place& p : scrolling_views::Found(facts)) found.push_back(p);
    return found;
}

// The wheel table's rows (a test below each) and reasons.
constexpr const char* kTalkInFront = "NPC talk in front: the wheel anywhere scrolls its text";
constexpr const char* kChatBox = "the chat box: the wheel over the world scrolls its lines";
constexpr const char* kWorldMapList = "the world map over the scene: the wheel over its open place list";
const std::map<std::string, std::string> kWheelRowOf = {
    {"app/MainAppInput.cpp:ScrollText", kTalkInFront},
    {"app/MainAppInput.cpp:ScrollChat", kChatBox},
    {"control/WinGameInput.cpp:OnWheel", kWorldMapList},
};
const std::map<std::string, std::string> kWheelReasons = {
    {"app/MainAppInput.cpp:WheelScrollWindow",
     "hands the wheel to the scrolling controls of the window under the pointer: their places, each wheeled by "
     "its row of the scrolling table through this routing"},
    {"app/MainAppInput.cpp:WheelScrollWindow#2",
     "the topmost window under the pointer: hands the wheel to its scrolling controls, each wheeled by its row of "
     "the scrolling table through this routing"},
    {"app/MainAppInput.cpp:RouteWheelToHandler",
     "hands the wheel to the window that registered the wheel handler: the registrations' own places "
     "(InputRoutingTest's wheel cases check the hand-over)"},
    {"app/MainAppInput.cpp:OfferToScreens",
     "hands the wheel to the screen in front through the call inside it (WheelScrollWindow)"},
    {"app/MainAppInput.cpp:ScreenInFront", "asks which screen is in front: delivers nothing"},
    {"app/MainAppInput.cpp:BoxOverScreens",
     "asks whether a message box lies over the screens before the world: the wheel then goes nowhere"},
    {"app/MainAppInput.cpp:GameShown", "asks whether the game screen shows: delivers nothing"},
    {"app/MainAppInput.cpp:IsShown", "asks whether a window shows: delivers nothing"},
    {"app/MainAppInput.cpp:HitTest", "asks whether a window lies under the pointer: delivers nothing"},
    {"app/MainAppInput.cpp:WheelOverScene",
     "hands the wheel to what the frame draws over the scene (the quit dialog, the world map, the sect map): "
     "what it hands it to there (control/WinGameInput.cpp) are rows or reasons"},
    {"control/WinGameInput.cpp:Shown", "asks whether a window shows: delivers nothing"},
    {"control/WinGameInput.cpp:Shown#2", "asks whether the NPC dialogue shows: delivers nothing"},
    {"control/WinGameInput.cpp:ShownWorldMap", "asks whether the world map is open: delivers nothing"},
    {"control/WinGameInput.cpp:OpenModal", "asks whether the sect map is open: delivers nothing"},
    {"control/WinGameInput.cpp:ScrollText",
     "the NPC dialogue over the sect map: EveryScrollingWindowTest.WhatLiesOverTheSceneKeepsTheWheelAndThePageKeys "
     "scrolls it by the wheel and the page keys while a window behind the map stays still"},
};

// The table's rows and reasons, with the scrolling table's for its controls.
std::set<std::string> WheelRowKeys() {
    std::set<std::string> keys = scrolling_views::RowKeys();
    for (const auto& [key, row] : kWheelRowOf) keys.insert(key);
    return keys;
}
std::map<std::string, std::string> WheelReasons() {
    std::map<std::string, std::string> all = scrolling_views::AllReasons();
    all.insert(kWheelReasons.begin(), kWheelReasons.end());
    return all;
}

}  // namespace

// Each receiver the wheel routing reaches directly: the wheel sent to the main
// window where the player turns it moves what the receiver shows, and the
// turn back moves it back.
TEST_F(EveryScrollingWindowTest, EveryWheelReceiverTakesTheWheelThroughTheRouting) {
    struct Receiver {
        const char* name;
        std::function<void(EveryScrollingWindowTest&)> open;
        At at;                                                // where the wheel turns
        std::function<int(EveryScrollingWindowTest&)> shown;  // what the receiver shows first
        int turn;                                             // the wheel's turn that moves it first (positive: back)
        std::function<At(EveryScrollingWindowTest&)> where = nullptr;  // where it turns, when not at `at`
    };
    constexpr int kScrolledBack = 1 << 20;
    const Receiver receivers[] = {
        {kTalkInFront,
         [](EveryScrollingWindowTest& t) { t.LongNpcTalk(); },
         {60, 560},
         [](EveryScrollingWindowTest& t) { return t.W().talk->scroll_bar->GetLine(); },
         -120},
        {kChatBox,
         [](EveryScrollingWindowTest& t) {
             for (int i = 0; i < 30; ++i) t.G().chat_box->AddMessage(("Chat line " + std::to_string(i)).c_str(), 0);
         },
         {400, 250},
         [](EveryScrollingWindowTest& t) {
             // The newest lines, or the scroll-back pane's view.
             const ChatBox& box = *t.G().chat_box;
             return box.scrolled_back ? kScrolledBack + box.back_view : box.view;
         },
         120},
        {kWorldMapList,
         [](EveryScrollingWindowTest& t) { t.OpenPlaceList(); },
         {},
         [](EveryScrollingWindowTest& t) { return t.W().world_map->place_list->list->first_row; },
         -120,
         [](EveryScrollingWindowTest& t) {
             const ListCtrl& list = *t.W().world_map->place_list->list;
             return At{list.GetScreenX() + list.geom.w / 3, list.GetScreenY() + list.geom.h / 2};
         }},
    };
    for (const auto& entry : kWheelRowOf) {
        const std::string& row = entry.second;
        EXPECT_TRUE(
            std::any_of(std::begin(receivers), std::end(receivers), [&](const Receiver& r) { return row == r.name; }))
            << entry.first << " names the row \"" << row << "\", which the table does not hold";
    }
    for (const Receiver& r : receivers) {
        SCOPED_TRACE(r.name);
        r.open(*this);
        Frame(G());
        const At at = r.where ? r.where(*this) : r.at;
        const int first = r.shown(*this);
        app->SendMessage(WM_MOUSEWHEEL, Wheel(r.turn), Point(at.x, at.y));
        Frame(G());
        EXPECT_NE(r.shown(*this), first) << "the wheel did not reach it; first " << first;
        for (int i = 0; i < 100 && r.shown(*this) != first; ++i)
            app->SendMessage(WM_MOUSEWHEEL, Wheel(-r.turn), Point(at.x, at.y));
        EXPECT_EQ(r.shown(*this), first) << "the turn back did not bring it back";
        if (W().talk) W().talk->Show(false);
        if (W().world_map) W().world_map->Close();
    }
}

// The wheel table finds its own rows: every receiver the routing names, every
// registration of the wheel handler and every scrolling control is a row or
// has a reason.
TEST(WheelReceiverSweep, EveryWheelReceiverIsARowOrHasAReason) {
    const std::vector<sweep::Place> found = WheelReceivers(sweep::RealFacts());
    ASSERT_GT(found.size(), 40u) << "the sources were not read";
    for (const std::string& problem : sweep::Unaccounted(found, WheelRowKeys(), WheelReasons())) {
        // (a stale key of the scrolling table's is that table's to report)
        const std::string key = problem.substr(0, problem.find(' '));
        if (problem.find("but no place") != std::string::npos &&
            (scrolling_views::RowKeys().count(key) || scrolling_views::AllReasons().count(key)))
            continue;
        ADD_FAILURE() << problem;
    }
}

// A receiver nobody listed, planted in the client's own tree: a new call in
// the routing (of a new function, and of a known one before the offer to the
// screen in front), a new call in its hand-over to what lies over the scene, a
// window registering the wheel handler (itself, a member's `get()`, a pointer
// it holds), a scroll bar. Each is named; the rest of the table still holds.
TEST(WheelReceiverSweep, AnUnlistedWheelReceiverIsNamed) {
    const std::string routing = sweep::SourceText("app/MainAppInput.cpp");
    const std::string scene = sweep::SourceText("control/WinGameInput.cpp");
    const std::map<std::string, std::string> files = {
        {"app/MainAppInput.cpp",
         sweep::Plant(
             sweep::Plant(routing, "int MainApp::OnMouseWheel(", "static bool PlantedZoom(int d) { return d > 9; }\n"),
             "    if (OfferToScreens(",
             "    if (PlantedZoom(delta)) return 0;\n"
             "    if (g_game && WheelScrollWindow(g_game->window_stack[0], px, py, delta)) return 0;\n",
             "int MainApp::OnMouseWheel(")},
        {"control/WinGameInput.cpp",
         sweep::Plant(
             sweep::Plant(scene, "bool WinGame::WheelOverScene(", "static bool PlantedTurn(int d) { return d > 9; }\n"),
             "    // The quit dialog stands over everything", "    if (PlantedTurn(delta)) return true;\n",
             "bool WinGame::WheelOverScene(")},
        {"app/PlantedWheelUser.cpp",
         "#include <memory>\n#include \"app/WheelHandler.h\"\n#include \"ui/MenuWindow.h\"\n"
         "struct PlantedWin : MenuWindow {\n    using MenuWindow::MenuWindow;\n"
         "    void OnPress() { SetWheelHandler(this, [](int) {}, 0, 0, 9, 1); }\n"
         "    void OnHide() { SetWheelHandler(nullptr, nullptr, 0, 0, 0, 0); }\n"
         "    std::unique_ptr<MenuWindow> inner;\n    MenuWindow* held = nullptr;\n"
         "    void OnInner() { SetWheelHandler(inner.get(), [](int) {}, 0, 0, 9, 1); }\n"
         "    void OnHeld() { SetWheelHandler(held, [](int) {}, 0, 0, 9, 1); }\n};\n"},
        {"windows/MenuPlanted.h",
         "#pragma once\n#include <memory>\n#include \"ui/ScrollBar.h\"\n"
         "struct MenuPlanted { std::unique_ptr<ScrollBar> planted_bar; };\n"},
    };
    const sweep::PlantedTree tree(files);
    const std::vector<std::string> problems =
        sweep::Unaccounted(WheelReceivers(sweep::Planted(tree, files)), WheelRowKeys(), WheelReasons());
    const std::vector<std::string> planted = {
        "app/MainAppInput.cpp:PlantedZoom ",     "app/MainAppInput.cpp:WheelScrollWindow#3 ",
        "control/WinGameInput.cpp:PlantedTurn ", "app/PlantedWheelUser.cpp:this ",
        "app/PlantedWheelUser.cpp:inner ",       "app/PlantedWheelUser.cpp:held ",
        "windows/MenuPlanted.h:planted_bar ",
    };
    for (const std::string& p : planted)
        EXPECT_TRUE(
            std::any_of(problems.begin(), problems.end(), [&](const std::string& q) { return q.starts_with(p); }))
            << p << "is not named";
    EXPECT_EQ(problems.size(), planted.size()) << ::testing::PrintToString(problems);
}

// What the frame draws over the scene lies in front of every window of the
// stack and of the chat box: while it is open, the wheel and the page keys
// reach nothing behind it, wherever the pointer is (on a list of a window it
// covers, or anywhere else). The NPC dialogue drawn over the sect map is in
// front of it and scrolls by both.
TEST_F(EveryScrollingWindowTest, WhatLiesOverTheSceneKeepsTheWheelAndThePageKeys) {
    using T = EveryScrollingWindowTest;
    struct Case {
        const char* name;
        std::function<void(T&)> open, close;
        bool talk_over_it;  // the NPC dialogue is drawn over it
    };
    const Case cases[] = {
        {"the world map, its place list open", [](T& t) { t.OpenPlaceList(); }, [](T& t) { t.W().world_map->Close(); },
         false},
        {"the sect map", [](T& t) { t.Record(RecordBuilder::Short(kMiscRecord).U8(kSectMapEntry).Text("", 19)); },
         [](T& t) { t.W().dak->Show(false); }, true},
        {"the quit dialog", [](T& t) { t.W().QuitDialog()->Show(true); }, [](T& t) { t.W().QuitDialog()->Show(false); },
         false},
    };
    ASSERT_NE(W().QuitDialog(), nullptr);
    for (int i = 0; i < 30; ++i) G().chat_box->AddMessage(("Chat line " + std::to_string(i)).c_str(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Behind it: the NPC dialogue, then the friends' list in front of it,
        // longer than a page, the pointer on its rows.
        LongNpcTalk();
        if (!W().friends || !W().friends->IsShown()) PressBar(7);
        for (int i = 0; i < 30; ++i)
            Record(RecordBuilder::Short(kFriendRecord)
                       .U8(kFriendAdded)
                       .I32(5000 + i)
                       .Zeros(kNewFriendNameAt)
                       .Text("Friend " + std::to_string(i), kFriendNameBytes));
        Frame(G());
        ScrollBar& friends = *W().friends->friend_bar;
        int x = 0, y = 0, bw = 0, bh = 0;
        ASSERT_TRUE(friends.WheelArea(x, y, bw, bh)) << "the friends' list has nothing to scroll";
        ASSERT_TRUE(W().talk->IsShown());
        c.open(*this);
        Frame(G());
        const ChatBox& chat = *G().chat_box;
        auto chatView = [&chat] { return std::vector<int>{chat.view, chat.scrolled_back, chat.back_view}; };
        const std::vector<int> chatBefore = chatView();
        const int friendsBefore = friends.GetLine();
        for (const At at : {At{x - 20, y + bh / 2}, At{300, 300}}) {
            SCOPED_TRACE(::testing::Message() << "the pointer at " << at.x << "," << at.y);
            app->SendMessage(WM_MOUSEMOVE, 0, Point(at.x, at.y));
            struct Step {
                const char* what;
                std::function<void()> act;
            };
            const Step steps[] = {
                {"wheel on", [&] { app->SendMessage(WM_MOUSEWHEEL, Wheel(-120), Point(at.x, at.y)); }},
                {"wheel back", [&] { app->SendMessage(WM_MOUSEWHEEL, Wheel(120), Point(at.x, at.y)); }},
                {"PageDown", [&] { app->SendMessage(WM_KEYDOWN, VK_NEXT, 0); }},
                {"PageUp", [&] { app->SendMessage(WM_KEYDOWN, VK_PRIOR, 0); }},
            };
            for (const Step& st : steps) {
                SCOPED_TRACE(st.what);
                const int talkBefore = W().talk->scroll_bar->GetLine();
                st.act();
                Frame(G());
                EXPECT_EQ(friends.GetLine(), friendsBefore) << "a list behind it moved";
                EXPECT_EQ(chatView(), chatBefore) << "the chat box behind it moved";
                if (c.talk_over_it)
                    EXPECT_NE(W().talk->scroll_bar->GetLine(), talkBefore) << "the dialogue over it did not move";
                else
                    EXPECT_EQ(W().talk->scroll_bar->GetLine(), talkBefore) << "the dialogue behind it moved";
            }
        }
        c.close(*this);
        W().talk->Show(false);
        Frame(G());
    }
}
