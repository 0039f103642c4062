// Every list whose menu, confirmation or buttons act on a chosen row: records
// that insert an entry before the chosen one, remove one before it, or remove
// the chosen one itself arrive while its menu or confirmation is open. Then
// the action either goes to the chosen entry or the choice is gone with its
// menu closed; it never reaches the entry that moved into the chosen row.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/ClientObjects.h"
#include "app/MainApp.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "frontend/RecentServers.h"
#include "frontend/SelectionFixtures.h"
#include "records/RecordFeed.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/ShortcutBar.h"
#include "scene/TeamModel.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/GlobalsFixture.h"
#include "support/RecordBuilder.h"
#include "support/SweepFacts.h"
#include "support/SweepSources.h"
#include "ui/EditBox.h"
#include "ui/IconListCtrl.h"
#include "ui/ListCtrl.h"
#include "ui/MenuMessageWnd.h"
#include "ui/MenuWindow.h"
#include "ui/PopupMenu.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/MenuPetCompound.h"
#include "windows/character/MenuSkill.h"
#include "windows/character/OrgPages.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/MenuCompete.h"
#include "windows/info/MenuQuest.h"
#include "windows/social/MenuApplyJoinOrg.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuGourdChannel.h"
#include "windows/social/MenuGroupMenu.h"
#include "windows/social/MenuLookOrg.h"
#include "windows/social/MenuOrg.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuDianCard.h"
#include "windows/trade/MenuDistribute.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuSell.h"
#include "windows/trade/MenuShop.h"

namespace {

using record_feed::Deliver;
using record_feed::Feed;
using wintest::At;
using wintest::Payload;
using wintest::Sent;
using Lines = std::vector<std::string>;

constexpr int32_t kOwn = 500;
const char* const kNames[] = {"Ann", "Bea", "Cai", "Dov"};  // Cai (row 2) is the one chosen

GameWindows& W() { return *g_game->windows; }

// A new window in its slot (the old one goes first: the sheet's leaving unhooks its pets).
template <class T>
T& Fresh(std::unique_ptr<T>& slot) {
    slot.reset();
    slot = std::make_unique<T>(nullptr, 0, 0, 0, 0);
    return *slot;
}

// What choosing the item `index` of a menu does (the callback runs even when
// the menu has closed: the choice itself must be gone then).
void ChooseItem(PopupMenu& menu, int index) {
    if (menu.callbacks[index]) menu.callbacks[index](menu.values[index]);
}

// A change of the list while the menu on the chosen row is open: a record (or
// records) the server sends, and whether the window then keeps the chosen entry
// (the action names it) or lets the choice go with its menu closed. A change no
// record can make says why instead.
struct Change {
    std::function<void()> feed;
    bool clears = false;
    const char* why = nullptr;
};
Change Keeps(std::function<void()> f) { return {std::move(f), false, nullptr}; }
Change Clears(std::function<void()> f) { return {std::move(f), true, nullptr}; }
Change CannotHappen(const char* why) { return {nullptr, false, why}; }

// The player's action `f`, and the lines it sent.
std::function<Lines()> Sending(std::function<void()> f) {
    return [f] {
        f();
        return Sent();
    };
}

struct Row {
    const char* list;            // the window, its list and the action
    std::function<void()> fill;  // Ann, Bea, Cai and Dov listed, Cai chosen, the menu on him open
    Change insert, remove, gone;
    std::function<Lines()> act;  // the player's action now, and what it sent
    std::function<bool()> open;  // the menu or confirmation on Cai is open; null: a button acts
    Lines line;                  // what the action sends for Cai
};

// ---- the records ----

RecordBuilder OrgLedger(uint8_t sub) { return RecordBuilder::Long(149).U8(sub); }
RecordBuilder LedgerHeader(uint8_t sub) { return OrgLedger(sub).U32(0x1f).I8(9).Text("Clan", 12); }
RecordBuilder LedgerMember(uint32_t id, int32_t time, const char* name) {
    return OrgLedger(11).U32(id).I32(time).U8(1).I32(0).I32(int32_t(id) * 10).U8(3).Text(name, 12).Text("帮众", 19);
}
RecordBuilder LedgerApplicant(uint32_t id, const char* name) { return OrgLedger(21).U32(id).U16(3).Text(name, 19); }

RecordBuilder SheetOrg(char kind) { return RecordBuilder::Long(200).U8(uint8_t(kind)); }
RecordBuilder SheetMember(int32_t id, int32_t order, const char* name) {
    return SheetOrg('[')
        .I32(id)
        .I32(order)
        .U8(1)
        .I32(0)
        .I32(10 + id)
        .U8(0)
        .Text(name, 12)
        .Text("帮众", 16)
        .U16(0)
        .U8(0);
}

RecordBuilder FriendRecord(uint8_t sub, int32_t id, const char* name = "") {
    return RecordBuilder::Short(70).U8(sub).I32(id).Zeros(22).Text(name, 19);
}

RecordBuilder PetAdd(uint32_t id, int32_t order, const char* name) {
    return RecordBuilder::Short(161).U8(1).U32(id).I32(order).Zeros(4 * 25).U8(0).Text(name, 19);
}
RecordBuilder PetGone(uint32_t id) { return RecordBuilder::Short(161).U8(10).U32(id); }

RecordBuilder StallOpen() { return RecordBuilder::Short(40).U8(0).U8(1).U32(77).Raw(std::string(12, 'o')); }
RecordBuilder StallPet(uint8_t n, const char* name) {
    return RecordBuilder::Short(40).U8(n).I32(100 * n).I16(0).I16(0).U8(0).U8(0).Text(name);
}
// A stall sent again with these pets (numbers 25.. in list order).
void StallPets(std::initializer_list<const char*> names) {
    Feed(StallOpen());
    uint8_t n = 25;
    for (const char* name : names) Feed(StallPet(n++, name));
}

RecordBuilder PartnerPets(const std::string& text) {
    auto b = RecordBuilder::Short(38).U8(7);
    for (int i = 0; i < 6; ++i) b.I32(0).I16(0).I16(0).U8(0);
    return b.U32(0).Raw(text);
}

// A quest's title on the general page; an empty one takes the quest off.
RecordBuilder QuestTitle(int quest, const char* text) {
    return RecordBuilder::Long(81).I8(1).I8(1).I16(int16_t(quest)).Raw(text);
}
// A step's title: listed under its quest.
RecordBuilder QuestStep(int quest, int step, const char* text) {
    return RecordBuilder::Long(81).I8(1).I8(2).I16(int16_t(quest)).I16(int16_t(step)).Raw(text);
}

RecordBuilder Market(int32_t id, int32_t amount) {
    return RecordBuilder::Short(146).U8(2).I32(id).I32(amount).I32(500).I32(0);
}

RecordBuilder GroupMember(int32_t id, const char* name) {
    return RecordBuilder::Short(162).U8(7).U8(1).I32(id).I32(id).Text(name, 19);
}

RecordBuilder Channel(int32_t id, const char* name) {
    return RecordBuilder::Short(164).U8(2).I32(id).I32(1).I32(2).Text(name, 19);
}

RecordBuilder MallGood(uint8_t key, const char* name) {
    return RecordBuilder::Short(69).U8(3).U8(1).U8(key).Zeros(12).U16(0).I16(0).U8(0).U8(0).Text(name, 40);
}

RecordBuilder Candidate(int32_t id, uint16_t votes, const char* name) {
    return RecordBuilder::Short(160).U8(1).I32(id).I32(0x66).U16(0).U16(votes).Text(name, 19);
}

RecordBuilder Choice(uint8_t sub) { return RecordBuilder::Short(149).U8(53).U8(sub); }
RecordBuilder ChoiceRow(uint32_t id, const char* name) {
    return Choice(2).U32(id).U8(0).I16(1).I16(9).Text("first", 15).Text(name, 24).Text("second", 12);
}
// The guild look-up list's records: the same rows under their own number.
RecordBuilder LookChoice(uint8_t sub) { return RecordBuilder::Short(149).U8(54).U8(sub); }
RecordBuilder LookChoiceRow(uint32_t id, const char* name) {
    return LookChoice(2).U32(id).U8(0).I16(1).I16(9).Text("first", 15).Text(name, 24).Text("second", 12);
}

void CharacterSlot(int slot, int32_t id, const char* name) {
    frontend_test::SlotRecord r;
    r.slot = slot;
    r.id = id;
    r.name = name;
    Deliver(frontend_test::ShortRecord(r));
}

class ChosenRowSweepTest : public wintest::WindowFixtureOn<GlobalsFixture> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        g_hero->real_id = kOwn;
        MenuSell::pet_rows_filled = 0;
    }
    void TearDown() override {
        sheet_org.reset();
        sheet_owner.reset();
        MenuSell::pet_rows_filled = 0;
        WindowFixture::TearDown();
    }

    // The character sheet with the pets Ann, Bea and Cai (ids 101..103): a
    // fourth, the most it holds, may still come.
    static MenuPerson& Pets() {
        MenuPerson& p = Fresh(W().person);
        for (int i = 0; i < 3; ++i) Feed(PetAdd(uint32_t(101 + i), 10 * (i + 1), kNames[i]));
        return p;
    }
    // A right press on row `row` of a list of `window`.
    static void RightOnRow(MenuWindow& window, const ListCtrl& list, int row) {
        window.OnRButtonDown(0, At(window.x + list.geom.x + 5, window.y + list.geom.y + 3 + row * list.row_height));
    }

    std::vector<Row> Rows();

    std::unique_ptr<MenuWindow> sheet_owner;
    std::unique_ptr<OrgPages> sheet_org;
};

std::vector<Row> ChosenRowSweepTest::Rows() {
    std::vector<Row> rows;

    // ---- the guild ledger ----
    rows.push_back({"guild ledger: members, Banish (then its confirmation)",
                    [] {
                        MenuOrg& org = Fresh(W().org);
                        Feed(LedgerHeader(10));
                        for (int i = 0; i < 4; ++i) Feed(LedgerMember(uint32_t(11 + i), 1 + i, kNames[i]));
                        org.member_selected = 2;
                        org.BuildMemberMenu(org.members[2]);
                        org.member_menu->ShowAt(10, 10);
                    },
                    Keeps([] { Feed(LedgerMember(10, 0, "Eve")); }),
                    Keeps([] { Feed(OrgLedger(13).U32(11)); }),
                    Clears([] { Feed(OrgLedger(13).U32(13)); }),
                    [] {
                        MenuOrg& org = *W().org;
                        org.OnMemberMenu(1);
                        if (org.confirm_box && org.confirm_box->IsShown()) org.confirm_box->ConfirmFirst();
                        return Sent();
                    },
                    [] { return W().org->member_menu->IsOpen(); },
                    {"talk 1f# banish.13\r\n"}});
    rows.push_back({"guild ledger: applicants, Accept",
                    [] {
                        MenuOrg& org = Fresh(W().org);
                        Feed(LedgerHeader(20));
                        for (int i = 0; i < 4; ++i) Feed(LedgerApplicant(uint32_t(21 + i), kNames[i]));
                        org.applicant_selected = 2;
                        org.applicant_menu->ShowAt(10, 10);
                    },
                    CannotHappen("applicants are listed as they apply: none comes before one listed"),
                    Keeps([] { Feed(OrgLedger(23).U32(21)); }),
                    Clears([] { Feed(OrgLedger(23).U32(23)); }),
                    Sending([] { W().org->OnApplicantMenu(1); }),
                    [] { return W().org->applicant_menu->IsOpen(); },
                    {"talk 1f# accept.23\r\n"}});

    const auto war = [](uint32_t id) {
        Feed(OrgLedger(51).U32(id).I32(1).Text("G" + std::to_string(id), 12).Text("Foe", 12));
    };
    rows.push_back({"guild ledger: wars, Declare on the last row of a full list",
                    [war] {
                        MenuOrg& org = Fresh(W().org);
                        Feed(OrgLedger(50).U32(0x1f).I8(9).U8(0).Text("Clan", 12));
                        for (uint32_t id = 101; id < 101 + MenuOrg::kWarEntries; ++id) war(id);
                        org.war_selected = MenuOrg::kWarEntries - 1;  // 150, the last
                    },
                    CannotHappen("wars are listed as they come, at the end"),
                    CannotHappen("no record takes a war off the list"),
                    Clears([war] { war(151); }),  // a full list writes a new war over its last
                    Sending([] { W().org->OnWar(); }),
                    nullptr,
                    {"talk 1f# war.96#\r\n"}});

    // ---- the character sheet's guild page ----
    const auto sheetFeed = [this](const RecordBuilder& b) {
        Payload p(b);
        sheet_org->OnOrgMessage(p.View());
    };
    const auto sheetFill = [this, sheetFeed] {
        sheet_owner = std::make_unique<MenuWindow>(0, 0, 320, 540);
        sheet_org = std::make_unique<OrgPages>(sheet_owner.get());
        sheetFeed(SheetOrg('Q').U8(1).U8(2).U8(3).Zeros(28).Text("Clan X", 12).U8(9));
        for (int i = 0; i < 4; ++i) {
            sheetFeed(SheetMember(31 + i, 1 + i, kNames[i]));
            sheetFeed(SheetOrg(']').I32(21 + i).U16(5).Text(kNames[i], 16));
        }
    };
    rows.push_back({"sheet's guild page: members, Banish (then its confirmation)",
                    [this, sheetFill] {
                        sheetFill();
                        sheet_org->member_selected = 2;
                        sheet_org->member_menu->AddItem("banish", 1, [](int) {});
                        sheet_org->member_menu->ShowAt(10, 10);
                    },
                    Keeps([sheetFeed] { sheetFeed(SheetMember(30, 0, "Eve")); }),
                    Keeps([sheetFeed] { sheetFeed(SheetOrg('_').I32(31)); }),
                    Clears([sheetFeed] { sheetFeed(SheetOrg('_').I32(33)); }),
                    [this] {
                        sheet_org->OnMemberMenu(1);
                        if (sheet_org->confirm_box && sheet_org->confirm_box->IsShown())
                            sheet_org->confirm_box->ConfirmFirst();
                        return Sent();
                    },
                    [this] { return sheet_org->member_menu->IsOpen(); },
                    {"org banish 33\r\n"}});
    rows.push_back({"sheet's guild page: applicants, Accept",
                    [this, sheetFill] {
                        sheetFill();
                        sheet_org->join_selected = 2;
                        sheet_org->join_menu->AddItem("accept", 1, [](int) {});
                        sheet_org->join_menu->ShowAt(10, 10);
                    },
                    CannotHappen("applicants are listed as they apply: none comes before one listed"),
                    Keeps([sheetFeed] { sheetFeed(SheetOrg('`').I32(21)); }),
                    Clears([sheetFeed] { sheetFeed(SheetOrg('`').I32(23)); }),
                    [this] {
                        sheet_org->OnJoinReply(1);
                        return Sent();
                    },
                    [this] { return sheet_org->join_menu->IsOpen(); },
                    {"org accept 23\r\n"}});

    // ---- the friend window ----
    rows.push_back({"friend list: friends, Blacklist",
                    [] {
                        MenuFriend& f = Fresh(W().friends);
                        for (int i = 0; i < 4; ++i) Feed(FriendRecord(1, 31 + i, kNames[i]));
                        f.Show(true);
                        RightOnRow(f, *f.friend_list, 2);
                    },
                    Keeps([] { Feed(FriendRecord(9, 34)); }),  // Dov comes online: he goes first
                    Keeps([] { Feed(FriendRecord(0, 31)); }),
                    Clears([] { Feed(FriendRecord(0, 33)); }),
                    [] {
                        MenuFriend& f = *W().friends;
                        f.BlacklistFriendAt(f.selected_friend);  // the menu's Blacklist item
                        return Sent();
                    },
                    [] { return W().friends->friend_menu->IsOpen(); },
                    {"black + 33 Cai\r\n", "friend - 33\r\n"}});
    const auto strangers = [] {
        MenuFriend& f = Fresh(W().friends);
        if (W().chat_wnd) W().chat_wnd->Show(false);
        for (int i = 0; i < 4; ++i) {
            auto e = std::make_unique<StrangerEntry>();
            e->id = 41 + i;
            std::snprintf(e->name, sizeof e->name, "%s", kNames[i]);
            f.AddStranger(std::move(e));
        }
        f.Show(true);
        f.SelectTab(1);
        RightOnRow(f, *f.stranger_list, 2);
    };
    rows.push_back({"friend list: strangers, Invite to the team",
                    strangers,
                    CannotHappen("strangers are listed as their messages come: none comes before one listed"),
                    Keeps([] { Feed(FriendRecord(1, 41, "Ann")); }),  // Ann becomes a friend
                    Clears([] { Feed(FriendRecord(1, 43, "Cai")); }),
                    Sending([] { ChooseItem(*W().friends->stranger_menu, 3); }),
                    [] { return W().friends->stranger_menu->IsOpen(); },
                    {"team + 43\r\n"}});
    rows.push_back({"mail: the private chat a stranger's Chat opens",
                    strangers,
                    CannotHappen("strangers are listed as their messages come: none comes before one listed"),
                    Keeps([] { Feed(FriendRecord(1, 41, "Ann")); }),
                    Clears([] { Feed(FriendRecord(1, 43, "Cai")); }),
                    [] {
                        ChooseItem(*W().friends->stranger_menu, 0);
                        MenuChatWnd* chat = W().chat_wnd.get();
                        if (!chat || !chat->IsShown()) return Lines{};
                        return Lines{"mail to " + std::to_string(chat->partner_id)};
                    },
                    [] { return W().friends->stranger_menu->IsOpen(); },
                    {"mail to 43"}});
    rows.push_back({"friend list: blacklist, Remove",
                    [] {
                        MenuFriend& f = Fresh(W().friends);
                        for (int i = 0; i < 4; ++i)
                            Feed(RecordBuilder::Short(32).U8(1).I32(51 + i).Text(kNames[i], 19));
                        f.Show(true);
                        f.SelectTab(2);
                        RightOnRow(f, *f.black_list, 2);
                    },
                    CannotHappen("the blacklist grows at its end: none comes before one listed"),
                    Keeps([] { Feed(RecordBuilder::Short(32).U8(0).I32(51)); }),
                    Clears([] { Feed(RecordBuilder::Short(32).U8(0).I32(53)); }),
                    Sending([] { ChooseItem(*W().friends->black_menu, 0); }),
                    [] { return W().friends->black_menu->IsOpen(); },
                    {"black - 53\r\n"}});

    // ---- the team ----
    rows.push_back({"team panel: the leader's member menu, Kick (the menu holds the member's id)",
                    [] {
                        W().team = std::make_unique<TeamModel>();
                        TeamModel& team = *W().team;
                        const int32_t ids[] = {kOwn, 11, 12, 13, 14};
                        for (int i = 0; i < 5; ++i) {
                            team.member_ids[i] = ids[i];
                            std::snprintf(team.members[i].name, sizeof team.members[i].name, "%s",
                                          i == 0 ? "me" : kNames[i - 1]);
                        }
                        g_roleAttr->team_leader = 1;
                        g_game->in_team = 1;
                        g_game->chat_follows_newest = 1;
                        g_game->RightButtonDown(0, At(50, 105 + 70 * 2 + 10));  // the third row: Cai
                    },
                    Keeps([] { Feed(RecordBuilder::Short(84).U8(1).I32(14)); }),  // Dov leads: he goes first
                    Keeps([] { Feed(RecordBuilder::Short(84).U8(0).I32(11)); }),
                    Keeps([] { Feed(RecordBuilder::Short(84).U8(0).I32(13)); }),
                    Sending([] { g_game->OnPopupCommand(12); }),
                    [] { return g_game->PopupMenuAt(WinGame::kMemberMenu)->IsOpen(); },
                    {"team - 13\r\n"}});
    rows.push_back({"group menu: Remove",
                    [] {
                        MenuGroupMenu& g = Fresh(W().group_menu);
                        g.Show(true);
                        g_roleAttr->team_leader = 1;
                        Feed(GroupMember(kOwn, "me"));
                        for (int i = 0; i < 4; ++i) Feed(GroupMember(11 + i, kNames[i]));
                        g.OnRButtonDown(0, At(g.x + 60, g.y + 30 + 17 * 3 + 5));  // Cai's place
                    },
                    CannotHappen("a member takes the group's first free place: none comes before one listed"),
                    Clears([] {  // the groups asked for anew come without Ann
                        Feed(RecordBuilder::Short(162).U8(8).U8(0));
                        Feed(GroupMember(kOwn, "me"));
                        for (int i = 1; i < 4; ++i) Feed(GroupMember(11 + i, kNames[i]));
                    }),
                    Clears([] {
                        Feed(RecordBuilder::Short(162).U8(8).U8(0));
                        Feed(GroupMember(kOwn, "me"));
                        Feed(GroupMember(14, "Dov"));
                    }),
                    Sending([] { W().group_menu->OnPopupCommand(MenuGroupMenu::kCommandRemove); }),
                    [] { return W().group_menu->popup->IsOpen(); },
                    {"team g- 13\r\n"}});
    rows.push_back(
        {"distribution: Give (the rows come with each item)",
         [] {
             W().team = std::make_unique<TeamModel>();
             TeamModel& team = *W().team;
             for (int i = 0; i < 4; ++i) {
                 team.member_ids[i] = 11 + i;
                 std::snprintf(team.members[i].name, sizeof team.members[i].name, "%s", kNames[i]);
             }
             MenuDistribute& d = Fresh(W().distribute);
             // The item's record: the members it may go to, the item, its icon and name.
             Payload p(RecordBuilder::Long(84).I32(4).I32(11).I32(12).I32(13).I32(14).I32(9).I32(1).Text("sword", 19));
             d.ShowItem(p.View());
             d.selected_row = 2;  // what a click on the third row chooses
         },
         Keeps([] { Feed(RecordBuilder::Short(84).U8(2).I32(10)); }),  // a new member joins
         Keeps([] { Feed(RecordBuilder::Short(84).U8(0).I32(11)); }),
         Keeps([] { Feed(RecordBuilder::Short(84).U8(0).I32(13)); }),
         Sending([] { W().distribute->Give(); }),
         nullptr,
         {"team give 13 9#\r\n"}});

    // ---- pets ----
    const Change eveComes = Keeps([] { Feed(PetAdd(100, 0, "Eve")); });  // the sheet holds a fourth, first
    const Change annGoes = Keeps([] { Feed(PetGone(101)); });
    rows.push_back({"sheet's pets: the pet menu, Lock",
                    [] {
                        MenuPerson& p = Pets();
                        p.pet_list->selected_row = 2;
                        p.OnPetListEvent(ListCtrl::kEventRightClick, 2);
                    },
                    eveComes,
                    annGoes,
                    Clears([] { Feed(PetGone(103)); }),
                    [] {
                        MenuPerson& p = *W().person;
                        for (int i = 0; i < p.pet_menu->GetCount(); ++i)
                            if (p.pet_menu->values[i] == 5) ChooseItem(*p.pet_menu, i);
                        return Sent();
                    },
                    [] { return W().person->pet_menu->IsOpen(); },
                    {"pet 67# lock\r\n"}});
    rows.push_back({"sheet's pets: Release, its confirmation open (it holds the pet's id)",
                    [] {
                        MenuPerson& p = Pets();
                        p.pet_list->selected_row = 2;
                        p.OnPetListEvent(ListCtrl::kEventRightClick, 2);
                        for (int i = 0; i < p.pet_menu->GetCount(); ++i)
                            if (p.pet_menu->values[i] == 6) ChooseItem(*p.pet_menu, i);
                    },
                    eveComes,
                    annGoes,
                    Keeps([] { Feed(PetGone(103)); }),
                    Sending([] { W().person->release_box->ConfirmFirst(); }),
                    [] { return W().person->release_box && W().person->release_box->IsShown(); },
                    {"pet 67# free\r\n"}});
    rows.push_back({"pet fusion: Fuse the two pets picked (picked by id)",
                    [] {
                        Pets();
                        MenuPetCompound& f = Fresh(W().pet_compound);
                        f.Show(true);
                        f.page = 1;
                        f.OnPetCompoundPickFirst(0, 2);
                        f.OnPetCompoundPickSecond(0, 1);
                    },
                    eveComes,
                    annGoes,
                    Clears([] { Feed(PetGone(103)); }),  // a pet that went is no longer picked
                    Sending([] { W().pet_compound->OnPetCompoundFuse(); }),
                    nullptr,
                    {"pet 67# fuse 66#\r\n"}});
    // The pet bar's skills, those of the sheet's pet that is out (Ann, 101):
    // Ann's, Bea's and Cai's strikes in its three slots; Cai's casts by itself.
    const auto petSkill = [](int32_t skill, bool add) {
        auto b = RecordBuilder::Short(161).U8(19).U32(101).I32(skill).U8(add ? 1 : 0);
        if (add) b.U8(1).I16(0).I16(0).Text("strike", 19);
        Feed(b);
    };
    static constexpr int32_t kStrikes[] = {74001, 74130, 74243};
    rows.push_back({"pet bar: the skill that casts by itself (its marked slot, a right press switches it off)",
                    [petSkill] {
                        MenuPerson& p = Pets();
                        p.active_pet = 0;
                        MenuPetCmd& bar = Fresh(W().pet_cmd);
                        bar.h = 24;  // the body of the usual background
                        for (int32_t skill : kStrikes) petSkill(skill, true);
                        bar.LoadSkillSlots();
                        bar.OnRButtonDown(0, At(bar.x + 80 + 25 * 2, bar.y + 5));
                        bar.auto_cast_on = 1;  // the server's word
                    },
                    CannotHappen("a new skill takes the first free place: none comes before one listed"),
                    Keeps([petSkill] { petSkill(kStrikes[0], false); }),
                    Clears([petSkill] { petSkill(kStrikes[2], false); }),
                    [] {
                        // The slot the player sees marked, and his right press on it.
                        MenuPetCmd& bar = *W().pet_cmd;
                        const int s = bar.auto_cast_slot - 3;
                        if (!bar.auto_cast_on || s < 0 || s >= MenuPetCmd::kSlots || !bar.slot_filled[s])
                            return Lines{};
                        const PetRecord* pet = &W().person->pets[0];
                        Lines lines{"marked " + std::to_string(pet->skills[size_t(bar.slot_skill[s])].skill_id)};
                        bar.OnRButtonDown(0, At(bar.x + 80 + 25 * s, bar.y + 5));
                        for (const std::string& l : Sent()) lines.push_back(l);
                        return lines;
                    },
                    nullptr,
                    {"marked 74243", "pet 65# ski 0\r\n"}});
    rows.push_back({"own stall: pets, Put on sale",
                    [] {
                        Pets();
                        MenuSell& s = Fresh(W().sell);
                        Feed(RecordBuilder::Short(123).U8(0).U8(1).U8(1));
                        s.page = 1;
                        s.OnPetList(0, 2);
                        s.price_box->SetText("50");
                    },
                    eveComes,
                    annGoes,
                    Clears([] { Feed(PetGone(103)); }),
                    Sending([] { W().sell->OnSellPutOnSale(); }),
                    nullptr,
                    {"store + 67# 50 \r\n"}});
    rows.push_back({"stall of another player: pets, Buy (the stall is sent whole)",
                    [] {
                        MenuBuy& b = Fresh(W().buy);
                        StallPets({"Ann", "Bea", "Cai", "Dov"});
                        b.OnShopPetList(ListCtrl::kEventRightClick, 2);
                    },
                    Clears([] {
                        StallPets({"Eve", "Ann", "Bea", "Cai", "Dov"});
                    }),
                    Clears([] {
                        StallPets({"Bea", "Cai", "Dov"});
                    }),
                    Clears([] {
                        StallPets({"Ann", "Bea", "Dov"});
                    }),
                    Sending([] { W().buy->OnShopPetBuy(); }),
                    [] { return W().buy->pet_menu->IsOpen(); },
                    {"buy 77 26 1 2700\r\n"}});
    rows.push_back({"trade: own pets, Offer (chosen by id)",
                    [] {
                        Pets();
                        Feed(RecordBuilder::Short(38).U8(1).U32(5).Text("partner"));
                        MenuExchange& t = *W().exchange;
                        t.Show(true);
                        t.OnOwnPetList(0, 2);
                    },
                    eveComes,
                    annGoes,
                    Keeps([] { Feed(PetGone(103)); }),
                    [] {
                        MenuExchange& t = *W().exchange;
                        t.OnExchangeOfferPet();
                        Lines offered;
                        for (int32_t id : t.offered_pets)
                            if (id) offered.push_back("offered " + std::to_string(id));
                        return offered;
                    },
                    nullptr,
                    {"offered 103"}});
    rows.push_back({"trade: partner's pets, Details (the partner's pets are sent whole)",
                    [] {
                        Pets();
                        Feed(RecordBuilder::Short(38).U8(1).U32(5).Text("partner"));
                        MenuExchange& t = *W().exchange;
                        t.Show(true);
                        Feed(PartnerPets("|201|Ann|202|Bea|203|Cai|"));
                        t.OnPartnerPetList(ListCtrl::kEventRightClick, 2);
                    },
                    Clears([] { Feed(PartnerPets("|200|Eve|201|Ann|202|Bea|")); }),
                    Clears([] { Feed(PartnerPets("|202|Bea|203|Cai|")); }),
                    Clears([] { Feed(PartnerPets("|201|Ann|202|Bea|")); }),
                    Sending([] { W().exchange->OnExchangePetDetails(); }),
                    [] { return W().exchange->pet_menu->IsOpen(); },
                    {"exchange ?? cb#\r\n"}});

    // ---- quests, shops and other lists ----
    const auto quests = [] {
        MenuQuest& q = Fresh(W().quest);
        for (int i = 0; i < 4; ++i) Feed(QuestTitle(11 + i, kNames[i]));
        q.Show(true);
        q.lists[0]->selected_row = 2;
    };
    rows.push_back({"quest log: Give up (the button, then its confirmation)",
                    quests,
                    Keeps([] { Feed(QuestStep(11, 1, "Ann's first step")); }),
                    Keeps([] { Feed(QuestTitle(11, "")); }),
                    Clears([] { Feed(QuestTitle(13, "")); }),
                    [] {
                        W().quest->OnGiveUpClick();
                        if (W().message_box && W().message_box->IsShown()) W().message_box->ConfirmFirst();
                        return Sent();
                    },
                    nullptr,
                    {"quest giveup 1 13 0\r\n"}});
    rows.push_back({"quest log: Give up, its confirmation open (it holds the quest)",
                    [quests] {
                        quests();
                        W().quest->OnGiveUpClick();
                    },
                    Keeps([] { Feed(QuestStep(11, 1, "Ann's first step")); }),
                    Keeps([] { Feed(QuestTitle(11, "")); }),
                    Keeps([] { Feed(QuestTitle(13, "")); }),
                    Sending([] { W().message_box->ConfirmFirst(); }),
                    [] { return W().message_box && W().message_box->IsShown(); },
                    {"quest giveup 1 13 0\r\n"}});
    rows.push_back({"consignment market: Buy on Cai's row (its button held)",
                    [] {
                        MenuDianCard& c = Fresh(W().dian_card);
                        Feed(RecordBuilder::Short(146).U8(1).U8(2));
                        for (int i = 0; i < 4; ++i) Feed(Market(61 + i, 1));
                        c.selected_row = 2;  // what the press on the row's button chooses
                    },
                    CannotHappen("offers are listed as they come: none comes before one listed"),
                    Keeps([] { Feed(Market(61, 0)); }),
                    Clears([] { Feed(Market(63, 0)); }),
                    Sending([] { W().dian_card->BuyRow(); }),
                    nullptr,
                    {"consign buy 63\r\n"}});
    rows.push_back({"item mall: Buy the good chosen",
                    [] {
                        MenuShop& s = Fresh(W().shop);
                        s.Show(true);
                        for (int i = 0; i < 4; ++i) Feed(MallGood(uint8_t(11 + i), kNames[i]));
                        s.category = 1;
                        s.selected_row = s.selected_pos = 2;
                        s.quantity = 1;
                    },
                    CannotHappen("goods are listed as they come, or updated in place: none comes before one listed"),
                    Clears([] { Feed(RecordBuilder::Short(69).U8(3).U8(0)); }),  // the mall's goods go
                    Clears([] { Feed(RecordBuilder::Short(69).U8(3).U8(0)); }),
                    Sending([] { W().shop->Buy(); }),
                    nullptr,
                    {"buyitem 1 2 1\r\n"}});
    rows.push_back({"gourd channels: Join",
                    [] {
                        MenuGourdChannel& g = Fresh(W().gourd_channel);
                        for (int i = 0; i < 4; ++i) Feed(Channel(71 + i, kNames[i]));
                        g.selected = 2;
                    },
                    CannotHappen("channels are listed as they come, or updated in place: none comes before one listed"),
                    Clears([] {  // the list asked anew comes without Ann
                        W().gourd_channel->ClearEntries();
                        for (int i = 1; i < 4; ++i) Feed(Channel(71 + i, kNames[i]));
                    }),
                    Clears([] {
                        W().gourd_channel->ClearEntries();
                        for (int i : {0, 1, 3}) Feed(Channel(71 + i, kNames[i]));
                    }),
                    [] {
                        W().gourd_channel->OnJoin();
                        Lines lines = Sent();
                        std::erase(lines, "hulu 8\r\n");
                        return lines;
                    },
                    nullptr,
                    {"hulu 4 73\r\n"}});
    rows.push_back({"competition: Vote",
                    [] {
                        MenuCompete& c = Fresh(W().compete);
                        for (int i = 0; i < 4; ++i) Feed(Candidate(81 + i, uint16_t(40 - i), kNames[i]));
                        c.list->selected_row = 2;
                    },
                    Clears([] { Feed(Candidate(80, 99, "Eve")); }),  // the list is sorted anew
                    CannotHappen("no record takes a candidate off the list"),
                    CannotHappen("no record takes a candidate off the list"),
                    Sending([] { W().compete->OnVoteClick(); }),
                    nullptr,
                    {"talk 66# vote.83\r\n"}});
    rows.push_back({"guilds to join: Apply for the row chosen (the guild look-up list is the same list)",
                    [] {
                        Feed(Choice(1).U32(0x1f));
                        for (int i = 0; i < 4; ++i) Feed(ChoiceRow(uint32_t(91 + i), kNames[i]));
                        W().apply_join_org->list->selected_row = 2;
                    },
                    CannotHappen("rows are listed as they come: none comes before one listed"),
                    Clears([] {  // the list sent anew without Ann
                        Feed(Choice(1).U32(0x1f));
                        for (int i = 1; i < 4; ++i) Feed(ChoiceRow(uint32_t(91 + i), kNames[i]));
                    }),
                    Clears([] { Feed(Choice(1).U32(0x1f)); }),
                    Sending([] { W().apply_join_org->OnAction(); }),
                    nullptr,
                    {"talk 1f# join.Cai\r\n"}});
    rows.push_back({"guilds to visit: Travel to the row chosen",
                    [] {
                        Feed(LookChoice(1).U32(0x1f));
                        for (int i = 0; i < 4; ++i) Feed(LookChoiceRow(uint32_t(91 + i), kNames[i]));
                        W().look_org->list->selected_row = 2;
                    },
                    CannotHappen("rows are listed as they come: none comes before one listed"),
                    Clears([] {  // the list sent anew without Ann
                        Feed(LookChoice(1).U32(0x1f));
                        for (int i = 1; i < 4; ++i) Feed(LookChoiceRow(uint32_t(91 + i), kNames[i]));
                    }),
                    Clears([] { Feed(LookChoice(1).U32(0x1f)); }),
                    Sending([] { W().look_org->OnAction(); }),
                    nullptr,
                    {"talk 1f# travel.Cai\r\n"}});
    rows.push_back({"character list: Enter (the slots are the server's places)",
                    [] {
                        const int slots[] = {1, 2, 4, 5};  // slot 3, before Cai's, stays empty
                        for (int i = 0; i < 4; ++i) CharacterSlot(slots[i], 101 + i, kNames[i]);
                        g_menuSelPerson->Select(3);
                    },
                    Keeps([] { CharacterSlot(3, 100, "Eve"); }),
                    CannotHappen("no record empties a slot: a new login starts the list and the choice afresh"),
                    Clears([] { CharacterSlot(4, 109, "Zed"); }),  // another character in Cai's slot
                    [] {
                        const MenuSelPerson& s = *g_menuSelPerson;
                        if (!s.IsFilled(s.selected)) return Lines{};
                        return Lines{"enter " + std::to_string(s.figures[size_t(s.selected)]->id)};
                    },
                    nullptr,
                    {"enter 103"}});

    // ---- the shortcut bar's skill slots ----
    // The sect's group 120 with Ann's, Bea's, Cai's and Dov's skills (1201..1204),
    // used without a target; Cai's in the bar's first slot (key Q).
    // A skill's kind says how it aims: 1 sends "pf", 11 "pf2".
    const auto skill = [](int id, int kind = 1) {
        Feed(RecordBuilder::Short(80).U16(uint16_t(id)).I8(int8_t(kind)).I16(0).I16(0).Raw("skill"));
    };
    const auto skillGone = [](int id) { Feed(RecordBuilder::Short(80).U16(0xFFFF).U16(uint16_t(id))); };
    // A group comes before Cai's, with a skill of its own: the lists are reset
    // and sent back with the new group first.
    const auto groupBefore = [](const auto& skill) {
        Feed(RecordBuilder::Short(83).U16(0));
        Feed(RecordBuilder::Short(83).U16(110).U16(1).I32(9).Raw("first"));
        skill(1101);
        Feed(RecordBuilder::Short(83).U16(120).U16(1).I32(9).Raw("group"));
    };
    rows.push_back({"shortcut bar: a skill slot, its key",
                    [skill] {
                        Feed(RecordBuilder::Short(83).U16(0));  // the skill window
                        W().skill->Open(0);
                        Feed(RecordBuilder::Short(83).U16(120).U16(1).I32(9).Raw("group"));
                        for (int id = 1201; id <= 1204; ++id) skill(id);
                        const auto at = W().skill->FindSkill(1203);
                        ASSERT_TRUE(at.has_value());
                        g_game->shortcut_bar.AssignSlot(0, ShortcutBar::kSkill, 1203, at->table, at->group, at->skill);
                    },
                    Keeps([skill, groupBefore] { groupBefore(skill); }),
                    Keeps([skillGone] { skillGone(1201); }),
                    Clears([skillGone] { skillGone(1203); }),
                    [] {
                        g_game->shortcut_bar.Activate(0);  // its key, Q
                        return Sent();
                    },
                    nullptr,
                    {"pf 1203\r\n"}});

    // The key strip's first key (F1) bound by the server to Cai's skill. The
    // key casts its own skill with the kind of the entry at its place: Dov's
    // skill, which moves up into Cai's old place, aims otherwise ("pf2"), so a
    // key left on the old place sends the wrong line.
    rows.push_back({"key strip: a skill key (F1)",
                    [skill] {
                        Feed(RecordBuilder::Short(83).U16(0));  // the skill window
                        W().skill->Open(0);
                        Feed(RecordBuilder::Short(83).U16(120).U16(1).I32(9).Raw("group"));
                        for (int id = 1201; id <= 1204; ++id) skill(id, id == 1204 ? 11 : 1);
                        Feed(RecordBuilder::Short(75).U8(1).Raw("1203"));
                        // The player is in the world as the earlier rows left it, and a
                        // skill key works only where a player's would: the screens
                        // before the world gone, no own stall open (the skill keys wait
                        // while the player sells) and no trade under way (its window
                        // takes every key while it is shown).
                        for (int i = 0; i < 8 && FrontScreen(); ++i) FrontScreen()->Show(false);
                        ASSERT_EQ(FrontScreen(), nullptr);
                        g_game->Show(true);
                        Feed(RecordBuilder::Short(123).U8(0).U8(0).U8(0));  // the stall closed
                        Feed(RecordBuilder::Short(38).U8(0));               // the trade ended
                    },
                    Keeps([skill, groupBefore] { groupBefore(skill); }),
                    Keeps([skillGone] { skillGone(1201); }),
                    Clears([skillGone] { skillGone(1203); }),
                    [] {
                        // F1 as the player presses it: through the main window's key
                        // handler, past the key's once-a-second guard.
                        if (!g_app) GameObjects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
                        static uint32_t now = 100000;
                        now += 5000;
                        FakeClockScope clock(now);
                        g_app->SendMessage(WM_KEYDOWN, VK_F1, 0);
                        g_app->SendMessage(WM_KEYUP, VK_F1, 0);
                        return Sent();
                    },
                    nullptr,
                    {"pf 1203\r\n"}});

    // ---- the pet bar's companions ----
    const auto companion = [](uint8_t kind, int32_t id, const char* name = "") {
        Feed(RecordBuilder::Short(44).U8(kind).I32(id).Text(name));
    };
    rows.push_back({"pet bar: the companion chosen, Wait",
                    [companion] {
                        MenuPetCmd& bar = Fresh(W().pet_cmd);
                        // The list afresh: the companions of the case before are gone.
                        for (auto& pet : g_roleAttr->pets) std::fill(std::begin(pet), std::end(pet), 0);
                        g_roleAttr->pet_count = 0;
                        g_roleAttr->selected_pet = -1;
                        for (int i = 0; i < 4; ++i) companion(1, 101 + i, kNames[i]);
                        bar.OnPetCmdSelect(2);
                    },
                    CannotHappen("a companion takes the first free place: none comes before one listed"),
                    Keeps([companion] { companion(0, 101); }),
                    Clears([companion] { companion(0, 103); }),
                    Sending([] { W().pet_cmd->OnPetCmdWait(); }),
                    nullptr,
                    {"pet 67# 0 500\r\n"}});

    // ---- the server list's recent servers ----
    const auto login = [](const char* name) {
        std::snprintf(g_serverGroupName, sizeof g_serverGroupName, "East");
        std::snprintf(g_serverName, sizeof g_serverName, "%s", name);
        g_net->AwaitAnswer();
        Deliver(RecordBuilder::Short(73).U8(2).Buffer(16));  // login accepted
        g_net->AnswerCame();
    };
    rows.push_back({"server list: recent servers, Login (the drop-down's choice)",
                    [] {
                        EnsureServerScreen();
                        MenuServer& m = *g_menuServer;
                        while (m.Recent().Count() > 0) const_cast<RecentServers&>(m.Recent()).Clear();
                        for (const char* name : kNames) m.AddRecentServer("East", name, "127.0.0.1", 7000);
                        m.selected_recent = 2;
                    },
                    CannotHappen("a new server is added at the newest end: none comes before one listed"),
                    Keeps([login] { login("Ann"); }),  // Ann's login moves her to the newest end
                    Clears([login] {
                        for (int i = 0; i < RecentServers::kMax; ++i) login(("S" + std::to_string(i)).c_str());
                    }),
                    [] {
                        const MenuServer& m = *g_menuServer;
                        if (m.selected_recent < 0 || m.selected_recent >= m.Recent().Count()) return Lines{};
                        return Lines{m.Recent().At(m.selected_recent).name};
                    },
                    nullptr,
                    {"Cai"}});

    // ---- lists no record reorders ----
    const auto fixed = [&rows](const char* list, const char* why) {
        rows.push_back({list, nullptr, CannotHappen(why), CannotHappen(why), CannotHappen(why), nullptr, nullptr, {}});
    };
    fixed("places map: a place's click", "the sixteen places are a fixed table of the client");
    fixed("guild ledger: skills, Research and Abandon",
          "a skill record updates its entry in place by id, a new skill takes a free row: none moves");
    fixed("guilds' state list: Join",
          "rows are listed as they come and updated in place by id; the player's sorting keeps the choice by id");
    fixed("own stall: bag items, Put on sale",
          "the cells are the bag's places: an item record fills its own cell, none moves another item");
    fixed("storage, repair, steal and item windows: the cell chosen",
          "the cells are numbered places the server fills: no record moves an entry into another cell");
    fixed("automatic replies", "the player's own answers: no record changes them");
    fixed("server list: groups and servers",
          "read from the client's server list file when the screen opens: no record changes them");
    fixed("guild lists of the realm, battlefield ranking", "shown only: no button or menu acts on a row");
    return rows;
}

TEST_F(ChosenRowSweepTest, AnActionOnTheChosenRowNeverReachesAnotherEntry) {
    const char* const kinds[] = {"an entry inserted before it", "an entry removed before it", "the chosen one removed"};
    for (const Row& row : Rows()) {
        if (row.fill) {
            // Without a change the action goes to Cai: the list was filled and the choice made.
            SCOPED_TRACE(std::string(row.list) + ", nothing changed");
            row.fill();
            Sent();
            EXPECT_EQ(row.act(), row.line);
        }
        for (int k = 0; k < 3; ++k) {
            const Change& change = k == 0 ? row.insert : k == 1 ? row.remove : row.gone;
            SCOPED_TRACE(std::string(row.list) + ", " + kinds[k]);
            if (!change.feed) {
                EXPECT_TRUE(change.why && *change.why) << "a change no record can make says why";
                continue;
            }
            row.fill();
            if (row.open) {
                ASSERT_TRUE(row.open()) << "the menu on the chosen row did not open";
            }
            Sent();
            change.feed();
            Sent();  // what the window asked anew
            if (row.open) {
                EXPECT_EQ(row.open(), !change.clears) << "the menu on a choice that went stays open";
            }
            EXPECT_EQ(row.act(), change.clears ? Lines{} : row.line);
        }
    }
}

}  // namespace

namespace {

// The trade window and the fusion window list the sheet's pets as they change:
// after a pet comes before the others, a known pet's record comes again or a
// pet leaves, each row shows the sheet's pet of its place, once, and a click on
// a row of the trade picks the pet that row shows.
TEST_F(ChosenRowSweepTest, PetListsFollowTheSheetRowByRow) {
    struct Case {
        const char* change;
        RecordBuilder record;
    };
    const Case cases[] = {
        {"Eve comes first", PetAdd(100, 0, "Eve")},
        {"Ann's record again, with a new name", PetAdd(101, 10, "Ana")},
        {"Ann leaves", PetGone(101)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        MenuPerson& sheet = Pets();
        Feed(RecordBuilder::Short(38).U8(1).U32(5).Text("partner"));
        MenuExchange& trade = *W().exchange;
        trade.Show(true);
        MenuPetCompound& fusion = Fresh(W().pet_compound);
        fusion.Show(true);
        Feed(c.record);
        // (A row left empty by a pet that went stays empty until the list scrolls.)
        for (int r = 0; r < 3 && r < sheet.own_count; ++r) {
            SCOPED_TRACE(r);
            const std::string name = sheet.pets[size_t(r)].name;
            for (const ListCtrl* list : {trade.own_list.get(), fusion.lists[0].get()})
                if (list->GetCell(r, 0)) {
                    EXPECT_EQ(list->GetCell(r, 0), name);
                }
            trade.OnOwnPetList(ListCtrl::kEventClick, r);
            EXPECT_EQ(trade.selected_pet_id, int32_t(sheet.pets[size_t(r)].id));
        }
    }
}

}  // namespace

// ---- the table finds its own rows ----
//
// A list, slot or bar acting on a chosen entry holds the entry's place as an
// index member named for it (`selected`, `chosen`, `choice`, `picked`,
// `selector`, in any member name, as `member_selected` or `choice_row`), or
// holds a list control whose chosen row its buttons read. Every such member
// and every list control the sources make is a row above or says why it
// cannot move under the choice, so a window added with its own chosen index
// is found whether or not the demo ever opens it.

namespace {

const std::set<std::string> kBelowTheWindows = {"platform", "engine", "core", "net"};

// The index members of the headers whose names say they hold a chosen entry
// ("windows/social/MenuOrg.h:member_selected"), of every integral kind.
std::vector<sweep::Place> ChosenIndexes(const sweep::Facts& facts) {
    return sweep::MembersNamed(
        facts,
        std::regex("selected|chosen|choice|picked|selector|^(?:pos|row|column|table)$|_slot$|^slot_",
                   std::regex::icase),
        std::regex("colou?r"), kBelowTheWindows);
}

// A chosen entry's index by what the code does: an integral member of its
// window that an input handler (a press, a click, a key, a list's row
// callback), or a helper it calls, sets from a row, an index, a cell or a
// slot (a value computed from a name that says so, however long: hover_row,
// RowAt(y)), and that a function sending a line to the server, or one calling
// such a function, reads, whatever the member's name.
bool Computed(const std::string& value) {
    static const std::regex rowish(
        R"((?:^e:|,)(?:\w*(?:row|index|idx|cell|slot|pos|hit|Row|Index|Cell|Slot|Pos|Hit)\w*|\w*At|i|n|r|c)(?=,|$))");
    return value.starts_with("e:") && std::regex_search(value, rowish);
}

std::vector<sweep::Place> ChosenByInput(const sweep::Facts& facts) {
    static const std::regex handler(
        R"((?:^|::)(?:On[LR]Button(?:Down|Up)|On\w*Click\w*|Click\w*|OnKeyDown|\w*(?:Left|Right)(?:Down|Up)|On\w*(?:List|Row)\w*|Select\w*|Press\w*)$)");
    std::set<std::string> handlers;
    for (const std::string& h : sweep::FunctionsNamed(facts, handler))
        for (const std::string& f : facts.Callees(h, 1)) handlers.insert(f);
    const std::set<std::string> senders = facts.Callers(sweep::FunctionsCalling(facts, sweep::SendsALine()), 1);
    const std::set<std::string> read = sweep::ReadIn(facts, senders);
    // (a window's own member: the class of the function that sets it)
    std::map<std::string, std::string> classOf;
    for (const sweep::Facts::Member& m : facts.members)
        if (m.field) classOf.emplace(m.Key(), m.cls);
    std::set<std::string> own;
    for (const sweep::Facts::Assign& a : facts.assigns) {
        const auto f = facts.functions.find(a.function);
        const auto c = classOf.find(a.key);
        if (f != facts.functions.end() && c != classOf.end() && f->second.name.starts_with(c->second + "::") &&
            handlers.count(a.function) && Computed(a.value))
            own.insert(a.key);
    }
    std::vector<sweep::Place> found;
    for (sweep::Place& p : sweep::MembersSetIn(facts, handlers, Computed, kBelowTheWindows))
        if (read.count(p.Key()) && own.count(p.Key())) found.push_back(std::move(p));
    return found;
}

// Every place that holds a chosen index or makes a list control, keyed by the
// class's header (a control made in "X.cpp" is held by "X.h", which may name
// several in one line).
std::vector<sweep::Place> ChosenEntryPlaces(const sweep::Facts& facts) {
    std::vector<sweep::Place> found = ChosenIndexes(facts);
    for (sweep::Place& p : ChosenByInput(facts)) found.push_back(std::move(p));
    for (sweep::Place p : sweep::PlacesHolding(facts, {"ListCtrl", "IconListCtrl", "UiRowList", "TreeCtrl"})) {
        if (p.file.ends_with(".cpp")) {
            const std::string header = p.file.substr(0, p.file.size() - 4) + ".h";
            if (std::filesystem::exists(sweep::SourceRoot() / header)) p.file = header;
        }
        found.push_back(std::move(p));
    }
    return sweep::SortedUnique(std::move(found));
}

}  // namespace

namespace {

// Each place found, and the row above that exercises it (or, among the lists no
// record reorders, the one that says why).
const std::map<std::string, std::string> kRowOf = {
    {"scene/SkillTables.h:pos", "key strip: a skill key (F1)"},
    {"windows/social/MenuOrg.h:member_selected", "guild ledger: members, Banish (then its confirmation)"},
    {"windows/social/MenuOrg.h:applicant_selected", "guild ledger: applicants, Accept"},
    {"windows/social/MenuOrg.h:war_selected", "guild ledger: wars, Declare on the last row of a full list"},
    {"windows/social/MenuOrg.h:skill_selected", "guild ledger: skills, Research and Abandon"},
    {"windows/character/OrgPages.h:member_selected", "sheet's guild page: members, Banish (then its confirmation)"},
    {"windows/character/OrgPages.h:join_selected", "sheet's guild page: applicants, Accept"},
    {"windows/social/MenuFriend.h:selected_friend", "friend list: friends, Blacklist"},
    {"windows/social/MenuFriend.h:friend_list", "friend list: friends, Blacklist"},
    {"windows/social/MenuFriend.h:selected_stranger", "friend list: strangers, Invite to the team"},
    {"windows/social/MenuFriend.h:stranger_list", "friend list: strangers, Invite to the team"},
    {"windows/social/MenuFriend.h:selected_black", "friend list: blacklist, Remove"},
    {"windows/social/MenuFriend.h:black_list", "friend list: blacklist, Remove"},
    {"windows/social/MenuGroupMenu.h:selected_member", "group menu: Remove"},
    {"windows/social/MenuGroupMenu.h:selected_group", "group menu: Remove"},
    {"windows/trade/MenuDistribute.h:selected_row", "distribution: Give (the rows come with each item)"},
    {"windows/trade/MenuDistribute.h:list", "distribution: Give (the rows come with each item)"},
    {"windows/character/MenuPerson.h:selected_pet", "sheet's pets: the pet menu, Lock"},
    {"windows/character/MenuPerson.h:pet_list", "sheet's pets: the pet menu, Lock"},
    {"windows/character/MenuPetCompound.h:choice", "pet fusion: Fuse the two pets picked (picked by id)"},
    {"windows/character/MenuPetCompound.h:choice_row", "pet fusion: Fuse the two pets picked (picked by id)"},
    {"windows/character/MenuPetCompound.h:lists", "pet fusion: Fuse the two pets picked (picked by id)"},
    {"windows/trade/MenuSell.h:selected_pet", "own stall: pets, Put on sale"},
    {"windows/trade/MenuSell.h:pet_list", "own stall: pets, Put on sale"},
    {"windows/trade/MenuSell.h:selected", "own stall: bag items, Put on sale"},
    {"windows/trade/MenuBuy.h:selected_pet", "stall of another player: pets, Buy (the stall is sent whole)"},
    {"windows/trade/MenuBuy.h:pet_list", "stall of another player: pets, Buy (the stall is sent whole)"},
    {"windows/trade/MenuExchange.h:selected_own_row", "trade: own pets, Offer (chosen by id)"},
    {"windows/trade/MenuExchange.h:selected_pet_id", "trade: own pets, Offer (chosen by id)"},
    {"windows/trade/MenuExchange.h:own_list", "trade: own pets, Offer (chosen by id)"},
    {"windows/trade/MenuExchange.h:selected_partner_row",
     "trade: partner's pets, Details (the partner's pets are sent whole)"},
    {"windows/trade/MenuExchange.h:partner_list", "trade: partner's pets, Details (the partner's pets are sent whole)"},
    {"windows/info/MenuQuest.h:lists", "quest log: Give up (the button, then its confirmation)"},
    {"windows/trade/MenuDianCard.h:selected_row", "consignment market: Buy on Cai's row (its button held)"},
    {"windows/trade/MenuShop.h:selected_pos", "item mall: Buy the good chosen"},
    {"windows/trade/MenuShop.h:selected_row", "item mall: Buy the good chosen"},
    {"windows/social/MenuGourdChannel.h:selected", "gourd channels: Join"},
    {"windows/info/MenuCompete.h:list", "competition: Vote"},
    {"windows/social/MenuApplyJoinOrg.h:list",
     "guilds to join: Apply for the row chosen (the guild look-up list is the same list)"},
    {"windows/social/MenuLookOrg.h:list", "guilds to visit: Travel to the row chosen"},
    {"frontend/MenuSelPerson.h:selected", "character list: Enter (the slots are the server's places)"},
    {"windows/social/MenuDak.h:selected_place", "places map: a place's click"},
    {"windows/social/MenuCheckOrgState.h:selected", "guilds' state list: Join"},
    {"windows/trade/MenuItemWnd.h:selected_cell", "storage, repair, steal and item windows: the cell chosen"},
    {"windows/trade/MenuItemWnd.h:selected_slot", "storage, repair, steal and item windows: the cell chosen"},
    {"windows/trade/MenuPawn.h:selected_entry", "storage, repair, steal and item windows: the cell chosen"},
    {"windows/trade/MenuPawn.h:selected_slot", "storage, repair, steal and item windows: the cell chosen"},
    {"windows/trade/MenuSteal.h:selected_entry", "storage, repair, steal and item windows: the cell chosen"},
    {"windows/trade/MenuRepair.h:selected", "storage, repair, steal and item windows: the cell chosen"},
    {"windows/social/MenuAuto.h:selected", "automatic replies"},
    {"windows/social/MenuAuto.h:answer_list", "automatic replies"},
    {"scene/ScreenShell.h:auto_reply_selected", "automatic replies"},
    {"frontend/MenuServer.h:selected_group", "server list: groups and servers"},
    {"frontend/MenuServer.h:selected_server", "server list: groups and servers"},
    {"frontend/MenuServer.h:selected_recent", "server list: recent servers, Login (the drop-down's choice)"},
    {"scene/RoleAttr.h:selected_pet", "pet bar: the companion chosen, Wait"},
    {"scene/ShortcutBar.h:table", "shortcut bar: a skill slot, its key"},
    {"scene/ShortcutBar.h:row", "shortcut bar: a skill slot, its key"},
    {"scene/ShortcutBar.h:column", "shortcut bar: a skill slot, its key"},
    {"windows/character/MenuPetCmd.h:auto_cast_slot",
     "pet bar: the skill that casts by itself (its marked slot, a right press switches it off)"},
};

// Places that hold an index but act on no entry a record can move.
const std::map<std::string, std::string> kNoChosenEntry = {
    {"ui/ListCtrl.h:selected_row", "the toolkit's own chosen row: each window holding a list control is its own place"},
    {"ui/UiRowList.h:selected", "the toolkit's own chosen row: each window holding a row list is its own place"},
    {"ui/PopupMenu.h:chosen", "a flag: an item of the open menu was chosen"},
    {"ui/UiComboBox.h:list", "a press on a row writes its text into the field at once: nothing acts on it later"},
    {"scene/Person.h:selected", "a figure's mark as the selection: the target table finds the ways it is chosen"},
    {"scene/TargetState.h:g_selectedId",
     "the figure chosen as the target: the target table finds the ways it is chosen"},
    {"windows/character/MenuPerson.h:page", "the sheet's page shown: its pages are fixed"},
    {"windows/character/MenuPetCompound.h:item_id", "the item placed, by its id: no place a record moves"},
    {"windows/character/OrgPages.h:member_asked", "the member last asked about, by id: no place a record moves"},
    {"windows/trade/MenuBuy.h:drag_index",
     "the dragged good's own number in the stall, taken from the good: the goods are numbered places sent whole after "
     "the stall's opening record, which clears the drag"},
    {"windows/trade/MenuShop.h:category", "one of the item mall's fixed categories: no record reorders them"},
    {"scene/ItemBag.h:picked_slot",
     "the bag place an item was picked up from: item records fill their own places, none moves another item"},
    {"scene/SkillBook.h:table",
     "a part of a place in the skill tables (SkillPlace): looked up afresh or moved with its skill, never kept as a "
     "choice"},
    {"control/AutoFight.h:pos", "the hunt's copy of its key slot's place, taken afresh from the key strip at each use"},
    {"scene/SkillTables.h:selected",
     "the group the skill page shows: a press takes the skill drawn under it, never one kept by place"},
    {"scene/SkillBook.h:set_selected", "the action sets are 64 numbered places: a set record fills its own"},
    {"scene/WinGame.h:channel_selected",
     "the channel entry under the pointer, only lit: a press picks the entry under it afresh (ChannelRowAt)"},
    {"scene/WinGame.h:hotkey_selected", "the ring drawn on a key slot: it picks nothing"},
    {"windows/character/MenuLearn.h:selected",
     "a teacher's offers are listed whole as the teacher opens (the choice starts afresh) and updated in place by "
     "id"},
    {"windows/character/MenuPetCmd.h:selector_count", "the number of selector buttons: no chosen entry"},
    {"windows/character/MenuCompoundWnd.h:tree", "a press copies the recipe it chose: later records change no copy"},
    {"windows/info/MenuTalk.h:selected_option",
     "a dialogue's answers come whole with it: a new dialogue starts the choice afresh"},
    {"windows/info/HelpTopicTree.h:selected_row", "the help's topics come from the data files: no record changes them"},
    {"windows/info/HelpTopicTree.h:selected_page",
     "the help's topics come from the data files: no record changes them"},
    {"windows/info/MenuAnswer.h:list", "a press on a row writes its text into the answer field at once"},
    {"windows/social/MenuFindFriend.h:result_list", "shown only: no button or menu acts on a row"},
    {"windows/social/MenuFindFriend.h:choice", "the search's filters, items of the client's own fixed menus"},
    {"windows/trade/MenuBuy.h:selected",
     "the stall's goods are numbered places sent whole after the stall's opening record, which clears the choice"},
    {"windows/trade/MenuBuy.h:chosen", "the number of a good the buyer asks for: no index"},
    {"windows/trade/MenuDianCard.h:chosen_size", "one of the offer's fixed sizes: no list a record changes"},
    {"windows/trade/MenuDianCard.h:chosen_duration", "one of the offer's fixed durations: no list a record changes"},
    {"frontend/MenuNewLogin.h:target_slot", "a character slot is the server's fixed place: no record moves one"},
    {"frontend/MenuSelPerson.h:created_slot", "a character slot is the server's fixed place: no record moves one"},
    {"scene/ActionEntry.h:target_slot",
     "a queued blow's target by its place in the figure pool: a figure keeps its place while it stays"},
    {"scene/MapEffectList.h:effect_slot", "a place in the effects' picture cache: no chosen entry"},
    {"scene/Person.h:status_slot", "a place in the status pictures' cache: no chosen entry"},
    {"scene/Person.h:tcp_slot", "a place in the figure pictures' cache: no chosen entry"},
    {"scene/ShortcutBar.h:bag_slot",
     "an item slot's bag place as it was bound, for its cooldown clock: the item is used by its name, and "
     "described and copied to a key by its id (item_id), never by this place"},
    {"scene/SkillTables.h:key_slot", "the key slot a skill was found in as its entry was made: no choice"},
    {"scene/WinGame.h:auto_slot", "one of the sixteen fixed key slots: what the slot holds is the key strip's"},
    {"scene/WinGame.h:casting_slot", "one of the sixteen fixed key slots, lit while its skill casts"},
    {"scene/WinGame.h:slot_in_use", "one of the sixteen fixed key slots: what the slot holds is the key strip's"},
    {"scene/WinGame.h:slot_used", "a flag: a key slot was used this frame"},
    {"scene/WinGame.h:hovered_key_slot", "the key slot under the pointer, lit while it stays there"},
    {"ui/TreeNode.h:row", "the row a tree node is drawn on: the press takes the node drawn there"},
    {"windows/character/MenuDecompoundWnd.h:bag_slot",
     "the item placed is held by its id; the bag place draws its icon"},
    {"windows/character/MixWindow.h:bag_slot", "each item placed is held by its id; the bag place draws its icon"},
    {"windows/character/MixWindow.h:slot_count", "the number of a recipe's slots: no index"},
    {"windows/character/MenuPerson.h:hovered_slot", "the worn slot under the pointer, lit while it stays there"},
    {"windows/trade/MenuItemWnd.h:hovered_slot", "the bag cell under the pointer, lit while it stays there"},
    {"ui/ListCtrl.h:hover_row",
     "the row under the pointer, lit while it stays there: a press that reads it (the friend list's right press) "
     "takes it afresh from the pointer at the press first"},
    {"scene/ShortcutBar.h:id", "what a key slot holds, by the server's id: no place a record moves"},
    {"windows/character/MenuDecompoundWnd.h:item_id", "the item placed, by its id: no place a record moves"},
    {"windows/character/MenuHairChange.h:face", "one of the client's own fixed faces: no list a record changes"},
    {"windows/character/MenuHairChange.h:hair", "one of the client's own fixed hair styles: no list a record changes"},
    {"windows/character/MixWindow.h:rate", "the success rate shown, in percent: no index"},
    {"windows/info/MenuSetting.h:option", "the settings' options, the client's own fixed list: no record changes it"},
    {"windows/social/MenuFriend.h:tab", "the friend window's tab shown: its three tabs are fixed"},
    {"windows/trade/MenuBuy.h:drag_kind",
     "the dragged good's kind, taken from the good with its number: the stall's opening record clears the drag"},
    {"windows/trade/MenuBuy.h:drag_owner",
     "the dragged good's owner, taken from the good with its number: the stall's opening record clears the drag"},
    {"windows/character/MenuPetCmd.h:slot_filled", "whether a pet bar slot shows a skill: loaded with the skills"},
    {"windows/character/MenuPetCmd.h:slot_skill",
     "the pet's skill each pet bar slot shows: loaded anew whenever the pet's skills change"},
};

// What each reason above claims of the code, checked against its syntax tree
// by the table's test: a reason the code contradicts fails the table.
const std::string kOwnTest = "ChosenRowSweepTest.EveryChosenEntryTheClientMakesIsARowOrAReason";
const std::string kTargetTable = "TargetSweepTest.EveryWayOfChoosingATargetIsARowOrAReason";
const std::map<std::string, sweep::Claim> kClaims = {
    // (the toolkit's chosen row: the table finds each holder of the control)
    {"ui/ListCtrl.h:selected_row", sweep::CheckedBy(kOwnTest)},
    {"ui/UiRowList.h:selected", sweep::CheckedBy(kOwnTest)},
    {"ui/PopupMenu.h:chosen", sweep::TakesOnly("c")},
    {"scene/Person.h:selected", sweep::CheckedBy(kTargetTable)},
    {"scene/TargetState.h:g_selectedId", sweep::CheckedBy(kTargetTable)},
    {"windows/character/MenuPerson.h:page", sweep::ComputedOnlyIn("^MenuPerson::SelectPage$")},
    {"windows/character/MenuPetCompound.h:item_id", sweep::NeverAnIndex()},
    {"windows/character/OrgPages.h:member_asked", sweep::NeverAnIndex()},
    {"windows/trade/MenuBuy.h:drag_index", sweep::ComputedOnlyIn("^MenuBuy::OnLButtonDown$")},
    {"scene/ItemBag.h:picked_slot", sweep::ComputedOnlyIn("^(MenuItemWnd::ClickCell|MenuPerson::MainPageLeftDown)$")},
    {"control/AutoFight.h:pos", sweep::TakenAfreshWhereRead("^AutoHunt::SlotSkill$")},
    {"scene/SkillTables.h:selected", sweep::ComputedOnlyIn("^MenuSkill::OnLButtonDown$")},
    {"scene/SkillBook.h:set_selected", sweep::ComputedOnlyIn("^MenuSkill::OnLButtonDown$")},
    {"scene/WinGame.h:channel_selected", sweep::TakenAfreshWhereRead("MouseMove|Draw")},
    {"scene/WinGame.h:hotkey_selected", sweep::ReadOnlyIn("Draw")},
    {"windows/character/MenuLearn.h:selected", sweep::ComputedOnlyIn("^MenuLearn::OnLButtonDown$")},
    {"windows/character/MenuPetCmd.h:selector_count", sweep::NeverSent()},
    {"windows/info/HelpTopicTree.h:selected_row", sweep::ComputedOnlyIn("^HelpTopicTree::Select")},
    {"windows/info/HelpTopicTree.h:selected_page", sweep::ComputedOnlyIn("^HelpTopicTree::Select")},
    {"windows/social/MenuFindFriend.h:result_list", sweep::NeverSent()},
    {"windows/trade/MenuBuy.h:selected", sweep::ComputedOnlyIn("^MenuBuy::OnLButtonDown$")},
    {"windows/trade/MenuBuy.h:chosen", sweep::NeverAnIndex()},
    {"windows/trade/MenuDianCard.h:chosen_size", sweep::ComputedOnlyIn("^MenuDianCard::MenuDianCard$")},
    {"windows/trade/MenuDianCard.h:chosen_duration", sweep::ComputedOnlyIn("^MenuDianCard::MenuDianCard$")},
    {"frontend/MenuNewLogin.h:target_slot", sweep::ComputedOnlyIn("^MenuSelPerson::OnSelectionCreate$")},
    {"scene/ActionEntry.h:target_slot", sweep::NeverSent()},
    {"scene/MapEffectList.h:effect_slot", sweep::NeverSent()},
    {"scene/Person.h:status_slot", sweep::NeverSent()},
    {"scene/ShortcutBar.h:bag_slot", sweep::NeverSent()},
    {"scene/SkillTables.h:key_slot", sweep::NeverSent()},
    {"scene/WinGame.h:auto_slot", sweep::ComputedOnlyIn("^(WinGame::PressKeySlot|RightPressKeySlot|SetKeyBinding)$")},
    {"scene/WinGame.h:casting_slot", sweep::ReadOnlyIn("Draw")},
    {"scene/WinGame.h:slot_in_use", sweep::ComputedOnlyIn("^UseSkillKeySlot$")},
    {"scene/WinGame.h:slot_used", sweep::TakesOnly("c")},
    {"scene/WinGame.h:hovered_key_slot", sweep::NeverSent()},
    {"ui/TreeNode.h:row", sweep::ComputedOnlyIn("^TreeCtrl::Relayout$")},
    {"windows/character/MenuDecompoundWnd.h:bag_slot", sweep::NeverSent()},
    {"windows/character/MixWindow.h:bag_slot", sweep::NeverSent()},
    {"windows/character/MixWindow.h:slot_count", sweep::NeverAnIndex()},
    {"windows/character/MenuPerson.h:hovered_slot", sweep::ComputedOnlyIn("Move|Hover")},
    {"windows/trade/MenuItemWnd.h:hovered_slot", sweep::NeverSent()},
    {"ui/ListCtrl.h:hover_row", sweep::TakenAfreshWhereRead("MouseMove|Render")},
    {"scene/ShortcutBar.h:id", sweep::NeverAnIndex()},
    {"windows/character/MenuDecompoundWnd.h:item_id", sweep::NeverAnIndex()},
    {"windows/character/MenuHairChange.h:face", sweep::ComputedOnlyIn("^MenuHairChange::")},
    {"windows/character/MenuHairChange.h:hair", sweep::ComputedOnlyIn("^MenuHairChange::")},
    {"windows/character/MixWindow.h:rate", sweep::NeverAnIndex()},
    {"windows/info/MenuSetting.h:option", sweep::ComputedOnlyIn("^MenuSetting::")},
    {"windows/social/MenuFriend.h:tab", sweep::ComputedOnlyIn("^MenuFriend::")},
    {"windows/trade/MenuBuy.h:drag_kind", sweep::ComputedOnlyIn("^MenuBuy::")},
    {"windows/trade/MenuBuy.h:drag_owner", sweep::ComputedOnlyIn("^MenuBuy::")},
    {"windows/character/MenuPetCmd.h:slot_filled", sweep::TakesOnly("c")},
    {"windows/character/MenuPetCmd.h:slot_skill", sweep::ComputedOnlyIn("^MenuPetCmd::LoadSkillSlots$")},
};

// The reasons no claim of the facts states yet, each to be given a claim (a
// claim kind, or a test that checks it) or a row.
const std::map<std::string, std::string> kChosenUnclaimed = {
    {"ui/UiComboBox.h:list", "what a press on a row does at once"},
    {"windows/trade/MenuShop.h:category", "the mall's goods records set it"},
    {"scene/SkillBook.h:table", "a part of a place, moved with its skill"},
    {"windows/character/MenuCompoundWnd.h:tree", "what a press copies"},
    {"windows/info/MenuTalk.h:selected_option", "that a dialogue comes whole"},
    {"windows/info/MenuAnswer.h:list", "what a press on a row does at once"},
    {"windows/social/MenuFindFriend.h:choice", "that the menus are the client's own"},
    {"frontend/MenuSelPerson.h:created_slot", "that the server's slots stay"},
    {"scene/Person.h:tcp_slot", "a cache's place"},
};

TEST_F(ChosenRowSweepTest, EveryChosenEntryTheClientMakesIsARowOrAReason) {
    std::set<std::string> titles;
    for (const Row& row : Rows()) titles.insert(row.list);
    std::set<std::string> rows;
    for (const auto& [key, title] : kRowOf) {
        EXPECT_TRUE(titles.count(title)) << key << " names no row: " << title;
        rows.insert(key);
    }
    std::map<std::string, std::string> reasons = kNoChosenEntry;
    for (const std::string& problem : sweep::Unaccounted(ChosenEntryPlaces(sweep::RealFacts()), rows, reasons))
        ADD_FAILURE() << problem;
    for (const std::string& problem : sweep::Contradicted(sweep::RealFacts(), reasons, kClaims))
        ADD_FAILURE() << problem;
    for (const std::string& problem : sweep::WithoutClaim(reasons, kClaims, kChosenUnclaimed)) ADD_FAILURE() << problem;
}

// Chosen indexes a reviewer would plant in the client's own tree: an unsigned
// member whose name says so, a list control, and members whose names say
// nothing: one a press sets from the row it computes, one a helper the press
// calls (PickRowAt) sets, one set from a name holding a row word (hover_row),
// each read by a line sent, and one read by a function whose callee sends.
// Each is named; a hover, a constant and a local are not.
TEST(ChosenRowSweepSources, AChosenIndexPlantedInTheTreeIsFoundWhateverItsNameOrPath) {
    const std::map<std::string, std::string> files = {
        {"windows/trade/MenuPlanted.h",
         "#pragma once\n#include <memory>\n#include \"ui/ListCtrl.h\"\n"
         "class MenuPlanted {\npublic:\n"
         "    int OnLButtonDown(int x, int y);\n    int OnMouseMove(int x, int y);\n"
         "    void PickRowAt(int y);\n    void OnSell();\n    void OnGive();\n    void Confirm();\n"
         "    void OnTrade(int n);\n"
         "    int beads = 0;\n"
         "    unsigned int chosen_bead = 0;  // the bead Sell acts on\n"
         "    std::unique_ptr<ListCtrl> bead_list;\n"
         "    int bead_mark = -1, bead_hover = -1, bead_page = 0;\n"
         "    int gift_mark = -1, ring_pick = -1, trade_pick = -1;\n"
         "};\n"},
        {"windows/trade/MenuPlanted.cpp",
         "#include \"windows/trade/MenuPlanted.h\"\n#include \"windows/character/WindowParts.h\"\n"
         "using winparts::SendFormatted;\n"
         "static int RowAt(int y) { return y / 16; }\n"
         "int MenuPlanted::OnLButtonDown(int x, int y) {\n"
         "    const int row = RowAt(y);\n"
         "    bead_mark = row;\n"  // the choice: found
         "    bead_page = 1;\n"    // a constant, no row
         "    PickRowAt(y);\n"
         "    const int hover_row = RowAt(y);\n"
         "    ring_pick = hover_row;\n"
         "    trade_pick = row;\n"
         "    int selected = 2;\n"  // a local: no member
         "    return selected;\n"
         "}\n"
         "void MenuPlanted::PickRowAt(int y) { gift_mark = RowAt(y); }\n"
         "int MenuPlanted::OnMouseMove(int x, int y) { bead_hover = RowAt(y); return 0; }\n"  // no press
         "void MenuPlanted::OnSell() { SendFormatted(\"sell %d %d %d\\r\\n\", bead_mark, bead_hover, bead_page); }\n"
         "void MenuPlanted::OnGive() { SendFormatted(\"give %d %d\\r\\n\", gift_mark, ring_pick); }\n"
         "void MenuPlanted::Confirm() { OnTrade(trade_pick); }\n"
         "void MenuPlanted::OnTrade(int n) { SendFormatted(\"trade %d\\r\\n\", n); }\n"},
    };
    const sweep::PlantedTree tree(files);
    std::set<std::string> rows;
    for (const auto& [key, title] : kRowOf) rows.insert(key);
    EXPECT_EQ(sweep::Unaccounted(ChosenEntryPlaces(sweep::Planted(tree, files)), rows, kNoChosenEntry),
              (std::vector<std::string>{
                  "windows/trade/MenuPlanted.h:bead_list (line 15) is neither a row nor a reason",
                  "windows/trade/MenuPlanted.h:bead_mark (line 16) is neither a row nor a reason",
                  "windows/trade/MenuPlanted.h:chosen_bead (line 14) is neither a row nor a reason",
                  "windows/trade/MenuPlanted.h:gift_mark (line 17) is neither a row nor a reason",
                  "windows/trade/MenuPlanted.h:ring_pick (line 17) is neither a row nor a reason",
                  "windows/trade/MenuPlanted.h:trade_pick (line 17) is neither a row nor a reason",
              }));
}

// Each kind of claim a reason makes, planted untrue in the client's own tree:
// the row under the pointer sent to the server, a hover computed in a press,
// a lit row read by a press that did not take it afresh, a flag given a
// computed value, a number used as an index, a ring read outside its drawing,
// a description asked without the marker, a test that does not exist. Each
// claim holds of the real tree (where it names a real place) and is named
// untrue of the planted one.
TEST(ChosenRowSweepSources, AReasonTheCodeContradictsFailsTheTable) {
    const std::map<std::string, std::string> files = {
        {"windows/trade/PlantedShop.cpp",
         "#include \"windows/character/WindowParts.h\"\n#include \"windows/trade/MenuItemWnd.h\"\n"
         "#include \"windows/character/MenuPerson.h\"\n#include \"windows/character/MixWindow.h\"\n"
         "#include \"scene/WinGame.h\"\n#include \"ui/ListCtrl.h\"\n#include \"ui/PopupMenu.h\"\n"
         "using winparts::SendFormatted;\n"
         "void PlantedBuyHovered(MenuItemWnd& w) { SendFormatted(\"buy %d\\r\\n\", w.hovered_slot); }\n"
         "void PlantedPress(MenuPerson& p, int y) { p.hovered_slot = y / 16; }\n"
         "void PlantedRightPress(ListCtrl& l) { SendFormatted(\"kick %d\\r\\n\", l.hover_row); }\n"
         "void PlantedChoose(PopupMenu& m, int i) { m.chosen = uint8_t(i); }\n"
         "int PlantedRate(const MixWindow& w, const int* table) { return table[w.rate]; }\n"
         "int PlantedKeyPress(const WinGame& g) { return g.hotkey_selected; }\n"
         "void PlantedHoverGood(int id) { SendFormatted(\"desc %d\\r\\n\", id); }\n"},
    };
    const sweep::PlantedTree tree(files);
    const sweep::Facts facts = sweep::Planted(tree, files);
    struct Case {
        const char* kind;
        std::string key;
        sweep::Claim claim;
        const char* contradiction;  // what the problem names
        bool real = true;           // the key is a place of the real tree, where the claim holds
    };
    const Case cases[] = {
        {"NeverSent", "windows/trade/MenuItemWnd.h:hovered_slot", sweep::NeverSent(), "PlantedBuyHovered"},
        {"ComputedOnlyIn", "windows/character/MenuPerson.h:hovered_slot", sweep::ComputedOnlyIn("Move|Hover"),
         "PlantedPress"},
        {"TakenAfreshWhereRead", "ui/ListCtrl.h:hover_row", sweep::TakenAfreshWhereRead("MouseMove|Render"),
         "PlantedRightPress"},
        {"TakesOnly", "ui/PopupMenu.h:chosen", sweep::TakesOnly("c"), "PlantedChoose"},
        {"NeverAnIndex", "windows/character/MixWindow.h:rate", sweep::NeverAnIndex(), "PlantedRate"},
        {"ReadOnlyIn", "scene/WinGame.h:hotkey_selected", sweep::ReadOnlyIn("Draw"), "PlantedKeyPress"},
        {"Calls", "windows/trade/PlantedShop.cpp:PlantedHoverGood", sweep::Calls("TakeDescRequest"),
         "calls no TakeDescRequest", false},
        {"CheckedBy", "ui/PopupMenu.h:chosen", sweep::CheckedBy("ChosenRowSweepTest.NoSuchTest"),
         "no test ChosenRowSweepTest.NoSuchTest", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::map<std::string, std::string> reasons = {{c.key, "a reason"}};
        const std::map<std::string, sweep::Claim> claims = {{c.key, c.claim}};
        if (c.real) {
            EXPECT_EQ(sweep::Contradicted(sweep::RealFacts(), reasons, claims), std::vector<std::string>{});
        }
        const std::vector<std::string> problems = sweep::Contradicted(facts, reasons, claims);
        ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
        EXPECT_NE(problems[0].find(c.contradiction), std::string::npos) << problems[0];
    }
    // A reason without a claim, and one listed as unclaimed that has one.
    EXPECT_EQ(sweep::WithoutClaim({{"a.h:x", "why"}, {"a.h:y", "why"}}, {{"a.h:y", sweep::NeverSent()}},
                                  {{"a.h:y", "none yet"}}),
              (std::vector<std::string>{"the reason of a.h:x carries no claim its test checks",
                                        "a.h:y is listed without a claim, but has one"}));
}

}  // namespace
