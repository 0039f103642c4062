// The social side of the demo's game rules: the townsfolk who trade, take
// gifts, join the player's team and answer private messages, the mail they
// send, and the guild's savings and notes.
//
// What the script says of them (see TestServerDemo.h):
//   townsperson ID "NAME" LEVEL PORTRAIT OFFER MONEY "ANSWER" "MAIL"
//     a townsperson who trades (offering the items OFFER, in the bag's
//     notation "3x2 1", and MONEY gold for whatever the player offers), takes
//     gifts, joins a team, answers a private message with ANSWER and, after a
//     trade, sends the player MAIL
//   guild MANAGER RANK SAVINGS OWN "NOTE1" "NOTE2"
//     the guild whose ledger MANAGER keeps: the player's rank in it, its
//     savings, the player's own share of them and its two notes
//   guildpage "NAME" A B C D E F G H MOST
//     the character sheet's guild page: the guild's name, its eight figures
//     in the order of the page record and the most members it takes
//   member ID "TITLE" ONLINE SAVINGS
//     a townsperson in the guild when the character first comes (the others
//     ask to join); the leader invites, takes in, turns away and banishes
//   friend ID NOTICE INFO2 INFO3 WORD "TEXT"
//     what the friend list keeps of a townsperson; one of the player's
//     friends when the character first comes
//   blacklisted ID "NAME"
//     a player on the blacklist when the character first comes (anyone, not
//     only a townsperson)
//   stroll ID X1 Y1 X2 Y2
//     a townsperson who paces between two cells in a straight line, a walk
//     on each beat of the script ("game stroll"); the player can follow
//   wears ID "ITEMS"
//     the gear the townsperson ID wears, item numbers (gear of worn places
//     1..9, one item a place): the inspect window shows it when the player
//     looks at them ("desc char ID", the player menu's Look)
//   townstall ID "NAME"
//     the townsperson ID keeps a stall named NAME; its sign stands over the
//     figure ("game stalls" puts it up) and a click on it opens the stall
//     ("list ID")
//   stallware ID ITEM COUNT PRICE
//     a ware of that stall: COUNT of the item ITEM at PRICE gold each; every
//     character finds the stall full at its first visit and buys from it
//     ("buy ID WARE COUNT PRICE")
//   stallpet ID KIND PRICE
//     a pet of the kind KIND (a "pet" line) on that stall's pet page at PRICE
//     gold, one for each character; its details are asked with "store ? ID
//     NUMBER" and it is bought onto the pet page with "buy ID NUMBER 1 PRICE"
//     (NUMBER 24 for the first pet, 25 for the second...)
//
// The game rules (DemoGame) keep each character's side of it: the trade under
// way, the team, the stored mail and the guild's figures.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct DemoTownsperson {
    std::string name;
    int level = 1;
    int portrait = 0;
    std::vector<std::pair<int, int>> offer;  // item number and count
    int money = 0;
    std::string answer, mail;
    std::vector<int> wears;  // item numbers of the gear worn, one a worn place
};

struct DemoGuildKind {
    int32_t manager = 0;  // 0: the demo has no guild ledger
    int rank = 1;
    int savings = 0, own = 0;
    std::string notes[2];
};

struct DemoGuildMember {
    int32_t id = 0;
    std::string title;
    int online = 0, savings = 0;
};

struct DemoGuildPage {
    std::string name;
    int figures[8] = {};  // A, B, C (bytes) and D..H of the page record
    int most = 50;
};

struct DemoFriendKind {
    int notice = 0, info2 = 0, info3 = 0, word = 0;
    std::string text;
    bool initial = true;
};

struct DemoBlocked {
    int32_t id = 0;
    std::string name;
};

struct DemoStroll {
    int x[2] = {}, y[2] = {};
};

// A townsperson's stall: its name and its wares, numbered 1.. in order.
struct DemoTownStall {
    static constexpr size_t kMaxWares = 24;  // the stall window's grid
    static constexpr size_t kMaxPets = 10;   // the stall window's pet list
    struct Ware {
        int number = 0;  // the item kind
        int count = 0, price = 0;
    };
    struct PetWare {
        int kind = 0;  // the pet kind
        int price = 0;
    };
    std::string name;
    std::vector<Ware> wares;
    std::vector<PetWare> pets;
};

struct DemoSocialKinds {
    std::map<int32_t, DemoTownsperson> people;
    DemoGuildKind guild;
    DemoGuildPage page;
    std::vector<DemoGuildMember> members;  // in the order of the statements
    std::map<int32_t, DemoFriendKind> friends;
    std::vector<DemoBlocked> blacklist;
    std::map<int32_t, DemoStroll> strolls;
    std::map<int32_t, DemoTownStall> stalls;
};

// One character's social state.
struct DemoSocialState {
    static constexpr size_t kMaxMail = 20;  // stored messages kept; older ones give way
    struct Offer {
        std::vector<std::pair<int32_t, int>> items;  // bag item id and count
        int money = 0;
    };
    struct Trade {
        int id = 0;  // 0: no trade
        int32_t partner = 0;
        bool locked = false;
        Offer offer;
        std::vector<int32_t> pets;  // the player's pets offered
    };
    struct Mail {
        int32_t sender = 0;
        std::string name, text;
    };
    Trade trade;
    std::vector<int32_t> team;  // the townsfolk in the player's team
    int32_t team_leader = 0;    // the townsperson the player handed the lead to; 0: the player leads
    bool follows = false;       // the player follows that leader
    std::deque<Mail> mail;      // stored messages the client has not fetched
    bool guild_started = false;
    int guild_savings = 0, own_savings = 0;
    std::string notes[2];
    std::vector<int32_t> members;           // the townsfolk in the guild
    int guild_rank = 1;                     // the player's rank in it, 1..9 (9 leads)
    std::map<int32_t, std::string> titles;  // the ranks the player gave members
    std::vector<int32_t> refused;           // those whose wish to join was turned away
    bool friends_started = false;
    std::vector<int32_t> friends;
    std::vector<int32_t> noticed;  // the friends with the notice mark
    static constexpr size_t kMaxBlacklist = 50;
    std::vector<DemoBlocked> blacklist;

    // The team's loot: the mode the leader chose, whose turn it is, and the
    // drops that wait for the dice or the leader's choice.
    static constexpr size_t kMaxLoot = 8;
    struct Loot {
        int32_t id = 0;
        int number = 0;  // the item kind
        bool dice = false;
        int64_t until = 0;  // when the dice are cast without the player
    };
    int gain_mode = 0, gain_type = 1;
    int turn = 0;
    std::vector<Loot> loot;
    int32_t next_loot = 0x7801;
    // The strolling townsfolk: the end of their walk they stand at (0 or 1).
    std::map<int32_t, int> legs;
    bool stroll_due = false;  // a walk asked for outside the script's beat
    // What each townsperson's stall has left of its wares and then its pets
    // (1 or 0 each), from the first visit on.
    std::map<int32_t, std::vector<int>> stall_left;
};

// Reads one script statement of the social side. 1 when it was one and is
// right, 0 with a message when it is wrong, -1 when it is not one of them.
// `item_place` gives an item number's worn place (0 for an item that is not
// worn), -1 for a number the script does not know.
int ParseSocialStatement(const std::vector<std::string>& t, const std::function<int(int)>& item_place,
                         DemoSocialKinds* kinds, std::string* error);
// The stall statements of the social side ("townstall", "stallware", "stallpet"), as
// ParseSocialStatement reads them.
int ParseStallStatement(const std::vector<std::string>& t, const std::function<int(int)>& item_place,
                        DemoSocialKinds* kinds, std::string* error);
