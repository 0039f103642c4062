// The scrolling views the client's sources make, for the sweep tables of
// scrolling views and of wheel receivers: every place that holds or makes a
// control that scrolls (the kinds the wheel reaches, found by what derives from
// WheelScrollable) or a list, tree or text that a view shows (its bar or its
// own rows), and every list the server list screen scrolls by the wheel
// handler, found in the syntax trees of the sources (SweepFacts.h). Each place is a row of the scrolling table (the row's name) or
// holds a reason why no row applies.
#pragma once

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/SweepFacts.h"
#include "support/SweepSources.h"

namespace scrolling_views {

// The kinds of control that scroll a view: what derives from WheelScrollable
// (directly or through another such kind), as the compiler sees the classes.
inline std::set<std::string> ScrollingKinds(const sweep::Facts& facts) { return facts.Derived({"WheelScrollable"}); }

// The views a window shows that may hold more than they show.
inline const std::vector<std::string> kViewKinds = {"ListCtrl", "IconListCtrl", "TreeCtrl", "TextBox",
                                                    "MemoEdit", "UiComboBox",   "ChatBox"};

// Every scrolling place of the sources the facts were read from.
inline std::vector<sweep::Place> Found(const sweep::Facts& facts) {
    std::set<std::string> kinds = ScrollingKinds(facts);
    kinds.insert(kViewKinds.begin(), kViewKinds.end());
    std::vector<sweep::Place> found = sweep::PlacesHolding(facts, kinds);
    // The server list screen's lists, scrolled by the wheel handler it
    // registers for each ("frontend/MenuServer.cpp:Group").
    for (const sweep::Facts::Call& c : facts.calls) {
        if (c.name != "RegisterWheel" || c.arg0.empty()) continue;
        const sweep::Place p{c.file, c.line, c.arg0};
        const bool seen =
            std::any_of(found.begin(), found.end(), [&](const sweep::Place& q) { return q.Key() == p.Key(); });
        if (!seen) found.push_back(p);
    }
    return sweep::SortedUnique(std::move(found));
}

}  // namespace scrolling_views

namespace scrolling_views {

// The user agreement's row: a test of its own (the agreement is a screen
// before the world, not a window of the game screen).
constexpr const char* kAgreementRow = "user agreement (before the first login)";
// Rows of views no player scrolls by a bar, each a test of its own: a tip
// pages by itself (it takes no pointer), and the automatic reply being
// written shows one line, the caret's.
constexpr const char* kTipRow = "a tip longer than its box (as the server sends it)";
constexpr const char* kReplyFieldRow = "automatic reply being written (PALS, Auto, its field)";
// The rows that are tests of their own.
inline const std::set<std::string> kOwnTestRows = {kAgreementRow, kTipRow, kReplyFieldRow};

// Each place that a row of the scrolling table exercises: the row's name.
inline const std::map<std::string, std::string> kRowOf = {
    {"frontend/MenuAgreement.h:scroll_thumb", kAgreementRow},
    {"frontend/MenuAgreement.h:text_box", kAgreementRow},
    {"windows/character/MenuCompoundWnd.h:tree", "crafting (the skill window's assistant page, a craft)"},
    {"windows/character/MenuLearn.h:scroll_bar", "learning (a teacher's Teach me line)"},
    {"windows/character/MenuLearn.h:desc_box",
     "learning, an offer's description (a teacher's Teach me line, an offer chosen)"},
    {"windows/character/MenuLearn.h:desc_bar",
     "learning, an offer's description (a teacher's Teach me line, an offer chosen)"},
    {"windows/character/MenuSkill.h:sect_bar", "skills, the sect page (SKILL)"},
    {"windows/character/MenuSkill.h:desc_box", "skills, a group's description (SKILL, a group chosen)"},
    {"windows/character/MenuSkill.h:desc_bar", "skills, a group's description (SKILL, a group chosen)"},
    {"windows/character/OrgPages.h:member_bar", "guild page, members (ORG)"},
    {"windows/character/OrgPages.h:join_bar", "guild page, applications (ORG, its second tab)"},
    {"windows/info/MenuAnswer.h:list", "earlier answers of the number dialog (a number skill's key, the list's arrow)"},
    {"windows/info/MenuAnswer.h:list_scroll",
     "earlier answers of the number dialog (a number skill's key, the list's arrow)"},
    {"windows/info/MenuBook.h:scroll_bar", "level book (as the server sends a level's page)"},
    {"windows/info/MenuBook.h:text_box", "level book (as the server sends a level's page)"},
    {"windows/info/MenuCompete.h:list", "election (the clerk's election line)"},
    {"windows/info/MenuCompete.h:list_bar", "election (the clerk's election line)"},
    {"windows/info/MenuHelp.h:text_bar", "help"},
    {"windows/info/MenuQuest.h:lists", "quest log (QUEST)"},
    {"windows/info/MenuQuest.h:list_bars", "quest log (QUEST)"},
    {"windows/info/MenuBfList.h:scroll_bar", "battlefield results (as the server sends a long result)"},
    {"windows/info/MenuBfList.h:text_box", "battlefield results (as the server sends a long result)"},
    {"windows/info/MenuTakeTask.h:scroll_bar", "task offer (a giver's Any work line)"},
    {"windows/info/MenuTakeTask.h:text_box", "task offer (a giver's Any work line)"},
    {"windows/info/MenuTalk.h:scroll_bar", "NPC talk (as the server sends a dialogue)"},
    {"windows/info/MenuTalk.h:text_box", "NPC talk (as the server sends a dialogue)"},
    {"windows/social/MenuChatWnd.h:current_bar", "private chat (PALS, a friend, Chat)"},
    {"windows/social/MenuChatWnd.h:current_box", "private chat (PALS, a friend, Chat)"},
    {"windows/social/MenuChatWnd.h:history_bar", "private chat's history (its History button)"},
    {"windows/social/MenuChatWnd.h:history_box", "private chat's history (its History button)"},
    {"windows/social/MenuCheckOrgState.h:bar", "organisation state check (as the server lists it)"},
    {"windows/social/MenuFindFriend.h:result_bar", "friend search (PALS, search)"},
    {"windows/social/MenuFindFriend.h:result_list", "friend search (PALS, search)"},
    {"windows/social/MenuFriend.h:friend_bar", "friends (PALS)"},
    {"windows/social/MenuFriend.h:friend_list", "friends (PALS)"},
    {"windows/social/MenuGourdChannel.h:scroll", "the gourd's channels (as the server lists them)"},
    {"windows/social/MenuOrg.h:member_bar", "guild ledger, members (the innkeeper's guild line)"},
    {"windows/social/MenuOrg.h:applicant_bar", "guild ledger, applicants"},
    {"windows/social/MenuOrg.h:war_bar", "guild ledger, battles"},
    {"windows/social/MenuOrg.h:skill_bar", "guild ledger, skills (its Skills tab)"},
    {"windows/social/MenuOrg.h:savings_bar", "guild ledger, savings (its Savings tab)"},
    {"windows/social/MenuOrg.h:savings_box", "guild ledger, savings (its Savings tab)"},
    {"windows/social/MenuOrg.h:note", "guild ledger, notes (its Notes tab)"},
    {"windows/social/MenuOrg.h:note_bar", "guild ledger, notes (its Notes tab)"},
    {"windows/social/MenuApplyJoinOrg.h:bar", "guilds taking members (the clerk's line)"},
    {"windows/social/MenuApplyJoinOrg.h:list", "guilds taking members (the clerk's line)"},
    {"windows/social/MenuLookOrg.h:bar", "guilds to visit (the clerk's line)"},
    {"windows/social/MenuLookOrg.h:list", "guilds to visit (the clerk's line)"},
    {"windows/social/MenuOrgListZz.h:bar", "guild list (the clerk's Guild list line)"},
    {"windows/social/MenuOrgListSl.h:bar", "guild standings (the clerk's Guild standings line)"},
    {"windows/social/MenuSysMsn.h:bars", "system messages (chat side, L)"},
    {"windows/social/MenuSysMsn.h:boxes", "system messages (chat side, L)"},
    {"windows/info/MenuCompete.h:statement",
     "election, a candidate's statement (the clerk's election line, a candidate)"},
    {"windows/info/MenuCompete.h:statement_bar",
     "election, a candidate's statement (the clerk's election line, a candidate)"},
    {"windows/trade/MenuDistribute.h:list", "loot of a team of twelve (as the server shares an item)"},
    {"windows/trade/MenuDistribute.h:bar", "loot of a team of twelve (as the server shares an item)"},
    {"windows/social/MenuChatWnd.h:input", "private chat, the message being written (PALS, a friend, Chat)"},
    {"windows/social/MenuChatWnd.h:input_bar", "private chat, the message being written (PALS, a friend, Chat)"},
    {"windows/character/MenuSkill.h:assistant_bar", "skills, the assistant page (SKILL, its second tab)"},
    {"windows/character/OrgPages.h:note", "guild page, the guild's note (ORG, its third tab)"},
    {"windows/character/OrgPages.h:note_bar", "guild page, the guild's note (ORG, its third tab)"},
    {"windows/info/MenuQuest.h:desc_box", "quest log, a quest's description (QUEST)"},
    {"windows/info/MenuQuest.h:text_bars", "quest log, a quest's description (QUEST)"},
    {"windows/social/MenuFriend.h:stranger_list", "friends, strangers (PALS, its second tab)"},
    {"windows/social/MenuFriend.h:stranger_bar", "friends, strangers (PALS, its second tab)"},
    {"windows/social/MenuFriend.h:black_list", "friends, blacklist (PALS, its third tab)"},
    {"windows/social/MenuFriend.h:black_bar", "friends, blacklist (PALS, its third tab)"},
    {"windows/character/MenuSkill.h:set_bar", "skills, the basic page's action sets (SKILL, its third tab)"},
    {"windows/info/MenuHelp.h:tree_bar", "help, the topic tree (its folders open)"},
    {"windows/trade/MenuBuy.h:pet_list", "another player's stall, its pets (the stall's pets tab)"},
    {"windows/trade/MenuBuy.h:pet_bar", "another player's stall, its pets (the stall's pets tab)"},
    {"windows/character/MenuPetCompound.h:lists", "fusion, the first list (the sheet's pet page, Fuse)"},
    {"windows/character/MenuPetCompound.h:bars", "fusion, the second list (the sheet's pet page, Fuse, its pets tab)"},
    {"windows/social/MenuOrg.h:info_box", "guild ledger, the war information (its battles page)"},
    {"windows/social/MenuOrg.h:info_bar", "guild ledger, the war information (its battles page)"},
    {"windows/trade/MenuExchange.h:own_list", "trade, own pets (the four a player keeps, then a trade)"},
    {"windows/trade/MenuExchange.h:own_bar", "trade, own pets (the four a player keeps, then a trade)"},
    {"windows/trade/MenuExchange.h:partner_list", "trade, the partner's pets (as the server sends his offer)"},
    {"windows/trade/MenuExchange.h:partner_bar", "trade, the partner's pets (as the server sends his offer)"},
    {"windows/social/MenuAuto.h:answer_list", "automatic replies, the answers (PALS, Auto, its list)"},
    {"windows/social/MenuAuto.h:answer_bar", "automatic replies, the answers (PALS, Auto, its list)"},
    {"windows/info/MenuTips.h:text_box", kTipRow},
    {"windows/social/MenuAuto.h:editor", kReplyFieldRow},
    {"windows/info/WorldMap.h:place_list", "the world map's place list (Alt+D, the list's drop button)"},
    {"windows/trade/MenuPawn.h:bar", "storage (a keeper's page of 96 places, as the server sends it)"},
};

// Places that hold no view a row could move, each with the reason.
inline const std::map<std::string, std::string> kReasons = {
    {"windows/character/MenuCompoundWnd.h:material_bar",
     "a recipe keeps six materials at most (its record's pairs past six are dropped), and its six boxes draw "
     "them all: DemoSixMaterialsTest fills a recipe of six through the demo"},
    {"windows/character/MenuMake.h:scroll_bar",
     "the crafting window fills the make window with a recipe's materials, six lines at most in a list with "
     "room for six, and three slots: DemoSixMaterialsTest opens it on a recipe of six"},
    {"windows/character/MenuPerson.h:pet_list",
     "the character sheet's pet page lists every own pet, four at most (a fifth pet's record is dropped), in "
     "eleven rows: DemoFourPetsTest adopts four through the demo"},
    {"windows/character/MenuLearn.h:level_bar",
     "a gauge: each offer's row draws its level through it (a bar that takes no input and moves no view)"},
    {"windows/character/MenuSkill.h:level_bar",
     "a gauge: each skill's row draws its level through it (a bar that takes no input and moves no view)"},
    {"windows/social/MenuOrg.h:progress", "a gauge: the guild skills page draws each skill's progress through it"},
    {"windows/social/MenuOrg.h:research_bar", "a gauge: the guild skills page draws each skill's research through it"},
    {"windows/character/MenuSkillWindow.cpp:bar",
     "the maker of the skill window's three list bars (sect_bar, assistant_bar, set_bar: their own places)"},
    {"windows/social/MenuOrg.cpp:bar",
     "the maker of the guild ledger's list bars (member_bar, applicant_bar, war_bar, ...: their own places)"},
    {"windows/social/MenuFriend.cpp:bar",
     "the maker of the friend window's three list bars (friend_bar, stranger_bar, black_bar: their own places)"},
    {"windows/trade/MenuSell.h:pet_list",
     "the own stall's pet page lists the own pets, four at most (three of them may go on sale), and its list "
     "shows eight rows (128 pixels of 15): DemoFourPetsTest"},
    {"scene/WinGame.h:text_box",
     "the system lines above the world: it keeps the last three lines only, each for a while, in a box of "
     "seven rows, so that all three are drawn though each takes two (a big emote): DemoSystemLinesTest"},
    // The server list is a screen before the world: the table's game screen
    // cannot show it. Its own test drives its three lists by the same rules.
    {"frontend/MenuServer.h:group_bar",
     "the server list's groups (a screen before the world): MenuServerScrollTest."
     "EveryListEndsOnAFullPageAndPagesByTheRowsItShows moves it by arrows, thumb, wheel, track and PageDown "
     "through the main window's routing to a full last page"},
    {"frontend/MenuServer.h:server_bar",
     "the server list's servers (a screen before the world): MenuServerScrollTest."
     "EveryListEndsOnAFullPageAndPagesByTheRowsItShows, as the groups"},
    {"frontend/MenuServer.h:recent_bar",
     "the server list's recent servers' drop-down (a screen before the world): MenuServerScrollTest."
     "EveryListEndsOnAFullPageAndPagesByTheRowsItShows, as the groups"},
    {"frontend/MenuServer.cpp:bar", "the maker of the server list's three bars (group_bar, server_bar, recent_bar)"},
    {"scene/WinGame.h:chat_box",
     "the chat box is part of the world's screen, no window: the wheel table's chat box row wheels it through "
     "the routing, ShownRowsTest.TheChatBoxPagesByTheRowsItShows pages it by the rows it shows, and ChatBoxTest."
     "ScrollingStopsAtTheOldestAndNewestLines ends it on its oldest and newest lines"},
};

// The places the table accounts for other than by a maker: its rows and the
// places whose reasons are their own.
inline std::set<std::string> AccountedPlaces() {
    std::set<std::string> out;
    for (const auto& [key, row] : kRowOf) out.insert(key);
    for (const auto& [key, why] : kReasons)
        if (!key.ends_with(".cpp:bar")) out.insert(key);
    return out;
}

// What reasons above claim of the code, each checked by the table's test: a
// gauge is read only where it is made and drawn (no input reaches it), a
// screen before the world is scrolled by its own test.
inline const std::string kServerListScroll = "MenuServerScrollTest.EveryListEndsOnAFullPageAndPagesByTheRowsItShows";
// The views that hold every entry they may get without a bar, each filled to
// its most through the demo.
inline const std::string kSixMaterials =
    "DemoSixMaterialsTest.EveryMaterialOfARecipeOfSixIsDrawnInTheCraftingAndMakeWindows";
inline const std::string kFourPets = "DemoFourPetsTest.TheFourPetsAPlayerKeepsAreEachDrawnOnThePetPageAndTheStall";
inline const std::map<std::string, sweep::Claim> kClaims = {
    {"windows/character/MenuLearn.h:level_bar", sweep::ReadOnlyIn("Draw|^MenuLearn::MenuLearn$")},
    {"windows/character/MenuSkill.h:level_bar", sweep::ReadOnlyIn("Draw|^MenuSkill::BuildWindow$")},
    {"windows/social/MenuOrg.h:progress", sweep::ReadOnlyIn("Draw")},
    {"windows/social/MenuOrg.h:research_bar", sweep::ReadOnlyIn("Draw")},
    {"frontend/MenuServer.h:group_bar", sweep::CheckedBy(kServerListScroll)},
    {"frontend/MenuServer.h:server_bar", sweep::CheckedBy(kServerListScroll)},
    {"frontend/MenuServer.h:recent_bar", sweep::CheckedBy(kServerListScroll)},
    {"scene/WinGame.h:chat_box", sweep::CheckedBy("ShownRowsTest.TheChatBoxPagesByTheRowsItShows")},
    {"windows/character/MenuCompoundWnd.h:material_bar", sweep::CheckedBy(kSixMaterials)},
    {"windows/character/MenuMake.h:scroll_bar", sweep::CheckedBy(kSixMaterials)},
    {"windows/character/MenuPerson.h:pet_list", sweep::CheckedBy(kFourPets)},
    {"windows/trade/MenuSell.h:pet_list", sweep::CheckedBy(kFourPets)},
    {"scene/WinGame.h:text_box",
     sweep::CheckedBy("DemoSystemLinesTest.EverySystemLineKeptIsDrawnThoughEachTakesTwoRows")},
    // (a maker's bar is each of the places it is handed to)
    {"windows/character/MenuSkillWindow.cpp:bar", sweep::HandedOnTo(AccountedPlaces())},
    {"windows/social/MenuOrg.cpp:bar", sweep::HandedOnTo(AccountedPlaces())},
    {"windows/social/MenuFriend.cpp:bar", sweep::HandedOnTo(AccountedPlaces())},
    {"frontend/MenuServer.cpp:bar", sweep::HandedOnTo(AccountedPlaces())},
};

// Places found that have no row yet: each a view that may hold more than it
// shows, to be given a row (and mended where the row fails).
inline const std::map<std::string, std::string> kRowsStillToWrite = {};

// The reasons a table accepts: its own and the rows still to write.
inline std::map<std::string, std::string> AllReasons() {
    std::map<std::string, std::string> all = kReasons;
    for (const auto& [key, why] : kRowsStillToWrite) all.emplace(key, "no row yet: " + why);
    return all;
}

inline std::set<std::string> RowKeys() {
    std::set<std::string> keys;
    for (const auto& [key, row] : kRowOf) keys.insert(key);
    return keys;
}

}  // namespace scrolling_views
