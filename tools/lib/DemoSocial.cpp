// The social side of the demo's game rules (see DemoSocial.h): trade and
// gifts with the townsfolk, the team, private messages and mail, friends,
// and the guild's members, savings and notes.
#include <strings.h>
#include <algorithm>
#include <cstring>
#include <ctime>

#include "DemoGame.h"
#include "DemoWire.h"

namespace {

using namespace demo_wire;
using Bytes = DemoGame::Bytes;
using Words = std::vector<std::string>;
using Offer = DemoSocialState::Offer;

constexpr uint8_t kTradeRecord = 38, kMailRecord = 77, kTeamRecord = 84, kOrgRecord = 149;
constexpr uint8_t kFriendRecord = 70, kBlacklistRecord = 32;
constexpr int kFriendGone = 0, kFriendEntry = 1, kFindResult = 2, kFriendOnline = 9;
constexpr int kOrgMembers = 10, kOrgMember = 11, kOrgMemberGone = 13;
constexpr int kRoleGuild = 49;
constexpr int kSheetDetail = '\\', kLedgerDetail = 12;
constexpr int kDeputyRank = 8, kLeaderRank = 9;
// The members' titles by rank, as the guild gives them.
constexpr const char* kRankTitles[] = {"",       "Member",      "Squire", "Merchant", "Elite",
                                       "Warden", "Hall Master", "Elder",  "Deputy",   "Leader"};
constexpr int kSheetInfo = 'Q', kSheetMember = '[', kSheetApplicant = ']';
constexpr int32_t kOrgTimeBase = 1700000000;  // the member rows' times: the order they joined in
constexpr int kTradeClosed = 0, kTradeStart = 1, kTradeOffer = 2, kTradeWithdrawn = 3, kTradeUnlocked = 4,
              kTradeDescription = 6;
constexpr int kTradeOfferWithPets = 7;
constexpr int kTeamLeft = 0, kTeamLeader = 1, kTeamAdded = 2, kTeamLife = 3, kTeamMana = 4;
constexpr int kTeamGainMode = 23, kTeamGainType = 24, kTeamDisband = 255;
constexpr uint8_t kFollowRecord = 165;
constexpr int kFollowOn = 3;
constexpr int kOrgNote = 40, kOrgSavingsPage = 60, kOrgOwnSavings = 62;
constexpr int kIncomingMessage = 255;
constexpr int kLocalChannel = 6;
constexpr int kOfferCells = 6;                // cells of a trade offer or a gift
constexpr int kTeamMembers = 11;              // besides the leader
constexpr int32_t kPartnerItemBase = 0x6001;  // the ids the partner's offered items show under
constexpr size_t kMaxText = 200;              // texts sent in one short record
constexpr size_t kMaxPeople = 100;
constexpr int kLookPlaces = 9;   // the worn places the inspect window shows
constexpr size_t kMaxName = 19;  // a name in the friend and blacklist records
constexpr int kMaxMoney = 2000000000;

// One cell of an offer or a gift: "1f5#3" (an item id in hexadecimal and a
// count); "0#0", or a count of 0 (a count box that holds no number), is empty.
bool Cell(const std::string& text, int32_t* id, long* count) {
    const size_t hash = text.find('#');
    if (hash == std::string::npos || hash == 0 || hash > 8) return false;
    const std::string digits = text.substr(0, hash);
    char* end = nullptr;
    const unsigned long v = std::strtoul(digits.c_str(), &end, 16);
    if (!end || *end || v > 0x7FFFFFFF) return false;
    *id = int32_t(v);
    const std::string rest = text.substr(hash + 1);
    *count = 0;
    return rest.empty() || Number(rest, 0, DemoGame::kMaxStack, count);
}

// Six cells from w[first] on, then "$MONEY".
bool ReadOffer(const Words& w, size_t first, Offer* offer) {
    if (w.size() < first + kOfferCells + 1) return false;
    for (int k = 0; k < kOfferCells; ++k) {
        int32_t id = 0;
        long count = 0;
        if (!Cell(w[first + size_t(k)], &id, &count)) return false;
        if (id && count) offer->items.emplace_back(id, int(count));
    }
    const std::string& money = w[first + kOfferCells];
    long v = 0;
    if (money.size() < 2 || money[0] != '$' || !Number(money.substr(1), 0, kMaxMoney, &v)) return false;
    offer->money = int(v);
    return true;
}

// The three pet slots of an offer: "6001#", or "0#" for a free slot; each pet once.
bool ReadPets(const Words& w, size_t first, std::vector<int32_t>* pets) {
    for (size_t k = first; k < first + 3 && k < w.size(); ++k) {
        int32_t id = 0;
        if (w[k] == "0#") continue;
        if (!IdAndCount(w[k], &id)) return false;
        if (std::find(pets->begin(), pets->end(), id) == pets->end()) pets->push_back(id);
    }
    return w.size() >= first + 3;
}

// Why the player's pets cannot go in a trade; empty when they can: each is
// the player's, unlocked and not out beside the player.
std::string PetRefused(const DemoPetState& own, const std::vector<int32_t>& ids) {
    for (int32_t id : ids) {
        auto p = std::find_if(own.pets.begin(), own.pets.end(), [&](const DemoPetState::Pet& x) { return x.id == id; });
        if (p == own.pets.end()) return "That pet is not yours to trade.";
        if (p->locked) return p->name + " is locked: unlock it before you trade it.";
        if (p->out) return "Call " + p->name + " back before you trade it.";
    }
    return {};
}

// The time of a stored message as the mail record carries it.
std::string MailTime() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &t);
    return text;
}

void Said(int32_t who, const std::string& name, const std::string& text, Bytes* out) {
    Payload().U8(kLocalChannel).U32(who).Textz(SpokenText(who, name, text.substr(0, kMaxText))).To(kChatRecord, out);
}

void TeamEntry(int subtype, int32_t id, int portrait, int level, const std::string& name, Bytes* out) {
    Payload().U8(subtype).U32(id).U32(portrait).U8(std::clamp(level, 0, 255)).TextN(name, 19).To(kTeamRecord, out);
}

// A message that waits on the server: the client shows it and fetches it.
void Deliver(DemoSocialState& s, int32_t sender, const std::string& name, const std::string& text, Bytes* out) {
    s.mail.push_back({sender, name, text.substr(0, kMaxText)});
    if (s.mail.size() > DemoSocialState::kMaxMail) s.mail.pop_front();
    Payload().U8(kIncomingMessage).U32(sender).Textz(text.substr(0, kMaxText)).To(kMailRecord, out);
}

}  // namespace

int ParseSocialStatement(const Words& t, const std::function<int(int)>& item_place, DemoSocialKinds* kinds,
                         std::string* error) {
    if (t.empty()) return -1;
    if (t[0] == "townstall" || t[0] == "stallware" || t[0] == "stallpet")
        return ParseStallStatement(t, item_place, kinds, error);
    long n[4] = {};
    if (t[0] == "townsperson") {
        // townsperson ID "NAME" LEVEL PORTRAIT OFFER MONEY "ANSWER" "MAIL"
        const bool ok = t.size() == 9 && Number(t[1], 1, 0x7FFFFFFF, &n[0]) && !t[2].empty() &&
                        Number(t[3], 1, 255, &n[1]) && Number(t[4], 0, 0x7FFFFFFF, &n[2]) &&
                        Number(t[6], 0, 1000000, &n[3]);
        if (!ok) {
            *error = "expected 'townsperson ID \"NAME\" LEVEL PORTRAIT OFFER MONEY \"ANSWER\" \"MAIL\"'";
            return 0;
        }
        DemoTownsperson p{t[2].substr(0, 19),      int(n[1]), int(n[2]), {}, int(n[3]), t[7].substr(0, kMaxText),
                          t[8].substr(0, kMaxText)};
        for (const std::string& word : Split(t[5], kOfferCells + 1)) {
            long number = 0, count = 0;
            if (!BagWord(word, &number, &count) || item_place(int(number)) < 0) {
                *error = "no item " + word;
                return 0;
            }
            p.offer.emplace_back(int(number), int(count));
        }
        if (p.offer.size() > size_t(kOfferCells)) {
            *error = "an offer holds at most six items";
            return 0;
        }
        if (kinds->people.size() >= kMaxPeople) {
            *error = "too many townsfolk";
            return 0;
        }
        kinds->people[int32_t(n[0])] = std::move(p);
        return 1;
    }
    if (t[0] == "wears") {
        // wears ID "ITEMS"
        auto person = t.size() == 3 && Number(t[1], 1, 0x7FFFFFFF, &n[0]) ? kinds->people.find(int32_t(n[0]))
                                                                          : kinds->people.end();
        if (person == kinds->people.end()) {
            *error = "expected 'wears ID \"ITEMS\"' of a townsperson";
            return 0;
        }
        std::vector<int> gear, places;
        for (const std::string& word : Split(t[2], kLookPlaces + 1)) {
            long number = 0;
            const int place = Number(word, 1, 0x7FFFFFFF, &number) ? item_place(int(number)) : -1;
            if (place < 1 || place > kLookPlaces || std::count(places.begin(), places.end(), place)) {
                *error = "no gear " + word + " for a free worn place 1-9";
                return 0;
            }
            gear.push_back(int(number));
            places.push_back(place);
        }
        person->second.wears = std::move(gear);
        return 1;
    }
    if (t[0] == "guildpage") {
        // guildpage "NAME" A B C D E F G H MOST
        DemoGuildPage page{t.size() > 1 ? t[1].substr(0, 12) : ""};
        bool ok = t.size() == 11 && !page.name.empty();
        long v = 0;
        for (int k = 0; ok && k < 8; ++k) {
            ok = Number(t[2 + size_t(k)], 0, k < 3 ? 255 : kMaxMoney, &v);
            page.figures[k] = int(v);
        }
        if (!ok || !Number(t[10], 1, 200, &v)) {
            *error = "expected 'guildpage \"NAME\" A B C D E F G H MOST'";
            return 0;
        }
        page.most = int(v);
        kinds->page = page;
        return 1;
    }
    if (t[0] == "member" || t[0] == "friend" || t[0] == "stroll") {
        // member ID "TITLE" ONLINE SAVINGS; friend ID NOTICE INFO2 INFO3 WORD "TEXT"; stroll ID X1 Y1 X2 Y2
        const size_t words = t[0] == "member" ? 5 : t[0] == "friend" ? 7 : 6;
        long v[6] = {};
        bool ok = t.size() == words && Number(t[1], 1, 0x7FFFFFFF, &v[0]);
        for (size_t k = 2; ok && k < words; ++k)
            if (!(t[0] == "member" && k == 2) && !(t[0] == "friend" && k == 6))
                ok = Number(t[k], 0,
                            t[0] == "stroll"   ? 32767
                            : t[0] == "friend" ? (k == 5 ? 65535 : 255)
                            : k == 3           ? 1
                                               : kMaxMoney,
                            &v[k - 1]);
        if (!ok) {
            *error = t[0] == "member"   ? "expected 'member ID \"TITLE\" ONLINE SAVINGS'"
                     : t[0] == "friend" ? "expected 'friend ID NOTICE INFO2 INFO3 WORD \"TEXT\"'"
                                        : "expected 'stroll ID X1 Y1 X2 Y2'";
            return 0;
        }
        const int32_t id = int32_t(v[0]);
        if (!kinds->people.count(id)) {
            *error = "no townsperson " + t[1];
            return 0;
        }
        if (t[0] == "member") {
            if (kinds->members.size() >= kMaxPeople) {
                *error = "too many members";
                return 0;
            }
            kinds->members.push_back({id, t[2].substr(0, 16), int(v[2] != 0), int(v[3])});
        } else if (t[0] == "friend") {
            kinds->friends[id] = DemoFriendKind{int(v[1]), int(v[2]), int(v[3]), int(v[4]), t[6].substr(0, 6), true};
        } else {
            const long dx = v[3] - v[1], dy = v[4] - v[2];
            if ((dx == 0 && dy == 0) || (dx != 0 && dy != 0 && std::labs(dx) != std::labs(dy)) ||
                std::max(std::labs(dx), std::labs(dy)) > 20) {
                *error = "a stroll goes straight, in one of the eight ways, at most 20 cells";
                return 0;
            }
            kinds->strolls[id] = DemoStroll{{int(v[1]), int(v[3])}, {int(v[2]), int(v[4])}};
        }
        return 1;
    }
    if (t[0] == "guild") {
        // guild MANAGER RANK SAVINGS OWN "NOTE1" "NOTE2"
        const bool ok = t.size() == 7 && Number(t[1], 1, 0x7FFFFFFF, &n[0]) && Number(t[2], 1, 9, &n[1]) &&
                        Number(t[3], 0, kMaxMoney, &n[2]) && Number(t[4], 0, kMaxMoney, &n[3]);
        if (!ok) {
            *error = "expected 'guild MANAGER RANK SAVINGS OWN \"NOTE1\" \"NOTE2\"'";
            return 0;
        }
        kinds->guild = DemoGuildKind{
            int32_t(n[0]), int(n[1]), int(n[2]), int(n[3]), {t[5].substr(0, kMaxText), t[6].substr(0, kMaxText)}};
        return 1;
    }
    if (t[0] == "blacklisted") {
        // blacklisted ID "NAME"
        if (t.size() != 3 || !Number(t[1], 1, 0x7FFFFFFF, &n[0]) || t[2].empty()) {
            *error = "expected 'blacklisted ID \"NAME\"'";
            return 0;
        }
        if (kinds->blacklist.size() >= DemoSocialState::kMaxBlacklist) {
            *error = "a blacklist holds at most 50 players";
            return 0;
        }
        kinds->blacklist.push_back({int32_t(n[0]), t[2].substr(0, kMaxName)});
        return 1;
    }
    return -1;
}

void DemoGame::SetSocial(DemoSocialKinds social) {
    std::lock_guard<std::mutex> lock(mutex_);
    social_ = std::move(social);
}

const DemoTownsperson* DemoGame::Townsperson(int32_t id) const {
    auto it = social_.people.find(id);
    return it == social_.people.end() ? nullptr : &it->second;
}

bool DemoGame::Social(Character& c, const Variables& vars, const Words& w, const std::string& line, Bytes* out) {
    // Offers and gifts run to thirteen words, more than the other lines.
    const std::string& verb = w[0];
    if (verb == "exchange") return Trade(c, vars, Split(line, 16), out);
    if (verb == "give") return Give(c, Split(line, 16), out);
    if (verb == "team") return LootLine(c, vars, w, out) || GroupLine(c, vars, w, out) || TeamLine(c, vars, w, out);
    if (verb == "desc" && w.size() == 3 && w[1] == "?") return LootLine(c, vars, w, out);
    if (verb == "desc" && w.size() == 3 && w[1] == "char") return LookAt(c, vars, w, out);
    if (verb == "friend") return FriendLine(c, w, out);
    if (verb == "black") return BlackLine(c, vars, w, line, out);
    if (verb == "org") return OrgLine(c, vars, w, out);
    if (verb == "mail") return Mail(c, w, line, out);
    if (verb == "talk") return Guild(c, vars, w, line, out);
    return StallLine(c, w, out);
}

bool DemoGame::TakeOffer(Character& c, const Offer& offer, Bytes* out) {
    if (offer.money < 0 || offer.money > c.cash) return false;
    Character after = c;
    Bytes records;
    for (const auto& [id, count] : offer.items)
        if (!TakeFromBag(after, id, count, &records)) return false;
    after.cash -= offer.money;
    c = std::move(after);
    out->insert(out->end(), records.begin(), records.end());
    return true;
}

bool DemoGame::Trade(Character& c, const Variables& vars, const Words& w, Bytes* out) {
    DemoSocialState::Trade& trade = c.social.trade;
    long v = 0;
    // "exchange ID": a trade with that townsperson.
    if (w.size() == 2 && Number(w[1], 1, 0x7FFFFFFF, &v)) {
        const DemoTownsperson* p = Townsperson(int32_t(v));
        if (!p) return false;
        // The trade is named by the partner's own number, as every window shows him.
        trade = DemoSocialState::Trade{int32_t(v), int32_t(v), false, {}};
        Payload().U8(kTradeStart).U32(trade.id).Textz(p->name).To(kTradeRecord, out);
        return true;
    }
    int32_t pet = 0;
    if (w.size() == 3 && w[1] == "??" && IdAndCount(w[2], &pet)) {
        // "exchange ?? PET#": the details of a pet the partner offers.
        if (!trade.id) return false;
        for (const DemoPetState::Pet& theirs : c.traded_pets[trade.partner])
            if (theirs.id == pet) SendOtherPet(theirs, out);
        return true;
    }
    if (w.size() < 3 || !Number(w[2], 0, 0x7FFFFFFF, &v)) return false;
    const DemoTownsperson* p = trade.id == v ? Townsperson(trade.partner) : nullptr;
    const std::string& how = w[1];
    if (how == "-" || !p) {
        // Cancelled, or a line of a trade that is over: the window closes.
        trade = DemoSocialState::Trade{};
        Payload().U8(kTradeClosed).To(kTradeRecord, out);
        return true;
    }
    if (how == "+") {
        // "exchange + ID CELL x6 $MONEY PET# x3": the player's offer, locked.
        Offer offer;
        std::vector<int32_t> pets;
        if (w.size() != 13 || !ReadOffer(w, 3, &offer) || !ReadPets(w, 10, &pets)) return false;
        Character probe = c;
        Bytes ignored;
        const std::string refused = !TakeOffer(probe, offer, &ignored) ? "Your bag or purse holds less than that offer."
                                                                       : PetRefused(c.pets, pets);
        if (!refused.empty()) {
            SystemLine(refused, out);
            Payload().U8(kTradeUnlocked).To(kTradeRecord, out);
            return true;
        }
        trade.locked = true;
        trade.offer = offer;
        trade.pets = pets;
        // The townsperson's offer, locked at once; the pets it took in earlier
        // trades go with it ("|ID|NAME" each).
        const std::vector<DemoPetState::Pet>& theirs = c.traded_pets[trade.partner];
        Payload answer;
        answer.U8(theirs.empty() ? kTradeOffer : kTradeOfferWithPets);
        for (int k = 0; k < kOfferCells; ++k) {
            const ItemKind* kind = size_t(k) < p->offer.size() ? Kind(p->offer[size_t(k)].first) : nullptr;
            if (!kind) {
                answer.U32(0).U16(0).U16(0).U8(0);
                continue;
            }
            answer.U32(kPartnerItemBase + k).U16(kind->icon).U16(p->offer[size_t(k)].second).U8(kind->kind);
        }
        answer.U32(p->money);
        if (!theirs.empty()) {
            // A '|' in a name the player gave would split it into two fields.
            std::string text;
            for (const DemoPetState::Pet& pet : theirs) {
                std::string name = pet.name;
                std::replace(name.begin(), name.end(), '|', '/');
                text += "|" + std::to_string(pet.id) + "|" + name;
            }
            answer.Textz(text + "|");
        }
        answer.To(kTradeRecord, out);
        return true;
    }
    if (how == "#") {
        // The player unlocked: the townsperson takes his offer back until the
        // player's is locked again.
        if (trade.locked) Payload().U8(kTradeWithdrawn).To(kTradeRecord, out);
        trade.locked = false;
        return true;
    }
    if (how == "=") {
        if (!trade.locked) return true;
        if (trade.offer.items.empty() && trade.offer.money == 0 && trade.pets.empty()) {
            Said(trade.partner, p->name, "And what do you offer me?", out);
            trade.locked = false;
            Payload().U8(kTradeUnlocked).To(kTradeRecord, out);
            return true;
        }
        return TradeDone(c, out);
    }
    if (how == "?" && w.size() == 4) {
        // The description of an item the townsperson offers.
        const unsigned long id = std::strtoul(w[3].c_str(), nullptr, 16);
        const long k = long(id) - kPartnerItemBase;
        if (k < 0 || size_t(k) >= p->offer.size() || !Kind(p->offer[size_t(k)].first)) return true;
        const std::string text = Kind(p->offer[size_t(k)].first)->name + "\nOffered by " + p->name + ".";
        Payload().U8(kTradeDescription).U32(int32_t(id)).Textz(text).To(kTradeRecord, out);
        return true;
    }
    return false;
}

bool DemoGame::TradeDone(Character& c, Bytes* out) {
    const int32_t partner = c.social.trade.partner;
    const DemoTownsperson& p = *Townsperson(partner);
    // Both sides change together or not at all.
    Character after = c;
    Bytes records;
    // The pets change hands too: the player's to the townsperson, the
    // townsperson's onto the pet page.
    std::vector<DemoPetState::Pet> theirs = after.traded_pets[partner];
    std::string refused = PetRefused(after.pets, c.social.trade.pets);
    if (refused.empty() && after.pets.pets.size() - c.social.trade.pets.size() + theirs.size() > DemoPetState::kMaxPets)
        refused = "Your pet page has no room for what " + p.name + " offers.";
    bool ok = refused.empty() && TakeOffer(after, c.social.trade.offer, &records);
    for (const auto& [number, count] : p.offer) ok = ok && AddToBag(after, number, count, &records);
    if (ok) {
        after.traded_pets[partner] = PetsLeave(after, c.social.trade.pets, &records);
        PetsArrive(after, theirs, &records);
    }
    c.social.trade = DemoSocialState::Trade{};
    if (!ok) {
        Payload().U8(kTradeClosed).To(kTradeRecord, out);
        SystemLine(refused.empty() ? "Your bag has no room for what " + p.name + " offers." : refused, out);
        return true;
    }
    after.cash = int(std::min<int64_t>(int64_t(after.cash) + p.money, kMaxMoney));
    after.social.trade = DemoSocialState::Trade{};
    c = std::move(after);
    out->insert(out->end(), records.begin(), records.end());
    SendMoney(c, out);
    Payload().U8(kTradeClosed).To(kTradeRecord, out);
    SystemLine("The trade with " + p.name + " is done.", out);
    if (!p.mail.empty()) Deliver(c.social, partner, p.name, p.mail, out);
    return true;
}

bool DemoGame::Give(Character& c, const Words& w, Bytes* out) {
    // "give ID ..." to a player, "give ID# ..." to anyone else.
    int32_t to = 0;
    long v = 0;
    if (w.size() != 9) return false;
    if (Number(w[1], 1, 0x7FFFFFFF, &v))
        to = int32_t(v);
    else if (!IdAndCount(w[1], &to))
        return false;
    const DemoTownsperson* p = Townsperson(to);
    Offer gift;
    if (!p || !ReadOffer(w, 2, &gift)) return false;
    if (gift.items.empty() && gift.money == 0) {
        SystemLine("Put an item or money into the gift first.", out);
        return true;
    }
    std::string what;
    for (const auto& [id, count] : gift.items)
        for (const Item& i : c.bag)
            if (i.id == id && Kind(i.number))
                what += (what.empty() ? "" : ", ") + std::to_string(count) + " " + Kind(i.number)->name;
    if (gift.money) what += (what.empty() ? "" : ", ") + std::to_string(gift.money) + " gold";
    if (!TakeOffer(c, gift, out)) {
        SystemLine("Your bag or purse holds less than that.", out);
        return true;
    }
    if (gift.money) SendMoney(c, out);
    SystemLine(("You give " + p->name + " " + what).substr(0, kMaxText) + ".", out);
    Said(to, p->name, "Thank you kindly!", out);
    return true;
}

// The team the character left, told again at each entry: the client starts a
// login with no team, so the leader comes first (the player, or the
// townsperson leading), then every other member with his values, then the
// loot rules. A client that still holds the team changes nothing by it.
void DemoGame::SendTeam(const Character& c, const Variables& vars, Bytes* out) const {
    const std::vector<int32_t>& team = c.social.team;
    if (team.empty()) return;
    const int32_t own = VarInt(vars, "heroid", 0);
    const auto ownEntry = [&](int subtype) {
        TeamEntry(subtype, own, VarInt(vars, "herocloth", 0), c.level, VarText(vars, "hero"), out);
    };
    const auto member = [&](int subtype, int32_t id) {
        const DemoTownsperson* p = Townsperson(id);
        if (!p) return;
        TeamEntry(subtype, id, p->portrait, p->level, p->name, out);
        Payload().U8(kTeamLife).U32(id).U16(40 * p->level).U16(40 * p->level).To(kTeamRecord, out);
        Payload().U8(kTeamMana).U32(id).U16(20 * p->level).U16(20 * p->level).To(kTeamRecord, out);
    };
    const int32_t leader = c.social.team_leader;
    if (leader) {
        member(kTeamLeader, leader);
        ownEntry(kTeamAdded);
    } else {
        ownEntry(kTeamLeader);
    }
    for (int32_t id : team)
        if (id != leader) member(kTeamAdded, id);
    Payload().U8(kTeamGainMode).U32(c.social.gain_mode).To(kTeamRecord, out);
    Payload().U8(kTeamGainType).U32(c.social.gain_type).To(kTeamRecord, out);
}

bool DemoGame::TeamLine(Character& c, const Variables& vars, const Words& w, Bytes* out) {
    std::vector<int32_t>& team = c.social.team;
    const int32_t own = VarInt(vars, "heroid", 0);
    long v = 0;
    if (w.size() == 4 && w[1] == "gain" && (w[2] == "mode" || w[2] == "type") &&
        Number(w[3], w[2] == "mode" ? 0 : 1, w[2] == "mode" ? 4 : 2, &v)) {
        if (c.social.team_leader) {
            SystemLine("Only the team's leader chooses how the loot goes.", out);
            return true;
        }
        (w[2] == "mode" ? c.social.gain_mode : c.social.gain_type) = int(v);
        Payload().U8(w[2] == "mode" ? kTeamGainMode : kTeamGainType).U32(v).To(kTeamRecord, out);
        return true;
    }
    if (w.size() != 3 || !Number(w[2], 1, 0x7FFFFFFF, &v)) return false;
    const int32_t id = int32_t(v);
    const DemoTownsperson* p = Townsperson(id);
    const bool member = std::find(team.begin(), team.end(), id) != team.end();
    const int32_t leader_id = c.social.team_leader;
    if (w[1] == "=" && member) {
        // The lead handed to a member: his leader record moves him to the top.
        if (leader_id) {
            SystemLine("Only the team's leader hands over the lead.", out);
        } else {
            c.social.team_leader = id;
            TeamEntry(kTeamLeader, id, p->portrait, p->level, p->name, out);
            SystemLine(p->name + " leads the team now.", out);
        }
        return true;
    }
    if (w[1] == "follow" && !team.empty()) {
        if (!leader_id) {
            SystemLine("You lead the team; the others follow you.", out);
        } else if (id == leader_id) {
            // Following on or off; while on, the leader's walks are told to the player's client.
            c.social.follows = !c.social.follows;
            Payload().U8(kFollowOn).U8(c.social.follows ? 1 : 0).To(kFollowRecord, out);
            if (c.social.follows) FollowLeader(c, out);
            SystemLine((c.social.follows ? "You follow " : "You stop following ") + p->name + ".", out);
        }
        return true;
    }
    if (w[1] != "+" && w[1] != "-") return false;
    if (leader_id && id != own) {
        if (!p) return false;
        SystemLine("Only the team's leader takes in or sends away members.", out);
        return true;
    }
    // A new team: its leader, and the loot mode and type he keeps.
    auto leader = [&] {
        TeamEntry(kTeamLeader, own, VarInt(vars, "herocloth", 0), c.level, VarText(vars, "hero"), out);
        Payload().U8(kTeamGainMode).U32(c.social.gain_mode).To(kTeamRecord, out);
        Payload().U8(kTeamGainType).U32(c.social.gain_type).To(kTeamRecord, out);
    };
    auto disband = [&] {
        team.clear();
        c.social.team_leader = 0;
        c.social.follows = false;
        Payload().U8(kTeamDisband).U32(0).To(kTeamRecord, out);
    };
    if (w[1] == "+") {
        if (id == own) {
            // A team of one, led by the player.
            if (team.empty()) leader();
            return true;
        }
        if (!p) return false;
        if (member) {
            SystemLine(p->name + " is in your team already.", out);
            return true;
        }
        if (team.size() >= size_t(kTeamMembers)) {
            SystemLine("Your team is full.", out);
            return true;
        }
        // A townsperson says yes at once.
        if (team.empty()) leader();
        team.push_back(id);
        TeamEntry(kTeamAdded, id, p->portrait, p->level, p->name, out);
        Payload().U8(kTeamLife).U32(id).U16(40 * p->level).U16(40 * p->level).To(kTeamRecord, out);
        Payload().U8(kTeamMana).U32(id).U16(20 * p->level).U16(20 * p->level).To(kTeamRecord, out);
        SystemLine(p->name + " joins your team.", out);
        return true;
    }
    if (id == own) {
        disband();
        SystemLine("You leave the team.", out);
        return true;
    }
    if (!p || !member) return false;
    team.erase(std::find(team.begin(), team.end(), id));
    Payload().U8(kTeamLeft).U32(id).To(kTeamRecord, out);
    SystemLine(p->name + " leaves the team.", out);
    // A team with no one left but the player ends.
    if (team.empty()) disband();
    return true;
}

bool DemoGame::Mail(Character& c, const Words& w, const std::string& line, Bytes* out) {
    DemoSocialState& s = c.social;
    if (w.size() == 1) {
        // "mail": the next stored message, with the flag that more wait.
        if (s.mail.empty()) return true;
        const DemoSocialState::Mail m = s.mail.front();
        s.mail.pop_front();
        Payload()
            .U8(s.mail.empty() ? 0 : 1)
            .U32(m.sender)
            .TextN(MailTime(), 19)
            .TextN(m.name, 12)
            .Textz(m.text)
            .To(kMailRecord, out);
        return true;
    }
    // "mail ID TEXT": a private message; a townsperson answers it, but not an
    // automatic answer (its text starts with a TAB), so that two never talk in a ring.
    long v = 0;
    const DemoTownsperson* p = Number(w[1], 1, 0x7FFFFFFF, &v) ? Townsperson(int32_t(v)) : nullptr;
    if (!p) return false;
    const size_t at = line.find(w[1]) + w[1].size() + 1;
    if (at >= line.size() || line[at] == '\t' || p->answer.empty()) return true;
    if (Blacklisted(c, int32_t(v))) {
        // The client hides what a blacklisted sender writes; nothing is kept for a later fetch either.
        Payload().U8(kIncomingMessage).U32(int32_t(v)).Textz(p->answer).To(kMailRecord, out);
        return true;
    }
    Deliver(s, int32_t(v), p->name, p->answer, out);
    return true;
}

bool DemoGame::Guild(Character& c, const Variables& vars, const Words& w, const std::string& line, Bytes* out) {
    const DemoGuildKind& kind = social_.guild;
    int32_t manager = 0;
    if (w.size() < 3 || !kind.manager || !IdAndCount(w[1], &manager) || manager != kind.manager) return false;
    DemoSocialState& s = c.social;
    StartGuild(c);
    const std::string& what = w[2];
    auto savings = [&] {
        Payload().U8(kOrgSavingsPage).U32(manager).U32(s.guild_savings).To(kOrgRecord, out);
        Payload().U8(kOrgOwnSavings).U32(s.own_savings).To(kOrgRecord, out);
    };
    auto note = [&](int k) {
        Payload().U8(kOrgNote + k).U32(manager).U8(s.guild_rank).Textz(s.notes[k]).To(kOrgRecord, out);
    };
    if (what == "savings" && w.size() == 3) {
        savings();
        return true;
    }
    if (what.rfind("savings.", 0) == 0 && w.size() == 3) {
        // A donation from the player's purse into the guild's savings.
        long amount = 0;
        if (!Number(what.substr(8), 1, kMaxMoney, &amount)) {
            SystemLine("Type the amount to give first.", out);
        } else if (amount > c.cash) {
            SystemLine("You do not carry that much.", out);
        } else {
            c.cash -= int(amount);
            s.guild_savings = int(std::min<int64_t>(int64_t(s.guild_savings) + amount, kMaxMoney));
            s.own_savings = int(std::min<int64_t>(int64_t(s.own_savings) + amount, kMaxMoney));
            SendMoney(c, out);
            savings();
            SystemLine("You give " + std::to_string(amount) + " gold to the guild's savings.", out);
        }
        return true;
    }
    for (const char* rank_line : {"appoint.", "demise.", "info."}) {
        // "appoint.ID.RANK", "demise.ID", "info.ID": the member page's menu and pointer.
        const size_t n = std::strlen(rank_line);
        if (w.size() == 3 && what.compare(0, n, rank_line) == 0)
            return RankLine(c, vars, what.substr(0, n - 1), what.substr(n), true, out);
    }
    if ((what == "note" || what == "note.1" || what == "note.2") && w.size() == 3) {
        note(what == "note.2" ? 1 : 0);
        return true;
    }
    if (what.rfind("note.1.", 0) == 0 || what.rfind("note.2.", 0) == 0) {
        // "note.K.TEXT": a leader writes note K (line breaks as ^N).
        const int k = what[5] - '1';
        if (s.guild_rank < kDeputyRank) {
            SystemLine("Only the guild's leaders write its notes.", out);
            return true;
        }
        const size_t at = line.find("note.") + 7;
        s.notes[k] = line.substr(std::min(at, line.size()), kMaxText);
        note(k);
        SystemLine("The note is posted.", out);
        return true;
    }
    return false;
}

std::vector<int32_t> DemoGame::Team(const std::string& character) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    return it == characters_.end() ? std::vector<int32_t>{} : it->second.social.team;
}

int DemoGame::GuildSavings(const std::string& character) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    if (it == characters_.end()) return -1;
    const DemoSocialState& s = it->second.social;
    return s.guild_started ? s.guild_savings : social_.guild.savings;
}

namespace {

void StartFriends(DemoSocialState& s, const DemoSocialKinds& kinds) {
    if (s.friends_started) return;
    s.friends_started = true;
    for (const auto& [id, kind] : kinds.friends) {
        if (!kind.initial) continue;
        s.friends.push_back(id);
        if (kind.notice) s.noticed.push_back(id);
    }
    s.blacklist = kinds.blacklist;
}

bool Holds(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void Forget(std::vector<int32_t>& ids, int32_t id) { ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end()); }

std::vector<DemoBlocked>::const_iterator Blocked(const DemoSocialState& s, int32_t id) {
    return std::find_if(s.blacklist.begin(), s.blacklist.end(), [id](const DemoBlocked& b) { return b.id == id; });
}

void BlacklistRecord(bool add, const DemoBlocked& b, Bytes* out) {
    Payload p;
    p.U8(add ? 1 : 0).U32(b.id);
    if (add) p.TextN(b.name, kMaxName);
    p.To(kBlacklistRecord, out);
}

}  // namespace

void DemoGame::SendFriend(const DemoSocialState& s, int32_t id, Bytes* out) const {
    const DemoTownsperson* p = Townsperson(id);
    if (!p) return;
    auto kind = social_.friends.find(id);
    DemoFriendKind k = kind == social_.friends.end() ? DemoFriendKind{} : kind->second;
    k.notice = Holds(s.noticed, id) ? 1 : 0;
    // The name at both places: a new friend's record reads it at 22, a known one's at 42.
    Payload()
        .U8(kFriendEntry)
        .U32(id)
        .U8(0)
        .U8(k.notice)
        .U8(k.info2)
        .U8(k.info3)
        .U16(k.word)
        .TextN(k.text, 6)
        .TextN("", 10)
        .TextN(p->name, 20)
        .TextN(p->name, 19)
        .To(kFriendRecord, out);
}

void DemoGame::FindLine(const std::string& who, Bytes* out) const {
    long v = 0;
    const bool byId = Number(who, 1, 0x7FFFFFFF, &v);
    for (const auto& [id, p] : social_.people)
        if (byId ? id == v : strcasecmp(p.name.c_str(), who.c_str()) == 0) {
            // The name in the result's 12 bytes.
            Payload().U8(kFindResult).U32(id).TextN(p.name, 12).To(kFriendRecord, out);
            return;
        }
    SystemLine("No one called " + who + " lives in the town.", out);
}

bool DemoGame::FriendLine(Character& c, const Words& w, Bytes* out) {
    DemoSocialState& s = c.social;
    StartFriends(s, social_);
    if (w.size() == 3 && w[1] == "?") {
        FindLine(w[2], out);
        return true;
    }
    long v = 0;
    const std::string how = w.size() == 3 ? w[1] : std::string();
    if ((how != "+" && how != "-" && how != "!" && how != "/") || !Number(w[2], 1, 0x7FFFFFFF, &v)) return false;
    const int32_t id = int32_t(v);
    const DemoTownsperson* p = Townsperson(id);
    if (!p) return false;
    const bool known = Holds(s.friends, id);
    if (how == "!" || how == "/") {
        // The notice mark in front of a friend's row: set or taken off.
        if (!known) {
            SystemLine(p->name + " is not on your friend list.", out);
            return true;
        }
        Forget(s.noticed, id);
        if (how == "!") s.noticed.push_back(id);
        SendFriend(s, id, out);
        SystemLine(how == "!" ? p->name + " is marked on your friend list." : p->name + "'s mark is taken off.", out);
        return true;
    }
    if (how == "+") {
        if (known) {
            SystemLine(p->name + " is on your friend list already.", out);
            return true;
        }
        // A friend made from the blacklist leaves it.
        if (auto b = Blocked(s, id); b != s.blacklist.end()) {
            BlacklistRecord(false, *b, out);
            s.blacklist.erase(b);
        }
        s.friends.push_back(id);
        SendFriend(s, id, out);
        // Townsfolk are always about.
        Payload().U8(kFriendOnline).U32(id).To(kFriendRecord, out);
        SystemLine(p->name + " is now your friend.", out);
        return true;
    }
    if (!known) {
        // The client asks this after blacklisting a friend, whom the blacklist took off already.
        if (Blocked(s, id) == s.blacklist.end()) SystemLine(p->name + " is not on your friend list.", out);
        return true;
    }
    Forget(s.friends, id);
    Forget(s.noticed, id);
    Payload().U8(kFriendGone).U32(id).To(kFriendRecord, out);
    SystemLine(p->name + " is no longer on your friend list.", out);
    return true;
}

bool DemoGame::BlackLine(Character& c, const Variables& vars, const Words& w, const std::string& line, Bytes* out) {
    DemoSocialState& s = c.social;
    StartFriends(s, social_);
    long v = 0;
    if (w.size() < 3 || (w[1] != "+" && w[1] != "-") || !Number(w[2], 1, 0x7FFFFFFF, &v)) return false;
    const int32_t id = int32_t(v);
    const auto b = Blocked(s, id);
    if (w[1] == "-") {
        // "black - ID": off the blacklist.
        if (b == s.blacklist.end()) return true;
        BlacklistRecord(false, *b, out);
        SystemLine(b->name + " is off your blacklist.", out);
        s.blacklist.erase(b);
        return true;
    }
    // "black + ID NAME": a townsperson goes by his own name, anyone else by the one the window knows.
    const DemoTownsperson* p = Townsperson(id);
    const size_t at = line.find(w[2]) + w[2].size() + 1;
    DemoBlocked blocked{id, p ? p->name : at < line.size() ? line.substr(at, kMaxName) : std::string()};
    if (blocked.name.empty() || id == VarInt(vars, "heroid", 0)) return false;
    if (b != s.blacklist.end()) {
        SystemLine(blocked.name + " is on your blacklist already.", out);
    } else if (s.blacklist.size() >= DemoSocialState::kMaxBlacklist) {
        SystemLine("Your blacklist is full.", out);
    } else {
        // A friend put on the blacklist leaves the friend list (the client drops the row itself).
        Forget(s.friends, id);
        Forget(s.noticed, id);
        s.blacklist.push_back(blocked);
        BlacklistRecord(true, blocked, out);
        SystemLine(blocked.name + " is on your blacklist now.", out);
    }
    return true;
}

bool DemoGame::Blacklisted(Character& c, int32_t id) const {
    StartFriends(c.social, social_);
    return Blocked(c.social, id) != c.social.blacklist.end();
}

void DemoGame::StartGuild(Character& c) const {
    DemoSocialState& s = c.social;
    if (s.guild_started) return;
    const DemoGuildKind& kind = social_.guild;
    s.guild_started = true;
    s.guild_rank = kind.rank;
    s.guild_savings = kind.savings;
    s.own_savings = kind.own;
    s.notes[0] = kind.notes[0];
    s.notes[1] = kind.notes[1];
    for (const DemoGuildMember& m : social_.members) s.members.push_back(m.id);
}

namespace {

// What the guild's lists show of a member: the statement's, or a newcomer's,
// with the rank the player gave him.
DemoGuildMember MemberKind(const DemoSocialKinds& kinds, const DemoSocialState& s, int32_t id) {
    DemoGuildMember member{id, "Member", 1, 0};
    for (const DemoGuildMember& m : kinds.members)
        if (m.id == id) member = m;
    if (auto t = s.titles.find(id); t != s.titles.end()) member.title = t->second;
    return member;
}

}  // namespace

void DemoGame::SendLedgerMember(const Character& c, int32_t id, Bytes* out) const {
    const DemoTownsperson* p = Townsperson(id);
    if (!p) return;
    const DemoGuildMember m = MemberKind(social_, c.social, id);
    const auto at = std::find(c.social.members.begin(), c.social.members.end(), id);
    const int order = int(at - c.social.members.begin()) + 1;
    Payload()
        .U8(kOrgMember)
        .U32(id)
        .U32(kOrgTimeBase + 100000 * order)
        .U8(m.online)
        .U32(m.savings)
        .U32(p->level)
        .U8(0)
        .TextN(p->name, 12)
        .TextN(m.title, 19)
        .To(kOrgRecord, out);
}

// The character sheet's guild page: the figures (which empty its lists),
// the player and the members, then (for the applicants' tab) those who ask
// to join.
void DemoGame::SendGuildPage(Character& c, const Variables& vars, bool applicants, Bytes* out) const {
    const DemoSocialState& s = c.social;
    const DemoGuildPage& page = social_.page;
    const int* f = page.figures;
    Payload()
        .U8(kSheetInfo)
        .U8(f[0])
        .U8(f[1])
        .U8(f[2])
        .U32(f[3])
        .U32(f[4])
        .U32(f[5])
        .U32(f[6])
        .U32(f[7])
        .U32(int(s.members.size()) + 1)
        .U32(page.most)
        .TextN(page.name, 12)
        .U8(s.guild_rank)
        .To(kOrgRecord, out);
    auto row = [&](int32_t id, int order, int online, int level, const std::string& name, const std::string& title) {
        Payload()
            .U8(kSheetMember)
            .U32(id)
            .U32(order)
            .U8(online)
            .U32(0)
            .U32(level)
            .U8(0)
            .TextN(name, 12)
            .TextN(title, 16)
            .U16(0)
            .U8(0)
            .To(kOrgRecord, out);
    };
    row(VarInt(vars, "heroid", 0), 1, 1, c.level, VarText(vars, "hero"), kRankTitles[s.guild_rank]);
    for (size_t k = 0; k < s.members.size(); ++k)
        if (const DemoTownsperson* p = Townsperson(s.members[k])) {
            const DemoGuildMember m = MemberKind(social_, s, s.members[k]);
            row(s.members[k], int(k) + 2, m.online, p->level, p->name, m.title);
        }
    for (const auto& [id, p] : social_.people)
        if (applicants && !Holds(s.members, id) && !Holds(s.refused, id))
            Payload().U8(kSheetApplicant).U32(id).U16(p.level).TextN(p.name, 16).U16(0).U8(0).To(kOrgRecord, out);
}

bool DemoGame::OrgLine(Character& c, const Variables& vars, const Words& w, Bytes* out) {
    if (!social_.guild.manager || social_.page.name.empty() || w.size() < 2) return false;
    StartGuild(c);
    DemoSocialState& s = c.social;
    const std::string& what = w[1];
    if (w.size() == 2 && (what == "status" || what == "stutus" || what == "joinlist")) {
        SendGuildPage(c, vars, what == "joinlist", out);
        return true;
    }
    if (w.size() == 2 && what == "note") {
        Payload().U8('P').Textz(s.notes[0]).To(kOrgRecord, out);
        return true;
    }
    if (w.size() == 3 && (what == "appoint" || what == "demise" || what == "info"))
        return RankLine(c, vars, what, w[2], false, out);
    long v = 0;
    const bool invite = what == "invite", accept = what == "accept", refuse = what == "refuse",
               banish = what == "banish";
    if (w.size() != 3 || !(invite || accept || refuse || banish) || !Number(w[2], 1, 0x7FFFFFFF, &v)) return false;
    const int32_t id = int32_t(v);
    const DemoTownsperson* p = Townsperson(id);
    if (!p) return false;
    const bool member = Holds(s.members, id), asked = !member && !Holds(s.refused, id);
    if (s.guild_rank < 5) {
        SystemLine("Only the guild's officers take in or send away members.", out);
    } else if (banish) {
        if (!member) {
            SystemLine(p->name + " is not in the guild.", out);
            return true;
        }
        if (MemberKind(social_, s, id).title == kRankTitles[kLeaderRank]) {
            SystemLine(p->name + " leads the guild.", out);
            return true;
        }
        // Sent away, a townsperson soon asks to come back (the join list).
        s.members.erase(std::find(s.members.begin(), s.members.end(), id));
        Payload().U8(kOrgMemberGone).U32(id).To(kOrgRecord, out);
        SendGuildPage(c, vars, false, out);
        SystemLine(p->name + " leaves the guild.", out);
    } else if (member) {
        SystemLine(p->name + " is in the guild already.", out);
    } else if ((accept || refuse) && !asked) {
        SystemLine(p->name + " has not asked to join.", out);
    } else if (refuse) {
        s.refused.push_back(id);
        SendGuildPage(c, vars, true, out);
        SystemLine("You turn down " + p->name + "'s wish to join.", out);
    } else if (int(s.members.size()) + 1 >= social_.page.most) {
        SystemLine("The guild is full.", out);
    } else {
        s.members.push_back(id);
        const auto was = std::find(s.refused.begin(), s.refused.end(), id);
        if (was != s.refused.end()) s.refused.erase(was);
        SendLedgerMember(c, id, out);
        // The list the player acted from: the applicants' tab, or the members'.
        SendGuildPage(c, vars, !invite, out);
        SystemLine(p->name + (invite ? " accepts your invitation and joins the guild." : " joins the guild."), out);
    }
    return true;
}

// The ledger's member page: the player's rank in its header (which shows the
// ledger's window), then the player and the members.
void DemoGame::SendLedger(Character& c, const Variables& vars, bool header, Bytes* out) const {
    StartGuild(c);
    if (header)
        Payload()
            .U8(kOrgMembers)
            .U32(social_.guild.manager)
            .U8(c.social.guild_rank)
            .TextN(social_.page.name, 12)
            .To(kOrgRecord, out);
    Payload()
        .U8(kOrgMember)
        .U32(VarInt(vars, "heroid", 0))
        .U32(kOrgTimeBase)
        .U8(1)
        .U32(c.social.own_savings)
        .U32(c.level)
        .U8(0)
        .TextN(VarText(vars, "hero"), 12)
        .TextN(kRankTitles[c.social.guild_rank], 19)
        .To(kOrgRecord, out);
    for (int32_t id : c.social.members) SendLedgerMember(c, id, out);
}

bool DemoGame::RankLine(Character& c, const Variables& vars, const std::string& what, const std::string& arg,
                        bool ledger, Bytes* out) {
    DemoSocialState& s = c.social;
    // "appoint" ID.RANK, "demise" ID (the lead handed over), "info" ID (a member's details).
    const size_t dot = what == "appoint" ? arg.find('.') : std::string::npos;
    long v = 0, rank = 0;
    if (!Number(arg.substr(0, dot), 1, 0x7FFFFFFF, &v)) return false;
    if (what == "appoint" && (dot == std::string::npos || !Number(arg.substr(dot + 1), 1, kDeputyRank, &rank)))
        return false;
    const int32_t id = int32_t(v);
    const DemoTownsperson* p = Townsperson(id);
    const bool self = id == VarInt(vars, "heroid", 0);
    if (!p && !self) return false;
    const bool member = p && Holds(s.members, id);
    const DemoGuildMember m = MemberKind(social_, s, id);
    if (what == "info") {
        // The details both guild windows ask for on a right click or under the pointer (the same
        // layout): the figure's sex, what was given and, for the ledger, the member's school; the
        // sheet shows the name there.
        if (!member && !self) return true;
        const int sex = self ? VarInt(vars, "herocloth", 0) / 1000 == 11 ? 2 : 1 : p->portrait / 1000 == 11 ? 2 : 1;
        const std::string name = self ? VarText(vars, "hero") : p->name;
        Payload()
            .U8(ledger ? kLedgerDetail : kSheetDetail)
            .U32(id)
            .U8(sex)
            .U32(self ? s.own_savings : m.savings)
            .U32(0)
            .TextN(ledger ? "Citizen" : name, 8)
            .To(kOrgRecord, out);
        return true;
    }
    const bool leader = m.title == kRankTitles[kLeaderRank];
    if (self) {
        SystemLine("You cannot do that to yourself.", out);
    } else if (!member) {
        SystemLine(p->name + " is not in the guild.", out);
    } else if (what == "demise" && s.guild_rank < kLeaderRank) {
        SystemLine("Only the guild's leader hands over the lead.", out);
    } else if (s.guild_rank < kDeputyRank || (rank == kDeputyRank && s.guild_rank < kLeaderRank)) {
        SystemLine("Only the guild's leaders give that rank.", out);
    } else if (leader) {
        SystemLine(p->name + " leads the guild.", out);
    } else if (what == "appoint") {
        s.titles[id] = kRankTitles[rank];
        // Both windows' lists: the ledger's row is replaced in place, the sheet's page comes anew.
        SendLedgerMember(c, id, out);
        SendGuildPage(c, vars, false, out);
        SystemLine(p->name + " is the guild's " + kRankTitles[rank] + " now.", out);
    } else {
        // The lead handed over: the member leads, the player stays as his deputy.
        s.titles[id] = kRankTitles[kLeaderRank];
        s.guild_rank = kDeputyRank;
        Payload().U8(kRoleGuild).U8(s.guild_rank).Textz(social_.page.name).To(kRoleRecord, out);
        // The ledger's rows are replaced in place; its header only where it is the window in use.
        SendLedger(c, vars, ledger, out);
        SendGuildPage(c, vars, false, out);
        SystemLine(p->name + " leads the guild now; you are its Deputy.", out);
    }
    return true;
}

bool DemoGame::IsSocialCommand(const std::string& word) {
    return word == "friends" || word == "blacklist" || word == "members" || word == "stroll" || word == "stalls" ||
           word == "guildrank";
}

bool DemoGame::SocialCommand(const std::string& character, const Variables& vars, const std::string& word, Bytes* out) {
    if (!IsSocialCommand(word)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    Character& c = Get(character, vars);
    if (word == "friends") {
        // The friend list as the friend window asks for it: every friend, then who is about.
        StartFriends(c.social, social_);
        for (int32_t id : c.social.friends) SendFriend(c.social, id, out);
        for (int32_t id : c.social.friends) Payload().U8(kFriendOnline).U32(id).To(kFriendRecord, out);
    } else if (word == "blacklist") {
        // Each entry taken off and put on again: the client's list keeps no double.
        StartFriends(c.social, social_);
        for (const DemoBlocked& b : c.social.blacklist) {
            BlacklistRecord(false, b, out);
            BlacklistRecord(true, b, out);
        }
    } else if (word == "members") {
        SendLedger(c, vars, true, out);
    } else if (word == "stalls") {
        SendStallSigns(out);
    } else if (word == "guildrank") {
        // The rank as it stands now: a lead handed over leaves the player its deputy.
        if (!social_.guild.manager) return true;
        StartGuild(c);
        Payload().U8(kRoleGuild).U8(c.social.guild_rank).Textz(social_.page.name).To(kRoleRecord, out);
    } else {
        Stroll(c, out);
    }
    return true;
}

std::vector<int32_t> DemoGame::Friends(const std::string& character) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    if (it == characters_.end()) return {};
    DemoSocialState s = it->second.social;
    StartFriends(s, social_);
    return s.friends;
}

std::vector<int32_t> DemoGame::Blacklist(const std::string& character) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    if (it == characters_.end()) return {};
    DemoSocialState s = it->second.social;
    StartFriends(s, social_);
    std::vector<int32_t> ids;
    for (const DemoBlocked& b : s.blacklist) ids.push_back(b.id);
    return ids;
}

std::vector<int32_t> DemoGame::GuildMembers(const std::string& character) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    if (it == characters_.end()) return {};
    Character c = it->second;
    StartGuild(c);
    return c.social.members;
}
