#include "DemoGame.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>

#include "DemoWire.h"

using namespace demo_wire;

namespace {

// A hero's figures grow with his level: one of level 12 has the figures given
// for him (500 life, attack 55 and so on), one of level 1 about a quarter.
constexpr int kLevelLife = 500, kFiguresLevel = 12, kLevelOffset = 3;
int LevelFigure(int atLevelTwelve, int level) {
    level = std::clamp(level, 1, 999);
    return std::max(1, int(int64_t(atLevelTwelve) * (level + kLevelOffset) / (kFiguresLevel + kLevelOffset)));
}
// Each point of Body above a new hero's brings this much life.
constexpr int kStartBody = 12, kLifePerBody = 10;
int BodyLife(const int (&talents)[5]) { return kLifePerBody * std::max(0, talents[0] - kStartBody); }

}  // namespace

DemoGame::DemoGame(std::map<int, ItemKind> items, std::map<int32_t, std::vector<int>> shops,
                   std::map<int32_t, MonsterKind> monsters, std::map<int, QuestKind> quests)
    : items_(std::move(items)), shops_(std::move(shops)), monsters_(std::move(monsters)), quests_(std::move(quests)) {}

void DemoGame::SetClock(std::function<int64_t()> clock) {
    std::lock_guard<std::mutex> lock(mutex_);
    clock_ = std::move(clock);
}

int64_t DemoGame::Now() const {
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const DemoGame::ItemKind* DemoGame::Kind(int number) const {
    auto it = items_.find(number);
    return it == items_.end() ? nullptr : &it->second;
}

DemoGame::Character& DemoGame::Get(const std::string& name, const Variables& vars) {
    auto it = characters_.find(name);
    if (it == characters_.end()) {
        // A server that very many names have visited forgets one of them
        // rather than grow without bound; the demo has a handful.
        if (characters_.size() >= size_t(kMaxCharacters)) characters_.erase(characters_.begin());
        it = characters_.emplace(name, Character{}).first;
    }
    Character& c = it->second;
    if (!c.started) {
        c.started = true;
        c.level = std::max(1, VarInt(vars, "herolevel", 1));
        c.cash = VarInt(vars, "herocash", 0);
        c.savings = VarInt(vars, "herosavings", 0);
        c.exp = VarInt(vars, "heroexp", 0);
        c.need = std::max(1, VarInt(vars, "heroneed", 100 * c.level * c.level));
        c.max_life = std::max(1, VarInt(vars, "heromaxlife", LevelFigure(kLevelLife, c.level)));
        c.life = std::clamp(VarInt(vars, "herolife", c.max_life), 1, c.max_life);
        c.map = VarInt(vars, "heromap", kFirstMap);
        c.points = std::clamp(VarInt(vars, "heropoints", 0), 0, 0xFFFF);
        c.profile = VarText(vars, "heroprofile");
        MeetMonsters(c);
        // The starting bag: item numbers, each with "xCOUNT" when more than
        // one, and gear with "@LEFT" when it has only that durability left.
        std::istringstream bag(VarText(vars, "herobag"));
        for (std::string word; bag >> word;) {
            long number = 0, count = 1, left = kDurability;
            const size_t at = word.find('@');
            if (at != std::string::npos && !Number(word.substr(at + 1), 0, kDurability, &left)) continue;
            if (!BagWord(word.substr(0, at), &number, &count)) continue;
            Bytes ignored;
            if (AddToBag(c, int(number), int(count), &ignored) && at != std::string::npos && Kind(int(number))->worn)
                WearNewest(c, kDurability - int(left));
        }
        // The chest's first page, in the same notation, cell after cell; "CELL:"
        // before a word puts it in that cell (1-based) and goes on from there.
        std::istringstream chest(VarText(vars, "herochest"));
        int cell = 0;
        for (std::string word; chest >> word;) {
            const size_t colon = word.find(':');
            long place = 0, number = 0, count = 1;
            if (colon != std::string::npos) {
                if (!Number(word.substr(0, colon), 1, kStorageCells, &place)) continue;
                cell = int(place) - 1;
                word = word.substr(colon + 1);
            }
            if (cell >= kStorageCells || !BagWord(word, &number, &count) || !Kind(int(number))) continue;
            c.storage[0][cell++] = Item{0, int(number), int(count)};
        }
    }
    return c;
}

void DemoGame::MeetMonsters(Character& c) {
    c.monsters.clear();
    c.ground.clear();
    for (const auto& [id, kind] : monsters_) {
        if (kind.map != c.map) continue;
        Character::Monster m;
        m.id = id;
        m.x = kind.x;
        m.y = kind.y;
        m.life = kind.life;
        c.monsters.push_back(m);
    }
}

void DemoGame::SetGates(std::vector<Gate> gates) {
    std::lock_guard<std::mutex> lock(mutex_);
    gates_ = std::move(gates);
}

void DemoGame::SendItem(const Item& item, int position, Bytes* out) const {
    const ItemKind* k = Kind(item.number);
    if (!k) return;
    Payload()
        .U32(item.id)
        .U8(position)
        .U16(k->icon)
        .U16(item.count)
        .U8(k->kind)
        .U8(k->quality)
        .U8(k->level)
        .U8(k->worn)
        .Textz(k->name)
        .To(kItemRecord, out);
}

void DemoGame::SendMoney(const Character& c, Bytes* out) const {
    Payload().U8(kCashCode).U32(c.cash).To(kRoleRecord, out);
    Payload().U8(kSavingsCode).U32(c.savings).To(kRoleRecord, out);
}

int DemoGame::FreeCell(const Character& c, int from) const {
    for (int p = std::max(from, 1); p <= kBagCells; ++p)
        if (c.bag[p - 1].id == 0) return p;
    return 0;
}

bool DemoGame::AddToBag(Character& c, int number, int count, Bytes* out) {
    const ItemKind* k = Kind(number);
    if (!k || count < 1) return false;
    const bool stacks = k->Stacks();
    // Check first that everything fits, so that a full bag changes nothing.
    int room = 0;
    for (const Item& i : c.bag) {
        if (i.id == 0)
            room += stacks ? kMaxStack : 1;
        else if (stacks && i.number == number)
            room += kMaxStack - i.count;
    }
    if (room < count) return false;
    for (int p = 1; p <= kBagCells && count > 0 && stacks; ++p) {
        Item& i = c.bag[p - 1];
        if (i.id == 0 || i.number != number || i.count >= kMaxStack) continue;
        const int n = std::min(count, kMaxStack - i.count);
        i.count += n;
        count -= n;
        Payload().U32(i.id).U16(i.count).To(kItemCount, out);
    }
    while (count > 0) {
        const int p = FreeCell(c);
        Item& i = c.bag[p - 1];
        i.id = c.next_id++;
        i.number = number;
        i.count = stacks ? std::min(count, kMaxStack) : 1;
        count -= i.count;
        SendItem(i, p, out);
    }
    return true;
}

void DemoGame::WearNewest(Character& c, int wear) {
    for (Item& i : c.bag)
        if (i.id && i.id == c.next_id - 1) i.wear = std::clamp(wear, 0, kDurability);
}

std::string DemoGame::ItemText(const Item& item) const {
    const ItemKind* k = Kind(item.number);
    if (!k) return std::string();
    if (!k->worn) return k->desc;
    const std::string left = std::to_string(kDurability - item.wear) + "/" + std::to_string(kDurability);
    return k->desc.empty() ? "Durability " + left : k->desc + "\nDurability " + left;
}

bool DemoGame::TakeFromBag(Character& c, int32_t id, int count, Bytes* out, int* number) {
    for (Item& i : c.bag) {
        if (i.id != id || id == 0) continue;
        if (count < 1 || i.count < count) return false;
        if (number) *number = i.number;
        i.count -= count;
        if (i.count > 0) {
            Payload().U32(i.id).U16(i.count).To(kItemCount, out);
        } else {
            Payload().U32(i.id).To(kItemGone, out);
            i = Item{};
        }
        return true;
    }
    return false;
}

void DemoGame::Enter(const std::string& character, const Variables& vars, Bytes* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    Character& c = Get(character, vars);
    // Experience, potential, merit, attribute points, level, experience and
    // what the next level needs, cash, savings.
    SendExperience(c, vars, out);
    SendMoney(c, out);
    Payload().U8(kBagKindsCode).U32(kBagKinds).To(kRoleRecord, out);
    for (int p = 1; p <= kBagCells; ++p)
        if (c.bag[p - 1].id) SendItem(c.bag[p - 1], p, out);
    for (int w = 1; w <= 10; ++w)
        if (c.worn[w - 1].id) SendItem(c.worn[w - 1], kWornPositionBase + w, out);
    // The player stands where the scene puts the figure, with the life it kept.
    c.x = VarInt(vars, "herox", 20);
    c.y = VarInt(vars, "heroy", 20);
    c.fallen = false;
    c.crossed = false;
    c.target = 0;
    // The client's repair window starts afresh: no request, no question.
    c.repair = RepairQuestion{};
    c.repair_last = 0;
    // On the map the scene shows (after a fall, the town again).
    const int map = VarInt(vars, "heromap", kFirstMap);
    if (map != c.map) {
        c.map = map;
        MeetMonsters(c);
    }
    // The scene puts the strolling townsfolk back at the start of their way.
    c.social.legs.clear();
    SendFigures(c, out);
    Payload().U8(kMaxLifeCode).U16(c.max_life).To(kRoleRecord, out);
    Payload().U8(kLifeCode).U16(c.life).To(kRoleRecord, out);
    SendChannels(c, out);
    SendTeam(c, vars, out);
    SendActors(c, out);
    SendSkills(c, out);
    SendPets(c, out);
    SendCrafts(c, out);
    // Last: a key names a skill or an action the records above made known.
    SendKeys(c, out);
}

void DemoGame::SendActors(Character& c, Bytes* out) const {
    // A scene starts the client's figures afresh: it sees the monsters near
    // the player, the others come into sight as the player walks up.
    for (Character::Monster& m : c.monsters) {
        m.fighting = false;
        m.seen = false;
    }
    Sight(c, out);
    for (const Character::Ground& g : c.ground) SendGround(g, out);
}

void DemoGame::Sight(Character& c, Bytes* out) const {
    for (Character::Monster& m : c.monsters) {
        // A body lying there stays in sight until it goes; it never comes into sight.
        const bool near = Near(c.x, c.y, m.x, m.y, kSightReach) && (m.alive || (m.seen && !m.gone));
        if (near == m.seen) continue;
        m.seen = near;
        if (near)
            SendMonster(m, out);
        else
            Payload().U32(m.id).To(kGoneRecord, out);
    }
}

void DemoGame::Actors(const std::string& character, const Variables& vars, Bytes* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    Character& c = Get(character, vars);
    SendActors(c, out);
    PetsBeside(c, out);
}

bool DemoGame::TakeCrossing(const std::string& character, int* map, int* x, int* y) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    if (it == characters_.end() || !it->second.crossed) return false;
    Character& c = it->second;
    c.crossed = false;
    *map = c.map;
    *x = c.x;
    *y = c.y;
    return true;
}

void DemoGame::Walk(Character& c, const std::vector<std::string>& w, Bytes* out) {
    // "go X,Y DIGITS": a leg of the walk from (X, Y), a digit a step (1 is
    // +x, then round by -y, -x and +y); where it ends the player stands for
    // the fights. A step onto a gate of the map takes the player through it
    // (the rest of the walk is left behind). The script answers the line.
    static constexpr int kSteps[8][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    const size_t comma = w[1].find(',');
    long x = 0, y = 0;
    if (comma == std::string::npos || !Number(w[1].substr(0, comma), 0, 32767, &x) ||
        !Number(w[1].substr(comma + 1), 0, 32767, &y))
        return;
    // A walk ends the player's fight (a turn on the spot, "go >D", does not).
    c.target = 0;
    const std::string digits = w.size() >= 3 ? w[2].substr(0, 64) : std::string();
    auto gate = [&]() -> const Gate* {
        for (const Gate& g : gates_)
            if (g.map == c.map && g.x == x && g.y == y) return &g;
        return nullptr;
    };
    const Gate* through = nullptr;
    for (char d : digits) {
        if (d < '1' || d > '8') break;
        x = std::clamp(x + kSteps[d - '1'][0], 0L, 32767L);
        y = std::clamp(y + kSteps[d - '1'][1], 0L, 32767L);
        if ((through = gate())) break;
    }
    if (!through) {
        c.x = int(x);
        c.y = int(y);
        Sight(c, out);
        return;
    }
    c.map = through->to;
    c.x = through->to_x;
    c.y = through->to_y;
    c.crossed = true;
    MeetMonsters(c);
    // Back in the town the scene shows the strolling townsfolk at the start of their way.
    c.social.legs.clear();
}

void DemoGame::SendMonster(const Character::Monster& m, Bytes* out) const {
    const MonsterKind& k = monsters_.at(m.id);
    const int bar = std::max(1, m.life * kFullBar / std::max(1, k.life));
    Payload()
        .U8(kMonsterForm)
        .U32(m.id)
        .U16(m.x)
        .U16(m.y)
        .U8(7)
        .U8(kMonsterClass)
        .U8(1)
        .U16(k.model)
        .U8(bar)
        .U8(0)
        .U32(m.id)
        .Textz(k.name.substr(0, 40))
        .To(kAppearRecord, out);
}

void DemoGame::SendGround(const Character::Ground& g, Bytes* out) const {
    const ItemKind* k = Kind(g.number);
    if (!k) return;
    std::string name = k->name.substr(0, 98);
    name.resize(99, '\0');
    Payload().U32(g.id).U16(g.x).U16(g.y).U16(k->icon).U8(0).Textz(name).To(kGroundRecord, out);
}

void DemoGame::LayOnGround(Character& c, int number, int count, int x, int y, Bytes* out) const {
    if (c.ground.size() >= size_t(kMaxGroundItems)) {
        Payload().U32(c.ground.front().id).To(kGoneRecord, out);
        c.ground.erase(c.ground.begin());
    }
    c.ground.push_back({c.next_ground++, number, x, y, count});
    SendGround(c.ground.back(), out);
}

bool DemoGame::Kill(Character& c, const Variables& vars, const Words& w, Bytes* out) {
    int32_t id = 0;
    if (w.size() != 2 || !IdAndCount(w[1], &id)) return false;
    auto it = std::find_if(c.monsters.begin(), c.monsters.end(), [id](const auto& m) { return m.id == id; });
    // Other targets (players) are the script's.
    if (it == c.monsters.end()) return false;
    Character::Monster& m = *it;
    const int64_t now = Now();
    if (c.fallen || !m.alive) return true;
    if (!Near(c.x, c.y, m.x, m.y, kBlowReach)) {
        if (now - c.swung_at >= kSwingMs) SystemLine("It is too far away.", out);
        c.target = 0;
        return true;
    }
    // One line starts the fight; the blows go on at their pace (StrikeOn). A
    // line again while the swing is not ready strikes nothing more.
    c.target = m.id;
    StrikeOn(c, vars, now, out);
    return true;
}

void DemoGame::StrikeOn(Character& c, const Variables& vars, int64_t now, Bytes* out) {
    if (!c.target) return;
    auto m = std::find_if(c.monsters.begin(), c.monsters.end(), [&](const auto& x) { return x.id == c.target; });
    if (c.fallen || m == c.monsters.end() || !m->alive || !Near(c.x, c.y, m->x, m->y, kBlowReach)) {
        c.target = 0;
        return;
    }
    if (now - c.swung_at < kSwingMs) return;
    c.swung_at = now;
    Strike(c, vars, *m, 8 + 2 * c.level, now, out);
    if (!m->alive) c.target = 0;
}

void DemoGame::Strike(Character& c, const Variables& vars, Character::Monster& m, int damage, int64_t now, Bytes* out,
                      const DemoPetState::Pet* pet) {
    const MonsterKind& k = monsters_.at(m.id);
    const int32_t hero = VarInt(vars, "heroid", 0);
    if (pet)
        Blow(pet->id, pet->x, pet->y, m.id, m.x, m.y, damage, out);
    else
        Blow(hero, c.x, c.y, m.id, m.x, m.y, damage, out);
    m.foe = pet ? pet->id : 0;
    if (!pet) m.struck = true;
    m.life = std::max(0, m.life - damage);
    if (m.life > 0) {
        Payload().U32(m.id).U8(std::max(1, m.life * kFullBar / std::max(1, k.life))).To(kBarRecord, out);
        // It turns on the player; its first blow comes after a breath.
        if (!m.fighting) m.since = now;
        m.fighting = true;
        return;
    }
    m.alive = m.fighting = false;
    m.since = now;
    Payload().U32(m.id).U8(0).To(kBarRecord, out);
    Payload().U32(m.id).U8(Way(c.x, c.y, m.x, m.y)).U32(hero).To(kFallRecord, out);
    SystemLine("The " + k.name + " falls. +" + std::to_string(k.exp) + " experience.", out);
    GainExperience(c, k.exp, out);
    PetExperience(c, k.exp, out);
    if (Kind(k.drop) && !TeamLoot(c, vars, k.drop, now, out)) LayOnGround(c, k.drop, 1, m.x, m.y, out);
    QuestFell(c, out);
}

void DemoGame::GainExperience(Character& c, int exp, Bytes* out) {
    c.exp += exp;
    bool levelled = false;
    while (c.exp >= c.need && c.level < 999) {
        c.exp -= c.need;
        ++c.level;
        c.need = 100 * c.level * c.level;
        levelled = true;
    }
    Payload().U8(kExpCode).U16(0).U32(c.exp).U32(c.exp).To(kRoleRecord, out);
    if (!levelled) return;
    Payload().U8(kLevelCode).U16(c.level).U32(c.need).To(kRoleRecord, out);
    SystemLine("You reach level " + std::to_string(c.level) + ".", out);
    // A new level brings its figures and its life.
    c.max_life = std::max(c.max_life, LevelFigure(kLevelLife, c.level) + BodyLife(c.talents));
    SendFigures(c, out);
    Payload().U8(kMaxLifeCode).U16(std::clamp(c.max_life, 0, 0xFFFF)).To(kRoleRecord, out);
}

namespace {

std::string Progress(const DemoGame::QuestKind& q, int felled) {
    return q.goal + " (" + std::to_string(std::min(felled, q.count)) + "/" + std::to_string(q.count) + ")";
}

}  // namespace

bool DemoGame::TakeQuest(Character& c, const Words& w, Bytes* out) {
    long number = 0;
    if (w.size() != 3 || w[1] != "take" || !Number(w[2], 1, 32767, &number)) return false;
    auto q = quests_.find(int(number));
    if (q == quests_.end()) return false;
    if (c.quests.count(q->first)) {
        SystemLine(c.quests[q->first] == -2 ? "You have done that task." : "You have that task already.", out);
        return true;
    }
    c.quests[q->first] = 0;
    Payload().U8(kQuestsOpen).U8(kQuestTitle).U16(q->first).Textz(q->second.title).To(kQuestRecord, out);
    Payload().U8(kQuestsOpen).U8(kStepTitle).U16(q->first).U16(1).Textz(Progress(q->second, 0)).To(kQuestRecord, out);
    Payload().U8(kQuestsOpen).U8(kQuestText).U16(q->first).U16(1).Textz(q->second.text).To(kQuestRecord, out);
    Payload().Textz("New quest: " + q->second.title + ". Alt+Q opens the quest log.").To(kTipRecord, out);
    return true;
}

void DemoGame::QuestFell(Character& c, Bytes* out) {
    for (auto& [number, felled] : c.quests) {
        const QuestKind& q = quests_.at(number);
        if (felled < 0 || felled >= q.count) continue;
        ++felled;
        Payload().U8(kQuestsOpen).U8(kStepTitle).U16(number).U16(1).Textz(Progress(q, felled)).To(kQuestRecord, out);
        if (felled == q.count) SystemLine(q.title + ": done. Go back for your reward.", out);
    }
}

bool DemoGame::HandIn(Character& c, const Words& w, Bytes* out) {
    // "talk GIVER# work": the giver's task, while one of its tasks is taken.
    int32_t giver = 0;
    if (w.size() != 3 || w[2] != "work" || !IdAndCount(w[1], &giver)) return false;
    for (auto& [number, felled] : c.quests) {
        const QuestKind& q = quests_.at(number);
        if (q.giver != giver || felled == -2) continue;
        if (felled < q.count) {
            SystemLine(q.title + ": not done yet, " + Progress(q, felled) + ".", out);
            return true;
        }
        felled = -2;
        c.cash += q.gold;
        SendMoney(c, out);
        // Out of the quest log: its step taken away, which takes the quest's
        // title with it (a title that still has a step below it stays).
        Payload().U8(kQuestsOpen).U8(kStepTitle).U16(number).U16(1).Textz("").To(kQuestRecord, out);
        SystemLine(q.title + ": your reward, " + std::to_string(q.gold) + " gold and " + std::to_string(q.exp) +
                       " experience.",
                   out);
        GainExperience(c, q.exp, out);
        return true;
    }
    return false;
}

bool DemoGame::PickUp(Character& c, const Words& w, Bytes* out) {
    long x = 0, y = 0;
    if (w.size() != 3 || !Number(w[1], 0, 32767, &x) || !Number(w[2], 0, 32767, &y)) return false;
    for (auto g = c.ground.begin(); g != c.ground.end(); ++g) {
        if (g->x != x || g->y != y) continue;
        if (!Near(c.x, c.y, g->x, g->y, 3)) {
            SystemLine("It is too far away.", out);
            return true;
        }
        if (!AddToBag(c, g->number, g->count, out)) {
            SystemLine("Your bag is full.", out);
            return true;
        }
        Payload().U32(g->id).To(kGoneRecord, out);
        SystemLine("You pick up the " + Kind(g->number)->name + ".", out);
        c.ground.erase(g);
        return true;
    }
    return true;
}

void DemoGame::MonsterSteps(Character::Monster& m, int dx, int dy, int steps, Bytes* out) const {
    const int way = Way(0, 0, dx, dy);
    Payload()
        .U32(m.id)
        .U32(0)
        .U16(m.x)
        .U16(m.y)
        .U8(steps * dx)
        .U8(steps * dy)
        .U8(way)
        .Textz(std::string(size_t(steps), char('0' + way)))
        .To(kWalkRecord, out);
    m.x += steps * dx;
    m.y += steps * dy;
}

void DemoGame::HitBack(Character& c, Character::Monster& m, const Variables& vars, int64_t now, Bytes* out) {
    const MonsterKind& k = monsters_.at(m.id);
    const int32_t hero = VarInt(vars, "heroid", 0);
    m.since = now;
    if (m.x == c.x && m.y == c.y) {
        // The player walked onto its cell: it steps off beside the player
        // (a figure under the player's is hidden there and a click finds the
        // player), onto a cell no other monster holds, and strikes from there.
        static constexpr int kAside[8][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        for (const auto& [dx, dy] : kAside) {
            const int x = m.x + dx, y = m.y + dy;
            const bool held = std::any_of(c.monsters.begin(), c.monsters.end(), [&](const Character::Monster& o) {
                return &o != &m && o.alive && o.x == x && o.y == y;
            });
            if (held || x < 0 || y < 0) continue;
            MonsterSteps(m, dx, dy, 1, out);
            break;
        }
    } else if (!Near(c.x, c.y, m.x, m.y, 1)) {
        // It follows the player a little way, then gives up.
        if (!Near(c.x, c.y, m.x, m.y, 10)) {
            m.fighting = false;
            return;
        }
        // A step toward the player, straight or slanting: from two or more
        // cells off along x or y it ends one cell off at the nearest, beside
        // the player and never on the player's own cell.
        MonsterSteps(m, (c.x > m.x) - (c.x < m.x), (c.y > m.y) - (c.y < m.y), 1, out);
        return;
    }
    Blow(m.id, m.x, m.y, hero, c.x, c.y, k.damage, out);
    c.life = std::max(0, c.life - k.damage);
    Payload().U8(kLifeCode).U16(c.life).To(kRoleRecord, out);
    if (c.life > 0) {
        // Fight back when attacked: a monster that struck first is answered
        // at the swing's pace, unless the player fights another. One the
        // player struck and walked away from is left be: the player fled.
        if (!c.target && !m.struck) c.target = m.id;
        return;
    }
    c.target = 0;
    c.fallen = true;
    c.fell_at = now;
    for (Character::Monster& other : c.monsters) other.fighting = false;
    Payload().U32(hero).U8(Way(c.x, c.y, m.x, m.y)).U32(m.id).To(kFallRecord, out);
    SystemLine("The " + k.name + " fells you. You wake in the town.", out);
}

bool DemoGame::Tick(const std::string& character, const Variables& vars, Bytes* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    if (it == characters_.end() || !it->second.started) return false;
    Character& c = it->second;
    const int64_t now = Now();
    PetTick(c, vars, now, out);
    TeamTick(c, vars, now, out);
    StrikeOn(c, vars, now, out);
    for (Character::Monster& m : c.monsters) {
        if (m.fighting && !c.fallen && now - m.since >= kHitBackMs) {
            if (m.foe)
                PetHitBack(c, m, now, out);
            else
                HitBack(c, m, vars, now, out);
        }
        if (!m.alive && !m.gone && now - m.since >= kBodyMs) {
            m.gone = true;
            if (m.seen) Payload().U32(m.id).To(kGoneRecord, out);
            m.seen = false;
        }
        if (m.gone && now - m.since >= kRespawnMs) {
            const MonsterKind& k = monsters_.at(m.id);
            m = Character::Monster{m.id, k.x, k.y, k.life};
            // Never on the player's own cell: there the player's figure
            // covers it and a click finds the player, not the monster. It
            // stands a cell along x instead.
            if (c.x == m.x && c.y == m.y) ++m.x;
            Sight(c, out);
        }
    }
    StallTick(c, now, out);
    CardTick(c, now, out);
    if (!c.fallen || now - c.fell_at < kReviveMs) return false;
    c.fallen = false;
    c.life = c.max_life;
    return true;
}

void DemoGame::Wander(const std::string& character, Bytes* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    if (it == characters_.end()) return;
    const Character& c = it->second;
    for (Character::Monster& m : it->second.monsters) {
        if (!m.alive || m.fighting) continue;
        // Two cells along x, and back again next time; it waits while the
        // player stands where the pace would end (it stops beside, not on
        // the player's cell).
        if (m.x + 2 * m.pace == c.x && m.y == c.y) continue;
        MonsterSteps(m, m.pace, 0, 2, out);
        m.pace = -m.pace;
    }
}

void DemoGame::SendShop(const Character& c, Bytes* out) const {
    auto shop = shops_.find(c.shop);
    if (shop == shops_.end()) return;
    Payload().U8(0).U8(0).U32(c.shop).To(kShopRecord, out);
    // Goods rows: number, price, icon, stack, two flags, name.
    int row = 1;
    for (int number : shop->second) {
        const ItemKind* k = Kind(number);
        if (k && row <= kShopRows)
            Payload()
                .U8(row)
                .U32(k->price)
                .U16(k->icon)
                .U16(1)
                .U8(0)
                .U8(k->quality)
                .Textz(k->name)
                .To(kShopRecord, out);
        ++row;
    }
    for (size_t s = 0; s < c.sold.size(); ++s) {
        const Item& i = c.sold[s];
        const ItemKind* k = Kind(i.number);
        if (!k) continue;
        Payload()
            .U8(kShopRows + 1 + int(s))
            .U32(SellPrice(k->price))
            .U16(k->icon)
            .U16(1)
            .U8(0)
            .U8(k->quality)
            .Textz(k->name + " (sold)")
            .To(kShopRecord, out);
    }
}

void DemoGame::OpenShop(const std::string& character, const Variables& vars, int32_t keeper, Bytes* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    Character& c = Get(character, vars);
    c.shop = keeper;
    SendShop(c, out);
}

void DemoGame::Award(const std::string& character, const Variables& vars, int number, Bytes* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    Character& c = Get(character, vars);
    const ItemKind* k = Kind(number);
    if (!k) {
        SystemLine("The prize is gone.", out);
    } else if (!AddToBag(c, number, 1, out)) {
        SystemLine("Your bag is full: the prize stays behind.", out);
    } else {
        SystemLine("You win " + k->name + ". It is in your bag.", out);
    }
}

bool DemoGame::Buy(Character& c, const Words& w, Bytes* out) {
    int32_t keeper = 0;
    long row = 0, count = 0;
    // "buy KEEPER# ROW COUNT PRICE" (the buy button) or "buy KEEPER# ROW
    // COUNT" (a good dropped on the bag); the price is the shop's own.
    if ((w.size() != 5 && w.size() != 4) || !IdAndCount(w[1], &keeper) || !Number(w[2], 1, 255, &row) ||
        !Number(w[3], 0, kMaxStack, &count))
        return false;
    auto shop = shops_.find(keeper);
    if (shop == shops_.end() || keeper != c.shop) {
        SystemLine("The shop is closed.", out);
        return true;
    }
    if (count == 0) return true;
    if (row > kShopRows) {
        // Buying back: as many of the row's items as asked (at most what was
        // sold), at the price paid for them; the rest stays on the row.
        const size_t s = size_t(row - kShopRows - 1);
        if (s >= c.sold.size()) return true;
        const Item sold = c.sold[s];
        const ItemKind* k = Kind(sold.number);
        const int taken = std::min(int(count), sold.count);
        const int cost = SellPrice(k->price) * taken;
        if (cost > c.cash) {
            SystemLine("You do not have enough money.", out);
            return true;
        }
        if (!AddToBag(c, sold.number, taken, out)) {
            SystemLine("Your bag is full.", out);
            return true;
        }
        if (sold.wear) WearNewest(c, sold.wear);  // gear comes back as worn as it went
        c.cash -= cost;
        if (taken < sold.count)
            c.sold[s].count -= taken;
        else
            c.sold.erase(c.sold.begin() + long(s));
        SendMoney(c, out);
        SendShop(c, out);
        SystemLine("You buy back " + k->name + " for " + std::to_string(cost) + " gold.", out);
        return true;
    }
    if (size_t(row) > shop->second.size()) return true;
    const int number = shop->second[size_t(row - 1)];
    const ItemKind* k = Kind(number);
    if (!k) return true;
    // The price is the shop's own; the one the client shows is not trusted.
    const long long cost = 1LL * k->price * count;
    if (cost > c.cash) {
        SystemLine("You do not have enough money.", out);
        return true;
    }
    if (!AddToBag(c, number, int(count), out)) {
        SystemLine("Your bag is full.", out);
        return true;
    }
    c.cash -= int(cost);
    SendMoney(c, out);
    SystemLine("You buy " + std::to_string(count) + " " + k->name + " for " + std::to_string(cost) + " gold.", out);
    return true;
}

bool DemoGame::Sell(Character& c, const Words& w, Bytes* out) {
    int32_t keeper = 0, id = 0;
    long count = 0;
    if (w.size() != 4 || !IdAndCount(w[1], &keeper) || !IdAndCount(w[2], &id) || !Number(w[3], 1, kMaxStack, &count))
        return false;
    if (keeper != c.shop || !shops_.count(keeper)) {
        SystemLine("The shop is closed.", out);
        return true;
    }
    int number = 0, wear = 0;
    for (const Item& i : c.bag)
        if (i.id == id) wear = i.wear;
    if (!TakeFromBag(c, id, int(count), out, &number)) {
        SystemLine("You do not have that many.", out);
        return true;
    }
    const ItemKind* k = Kind(number);
    const int gain = SellPrice(k->price) * int(count);
    c.cash += gain;
    c.sold.push_back({0, number, int(count), wear});
    if (c.sold.size() > size_t(kBuyBackRows)) c.sold.erase(c.sold.begin());
    SendMoney(c, out);
    SendShop(c, out);
    SystemLine("You sell " + k->name + " for " + std::to_string(gain) + " gold.", out);
    return true;
}

bool DemoGame::Repair(Character& c, const Words& w, Bytes* out) {
    // "repair > SMITH# ITEM#" or "repair > SMITH# all" (">>" alike): the smith
    // names the price first. The window's confirmation is its last request's
    // line again, which then mends what was priced. A window that asked about
    // no item yet names item 0.
    int32_t smith = 0, id = 0;
    if (w.size() != 4 || (w[1] != ">" && w[1] != ">>") || !IdAndCount(w[2], &smith)) return false;
    const bool all = w[3] == "all";
    if (!all && w[3] != "0#" && !IdAndCount(w[3], &id)) return false;
    if (!all && c.repair.open && id == c.repair.answer) {
        Mend(c, out);
        return true;
    }
    if (!all) c.repair_last = id;
    const int cost = RepairCost(c, all, id);
    if (cost == 0) {
        c.repair = RepairQuestion{};
        SystemLine(all ? "Nothing you carry needs mending." : "That needs no mending.", out);
        return true;
    }
    c.repair = RepairQuestion{true, all, all ? c.repair_last : id};
    Payload().U8(0).U32(cost).U32(all ? 0 : id).To(kRepairRecord, out);
    return true;
}

int DemoGame::RepairCost(const Character& c, bool all, int32_t id) const {
    int cost = 0;
    auto add = [&](const Item& i) {
        const ItemKind* k = Kind(i.number);
        if (i.id && (all || i.id == id) && k && k->worn && i.wear > 0)
            cost += std::max(1, k->price * i.wear / (2 * kDurability));
    };
    for (const Item& i : c.worn) add(i);
    for (const Item& i : c.bag) add(i);
    return cost;
}

void DemoGame::Mend(Character& c, Bytes* out) {
    const RepairQuestion q = c.repair;
    c.repair = RepairQuestion{};
    // Priced again: what was asked about may have gone or changed since.
    const int cost = RepairCost(c, q.all, q.answer);
    if (cost == 0) {
        SystemLine("There is nothing to mend.", out);
        return;
    }
    if (cost > c.cash) {
        SystemLine("You do not have enough money.", out);
        return;
    }
    c.cash -= cost;
    SendMoney(c, out);
    // The tips of the mended gear show its durability whole again.
    auto mend = [&](Item& i) {
        if (!i.id || i.wear == 0 || (!q.all && i.id != q.answer)) return;
        i.wear = 0;
        Payload().U32(i.id).Textz(ItemText(i)).To(kItemDesc, out);
    };
    for (Item& i : c.worn) mend(i);
    for (Item& i : c.bag) mend(i);
    SystemLine("Mended, good as new, for " + std::to_string(cost) + " gold.", out);
}

void DemoGame::SendStorage(const Character& c, int32_t keeper, Bytes* out) const {
    const int page = c.storage_page;
    Payload().U8(page).U8(0).U32(keeper).U8(kStoragePages).To(kPawnRecord, out);
    for (int s = 1; s <= kStorageCells; ++s) {
        const Item& i = c.storage[page - 1][s - 1];
        const ItemKind* k = Kind(i.number);
        if (!i.count || !k) continue;
        // Kind 0 marks goods that come out in any amount (the bag window asks
        // how many); others come out whole.
        Payload()
            .U8(page)
            .U8(s)
            .U16(k->icon)
            .U16(i.count)
            .U8(k->Stacks() ? 0 : k->kind)
            .U8(k->quality)
            .Textz(k->name)
            .To(kPawnRecord, out);
    }
}

void DemoGame::OpenStorage(const std::string& character, const Variables& vars, int32_t keeper, Bytes* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    Character& c = Get(character, vars);
    c.storage_page = 1;
    SendStorage(c, keeper, out);
}

bool DemoGame::Storage(Character& c, const Words& w, Bytes* out) {
    int32_t keeper = 0;
    long page = 0;
    // "pawn KEEPER# PAGE" shows a page.
    if (w.size() == 3 && IdAndCount(w[1], &keeper) && Number(w[2], 1, kStoragePages, &page)) {
        c.storage_page = int(page);
        SendStorage(c, keeper, out);
        return true;
    }
    if (w.size() != 5 || !IdAndCount(w[2], &keeper)) return false;
    Item* chest = c.storage[c.storage_page - 1];
    long cell = 0, count = 0;
    int32_t id = 0;
    if (w[1] == "+") {
        // A bag item (and how many) into a chest cell; a full or foreign cell
        // gives way to the first that takes it.
        // A store the chest refuses says why: the window gave the item up to it.
        if (!IdAndCount(w[3], &id, &count)) return false;
        if (!Number(w[4], 1, kStorageCells, &cell)) {
            SystemLine("The chest has no such place.", out);
            return true;
        }
        int number = 0;
        for (const Item& i : c.bag)
            if (i.id == id) number = i.number;
        const ItemKind* k = Kind(number);
        if (!k) {
            SystemLine("That item is not in your bag.", out);
            return true;
        }
        const bool stacks = k->Stacks();
        auto takes = [&](const Item& i) {
            return i.count == 0 || (stacks && i.number == number && i.count + count <= kMaxStack);
        };
        if (!takes(chest[cell - 1])) {
            cell = 0;
            for (int s = 1; s <= kStorageCells && !cell; ++s)
                if (takes(chest[s - 1])) cell = s;
        }
        if (!cell) {
            SystemLine("The chest is full.", out);
            return true;
        }
        if (!TakeFromBag(c, id, int(count), out)) {
            SystemLine("You do not hold that many.", out);
            return true;
        }
        Item& into = chest[cell - 1];
        into.number = number;
        into.count += int(count);
        SendStorage(c, keeper, out);
        return true;
    }
    if (w[1] == "-") {
        // "pawn - KEEPER# CELL#COUNT BAGPOSITION": out of the chest into the bag.
        const size_t hash = w[3].find('#');
        long bagpos = 0;
        if (hash == std::string::npos || !Number(w[3].substr(0, hash), 1, kStorageCells, &cell) ||
            !Number(w[3].substr(hash + 1), 1, kMaxStack, &count) || !Number(w[4], 1, kBagCells, &bagpos))
            return false;
        Item& from = chest[cell - 1];
        if (from.count < count) return true;
        // Into the bag cell the player let it go on, while that is free.
        Item& into = c.bag[bagpos - 1];
        if (into.id == 0 && Kind(from.number)) {
            into = Item{c.next_id++, from.number, int(count)};
            SendItem(into, int(bagpos), out);
        } else if (!AddToBag(c, from.number, int(count), out)) {
            SystemLine("Your bag is full.", out);
            return true;
        }
        from.count -= int(count);
        if (from.count == 0) {
            from = Item{};
            Payload().U8(c.storage_page).U8(int(cell)).To(kPawnRecord, out);
        }
        SendStorage(c, keeper, out);
        return true;
    }
    if (w[1] == ">" || w[1] == "&") {
        // "pawn > KEEPER# CELL TARGETCELL": onto another cell of the page,
        // stacking with the same goods or swapping places with others.
        // "pawn & KEEPER# CELL PAGE": onto another page, into its first cell
        // that takes it. The page shown comes again either way.
        long target = 0;
        if (!Number(w[3], 1, kStorageCells, &cell) ||
            !Number(w[4], 1, w[1] == ">" ? kStorageCells : kStoragePages, &target))
            return false;
        Item& from = chest[cell - 1];
        const ItemKind* k = Kind(from.number);
        if (from.count > 0 && k) {
            const bool stacks = k->Stacks();
            auto joins = [&](const Item& i) {
                return stacks && i.count > 0 && i.number == from.number && i.count + from.count <= kMaxStack;
            };
            Item* into = nullptr;
            if (w[1] == ">") {
                into = target == cell ? nullptr : &chest[target - 1];
            } else if (target != c.storage_page) {
                Item* page = c.storage[target - 1];
                for (int s = 1; s <= kStorageCells && !into; ++s)
                    if (joins(page[s - 1])) into = &page[s - 1];
                for (int s = 1; s <= kStorageCells && !into; ++s)
                    if (page[s - 1].count == 0) into = &page[s - 1];
                if (!into) SystemLine("That page of the chest is full.", out);
            }
            if (into && joins(*into)) {
                into->count += from.count;
                from = Item{};
            } else if (into) {
                std::swap(*into, from);
            }
        }
        SendStorage(c, keeper, out);
        return true;
    }
    return false;
}

bool DemoGame::Savings(Character& c, const Words& w, Bytes* out) {
    int32_t keeper = 0;
    long amount = 0;
    if (w.size() != 4 || (w[1] != "+" && w[1] != "-") || !IdAndCount(w[2], &keeper) ||
        !Number(w[3], 0, 2000000000, &amount))
        return false;
    const bool in = w[1] == "+";
    if (amount > (in ? c.cash : c.savings)) {
        SystemLine(in ? "You do not carry that much." : "Your savings are not that much.", out);
        return true;
    }
    c.cash += in ? -int(amount) : int(amount);
    c.savings += in ? int(amount) : -int(amount);
    SendMoney(c, out);
    SystemLine(std::string(in ? "Deposited " : "Withdrawn ") + std::to_string(amount) + " gold.", out);
    return true;
}

bool DemoGame::Remove(Character& c, int place, Bytes* out) {
    Item& worn = c.worn[place - 1];
    if (!worn.id) return true;
    const int p = FreeCell(c);
    if (!p) {
        SystemLine("Your bag is full.", out);
        return true;
    }
    Payload().U32(worn.id).To(kItemGone, out);
    c.bag[p - 1] = worn;
    worn = Item{};
    SendItem(c.bag[p - 1], p, out);
    SendFigures(c, out);
    return true;
}

bool DemoGame::Use(Character& c, const Words& w, Bytes* out) {
    int32_t id = 0;
    if (w.size() != 2 || !IdAndCount(w[1], &id)) return false;
    for (int place = 1; place <= 10; ++place)
        if (c.worn[place - 1].id == id) return Remove(c, place, out);
    for (int p = 1; p <= kBagCells; ++p) {
        Item& i = c.bag[p - 1];
        if (i.id != id) continue;
        const ItemKind* k = Kind(i.number);
        if (k->worn >= 1 && k->worn <= 10) {
            if (k->level > c.level) {
                SystemLine("You need level " + std::to_string(k->level) + " for that.", out);
                return true;
            }
            // Wearing it: what was worn there takes the bag cell.
            Item taken = i;
            Item& slot = c.worn[k->worn - 1];
            Payload().U32(taken.id).To(kItemGone, out);
            i = slot;
            if (i.id) {
                Payload().U32(i.id).To(kItemGone, out);
                SendItem(i, p, out);
            }
            slot = taken;
            SendItem(slot, kWornPositionBase + k->worn, out);
            SystemLine("You put on the " + k->name + ".", out);
            SendFigures(c, out);
            return true;
        }
        const std::string name = k->name;
        const int life = k->life;
        TakeFromBag(c, id, 1, out);
        if (life > 0 && !c.fallen) {
            c.life = std::min(c.max_life, c.life + life);
            Payload().U8(kLifeCode).U16(c.life).To(kRoleRecord, out);
        }
        SystemLine("You use the " + name + ".", out);
        return true;
    }
    return true;
}

// "desc 1f6#" (an item of the bag or worn) or "desc 3" (what is worn at place 3):
// the item's description; "desc 25", "desc 49" and "desc 73": the packs of bag
// pages 2 to 4 (their tabs); "desc KEEPER# ROW" with that keeper's shop open: the
// good's own description (the row's, or a sold item's to buy back). Other
// "desc" lines are the script's.
bool DemoGame::Describe(const Character& c, const Words& w, Bytes* out) {
    int32_t id = 0;
    long place = 0;
    if (w.size() == 3 && IdAndCount(w[1], &id) && id == c.shop && Number(w[2], 1, 255, &place)) {
        auto shop = shops_.find(c.shop);
        const ItemKind* k = nullptr;
        if (shop != shops_.end() && place <= long(shop->second.size()) && place <= kShopRows)
            k = Kind(shop->second[size_t(place - 1)]);
        else if (place > kShopRows && size_t(place - kShopRows) <= c.sold.size())
            k = Kind(c.sold[size_t(place - kShopRows - 1)].number);
        if (!k || k->desc.empty()) return false;
        Payload().U8(int(place)).Textz(k->desc).To(kGoodsDesc, out);
        return true;
    }
    if (w.size() != 2) return false;
    if (Number(w[1], kBagPage + 1, kBagCells, &place) && place % kBagPage == 1) {
        const std::string text =
            "Pack " + std::to_string(place / kBagPage + 1) + "\nHolds " + std::to_string(kBagPage) + " items.";
        Payload().U32(int32_t(place)).Textz(text).To(kItemDesc, out);
        return true;
    }
    const Item* item = nullptr;
    if (IdAndCount(w[1], &id)) {
        for (const Item& i : c.worn)
            if (i.id == id) item = &i;
        for (const Item& i : c.bag)
            if (i.id == id) item = &i;
    } else if (Number(w[1], 1, 10, &place)) {
        item = &c.worn[place - 1];
    } else {
        return false;
    }
    if (!item || !item->id) return true;
    const std::string text = ItemText(*item);
    if (text.empty()) return true;
    Payload().U32(item->id).Textz(text).To(kItemDesc, out);
    return true;
}

bool DemoGame::Move(Character& c, const Words& w, Bytes* out) {
    int32_t id = 0;
    long to = 0;
    if (w.size() == 4 && w[2] == "to") {
        // "move ITEM# to PAGE": the first free cell of that bag page.
        long page = 0;
        if (!IdAndCount(w[1], &id) || !Number(w[3], 1, kBagCells / kBagPage, &page)) return false;
        to = FreeCell(c, int((page - 1) * kBagPage + 1));
        if (!to || to > page * kBagPage) return true;
    } else if (w.size() != 3 || !IdAndCount(w[1], &id) || !Number(w[2], 1, kBagCells, &to)) {
        return false;
    }
    for (int p = 1; p <= kBagCells; ++p) {
        if (c.bag[p - 1].id != id || p == to) continue;
        std::swap(c.bag[p - 1], c.bag[to - 1]);
        Payload().U8(p).U8(int(to)).To(kBagSwap, out);
        return true;
    }
    return true;
}

bool DemoGame::Drop(Character& c, const Words& w, Bytes* out) {
    int32_t id = 0;
    long count = 0;
    if (w.size() != 2 || !IdAndCount(w[1], &id, &count)) return false;
    int number = 0;
    if (c.fallen || !TakeFromBag(c, id, int(count), out, &number)) return true;
    // It lies where the player stands, to be picked up again.
    LayOnGround(c, number, int(count), c.x, c.y, out);
    SystemLine("You drop it on the ground.", out);
    return true;
}

void DemoGame::SendExperience(const Character& c, const Variables& vars, Bytes* out) const {
    // Experience, potential, merit, attribute points, level, experience and
    // what the next level needs, cash, savings.
    Payload()
        .U8(kExperienceCode)
        .U16(0)
        .U32(c.exp)
        .U32(VarInt(vars, "heropotential", 0))
        .U32(VarInt(vars, "heromerit", 0))
        .U16(c.points)
        .U16(c.level)
        .U32(c.exp)
        .U32(c.need)
        .U32(c.cash)
        .U32(c.savings)
        .To(kRoleRecord, out);
}

namespace {

constexpr uint8_t kTalentsCode = 162, kFiguresCode = 163;
// A level-12 hero's figures with the talents he starts with (12, 9, 14, 11,
// 13) and nothing worn (LevelFigure gives them for his level); each talent
// point above or below moves them.
constexpr int kMana = 180, kMaxMana = 240, kAttack = 55, kAttackSpan = 5, kDefence = 38, kDefenceSpan = 2;
constexpr int kMagic = 25, kMagicSpan = 5, kWard = 22, kWardSpan = 2, kDodge = 15;
constexpr int kBaseTalents[5] = {kStartBody, 9, 14, 11, 13};

int Figure(int v) { return std::clamp(v, 0, 0xFFFF); }

}  // namespace

void DemoGame::SendFigures(const Character& c, Bytes* out) const {
    int attack = 0, defence = 0;
    for (const Item& w : c.worn)
        if (const ItemKind* k = w.id ? Kind(w.number) : nullptr) attack += k->attack, defence += k->defence;
    const int spirit = c.talents[1] - kBaseTalents[1], strength = c.talents[2] - kBaseTalents[2];
    const int endurance = c.talents[3] - kBaseTalents[3], agility = c.talents[4] - kBaseTalents[4];
    auto at = [&c](int figure) { return LevelFigure(figure, c.level); };
    const int att = at(kAttack) + 2 * strength + attack, def = at(kDefence) + 2 * endurance + defence;
    const int magic = at(kMagic) + 2 * spirit, ward = at(kWard) + 2 * spirit;
    Payload()
        .U8(kTalentsCode)
        .U16(c.talents[0])
        .U16(c.talents[1])
        .U16(c.talents[2])
        .U16(c.talents[3])
        .U16(c.talents[4])
        .To(kRoleRecord, out);
    // Health, mana, attack, defence, magic attack and defence, dodge; vigour; profile.
    Payload()
        .U8(kFiguresCode)
        .U16(Figure(c.life))
        .U16(Figure(c.max_life))
        .U16(Figure(at(kMana)))
        .U16(Figure(at(kMaxMana) + 10 * spirit))
        .U16(Figure(att))
        .U16(Figure(att + kAttackSpan))
        .U16(Figure(def))
        .U16(Figure(def + kDefenceSpan))
        .U16(Figure(magic))
        .U16(Figure(magic + kMagicSpan))
        .U16(Figure(ward))
        .U16(Figure(ward + kWardSpan))
        .U16(Figure(at(kDodge) + agility))
        .U8(0)
        .U8(0)
        .TextN(c.profile, 200)
        .To(kRoleRecord, out);
}

bool DemoGame::RoleGift(Character& c, const Variables& vars, const Words& w, Bytes* out) {
    if (w.size() == 2 && w[1] == "upgrade") {
        SystemLine("Level " + std::to_string(c.level + 1) + " needs " + std::to_string(std::max(0, c.need - c.exp)) +
                       " more experience; felled monsters and finished tasks bring it.",
                   out);
        return true;
    }
    if (w.size() != 6) return false;
    long totals[5] = {};
    int spent = 0;
    for (int k = 0; k < 5; ++k) {
        if (!Number(w[size_t(k) + 1], c.talents[k], 0xFFFF, &totals[k])) return true;  // no talent goes down
        spent += int(totals[k]) - c.talents[k];
    }
    if (spent == 0) return true;
    if (spent > c.points) {
        SystemLine("You have only " + std::to_string(c.points) + " points to spend.", out);
        return true;
    }
    const int lifeWas = BodyLife(c.talents);
    for (int k = 0; k < 5; ++k) c.talents[k] = int(totals[k]);
    c.points -= spent;
    // Body brings life: the full life grows, and the life by as much.
    const int more = BodyLife(c.talents) - lifeWas;
    c.max_life = std::min(c.max_life + more, 0xFFFF);
    c.life = std::min(c.life + more, c.max_life);
    SendExperience(c, vars, out);
    SendFigures(c, out);
    Payload().U8(kMaxLifeCode).U16(c.max_life).To(kRoleRecord, out);
    Payload().U8(kLifeCode).U16(c.life).To(kRoleRecord, out);
    SystemLine("Your talents grow.", out);
    return true;
}

// The words of the chat channel switches, in the order of the client's rows;
// row r is answered with role code 130 + r.
constexpr const char* kChannelWords[8] = {"say", "chat", "et", "ct", "ft", "ot", "tt", "rumor"};
constexpr int kFirstChannelCode = 130;

bool DemoGame::ChannelSwitch(Character& c, const Words& w, Bytes* out) const {
    long state = 0;
    if (w.size() != 3 || w[0] != "set" || !Number(w[2], 0, 1, &state)) return false;
    // The settings window's server-side options, answered with the role code
    // that sets them on the client: refusals of gifts, flight, team invites
    // and trades, the mouse's walking and the screen mode. The client reads a
    // refusal's value inverted (0 ticks it), the mouse and the mode as sent.
    struct Option {
        const char* word;
        int code;
        bool inverted;
    };
    static const Option kOptions[] = {{"give", 121, true},  {"fly", 122, true},    {"team", 124, true},
                                      {"trade", 127, true}, {"mouse", 143, false}, {"mode", 144, false}};
    for (const Option& o : kOptions) {
        if (w[1] != o.word) continue;
        Payload().U8(o.code).U8(o.inverted ? 1 - int(state) : int(state)).To(kRoleRecord, out);
        return true;
    }
    for (int r = 0; r < 8; ++r) {
        if (w[1] != kChannelWords[r]) continue;
        c.channels[r] = int(state);
        Payload().U8(kFirstChannelCode + r).U8(c.channels[r]).To(kRoleRecord, out);
        return true;
    }
    return false;
}

void DemoGame::SendChannels(const Character& c, Bytes* out) const {
    for (int r = 0; r < 8; ++r) Payload().U8(kFirstChannelCode + r).U8(c.channels[r]).To(kRoleRecord, out);
}

bool DemoGame::Chat(const Variables& vars, const Words& w, const std::string& line, Bytes* out) const {
    // The chat words of the channels and the channel each is shown on.
    static const std::pair<const char*, int> kChannels[] = {
        {"say", 6}, {"chat", 1}, {"et", 8}, {"ct", 3}, {"ft", 5}, {"ot", 4}, {"tt", 7}, {"rumor", 2}, {"vipchat", 9},
    };
    if (w.empty()) return false;
    for (auto [word, channel] : kChannels) {
        if (w[0] != word) continue;
        const std::string text = line.size() > w[0].size() + 1 ? line.substr(w[0].size() + 1) : std::string();
        if (text.empty()) return true;
        // Short records hold 255 bytes: the name and the text are cut to fit.
        const int32_t id = VarInt(vars, "heroid", 0);
        const std::string name = VarText(vars, "hero").substr(0, 20);
        // A text emote of the chat tool bar ("*$code", the demo's emote.txt) is told as what the hero does.
        static const std::pair<const char*, const char*> kEmotes[] = {
            {"*$wave", "waves."}, {"*$bow", "bows."},     {"*$cheer", "cheers!"}, {"*$laugh", "laughs."},
            {"*$nod", "nods."},   {"*$shrug", "shrugs."}, {"*$clap", "claps."},   {"*$thank", "says thanks."},
            {"*$sigh", "sighs."}, {"*$dance", "dances."},
        };
        for (auto [code, deed] : kEmotes) {
            if (text != code) continue;
            Payload().U8(channel).U32(id).Textz(name + " " + deed).To(kChatRecord, out);
            return true;
        }
        Payload().U8(channel).U32(id).Textz(SpokenText(id, name, text.substr(0, 200))).To(kChatRecord, out);
        return true;
    }
    return false;
}

bool DemoGame::OnLine(const std::string& character, const Variables& vars, const std::string& line, Bytes* out) {
    const Words w = Split(line);
    if (w.empty()) return false;
    if (Chat(vars, w, line, out)) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    Character& c = Get(character, vars);
    if (Social(c, vars, w, line, out)) return true;
    if (ChannelSwitch(c, w, out)) return true;
    if (w[0] == "gift" && RoleGift(c, vars, w, out)) return true;
    const std::string& verb = w[0];
    long place = 0;
    if (verb == "buy") return Buy(c, w, out);
    if (verb == "sell") return Sell(c, w, out);
    if (verb == "repair") return Repair(c, w, out);
    if (verb == "pawn") return Storage(c, w, out);
    if (verb == "savings") return Savings(c, w, out);
    if (PetSkillLine(c, vars, w, out)) return true;
    if (verb == "use") return Use(c, w, out);
    if (verb == "desc" && Describe(c, w, out)) return true;
    if (verb == "remove" && w.size() == 2 && Number(w[1], 1, 10, &place)) return Remove(c, int(place), out);
    if (verb == "move") return Move(c, w, out);
    if (verb == "drop") return Drop(c, w, out);
    if (verb == "kill") return Kill(c, vars, w, out);
    if (SkillLine(c, vars, w, out)) return true;
    if (verb == "key") return KeyLine(c, line);
    if (verb == "buyitem") return MallLine(c, vars, w, out);
    if (CraftLine(c, w, out)) return true;
    if (CardLine(c, vars, w, out)) return true;
    if (verb == "get") return PickUp(c, w, out);
    if (verb == "task") return TakeQuest(c, w, out);
    if (verb == "talk" && PetGift(c, w, out)) return true;
    if (verb == "talk") return HandIn(c, w, out);
    if (verb == "pet") return PetLine(c, w, out);
    if (verb == "go" && w.size() >= 2) Walk(c, w, out);
    return false;
}

int DemoGame::Cash(const std::string& character) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    return it == characters_.end() ? -1 : it->second.cash;
}

int DemoGame::Savings(const std::string& character) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    return it == characters_.end() ? -1 : it->second.savings;
}

int DemoGame::BagCount(const std::string& character, int number) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    if (it == characters_.end()) return -1;
    int n = 0;
    for (const Item& i : it->second.bag)
        if (i.id && i.number == number) n += i.count;
    return n;
}

int DemoGame::WornNumber(const std::string& character, int place) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    if (it == characters_.end() || place < 1 || place > 10) return -1;
    return it->second.worn[place - 1].number;
}

int DemoGame::StoredCount(const std::string& character, int number) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    if (it == characters_.end()) return -1;
    int n = 0;
    for (const auto& page : it->second.storage)
        for (const Item& i : page)
            if (i.count && i.number == number) n += i.count;
    return n;
}

int DemoGame::Experience(const std::string& character) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    return it == characters_.end() ? -1 : it->second.exp;
}

bool DemoGame::Place(const std::string& character, int* x, int* y, int* map) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    if (it == characters_.end() || it->second.fallen) return false;
    *x = it->second.x;
    *y = it->second.y;
    if (map) *map = it->second.map;
    return true;
}

int DemoGame::Level(const std::string& character) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    return it == characters_.end() ? -1 : it->second.level;
}

int DemoGame::Life(const std::string& character) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    return it == characters_.end() ? -1 : it->second.life;
}

int DemoGame::MonsterLife(const std::string& character, int32_t id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    if (it == characters_.end()) return -1;
    for (const Character::Monster& m : it->second.monsters)
        if (m.id == id) return m.alive ? m.life : -1;
    return -1;
}

bool DemoGame::MonsterPlace(const std::string& character, int32_t id, int* x, int* y) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    if (it == characters_.end()) return false;
    for (const Character::Monster& m : it->second.monsters) {
        if (m.id != id) continue;
        *x = m.x;
        *y = m.y;
        return true;
    }
    return false;
}

int DemoGame::QuestProgress(const std::string& character, int quest) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = characters_.find(character);
    if (it == characters_.end()) return -1;
    auto q = it->second.quests.find(quest);
    return q == it->second.quests.end() ? -1 : q->second;
}

size_t DemoGame::Characters() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return characters_.size();
}
