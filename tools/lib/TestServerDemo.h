// The demo mode of the scripted server: a small rule script that answers the
// client's lines with records, so that a person can log in and walk around.
//
// Script (one statement per line, '#' outside quotes starts a comment):
//
//   set NAME VALUE            a variable; each account keeps its own copy of
//                             the variables across its connections
//   item NUMBER "NAME" ICON KIND QUALITY LEVEL WORN PRICE ["DESCRIPTION" [LIFE]]
//                             an item the game rules know (tools/lib/DemoGame.h);
//                             its description answers the client's "desc" line;
//                             a use of it gives back LIFE
//   shop KEEPER NUMBER...     a shop: its keeper's id and the items it sells
//   monster ID "NAME" MODEL X Y LIFE DAMAGE EXP DROP [MAP]
//                             a monster outside the town (DemoGame.h), on map
//                             1 unless MAP is given; each character meets its own
//   gate MAP X Y TO TO_X TO_Y a cell of map MAP that takes a hero walking onto
//                             it to cell (TO_X, TO_Y) of map TO; the variables
//                             heromap, herox and heroy then name the new place
//                             and the block "gate" shows it
//   quest NUMBER GIVER COUNT GOLD EXP "TITLE" "GOAL" "TEXT"
//                             a task ("task take NUMBER") done by felling
//                             COUNT monsters, rewarded at "talk GIVER# work"
//   townsperson ID "NAME" LEVEL PORTRAIT OFFER MONEY "ANSWER" "MAIL"
//   guild MANAGER RANK SAVINGS OWN "NOTE1" "NOTE2"
//                             the townsfolk who trade, take gifts, join a team
//                             and answer private messages, and the guild's
//                             ledger (tools/lib/DemoSocial.h)
//   skill ID "NAME" "GROUP NAME" TEACHER DAMAGE COOLDOWN "TEXT" [LESSON]
//                             a skill taught at "talk TEACHER# LESSON" (by
//                             default "learn"; its group is ID / 10), used on
//                             a monster ("pf"); skill 3632 is the steal skill,
//                             used on a townsperson
//   mall CATEGORY KEY ITEM PRICE "TEXT"
//                             a good of the item mall ("buyitem"; listed in
//                             the order of these lines), its price
//                             in tenths of a mall point (heromall the money)
//   pet KIND "NAME" MODEL LIFE DAMAGE GIVER [BOOK]
//                             a pet handed out at "talk GIVER# pet", summoned,
//                             commanded and fused ("pet") (tools/lib/DemoPets.h)
//   petskill ID "NAME" BOOK DAMAGE COOLDOWN "TEXT"
//                             a pet skill taught by the bag item BOOK
//   recipe CRAFT "CRAFT NAME" GROUP "GROUP NAME" ID PRODUCT "MATERIALS"
//   mix WINDOW "ITEMS" RESULT
//   stall BUYER DELAY         the crafting window's recipes ("pf4"), the
//   auxiliary RECIPE ITEM BASE STEP
//   cards KEEPER BUYER DELAY
//   card SELLER POINTS PRICE  mixing windows' mixes, the stall's buyer, the
//                             make window's auxiliary items and the
//                             point-card market (tools/lib/DemoCraft.h)
//   hero SLOT ID "NAME" CLOTH FACE HAIR WEAPON GRADE LEVEL "CLASS" START
//   newhero LEVEL "CLASS" START CLOTH1 WEAPON1 CLOTH2 WEAPON2
//                             the heroes every account starts with and what a
//                             hero made on the creation screen starts with
//                             (tools/lib/DemoHeroes.h)
//   on connect                a block run right after the key exchange
//   on line "PATTERN"         a block run for the first client line that matches
//   every MS [STATE [MAP]]    a block run every MS milliseconds while the
//                             connection is in STATE (any state when omitted)
//                             and, with MAP, while the hero is on that map
//                             (the heromap variable): the people of a map
//                             speak only to a hero near them; "next" splits it
//                             into phases played in turn
//   on call NAME              a block that other blocks run with "call NAME"
//
// Inside a block:
//   send TYPE FIELD...        one short record (length, type, fields, NUL)
//   long TYPE FIELD...        one long record (FF FF, length, type, fields, NUL)
//   wait MS | state NAME | set NAME VALUE | call NAME | close | next
//                             (the NAME of a call may be a $ reference)
//   game heroes               the account's character list
//   game create NAME FIGURE FACE HAIR SLOT
//                             makes a hero: the login's acceptance and the
//                             list, or a notice and the status that opens the
//                             creation form again
//   game hero SLOT            the hero of a slot login: sets hero, heroid,
//                             herocloth, heroface, herohair, herolevel,
//                             herostart (its first entry's block) and heromap,
//                             herox, heroy (where he last stood, else map 1 at
//                             townx, towny); with no hero
//                             there a notice and that status, and the block
//                             ends
//   game enter                the character's level, money, bag and worn items
//   game actors               the monsters and ground items of the character's
//                             map and the pet out beside the player
//   game shop KEEPER          opens the keeper's shop with its goods
//   game storage KEEPER       opens the character's storage chest
//   game give ITEM            puts one of the item into the character's bag
//                             (a prize), with a system line that says so
//   game wander               the monsters that do not fight take a step
//   game friends | members | stroll
//                             the friend list, the guild ledger's members, the
//                             strolling townsfolk's walks (DemoSocial.h)
//   on call revive            run when a fallen player gets up
//   on call gate              run when a walk took the hero through a gate
//
// The game rules answer the lines that change a character's items and money
// (buy, sell, repair, pawn, savings, use, remove, move, drop, kill, get, task,
// learn, pf, the skills' "desc" lines, buyitem, pf4, mix, store, pet, and "talk" to a quest's giver,
// a teacher or a pet's giver), the social lines (exchange, give, team and mail with the townsfolk,
// "talk" to the guild's savings and notes) and echo the
// chat lines before any "on line" block is tried.
//
// Fields: u8:V s8:V u16:V s16:V u32:V s32:V (numbers, decimal or 0x..),
//   text:V (bytes), textN:V (exactly N bytes, cut or padded with zeros),
//   textz:V (bytes and a NUL), hex:AABB, zero:N, rand:N, time (u32 seconds).
// A value is a number, a word or a "quoted text" (\" \\ \n \r \t escapes);
// $1..$16 are the words that the pattern's '*' matched, $NAME a variable,
// also inside quoted texts ($$ is a dollar sign).
// Patterns: '*' matches a run of non-blank characters (the shortest that lets
// the rest match); everything else matches itself. The line's CR LF is not
// part of the match.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "DemoGame.h"
#include "DemoHeroes.h"
#include "TestServer.h"

class DemoScript {
public:
    using Bytes = std::vector<uint8_t>;
    using Words = std::vector<std::string>;

    // Limits that keep a hostile or broken script from taking the machine.
    static constexpr size_t kMaxText = 1 << 20;
    static constexpr size_t kMaxLineLength = 4096;
    static constexpr size_t kMaxBlocks = 1000;
    static constexpr size_t kMaxSteps = 100000;
    static constexpr size_t kMaxFields = 512;
    static constexpr size_t kMaxFieldBytes = 4096;
    static constexpr size_t kMaxCaptures = 16;
    static constexpr size_t kMaxVariables = 256;
    static constexpr size_t kMaxValueLength = 256;
    static constexpr int kMaxWaitMs = 600000;
    static constexpr int kMinPeriodMs = 50;
    static constexpr int kMaxCallDepth = 8;
    static constexpr size_t kMaxItems = 1000;
    static constexpr size_t kMaxItemDesc = 200;  // an item's description fits one short record
    static constexpr size_t kMaxMonsters = 100;
    static constexpr size_t kMaxQuests = 100;
    static constexpr size_t kMaxSkills = 100;
    static constexpr size_t kMaxMallGoods = 100;
    static constexpr size_t kMaxGates = 100;

    struct Step {
        enum Kind { Send, Long, Wait, State, Set, Call, Close, Game };
        Kind kind = Send;
        int type = 0;  // record type (Send, Long)
        int ms = 0;    // Wait
        Words args;    // fields (Send, Long); name and value (Set); name (State)
        int line = 0;  // script line, for messages
    };
    struct Block {
        enum Trigger { Connect, Line, Every, Called };
        Trigger trigger = Connect;
        std::string pattern;                    // Line; the name for Called
        int period_ms = 0;                      // Every
        std::string state;                      // Every: empty = any
        std::string map;                        // Every: the hero's map; empty = any
        std::vector<std::vector<Step>> phases;  // one phase except for Every
        int line = 0;
    };
    using Variables = std::map<std::string, std::string>;

    // Reads a script. False with a message naming the line on the first error.
    bool Parse(const std::string& text, std::string* error);
    const std::vector<Block>& Blocks() const { return blocks_; }
    const Variables& InitialVariables() const { return initial_; }
    const std::map<int, DemoGame::ItemKind>& Items() const { return items_; }
    const std::map<int32_t, std::vector<int>>& Shops() const { return shops_; }
    const std::map<int32_t, DemoGame::MonsterKind>& Monsters() const { return monsters_; }
    const std::map<int, DemoGame::QuestKind>& Quests() const { return quests_; }
    const DemoSocialKinds& Social() const { return social_; }
    const DemoCraftKinds& Craft() const { return craft_; }
    const std::map<int, DemoGame::SkillKind>& Skills() const { return skills_; }
    const std::vector<DemoGame::MallGood>& Mall() const { return mall_; }
    const DemoPetKinds& Pets() const { return pets_; }
    const DemoHeroKinds& Heroes() const { return heroes_; }
    const std::vector<DemoGame::Gate>& Gates() const { return gates_; }

    // Matches a line (without its CR LF) against a pattern; the words matched
    // by the stars go to `captures`.
    static bool Match(const std::string& pattern, const std::string& line, Words* captures);
    // Builds the record of a Send or Long step. False with a message when a
    // field is malformed, a value does not fit or the record is too long.
    static bool BuildRecord(const Step& step, const Words& captures, const Variables& vars, Bytes* out,
                            std::string* error);
    // A value with $ references replaced (quotes already removed by the parser).
    static std::string Expand(const std::string& value, const Words& captures, const Variables& vars);

private:
    std::vector<Block> blocks_;
    Variables initial_;
    std::map<int, DemoGame::ItemKind> items_;
    std::map<int32_t, std::vector<int>> shops_;
    std::map<int32_t, DemoGame::MonsterKind> monsters_;
    std::map<int, DemoGame::QuestKind> quests_;
    DemoSocialKinds social_;
    DemoCraftKinds craft_;
    std::map<int, DemoGame::SkillKind> skills_;
    std::vector<DemoGame::MallGood> mall_;
    DemoPetKinds pets_;
    DemoHeroKinds heroes_;
    std::vector<DemoGame::Gate> gates_;
};

// Serves the script on loopback to many clients at once, each on a thread of
// its own. Variables and the game state are kept per account (the first word
// after LOGIN; connections that have not logged in share one set).
class DemoServer {
public:
    // Clients served at once; further ones are closed at once.
    static constexpr size_t kMaxClients = 256;
    // Accounts remembered; later new names share the variables of no login.
    static constexpr size_t kMaxAccounts = 10000;

    DemoServer(const DemoScript& script, std::ostream& log);
    ~DemoServer();

    bool Listen(uint16_t port = 0) { return listener_.Listen(port); }
    uint16_t Port() const { return listener_.Port(); }
    std::string Address() const { return listener_.Address(); }

    // Waits up to accept_ms for a client, then plays the script to it on this
    // thread until it leaves, the script closes it or `stop` is set. False when
    // no client came or the key exchange failed.
    bool ServeOne(int accept_ms, const std::atomic<bool>& stop);
    // Serves clients, many at once, until `stop` is set; then waits for them.
    void Serve(const std::atomic<bool>& stop);

    // The variables of an account ("" before a login), a copy.
    DemoScript::Variables Variables(const std::string& account = "") const;
    const DemoGame& Game() const { return game_; }
    DemoGame& Game() { return game_; }
    // The accounts' heroes.
    DemoHeroes& Heroes() { return heroes_; }
    // Clients being served now.
    size_t Clients() const { return clients_.load(); }

private:
    struct Session;
    bool Serve(Session& session, const std::atomic<bool>& stop);
    // Runs the block "on call NAME" (none: nothing); false when the connection should end.
    bool RunCalled(Session& session, const std::string& name, const std::atomic<bool>& stop);
    // Runs one phase of a block; false when the connection should end.
    bool RunSteps(Session& session, const std::vector<DemoScript::Step>& steps, const DemoScript::Words& captures,
                  const std::atomic<bool>& stop, int depth = 0);
    // The account's heroes: "game heroes", "game create ..." and "game hero
    // SLOT" (false for another step).
    bool HeroStep(Session& session, const DemoScript::Step& step, const DemoScript::Words& captures,
                  DemoScript::Bytes* out);
    void Log(const std::string& line);
    // Logs each record's line, then sends the records in one write. The log
    // comes first: a client may take a record the moment it is written, and a
    // test that counts the records logged after its mark must never count one
    // the client took before it. A failed write is logged after them.
    bool SendLogged(TestServer& link, const DemoScript::Bytes& records, const std::vector<std::string>& lines);
    std::string Character(const Session& session);

    const DemoScript& script_;
    std::ostream& log_;
    TestServer listener_;
    DemoGame game_;
    DemoHeroes heroes_;
    mutable std::mutex mutex_;  // the accounts' variables and the log
    std::map<std::string, DemoScript::Variables> accounts_;
    std::atomic<size_t> clients_{0};
};
