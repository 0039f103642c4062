#include "TestServerDemo.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>

#include <openssl/rand.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using Words = DemoScript::Words;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// Splits a script line into tokens: blanks separate them, double quotes group
// (with \" \\ \n \r \t escapes) and '#' outside quotes ends the line.
bool Tokenize(const std::string& line, Words* out, std::string* error) {
    out->clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i >= line.size() || line[i] == '#' || line[i] == '\r') break;
        std::string token;
        while (i < line.size() && !IsBlank(line[i]) && line[i] != '\r') {
            char c = line[i];
            if (c == '"') {
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    char q = line[i++];
                    if (q == '"') {
                        closed = true;
                        break;
                    }
                    if (q == '\\' && i < line.size()) {
                        char e = line[i++];
                        q = e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
                    }
                    token.push_back(q);
                }
                if (!closed) {
                    *error = "unclosed quote";
                    return false;
                }
            } else {
                token.push_back(c);
                ++i;
            }
        }
        out->push_back(std::move(token));
    }
    return true;
}

bool ParseInt(const std::string& text, long long lo, long long hi, long long* value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    // Decimal (leading zeros allowed) or hexadecimal with 0x.
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    long long v = std::strtoll(text.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
    if (errno != 0 || !end || *end != '\0' || v < lo || v > hi) return false;
    *value = v;
    return true;
}

void PutLe(DemoScript::Bytes& out, unsigned long long v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Cuts a text to at most n bytes without splitting a UTF-8 character.
std::string CutText(const std::string& s, size_t n) {
    if (s.size() <= n) return s;
    size_t end = n;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    return s.substr(0, end);
}

}  // namespace

std::string DemoScript::Expand(const std::string& value, const Words& captures, const Variables& vars) {
    std::string out;
    for (size_t i = 0; i < value.size() && out.size() < kMaxFieldBytes;) {
        char c = value[i];
        if (c != '$' || i + 1 >= value.size()) {
            out.push_back(c);
            ++i;
            continue;
        }
        char n = value[i + 1];
        if (n == '$') {
            out.push_back('$');
            i += 2;
        } else if (n >= '0' && n <= '9') {
            size_t j = i + 1;
            size_t index = 0;
            while (j < value.size() && value[j] >= '0' && value[j] <= '9' && index < 1000)
                index = index * 10 + size_t(value[j++] - '0');
            if (index >= 1 && index <= captures.size()) out += captures[index - 1];
            i = j;
        } else if (IsNameStart(n)) {
            size_t j = i + 1;
            while (j < value.size() && IsNameChar(value[j])) ++j;
            auto it = vars.find(value.substr(i + 1, j - i - 1));
            if (it != vars.end()) out += it->second;
            i = j;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    if (out.size() > kMaxFieldBytes) out = CutText(out, kMaxFieldBytes);
    return out;
}

bool DemoScript::Match(const std::string& pattern, const std::string& line, Words* captures) {
    // Wildcard match with backtracking on the last star only: linear in practice,
    // at most pattern x line steps.
    std::vector<std::pair<size_t, size_t>> spans;
    size_t p = 0, l = 0;
    size_t star_p = std::string::npos, star_l = 0;
    while (l < line.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            if (spans.size() >= kMaxCaptures) return false;
            spans.push_back({l, l});
            star_p = p++;
            star_l = l;
        } else if (p < pattern.size() && pattern[p] == line[l]) {
            ++p;
            ++l;
        } else if (star_p != std::string::npos && !IsBlank(line[star_l])) {
            ++star_l;
            spans.back().second = star_l;
            p = star_p + 1;
            l = star_l;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        if (spans.size() >= kMaxCaptures) return false;
        spans.push_back({l, l});
        ++p;
    }
    if (p != pattern.size()) return false;
    if (captures) {
        captures->clear();
        for (auto [a, b] : spans) captures->push_back(line.substr(a, b - a));
    }
    return true;
}

bool DemoScript::BuildRecord(const Step& step, const Words& captures, const Variables& vars, Bytes* out,
                             std::string* error) {
    Bytes payload;
    for (const std::string& field : step.args) {
        size_t colon = field.find(':');
        std::string kind = field.substr(0, colon);
        std::string value =
            colon == std::string::npos ? std::string() : Expand(field.substr(colon + 1), captures, vars);
        auto bad = [&](const char* why) {
            *error = "line " + std::to_string(step.line) + ": field '" + field + "': " + why;
            return false;
        };
        struct Num {
            const char* name;
            int bytes;
            long long lo, hi;
        };
        static const Num nums[] = {
            {"u8", 1, -128, 255},
            {"s8", 1, -128, 255},
            {"u16", 2, -32768, 65535},
            {"s16", 2, -32768, 65535},
            {"u32", 4, -2147483648LL, 4294967295LL},
            {"s32", 4, -2147483648LL, 4294967295LL},
        };
        bool done = false;
        for (const Num& n : nums) {
            if (kind != n.name) continue;
            long long v = 0;
            if (!ParseInt(value, n.lo, n.hi, &v)) return bad("not a number that fits");
            PutLe(payload, static_cast<unsigned long long>(v), n.bytes);
            done = true;
        }
        if (done) {
        } else if (kind == "time" && colon == std::string::npos) {
            PutLe(payload, static_cast<unsigned long long>(std::time(nullptr)), 4);
        } else if (kind == "text") {
            payload.insert(payload.end(), value.begin(), value.end());
        } else if (kind == "textz") {
            payload.insert(payload.end(), value.begin(), value.end());
            payload.push_back(0);
        } else if (kind.rfind("text", 0) == 0 && kind.size() > 4) {
            long long width = 0;
            if (!ParseInt(kind.substr(4), 1, static_cast<long long>(kMaxFieldBytes), &width))
                return bad("text width out of range");
            std::string cut = CutText(value, size_t(width));
            payload.insert(payload.end(), cut.begin(), cut.end());
            payload.insert(payload.end(), size_t(width) - cut.size(), 0);
        } else if (kind == "hex") {
            if (value.size() % 2 != 0) return bad("odd number of digits");
            for (char c : value)
                if (!std::isxdigit(static_cast<unsigned char>(c))) return bad("not a hex digit");
            Bytes b = TestServer::FromHex(value);
            payload.insert(payload.end(), b.begin(), b.end());
        } else if (kind == "zero" || kind == "rand") {
            long long n = 0;
            if (!ParseInt(value, 0, static_cast<long long>(kMaxFieldBytes), &n)) return bad("count out of range");
            Bytes b(size_t(n), 0);
            if (kind == "rand" && n > 0 && RAND_bytes(b.data(), int(n)) != 1) return bad("no random bytes");
            payload.insert(payload.end(), b.begin(), b.end());
        } else {
            return bad("unknown field kind");
        }
        if (payload.size() > 0xFFFF) return bad("record too long");
    }
    if (step.type < 0 || step.type > 255) {
        *error = "line " + std::to_string(step.line) + ": record type out of range";
        return false;
    }
    *out = step.kind == Step::Send ? TestServer::ShortRecord(uint8_t(step.type), payload)
                                   : TestServer::LongRecord(uint8_t(step.type), payload);
    if (out->empty()) {
        *error = "line " + std::to_string(step.line) + ": record too long for its form (" +
                 std::to_string(payload.size()) + " bytes)";
        return false;
    }
    return true;
}

bool DemoScript::Parse(const std::string& text, std::string* error) {
    blocks_.clear();
    initial_.clear();
    items_.clear();
    shops_.clear();
    heroes_ = {};
    std::string unused;
    if (!error) error = &unused;
    if (text.size() > kMaxText) {
        *error = "script too long";
        return false;
    }
    size_t steps = 0;
    int number = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        auto fail = [&](const std::string& why) {
            *error = "line " + std::to_string(number) + ": " + why;
            blocks_.clear();
            return false;
        };
        if (line.size() > kMaxLineLength) return fail("line too long");
        Words t;
        std::string why;
        if (!Tokenize(line, &t, &why)) return fail(why);
        if (t.empty()) continue;
        const std::string& word = t[0];
        long long v = 0, map = 0;
        if (word == "on" || word == "every") {
            if (blocks_.size() >= kMaxBlocks) return fail("too many blocks");
            Block b;
            b.line = number;
            if (word == "on" && t.size() == 2 && t[1] == "connect") {
                b.trigger = Block::Connect;
            } else if (word == "on" && t.size() == 3 && t[1] == "call") {
                b.trigger = Block::Called;
                b.pattern = t[2];
            } else if (word == "on" && t.size() == 3 && t[1] == "line") {
                b.trigger = Block::Line;
                b.pattern = t[2];
                if (b.pattern.empty()) return fail("empty pattern");
            } else if (word == "every" && t.size() >= 2 && t.size() <= 4 &&
                       ParseInt(t[1], kMinPeriodMs, kMaxWaitMs, &v) &&
                       (t.size() < 4 || ParseInt(t[3], 1, 32767, &map))) {
                b.trigger = Block::Every;
                b.period_ms = int(v);
                if (t.size() >= 3) b.state = t[2];
                if (t.size() == 4) b.map = std::to_string(map);
            } else {
                return fail("expected 'on connect', 'on line \"PATTERN\"', 'on call NAME' or 'every MS [STATE [MAP]]'");
            }
            b.phases.emplace_back();
            blocks_.push_back(std::move(b));
            continue;
        }
        if (word == "item" && blocks_.empty()) {
            // item NUMBER "NAME" ICON KIND QUALITY LEVEL WORN PRICE ["DESCRIPTION" [LIFE [ATTACK DEFENCE]]]
            long long n[6] = {}, life = 0, attack = 0, defence = 0;
            static const long long kHigh[6] = {32767, 255, 255, 255, 10, 1000000};
            bool ok =
                t.size() >= 9 && t.size() <= 13 && t.size() != 12 && ParseInt(t[1], 1, 1000000, &v) && !t[2].empty();
            for (int i = 0; ok && i < 6; ++i) ok = ParseInt(t[3 + i], 0, kHigh[i], &n[i]);
            if (ok && t.size() >= 11) ok = ParseInt(t[10], 0, 30000, &life);
            if (ok && t.size() == 13) ok = ParseInt(t[11], 0, 1000, &attack) && ParseInt(t[12], 0, 1000, &defence);
            if (!ok)
                return fail(
                    "expected 'item NUMBER \"NAME\" ICON KIND QUALITY LEVEL WORN PRICE [\"DESCRIPTION\" [LIFE "
                    "[ATTACK DEFENCE]]]'");
            if (items_.size() >= kMaxItems) return fail("too many items");
            DemoGame::ItemKind kind{
                CutText(t[2], 31), int(n[0]), int(n[1]), int(n[2]),
                int(n[3]),         int(n[4]), int(n[5]), t.size() >= 10 ? CutText(t[9], kMaxItemDesc) : std::string(),
                int(life)};
            kind.attack = int(attack);
            kind.defence = int(defence);
            items_[int(v)] = kind;
            continue;
        }
        if (word == "shop" && blocks_.empty()) {
            // shop KEEPER NUMBER... (the goods rows in order)
            if (t.size() < 3 || t.size() > 2 + size_t(DemoGame::kShopRows) || !ParseInt(t[1], 1, 0x7FFFFFFF, &v))
                return fail("expected 'shop KEEPER ITEM...' with 1 to 20 items");
            std::vector<int> goods;
            for (size_t i = 2; i < t.size(); ++i) {
                long long g = 0;
                if (!ParseInt(t[i], 1, 1000000, &g) || !items_.count(int(g))) return fail("no item " + t[i]);
                goods.push_back(int(g));
            }
            shops_[int32_t(v)] = std::move(goods);
            continue;
        }
        if (word == "monster" && blocks_.empty()) {
            // monster ID "NAME" MODEL X Y LIFE DAMAGE EXP DROP [MAP]
            long long n[8] = {0, 0, 0, 0, 0, 0, 0, DemoGame::kFirstMap};
            static const long long kHigh[8] = {32767, 32767, 32767, 1000000, 30000, 1000000, 1000000, 999};
            bool ok = (t.size() == 10 || t.size() == 11) && ParseInt(t[1], 1, 0x7FFFFFFF, &v) && !t[2].empty();
            for (int i = 0; ok && i + 3 < int(t.size()); ++i)
                ok = ParseInt(t[3 + i], i == 3 || i == 7 ? 1 : 0, kHigh[i], &n[i]);
            if (!ok) return fail("expected 'monster ID \"NAME\" MODEL X Y LIFE DAMAGE EXP DROP [MAP]'");
            if (n[6] && !items_.count(int(n[6]))) return fail("no item " + t[9]);
            if (monsters_.size() >= kMaxMonsters) return fail("too many monsters");
            monsters_[int32_t(v)] = DemoGame::MonsterKind{CutText(t[2], 31), int(n[0]), int(n[1]), int(n[2]), int(n[3]),
                                                          int(n[4]),         int(n[5]), int(n[6]), int(n[7])};
            continue;
        }
        if (word == "gate" && blocks_.empty()) {
            // gate MAP X Y TO TO_X TO_Y
            long long n[6] = {};
            bool ok = t.size() == 7;
            for (int i = 0; ok && i < 6; ++i) ok = ParseInt(t[1 + i], i % 3 ? 0 : 1, i % 3 ? 32767 : 999, &n[i]);
            if (!ok) return fail("expected 'gate MAP X Y TO TO_X TO_Y'");
            if (gates_.size() >= kMaxGates) return fail("too many gates");
            gates_.push_back({int(n[0]), int(n[1]), int(n[2]), int(n[3]), int(n[4]), int(n[5])});
            continue;
        }
        if (word == "quest" && blocks_.empty()) {
            // quest NUMBER GIVER COUNT GOLD EXP "TITLE" "GOAL" "TEXT"
            long long n[4] = {};
            static const long long kHigh[4] = {0x7FFFFFFF, 1000, 1000000, 1000000};
            bool ok = t.size() == 9 && ParseInt(t[1], 1, 32767, &v);
            for (int i = 0; ok && i < 4; ++i) ok = ParseInt(t[2 + i], i == 1 ? 1 : 0, kHigh[i], &n[i]);
            if (!ok || t[6].empty())
                return fail("expected 'quest NUMBER GIVER COUNT GOLD EXP \"TITLE\" \"GOAL\" \"TEXT\"'");
            if (quests_.size() >= kMaxQuests) return fail("too many quests");
            quests_[int(v)] = DemoGame::QuestKind{int32_t(n[0]),     int(n[1]),         int(n[2]),         int(n[3]),
                                                  CutText(t[6], 60), CutText(t[7], 60), CutText(t[8], 200)};
            continue;
        }
        if (blocks_.empty()) {
            const int social = ParseSocialStatement(
                t,
                [this](int n) {
                    auto item = items_.find(n);
                    return item == items_.end() ? -1 : item->second.worn;
                },
                &social_, &why);
            if (social == 0) return fail(why);
            if (social == 1) continue;
            const int pet = ParsePetStatement(t, &pets_, &why);
            if (pet == 0) return fail(why);
            if (pet == 1) continue;
            const int craft = ParseCraftStatement(
                t, [this](int n) { return items_.count(n) > 0; }, &craft_, &why);
            if (craft == 0) return fail(why);
            if (craft == 1) continue;
            const int hero = ParseHeroStatement(t, &heroes_, &why);
            if (hero == 0) return fail(why);
            if (hero == 1) continue;
        }
        if (word == "skill" && blocks_.empty()) {
            // skill ID "NAME" "GROUP NAME" TEACHER DAMAGE COOLDOWN "TEXT" [LESSON]
            long long n[3] = {};
            static const long long kHigh[3] = {0x7FFFFFFF, 1000000, 3600};
            bool ok = (t.size() == 8 || (t.size() == 9 && !t[8].empty())) && ParseInt(t[1], 1000, 65534, &v) &&
                      !t[2].empty() && !t[3].empty();
            for (int i = 0; ok && i < 3; ++i) ok = ParseInt(t[4 + i], i == 0 ? 1 : 0, kHigh[i], &n[i]);
            if (!ok)
                return fail("expected 'skill ID \"NAME\" \"GROUP NAME\" TEACHER DAMAGE COOLDOWN \"TEXT\" [LESSON]'");
            if (skills_.size() >= kMaxSkills) return fail("too many skills");
            skills_[int(v)] = DemoGame::SkillKind{CutText(t[2], 19),
                                                  CutText(t[3], 60),
                                                  CutText(t[7], 240),
                                                  int32_t(n[0]),
                                                  int(n[1]),
                                                  int(n[2]),
                                                  t.size() == 9 ? CutText(t[8], 20) : "learn"};
            continue;
        }
        if (word == "mall" && blocks_.empty()) {
            // mall CATEGORY KEY ITEM PRICE "TEXT"
            long long n[4] = {};
            static const long long kLow[4] = {1, 0, 1, 0}, kHigh[4] = {255, 255, 1000000, 100000000};
            bool ok = t.size() == 6;
            for (int i = 0; ok && i < 4; ++i) ok = ParseInt(t[1 + i], kLow[i], kHigh[i], &n[i]);
            if (!ok) return fail("expected 'mall CATEGORY KEY ITEM PRICE \"TEXT\"'");
            if (!items_.count(int(n[2]))) return fail("no item " + t[3]);
            if (mall_.size() >= kMaxMallGoods) return fail("too many mall goods");
            mall_.push_back({int(n[0]), int(n[1]), int(n[2]), int(n[3]), CutText(t[5], 180)});
            continue;
        }
        if (word == "set" && blocks_.empty()) {
            if (t.size() != 3 || t[1].empty() || !IsNameStart(t[1][0])) return fail("expected 'set NAME VALUE'");
            if (initial_.size() >= kMaxVariables) return fail("too many variables");
            initial_[t[1]] = CutText(t[2], kMaxValueLength);
            continue;
        }
        if (blocks_.empty()) return fail("'" + word + "' outside a block");
        if (++steps > kMaxSteps) return fail("too many steps");
        Block& b = blocks_.back();
        if (word == "next") {
            if (b.trigger != Block::Every || t.size() != 1) return fail("'next' belongs to 'every' blocks");
            b.phases.emplace_back();
            continue;
        }
        Step s;
        s.line = number;
        if (word == "send" || word == "long") {
            s.kind = word == "send" ? Step::Send : Step::Long;
            if (t.size() < 2 || !ParseInt(t[1], 0, 255, &v)) return fail("expected a record type 0..255");
            if (t.size() - 2 > kMaxFields) return fail("too many fields");
            s.type = int(v);
            s.args.assign(t.begin() + 2, t.end());
            // Check the notation now; fields with $ references are checked when sent.
            Step one = s;
            for (const std::string& f : s.args) {
                if (f.find('$') != std::string::npos) continue;
                one.args = {f};
                Bytes probe;
                if (!BuildRecord(one, {}, {}, &probe, &why)) return fail(why.substr(why.find(": ") + 2));
            }
        } else if (word == "wait") {
            if (t.size() != 2 || !ParseInt(t[1], 0, kMaxWaitMs, &v)) return fail("expected 'wait MS'");
            s.kind = Step::Wait;
            s.ms = int(v);
        } else if (word == "state") {
            if (t.size() != 2) return fail("expected 'state NAME'");
            s.kind = Step::State;
            s.args = {t[1]};
        } else if (word == "set") {
            if (t.size() != 3 || t[1].empty() || !IsNameStart(t[1][0])) return fail("expected 'set NAME VALUE'");
            s.kind = Step::Set;
            s.args = {t[1], t[2]};
        } else if (word == "call") {
            if (t.size() != 2) return fail("expected 'call NAME'");
            s.kind = Step::Call;
            s.args = {t[1]};
        } else if (word == "game") {
            const bool plain = t.size() == 2 && (t[1] == "enter" || t[1] == "actors" || t[1] == "wander" ||
                                                 t[1] == "heroes" || DemoGame::IsSocialCommand(t[1]));
            const bool keeper =
                t.size() == 3 && (t[1] == "shop" || t[1] == "storage" || t[1] == "hero" || t[1] == "give");
            const bool create = t.size() == 7 && t[1] == "create";
            if (!plain && !keeper && !create)
                return fail(
                    "expected 'game enter', 'game actors', 'game wander', 'game heroes', 'game hero SLOT', 'game "
                    "create NAME FIGURE "
                    "FACE HAIR SLOT', 'game friends', 'game members', 'game stroll', 'game shop KEEPER', 'game "
                    "storage KEEPER' or 'game give ITEM'");
            s.kind = Step::Game;
            s.args.assign(t.begin() + 1, t.end());
        } else if (word == "close") {
            if (t.size() != 1) return fail("'close' takes nothing");
            s.kind = Step::Close;
        } else {
            return fail("unknown step '" + word + "'");
        }
        b.phases.back().push_back(std::move(s));
    }
    // Each hero's first entry has its block.
    std::vector<std::string> starts;
    for (const DemoHero& h : heroes_.heroes) starts.push_back(h.start);
    if (!heroes_.fresh.start.empty()) starts.push_back(heroes_.fresh.start);
    for (const std::string& start : starts) {
        const bool found = std::any_of(blocks_.begin(), blocks_.end(), [&](const Block& b) {
            return b.trigger == Block::Called && b.pattern == start;
        });
        if (!found) {
            *error = "no block 'on call " + start + "' for a hero's first entry";
            blocks_.clear();
            return false;
        }
    }
    return true;
}

struct DemoServer::Session {
    TestServer link;
    std::string account;  // "" until the login line names one
    std::string state;
    bool halted = false;  // the running block was ended by a refusal
};

namespace {

// The names a player may not give a new hero: the townsfolk's.
std::vector<std::string> TownsfolkNames(const DemoScript& script) {
    std::vector<std::string> names;
    for (const auto& [id, person] : script.Social().people) names.push_back(person.name);
    return names;
}

}  // namespace

DemoServer::DemoServer(const DemoScript& script, std::ostream& log)
    : script_(script),
      log_(log),
      game_(script.Items(), script.Shops(), script.Monsters(), script.Quests()),
      heroes_(script.Heroes(), TownsfolkNames(script)) {
    game_.SetSkills(script.Skills());
    game_.SetMall(script.Mall());
    game_.SetPets(script.Pets());
    accounts_[""] = script.InitialVariables();
    game_.SetSocial(script.Social());
    game_.SetCraft(script.Craft());
    game_.SetGates(script.Gates());
}

DemoServer::~DemoServer() = default;

DemoScript::Variables DemoServer::Variables(const std::string& account) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = accounts_.find(account);
    return it == accounts_.end() ? DemoScript::Variables{} : it->second;
}

void DemoServer::Log(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    log_ << line << std::endl;
}

// The game state belongs to a character: the account and the character's id.
std::string DemoServer::Character(const Session& session) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto& vars = accounts_[session.account];
    auto id = vars.find("heroid");
    return session.account + "/" + (id == vars.end() ? std::string() : id->second);
}

namespace {

// The client's lines in the log: the password field of a login line is hidden.
std::string ForLog(const std::string& line) {
    if (line.rfind("LOGIN", 0) != 0) return line;
    std::string out;
    size_t word = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (i > 0 && line[i] == ' ' && line[i - 1] != ' ') ++word;
        out.push_back(word == 2 && line[i] != ' ' ? '*' : line[i]);
    }
    return out;
}

// The log lines of the short records in `bytes` from `from` on, as the script's
// own records are logged.
std::vector<std::string> RecordLog(const DemoScript::Bytes& bytes, size_t from) {
    std::vector<std::string> lines;
    for (size_t i = from; i + 1 < bytes.size() && bytes[i] != 0;) {
        const size_t size = size_t(bytes[i]) + 1;
        lines.push_back("-> record " + std::to_string(bytes[i + 1]) + " (" + std::to_string(size) + " bytes)");
        i += size;
    }
    return lines;
}

bool SleepUnlessStopped(int ms, const std::atomic<bool>& stop) {
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < deadline) {
        if (stop.load()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !stop.load();
}

}  // namespace

bool DemoServer::RunSteps(Session& session, const std::vector<DemoScript::Step>& steps,
                          const DemoScript::Words& captures, const std::atomic<bool>& stop, int depth) {
    using Step = DemoScript::Step;
    if (depth == 0) session.halted = false;
    // Records of consecutive send steps go out in one write, so that a client
    // gets a whole answer at once.
    DemoScript::Bytes pending;
    std::vector<std::string> pendingLog;
    auto flush = [&]() {
        if (pending.empty()) return true;
        const bool ok = SendLogged(session.link, pending, pendingLog);
        pending.clear();
        pendingLog.clear();
        return ok;
    };
    for (const Step& s : steps) {
        if (s.kind != Step::Send && s.kind != Step::Long && s.kind != Step::Game && !flush()) return false;
        switch (s.kind) {
            case Step::Send:
            case Step::Long: {
                DemoScript::Bytes rec;
                std::string error;
                bool built = false;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    built = DemoScript::BuildRecord(s, captures, accounts_[session.account], &rec, &error);
                }
                if (!built) {
                    Log("script: " + error + " (not sent)");
                    break;
                }
                pending.insert(pending.end(), rec.begin(), rec.end());
                pendingLog.push_back("-> record " + std::to_string(s.type) + " (" + std::to_string(rec.size()) +
                                     " bytes)");
                break;
            }
            case Step::Game: {
                const size_t before_hero = pending.size();
                if (HeroStep(session, s, captures, &pending)) {
                    for (std::string& l : RecordLog(pending, before_hero)) pendingLog.push_back(std::move(l));
                    if (session.halted) return flush();
                    break;
                }
                const std::string who = Character(session);
                const DemoScript::Variables vars = Variables(session.account);
                const size_t before = pending.size();
                if (s.args[0] == "enter") {
                    game_.Enter(who, vars, &pending);
                } else if (s.args[0] == "actors") {
                    game_.Actors(who, vars, &pending);
                } else if (s.args[0] == "wander") {
                    game_.Wander(who, &pending);
                } else if (game_.SocialCommand(who, vars, s.args[0], &pending)) {
                } else {
                    long long keeper = 0;
                    if (!ParseInt(DemoScript::Expand(s.args[1], captures, vars), 1, 0x7FFFFFFF, &keeper))
                        Log("script: line " + std::to_string(s.line) + ": no keeper id");
                    else if (s.args[0] == "give")
                        game_.Award(who, vars, int(keeper), &pending);
                    else if (s.args[0] == "shop")
                        game_.OpenShop(who, vars, int32_t(keeper), &pending);
                    else
                        game_.OpenStorage(who, vars, int32_t(keeper), &pending);
                }
                for (std::string& l : RecordLog(pending, before)) pendingLog.push_back(std::move(l));
                break;
            }
            case Step::Wait:
                if (!SleepUnlessStopped(s.ms, stop)) return false;
                break;
            case Step::State:
                session.state = s.args[0];
                Log("state " + session.state);
                break;
            case Step::Set: {
                std::lock_guard<std::mutex> lock(mutex_);
                auto& vars = accounts_[session.account];
                std::string value =
                    DemoScript::Expand(s.args[1], captures, vars).substr(0, DemoScript::kMaxValueLength);
                if (vars.count(s.args[0]) || vars.size() < DemoScript::kMaxVariables) vars[s.args[0]] = value;
                break;
            }
            case Step::Call: {
                if (depth >= DemoScript::kMaxCallDepth) {
                    Log("script: line " + std::to_string(s.line) + ": calls nested too deep");
                    break;
                }
                const std::string name = DemoScript::Expand(s.args[0], captures, Variables(session.account));
                bool found = false;
                for (const auto& b : script_.Blocks()) {
                    if (b.trigger != DemoScript::Block::Called || b.pattern != name) continue;
                    found = true;
                    if (!RunSteps(session, b.phases[0], captures, stop, depth + 1)) return false;
                    break;
                }
                if (!found) Log("script: line " + std::to_string(s.line) + ": no block '" + name + "'");
                if (session.halted) return flush();
                break;
            }
            case Step::Close: Log("closing the connection"); return false;
        }
    }
    return flush();
}

bool DemoServer::SendLogged(TestServer& link, const DemoScript::Bytes& records, const std::vector<std::string>& lines) {
    for (const std::string& l : lines) Log(l);
    const bool ok = link.SendRecords(records);
    if (!ok) Log("sending failed: the connection ends");
    return ok;
}

bool DemoServer::RunCalled(Session& session, const std::string& name, const std::atomic<bool>& stop) {
    for (const DemoScript::Block& b : script_.Blocks())
        if (b.trigger == DemoScript::Block::Called && b.pattern == name)
            return RunSteps(session, b.phases[0], {}, stop);
    return true;
}

bool DemoServer::HeroStep(Session& session, const DemoScript::Step& step, const DemoScript::Words& captures,
                          DemoScript::Bytes* out) {
    const std::string& what = step.args[0];
    if (what != "heroes" && what != "hero" && what != "create") return false;
    DemoScript::Variables vars = Variables(session.account);
    // The numbers after the name of a creation, the slot of a slot login.
    std::vector<long long> n;
    for (size_t i = what == "create" ? 2 : 1; i < step.args.size(); ++i) {
        long long v = 0;
        // A number the client mangled counts as none (-1: no slot, no look).
        n.push_back(ParseInt(DemoScript::Expand(step.args[i], captures, vars), -1000000, 1000000, &v) ? v : -1);
    }
    auto list = [&] {
        for (const DemoHero& h : heroes_.List(session.account)) {
            const int level = game_.Level(session.account + "/" + std::to_string(h.id));
            DemoHeroes::ListRecord(h, level > 0 ? level : h.level, out);
        }
    };
    auto refuse = [&](DemoHeroes::Refusal why) {
        DemoHeroes::RefusalRecords(why, out);
        Log(std::string("refused: ") + DemoHeroes::Notice(why));
        session.halted = true;
    };
    if (what == "heroes") {
        list();
    } else if (what == "create") {
        const std::string name = DemoScript::Expand(step.args[1], captures, vars);
        DemoHero made;
        const DemoHeroes::Refusal why =
            heroes_.Create(session.account, name, int(n[0]), int(n[1]), int(n[2]), int(n[3]), &made);
        if (why != DemoHeroes::Refusal::None) {
            refuse(why);
            return true;
        }
        Log("hero " + std::to_string(made.id) + " made in slot " + std::to_string(made.slot));
        TestServer::Bytes accepted = TestServer::ShortRecord(73, {2});
        out->insert(out->end(), accepted.begin(), accepted.end());
        list();
    } else {
        const std::optional<DemoHero> hero = heroes_.Find(session.account, int(n[0]));
        if (!hero) {
            refuse(DemoHeroes::Refusal::NoHero);
            return true;
        }
        // Where he last stood, or (on his first entry and after a fall) the
        // script's place for newcomers.
        int x = 0, y = 0, map = DemoGame::kFirstMap;
        const bool stood = game_.Place(session.account + "/" + std::to_string(hero->id), &x, &y, &map);
        std::lock_guard<std::mutex> lock(mutex_);
        DemoScript::Variables& v = accounts_[session.account];
        v["hero"] = hero->name;
        v["heroid"] = std::to_string(hero->id);
        v["herocloth"] = std::to_string(hero->cloth);
        v["herohair"] = std::to_string(hero->hair);
        v["heroface"] = std::to_string(hero->face);
        v["herolevel"] = std::to_string(hero->level);
        v["herostart"] = hero->start;
        if (stood) {
            v["herox"] = std::to_string(x);
            v["heroy"] = std::to_string(y);
        } else if (v.count("townx") && v.count("towny")) {
            v["herox"] = v["townx"];
            v["heroy"] = v["towny"];
        }
        v["heromap"] = std::to_string(stood ? map : DemoGame::kFirstMap);
    }
    return true;
}

namespace {

// The account a login line names ("LOGIN ACCOUNT ..."), or "" for other lines.
std::string LoginAccount(const std::string& line) {
    if (line.rfind("LOGIN ", 0) != 0) return {};
    const size_t start = line.find_first_not_of(' ', 6);
    if (start == std::string::npos) return {};
    const size_t end = line.find(' ', start);
    return line.substr(start, std::min<size_t>(end == std::string::npos ? line.size() : end - start, 64));
}

}  // namespace

bool DemoServer::Serve(Session& session, const std::atomic<bool>& stop) {
    using Block = DemoScript::Block;
    TestServer& link = session.link;
    Log("client connected");
    if (!link.Handshake(1)) {
        Log("key exchange failed");
        link.CloseClient();
        return false;
    }
    // Only the lines are kept: a long visit must not grow the server.
    link.KeepWire(false);
    link.StartReader();
    const auto& blocks = script_.Blocks();
    struct Timer {
        Clock::time_point due;
        size_t phase = 0;
    };
    std::vector<Timer> timers(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i)
        timers[i].due = Clock::now() + std::chrono::milliseconds(blocks[i].period_ms);

    bool open = true;
    for (const Block& b : blocks)
        if (open && b.trigger == Block::Connect) open = RunSteps(session, b.phases[0], {}, stop);

    while (open && !stop.load()) {
        for (std::string& line : link.TakeLines()) {
            if (!open) break;
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            Log("<- " + ForLog(line));
            const std::string account = LoginAccount(line);
            if (!account.empty()) {
                std::lock_guard<std::mutex> lock(mutex_);
                // Each account starts from the script's variables.
                if (!accounts_.count(account) && accounts_.size() < kMaxAccounts)
                    accounts_[account] = script_.InitialVariables();
                if (accounts_.count(account)) session.account = account;
            }
            // The game rules first: they change the character's state.
            DemoScript::Bytes answer;
            // A line the rules leave to the script can still have records of
            // its own first (monsters coming into sight of a walk).
            const bool taken =
                !session.state.empty() && game_.OnLine(Character(session), Variables(session.account), line, &answer);
            if (!answer.empty()) open = SendLogged(link, answer, RecordLog(answer, 0));
            if (!taken && open) {
                DemoScript::Words captures;
                for (const Block& b : blocks) {
                    if (b.trigger != Block::Line || !DemoScript::Match(b.pattern, line, &captures)) continue;
                    open = RunSteps(session, b.phases[0], captures, stop);
                    break;
                }
            }
            // A walk through a gate: the hero stands on the other map now, and
            // the script shows it before the next line is read.
            int map = 0, x = 0, y = 0;
            if (open && session.state == "world" && game_.TakeCrossing(Character(session), &map, &x, &y)) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    DemoScript::Variables& v = accounts_[session.account];
                    v["heromap"] = std::to_string(map);
                    v["herox"] = std::to_string(x);
                    v["heroy"] = std::to_string(y);
                }
                Log("through a gate to map " + std::to_string(map));
                open = RunCalled(session, "gate", stop);
            }
        }
        // The fights go on between the player's lines.
        if (open && session.state == "world") {
            DemoScript::Bytes fight;
            const bool revive = game_.Tick(Character(session), Variables(session.account), &fight);
            open = fight.empty() || SendLogged(link, fight, RecordLog(fight, 0));
            // The fallen player gets up: the script shows the scene again.
            if (open && revive) open = RunCalled(session, "revive", stop);
        }
        auto now = Clock::now();
        for (size_t i = 0; open && i < blocks.size(); ++i) {
            const Block& b = blocks[i];
            if (b.trigger != Block::Every || now < timers[i].due) continue;
            timers[i].due = now + std::chrono::milliseconds(b.period_ms);
            if (!b.state.empty() && b.state != session.state) continue;
            if (!b.map.empty()) {
                const DemoScript::Variables vars = Variables(session.account);
                const auto hero_map = vars.find("heromap");
                if (hero_map == vars.end() || hero_map->second != b.map) continue;
            }
            open = RunSteps(session, b.phases[timers[i].phase], {}, stop);
            timers[i].phase = (timers[i].phase + 1) % b.phases.size();
        }
        if (!open || link.WaitClientClosed(0)) break;
        link.WaitLines(1, 20);
    }
    link.CloseClient();
    Log("client gone");
    return true;
}

bool DemoServer::ServeOne(int accept_ms, const std::atomic<bool>& stop) {
    const int fd = listener_.AcceptConnection(accept_ms);
    if (fd < 0) return false;
    Session session;
    session.link.Adopt(fd);
    ++clients_;
    const bool served = Serve(session, stop);
    --clients_;
    return served;
}

void DemoServer::Serve(const std::atomic<bool>& stop) {
    struct Running {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Running> running;
    auto reap = [&](bool all) {
        for (auto it = running.begin(); it != running.end();) {
            if (all || it->done->load()) {
                it->thread.join();
                it = running.erase(it);
            } else {
                ++it;
            }
        }
    };
    while (!stop.load()) {
        const int fd = listener_.AcceptConnection(200);
        reap(false);
        if (fd < 0) continue;
        if (running.size() >= kMaxClients) {
            Log("too many clients: one refused");
            ::close(fd);
            continue;
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        ++clients_;
        running.push_back({std::thread([this, fd, done, &stop] {
                               Session session;
                               session.link.Adopt(fd);
                               Serve(session, stop);
                               --clients_;
                               done->store(true);
                           }),
                           done});
    }
    reap(true);
}
