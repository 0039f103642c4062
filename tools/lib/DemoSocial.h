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
};

struct DemoGuildKind {
    int32_t manager = 0;  // 0: the demo has no guild ledger
    int rank = 1;
    int savings = 0, own = 0;
    std::string notes[2];
};

struct DemoSocialKinds {
    std::map<int32_t, DemoTownsperson> people;
    DemoGuildKind guild;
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
    };
    struct Mail {
        int32_t sender = 0;
        std::string name, text;
    };
    Trade trade;
    int next_trade = 1;
    std::vector<int32_t> team;  // the townsfolk in the player's team
    std::deque<Mail> mail;      // stored messages the client has not fetched
    bool guild_started = false;
    int guild_savings = 0, own_savings = 0;
    std::string notes[2];
};

// Reads one script statement of the social side. 1 when it was one and is
// right, 0 with a message when it is wrong, -1 when it is not one of them.
// `known_item` tells the item numbers the script knows.
int ParseSocialStatement(const std::vector<std::string>& t, const std::function<bool(int)>& known_item,
                         DemoSocialKinds* kinds, std::string* error);
