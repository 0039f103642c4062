// The game rules of the demo server: each character's bag, worn items, money
// and storage chest, kept for the server's run, and the answers to the lines
// that change them (buying, selling and buying back at a shop, repair, the
// storage chest, using, wearing, moving and dropping items), the echo of the
// player's own chat lines, and the monsters outside the town: each character
// meets its own set of them, fights them ("kill"), is hit back, gains
// experience from their deaths and picks up what they drop ("get").
//
// The items the demo knows come from the demo script ("item" lines, see
// TestServerDemo.h); a character's state starts from the script variables of
// the character's first entry (herolevel, herocash, herosavings, herobag,
// herochest) and
// then lives on, so that a second login finds what the first left.
//
// All calls are thread-safe: the demo server serves each client on a thread of
// its own.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "DemoCraft.h"
#include "DemoPets.h"
#include "DemoSocial.h"

class DemoGame {
public:
    using Bytes = std::vector<uint8_t>;
    using Variables = std::map<std::string, std::string>;

    struct ItemKind {
        std::string name;
        int icon = 0;
        int kind = 0;  // 0..9 stack; the bag adds up stacks of one name
        int quality = 0;
        int level = 1;
        int worn = 0;  // worn place 1..10 for gear, 0 for the rest
        int price = 0;
        std::string desc;  // what the bag's and the sheet's tips show of it
        int life = 0;      // the life a use gives back (herbs, tonics)
        int attack = 0;    // what gear adds to the wearer's attack while worn
        int defence = 0;   // and to the defence
        // Goods that pile up in one cell (and come out of a pile in any amount).
        bool Stacks() const { return worn == 0 && kind <= 9; }
    };

    // A monster of the meadow (the script's "monster" lines): where it stands,
    // its life, the harm of its blows, the experience its death gives and the
    // item it drops (0 for none).
    struct MonsterKind {
        std::string name;
        int model = 0;
        int x = 0, y = 0;
        int life = 1;
        int damage = 1;
        int exp = 0;
        int drop = 0;
        int map = 1;  // the map it lives on
    };

    // A gate between two maps (the script's "gate" lines): a hero whose walk
    // steps onto its cell leaves its map and arrives at the other one's cell.
    struct Gate {
        int map = 0, x = 0, y = 0;
        int to = 0, to_x = 0, to_y = 0;
    };
    // The map a character first enters and the one a fallen player gets up on.
    static constexpr int kFirstMap = 1;

    // A task an NPC gives (the script's "quest" lines): fell `count` monsters,
    // then talk to the giver again ("talk GIVER# work") for the reward.
    struct QuestKind {
        int32_t giver = 0;
        int count = 1;
        int gold = 0;
        int exp = 0;
        std::string title, goal, text;
    };

    // A skill a teacher teaches (the script's "skill" lines): its group is
    // its id / 10 (one skill a group in the demo); a use hits a monster for
    // `damage` and then cools down for `cooldown` seconds.
    struct SkillKind {
        std::string name, group, text;
        int32_t teacher = 0;
        int damage = 1;
        int cooldown = 0;
        std::string lesson = "learn";  // the teacher's dialogue word ("talk TEACHER# LESSON")
    };
    // The steal skill (its id is the client's): used on a townsperson it shows
    // what the townsperson carries; a pick from that takes one of an item.
    static constexpr int kStealSkill = 3632;
    // A good of the item mall (the script's "mall" lines): its category and
    // place there, the item and its price in tenths of a mall point.
    struct MallGood {
        int category = 1, key = 1, item = 0, price = 0;
        std::string text;
    };
    static constexpr int kMaxSkillLevel = 10;  // the highest level a teacher teaches
    static constexpr int kSkillReach = 3;      // cells between the player and a skill's target

    // Bounds that keep a client from growing the server's memory.
    static constexpr int kBagCells = 96;
    static constexpr int kStoragePages = 2;
    // A page holds as many cells as the storage record names (the window
    // scrolls its grid to the cells past the seventh row).
    static constexpr int kStorageCells = 96;
    static constexpr int kMaxStack = 999;
    static constexpr int kBuyBackRows = 4;
    static constexpr int kMaxCharacters = 10000;

    static constexpr int kShopRows = 20;     // buy-back rows follow the goods
    static constexpr int kDurability = 100;  // every piece of gear when new
    static constexpr int kMaxGroundItems = 32;

    // The pace of a fight, in milliseconds.
    static constexpr int kSwingMs = 600;      // the player's blows, struck at this pace
    static constexpr int kHitBackMs = 1500;   // a fighting monster's blows
    static constexpr int kBodyMs = 2000;      // a fallen monster lies this long
    static constexpr int kRespawnMs = 12000;  // and comes back at its place after this
    static constexpr int kReviveMs = 3000;    // a fallen player gets up after this
    static constexpr int kBlowReach = 2;      // cells along x and y a player's blow reaches
    static constexpr int kSightReach = 12;    // cells along x and y within which the client sees a monster

    explicit DemoGame(std::map<int, ItemKind> items = {}, std::map<int32_t, std::vector<int>> shops = {},
                      std::map<int32_t, MonsterKind> monsters = {}, std::map<int, QuestKind> quests = {});

    // The townsfolk and the guild (DemoSocial.h).
    void SetSocial(DemoSocialKinds social);
    // The skills the teachers teach.
    void SetSkills(std::map<int, SkillKind> skills);
    // The goods of the item mall.
    void SetMall(std::vector<MallGood> goods);
    // The pets the townsfolk hand out (DemoPets.h).
    void SetPets(DemoPetKinds pets);
    // The recipes, mixes and the stall's buyer (DemoCraft.h).
    void SetCraft(DemoCraftKinds craft);
    // The gates between the maps.
    void SetGates(std::vector<Gate> gates);

    // The clock of the fights (steady milliseconds); tests set their own.
    void SetClock(std::function<int64_t()> clock);
    // The team's dice: a roll of 1..sides; tests set their own.
    void SetDice(std::function<int(int)> dice);

    // The records of a character's entry into the world: role values with the
    // level and money, the bag's money and every bag and worn item.
    void Enter(const std::string& character, const Variables& vars, Bytes* out);
    // Opens a shop's window for the character: its goods and the character's
    // buy-back rows.
    void OpenShop(const std::string& character, const Variables& vars, int32_t keeper, Bytes* out);
    // Opens the storage chest on its first page.
    void OpenStorage(const std::string& character, const Variables& vars, int32_t keeper, Bytes* out);
    // Puts one of an item into the character's bag (a prize, "game give
    // ITEM"); a full bag or an unknown item says so in the system line.
    void Award(const std::string& character, const Variables& vars, int number, Bytes* out);
    // Answers one line of a character in the world. False when the line is
    // not one of the game's (the script answers it then).
    bool OnLine(const std::string& character, const Variables& vars, const std::string& line, Bytes* out);

    // Lets time pass for the character: fighting monsters hit back or follow,
    // fallen ones leave and come back. True when the fallen player gets up
    // now (the server then shows the scene again, see the script's "revive").
    bool Tick(const std::string& character, const Variables& vars, Bytes* out);
    // The monsters that do not fight take a step to and fro.
    void Wander(const std::string& character, Bytes* out);
    // The gate the character's last walk stepped onto, once: true with the
    // map and cell it arrives at (the character stands there already; the
    // server then shows the new map, see the script's "gate" block).
    bool TakeCrossing(const std::string& character, int* map, int* x, int* y);
    // What stands on the character's map besides the townsfolk the script
    // sends: its monsters, the items on its ground and the pet out beside the
    // player (after a gate; "game actors").
    void Actors(const std::string& character, const Variables& vars, Bytes* out);
    // The social side's script commands ("game WORD", DemoSocial.h): "friends"
    // (the friend list), "blacklist" (the blacklist), "members" (the guild ledger's members), "stroll"
    // (the strolling townsfolk take a walk, on the script's beat), "stalls"
    // (the signs of the townsfolk's stalls) and "guildrank" (the player's rank
    // in the guild as it stands now). False for another word.
    static bool IsSocialCommand(const std::string& word);
    bool SocialCommand(const std::string& character, const Variables& vars, const std::string& word, Bytes* out);
    // The strolling townsfolk take their next walk at the character's next
    // tick (for tests, whose script has no timed beat).
    void StrollNow(const std::string& character);

    // For tests: the character's money and the count of an item kind in its
    // bag (worn items not counted); -1 for an unknown character.
    int Cash(const std::string& character) const;
    int Savings(const std::string& character) const;
    int BagCount(const std::string& character, int number) const;
    int WornNumber(const std::string& character, int place) const;
    int StoredCount(const std::string& character, int number) const;
    size_t Characters() const;
    // The townsfolk in the character's team; the guild's savings (-1 unknown).
    std::vector<int32_t> Team(const std::string& character) const;
    // The character's friends and the townsfolk in its guild.
    std::vector<int32_t> Friends(const std::string& character) const;
    // The ids on the character's blacklist, in the order they were put on it.
    std::vector<int32_t> Blacklist(const std::string& character) const;
    std::vector<int32_t> GuildMembers(const std::string& character) const;
    int GuildSavings(const std::string& character) const;
    int Experience(const std::string& character) const;
    // The character's level; -1 for a character that has not entered yet.
    int Level(const std::string& character) const;
    // Where the character stands (the end of its last walk) and on which map;
    // false for one that has not entered yet or lies fallen.
    bool Place(const std::string& character, int* x, int* y, int* map = nullptr) const;
    int Life(const std::string& character) const;
    // The monster's life left; -1 when it is not there (fallen or unknown).
    int MonsterLife(const std::string& character, int32_t id) const;
    // Where the character's monster stands; false when it is unknown.
    bool MonsterPlace(const std::string& character, int32_t id, int* x, int* y) const;
    // The character's mall money in tenths of a point; -1 for an unknown character.
    int MallMoney(const std::string& character) const;
    // The character's own point cards on the market (on sale or sold).
    std::vector<DemoCardState::Offer> OwnCards(const std::string& character) const;
    // The character's level in a skill group; -1 for an unknown character.
    int SkillLevel(const std::string& character, int group) const;
    // The monsters felled for a quest so far; -1 when it is not taken, -2 when done.
    int QuestProgress(const std::string& character, int quest) const;
    // The character's pets, in the order they came.
    std::vector<DemoPetState::Pet> Pets(const std::string& character) const;

private:
    struct Item {
        int32_t id = 0;
        int number = 0;  // the item kind
        int count = 0;
        int wear = 0;  // the durability gear has lost; the smith mends it
    };
    // A price the smith asked: the repair window's confirmation names the
    // item of the window's last request (`answer`) again.
    struct RepairQuestion {
        bool open = false;
        bool all = false;
        int32_t answer = 0;
    };
    struct Character {
        bool started = false;
        int level = 1;
        int cash = 0;
        int savings = 0;
        int32_t next_id = 501;
        Item bag[kBagCells];  // positions 1..96
        Item worn[10];        // worn places 1..10
        Item storage[kStoragePages][kStorageCells];
        int storage_page = 1;    // the page the chest shows
        std::vector<Item> sold;  // the shop's buy-back rows, newest last
        int32_t shop = 0;        // the keeper whose shop is open
        RepairQuestion repair;
        int32_t repair_last = 0;  // the item of the repair window's last request
        int exp = 0, need = 100;
        int life = 0, max_life = 0;
        int x = 0, y = 0;  // the cell the player walks to
        int map = kFirstMap;
        bool crossed = false;  // through a gate, the new map not shown yet
        bool fallen = false;
        int64_t fell_at = 0, swung_at = -kSwingMs;
        // The monster the player fights: after a "kill" line the player strikes
        // it at the swing's pace until it falls, leaves the reach of a blow, or
        // the player walks, strikes another or uses a skill. 0: none.
        int32_t target = 0;
        struct Monster {
            int32_t id = 0;
            int x = 0, y = 0;
            int life = 0;
            bool alive = true, gone = false, fighting = false;
            int64_t since = 0;    // the last blow, or the fall
            int pace = 1;         // the next wander step's way along x
            int32_t foe = 0;      // the pet it fights; 0: the player
            bool seen = false;    // the client has its figure (it is in the player's sight)
            bool struck = false;  // the player struck it (else it struck first, or the pet did)
        };
        std::vector<Monster> monsters;
        struct Ground {
            int32_t id = 0;
            int number = 0;
            int x = 0, y = 0;
            int count = 1;
        };
        std::vector<Ground> ground;
        int32_t next_ground = 0x7001;
        std::map<int, int> quests;  // taken quests: felled so far, -2 once done
        DemoSocialState social;
        // The chat channels the player listens to, in the order of the
        // client's switch rows (local, chat, trade, city, sect, guild, team,
        // rumour); all on for a new character.
        int channels[8] = {1, 1, 1, 1, 1, 1, 1, 1};
        // The five talents (physique, spirit, strength, endurance, agility),
        // the points still to spend on them and the profile the sheet shows.
        int talents[5] = {12, 9, 14, 11, 13};
        int points = 0;
        std::string profile;
        std::map<int, int> skills;       // learned skill groups and their levels
        std::map<int, int64_t> cooling;  // skill id: the time it can be used again
        int mall = -1;                   // mall money in tenths; -1 until the mall first opens
        // The bound keys ("key N TEXT"): key slots 1..40, shortcut bar 41..60;
        // the text is what the client sent (a skill id or an item name).
        std::map<int, std::string> keys;
        DemoPetState pets;
        // The pets each townsperson took from the character in a trade; they
        // offer them back in their next trade.
        std::map<int32_t, std::vector<DemoPetState::Pet>> traded_pets;
        DemoStallState stall;
        // What each townsperson still carries for the steal skill (item
        // number, count), filled from the townsperson's wares at the first look.
        std::map<int32_t, std::vector<std::pair<int, int>>> pockets;
        DemoCardState cards;
    };

    Character& Get(const std::string& name, const Variables& vars);
    // The character meets the monsters of its map afresh and leaves the items
    // on the ground of the map it left.
    void MeetMonsters(Character& c);
    // A walk line ("go X,Y DIGITS"): where the player ends, or the gate it steps onto.
    void Walk(Character& c, const std::vector<std::string>& w, Bytes* out);
    void SendActors(Character& c, Bytes* out) const;
    void Sight(Character& c, Bytes* out) const;
    // The pet out beside the player stands at its side again (after a gate).
    void PetsBeside(Character& c, Bytes* out) const;
    const ItemKind* Kind(int number) const;
    void SendItem(const Item& item, int position, Bytes* out) const;
    void SendMoney(const Character& c, Bytes* out) const;
    void SendStorage(const Character& c, int32_t keeper, Bytes* out) const;
    void SendShop(const Character& c, Bytes* out) const;
    bool Chat(const Variables& vars, const std::vector<std::string>& w, const std::string& line, Bytes* out) const;
    // "set WORD 0|1": a chat channel switched off or on; the client's switch row answers.
    bool ChannelSwitch(Character& c, const std::vector<std::string>& w, Bytes* out) const;
    // The role's figures (health, mana, attack, defence, ...) from the
    // talents and the worn gear, and the talents themselves.
    void SendFigures(const Character& c, Bytes* out) const;
    // Experience, the points to spend, level, money: the entry's role record.
    void SendExperience(const Character& c, const Variables& vars, Bytes* out) const;
    // "gift P S ST E A" spends points on the talents (the new totals);
    // "gift upgrade" tells what the next level needs.
    bool RoleGift(Character& c, const Variables& vars, const std::vector<std::string>& w, Bytes* out);
    // Every chat channel switch, as the character left them.
    void SendChannels(const Character& c, Bytes* out) const;
    // Puts `count` of an item kind into the bag: onto a stack of the same kind
    // first, then into free cells. False (and nothing changed) when it does not fit.
    bool AddToBag(Character& c, int number, int count, Bytes* out);
    // Takes `count` from the bag item with that id; false when it holds fewer.
    bool TakeFromBag(Character& c, int32_t id, int count, Bytes* out, int* number = nullptr);
    int FreeCell(const Character& c, int from = 1) const;

    bool Buy(Character& c, const std::vector<std::string>& w, Bytes* out);
    bool Sell(Character& c, const std::vector<std::string>& w, Bytes* out);
    bool Repair(Character& c, const std::vector<std::string>& w, Bytes* out);
    // Mends what the smith's question priced; the money first.
    void Mend(Character& c, Bytes* out);
    // The smith's price for one item, or for all gear (item 0); 0 when
    // nothing there is worn.
    int RepairCost(const Character& c, bool all, int32_t id) const;
    // The newest item put into the bag has lost that much durability.
    static void WearNewest(Character& c, int wear);
    // What the tips show of an item: its kind's text, with the durability of gear.
    std::string ItemText(const Item& item) const;
    bool Storage(Character& c, const std::vector<std::string>& w, Bytes* out);
    bool Savings(Character& c, const std::vector<std::string>& w, Bytes* out);
    bool Use(Character& c, const std::vector<std::string>& w, Bytes* out);
    bool Describe(const Character& c, const std::vector<std::string>& w, Bytes* out);
    bool Remove(Character& c, int place, Bytes* out);
    bool Move(Character& c, const std::vector<std::string>& w, Bytes* out);
    bool Drop(Character& c, const std::vector<std::string>& w, Bytes* out);
    bool Kill(Character& c, const Variables& vars, const std::vector<std::string>& w, Bytes* out);
    // The player's next blow on the monster fought, once the swing is ready
    // (or the fight ends: the monster fell or stands out of reach).
    void StrikeOn(Character& c, const Variables& vars, int64_t now, Bytes* out);
    // A blow of `damage` on a monster (by the player, or by a pet): its bar,
    // or its fall with experience, drop and quest count.
    void Strike(Character& c, const Variables& vars, Character::Monster& m, int damage, int64_t now, Bytes* out,
                const DemoPetState::Pet* pet = nullptr);
    // Skills (DemoSkills.cpp): a teacher's offers, their texts, learning
    // ("learn"), using ("pf") and the skill window's lists at entry.
    bool SkillLine(Character& c, const Variables& vars, const std::vector<std::string>& w, Bytes* out);
    bool Learn(Character& c, const std::vector<std::string>& w, Bytes* out);
    bool UseSkill(Character& c, const Variables& vars, const std::vector<std::string>& w, Bytes* out);
    void SendTeacher(const Character& c, int32_t teacher, const std::string& lesson, Bytes* out) const;
    // The steal skill on a townsperson ("pf 3632 ID"), and a pick of one of
    // its items ("pf 3632 ID ENTRY").
    bool Steal(Character& c, const std::vector<std::string>& w, Bytes* out);
    void SendPockets(Character& c, int32_t target, Bytes* out);
    // The inspect window's look at a townsperson or at the hero himself
    // ("desc char ID").
    bool LookAt(const Character& c, const Variables& vars, const std::vector<std::string>& w, Bytes* out) const;
    // One worn item in the inspect window's entry of its place.
    void SendLookEntry(const ItemKind& k, int count, Bytes* out) const;
    void SendSkills(const Character& c, Bytes* out) const;
    // "key N TEXT": a key bound (TEXT "0": emptied); kept and sent again at entry.
    bool KeyLine(Character& c, const std::string& line);
    void SendKeys(const Character& c, Bytes* out) const;
    const SkillKind* SkillOfGroup(int group) const;
    // The item mall (DemoMall.cpp): its goods ("buyitem") and buying them.
    bool MallLine(Character& c, const Variables& vars, const std::vector<std::string>& w, Bytes* out);
    // The mall money, as the mall and the point-card market show it.
    void SendMallMoney(const Character& c, Bytes* out) const;
    // Pets (DemoPets.cpp): handed out ("talk GIVER# pet"), summoned,
    // commanded, fused, renamed, locked, released and given talent points
    // ("pet"), taught and using skills ("use ITEM# pet", "pf5"), listed at
    // entry, and their part in fights.
    bool PetLine(Character& c, const std::vector<std::string>& w, Bytes* out);
    bool PetGift(Character& c, const std::vector<std::string>& w, Bytes* out);
    // A new pet of the kind (no id yet); false for a kind the script lacks.
    bool NewPet(int kind, DemoPetState::Pet* pet) const;
    // The pet onto the character's pet page: its record and qualities.
    void AdoptPet(Character& c, const DemoPetState::Pet& pet, Bytes* out) const;
    bool PetCommand(Character& c, DemoPetState::Pet& pet, const std::vector<std::string>& w, Bytes* out);
    bool Fuse(Character& c, DemoPetState::Pet& pet, const std::vector<std::string>& w, Bytes* out);
    void SendPets(Character& c, Bytes* out) const;
    void PetTick(Character& c, const Variables& vars, int64_t now, Bytes* out);
    void PetHitBack(Character& c, Character::Monster& m, int64_t now, Bytes* out);
    // The pet out beside the player takes the experience of a monster felled.
    void PetExperience(Character& c, int exp, Bytes* out);
    bool PetSkillLine(Character& c, const Variables& vars, const std::vector<std::string>& w, Bytes* out);
    // Making (DemoCraft.cpp): crafting, mixing and the stall; false when the
    // line is not its own.
    bool CraftLine(Character& c, const std::vector<std::string>& w, Bytes* out);
    bool Make(Character& c, const std::vector<std::string>& w, Bytes* out);
    int MakeRate(const Character& c, const DemoRecipe& r, const std::vector<int32_t>& slots) const;
    bool Mix(Character& c, const std::vector<std::string>& w, Bytes* out);
    bool Salvage(Character& c, const std::vector<std::string>& w, Bytes* out);
    bool Stall(Character& c, const std::vector<std::string>& w, Bytes* out);
    void SendStall(const Character& c, bool fresh, Bytes* out) const;
    // The crafts and the stall action at entry (a new entry finds the stall closed).
    void SendCrafts(Character& c, Bytes* out) const;
    // The buyer takes the item longest on sale once it has waited long enough.
    void StallTick(Character& c, int64_t now, Bytes* out);
    // Takes bag items (id, count) and adds `count` of `product`, all or nothing.
    // The point-card market (DemoCards.cpp): "talk KEEPER# WORD" opens a page,
    // "consign" lines sell, buy, collect and take back; the buyer comes by.
    bool CardLine(Character& c, const Variables& vars, const std::vector<std::string>& w, Bytes* out);
    void CardTick(Character& c, int64_t now, Bytes* out);
    bool Exchange(Character& c, const std::vector<std::pair<int32_t, int>>& take,
                  const std::vector<std::pair<int, int>>& give, Bytes* out);
    bool PickUp(Character& c, const std::vector<std::string>& w, Bytes* out);
    void SendMonster(const Character::Monster& m, Bytes* out) const;
    void SendGround(const Character::Ground& g, Bytes* out) const;
    // Lays `count` of an item kind on the ground at (x, y); the oldest item
    // there gives way when the ground holds as many as it keeps.
    void LayOnGround(Character& c, int number, int count, int x, int y, Bytes* out) const;
    void HitBack(Character& c, Character::Monster& m, const Variables& vars, int64_t now, Bytes* out);
    // The monster walks `steps` cells the way (dx, dy) (each -1, 0 or 1): its
    // walk record, and it stands at the walk's end.
    void MonsterSteps(Character::Monster& m, int dx, int dy, int steps, Bytes* out) const;
    int64_t Now() const;
    void GainExperience(Character& c, int exp, Bytes* out);
    bool TakeQuest(Character& c, const std::vector<std::string>& w, Bytes* out);
    bool HandIn(Character& c, const std::vector<std::string>& w, Bytes* out);
    void QuestFell(Character& c, Bytes* out);

    // The social side (DemoSocial.cpp): false when the line is not its own.
    bool Social(Character& c, const Variables& vars, const std::vector<std::string>& w, const std::string& line,
                Bytes* out);
    bool Trade(Character& c, const Variables& vars, const std::vector<std::string>& w, Bytes* out);
    bool TradeDone(Character& c, Bytes* out);
    bool Give(Character& c, const std::vector<std::string>& w, Bytes* out);
    bool TeamLine(Character& c, const Variables& vars, const std::vector<std::string>& w, Bytes* out);
    // The character's team as it stands (nothing without one).
    void SendTeam(const Character& c, const Variables& vars, Bytes* out) const;
    bool Mail(Character& c, const std::vector<std::string>& w, const std::string& line, Bytes* out);
    bool Guild(Character& c, const Variables& vars, const std::vector<std::string>& w, const std::string& line,
               Bytes* out);
    // Takes an offer (bag ids and counts, money) out of the bag and purse;
    // false (and nothing changed) when the bag or the purse holds less.
    bool TakeOffer(Character& c, const DemoSocialState::Offer& offer, Bytes* out);
    const DemoTownsperson* Townsperson(int32_t id) const;
    // Friends and guild members (DemoSocial.cpp).
    bool FriendLine(Character& c, const std::vector<std::string>& w, Bytes* out);
    // "friend ? NAME" or "friend ? ID" (the find window): the townsperson found, or a line saying none is.
    void FindLine(const std::string& who, Bytes* out) const;
    bool BlackLine(Character& c, const Variables& vars, const std::vector<std::string>& w, const std::string& line,
                   Bytes* out);
    bool Blacklisted(Character& c, int32_t id) const;
    void SendFriend(const DemoSocialState& s, int32_t id, Bytes* out) const;
    bool OrgLine(Character& c, const Variables& vars, const std::vector<std::string>& w, Bytes* out);
    // A member's rank, the lead handed over and a member's details, from the
    // ledger (Old Mira's guild window) or the character sheet's guild page.
    bool RankLine(Character& c, const Variables& vars, const std::string& what, const std::string& arg, bool ledger,
                  Bytes* out);
    void SendLedger(Character& c, const Variables& vars, bool header, Bytes* out) const;
    void StartGuild(Character& c) const;
    void SendGuildPage(Character& c, const Variables& vars, bool applicants, Bytes* out) const;
    void SendLedgerMember(const Character& c, int32_t id, Bytes* out) const;
    // A townsperson's stall (DemoStalls.cpp): opened ("list ID"), its wares
    // described ("desc ID WARE") and bought ("buy ID WARE COUNT PRICE");
    // false when the line is not one of them.
    bool StallLine(Character& c, const std::vector<std::string>& w, Bytes* out);
    // The pet `k` of the keeper's stall as it stands for sale; false when there is none.
    bool StallPet(int32_t keeper, size_t k, DemoPetState::Pet* pet) const;
    bool BuyStallPet(Character& c, int32_t keeper, size_t k, int price, Bytes* out);
    void SendStallWares(Character& c, int32_t keeper, Bytes* out) const;
    // The signs over the townsfolk who keep a stall.
    void SendStallSigns(Bytes* out) const;
    // The pets given away in a trade leave the player's list, and those taken
    // in one join it (DemoPets.cpp).
    static std::vector<DemoPetState::Pet> PetsLeave(Character& c, const std::vector<int32_t>& pets, Bytes* out);
    void PetsArrive(Character& c, const std::vector<DemoPetState::Pet>& pets, Bytes* out) const;
    // Another's pet as the trade and stall windows show it: its record, its
    // qualities and its skills.
    void SendOtherPet(const DemoPetState::Pet& p, Bytes* out) const;
    // The team's loot, groups and strolls (DemoTeam.cpp).
    bool TeamLoot(Character& c, const Variables& vars, int number, int64_t now, Bytes* out);
    bool LootLine(Character& c, const Variables& vars, const std::vector<std::string>& w, Bytes* out);
    void CastDice(Character& c, const Variables& vars, size_t loot, bool with_player, Bytes* out);
    void LootTo(Character& c, const Variables& vars, int32_t who, int number, Bytes* out);
    bool GroupLine(Character& c, const Variables& vars, const std::vector<std::string>& w, Bytes* out);
    void TeamTick(Character& c, const Variables& vars, int64_t now, Bytes* out);
    void Stroll(Character& c, Bytes* out) const;
    void FollowLeader(const Character& c, Bytes* out) const;
    int Roll(int sides);

    std::map<int, ItemKind> items_;
    std::map<int32_t, std::vector<int>> shops_;
    std::map<int32_t, MonsterKind> monsters_;
    std::map<int, QuestKind> quests_;
    std::vector<Gate> gates_;
    DemoSocialKinds social_;
    std::map<int, SkillKind> skills_;
    std::vector<MallGood> mall_;
    DemoPetKinds pets_;
    DemoCraftKinds craft_;
    std::function<int64_t()> clock_;
    std::function<int(int)> dice_;
    mutable std::mutex mutex_;
    std::map<std::string, Character> characters_;
};
