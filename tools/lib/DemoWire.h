// The wire helpers the demo server's game rules share: record payloads, the
// record types and codes they send, the system chat line and the reading of
// the words, numbers and ids of a line.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "DemoGame.h"
#include "TestServer.h"

namespace demo_wire {

using Bytes = DemoGame::Bytes;
using Words = std::vector<std::string>;

// Record payloads, little-endian as the client reads them.
class Payload {
public:
    Payload& U8(int v) {
        b_.push_back(uint8_t(v));
        return *this;
    }
    Payload& U16(int v) {
        U8(v & 0xFF);
        return U8((v >> 8) & 0xFF);
    }
    Payload& U32(int64_t v) {
        for (int i = 0; i < 4; ++i) U8(int((uint64_t(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    // A text ending in NUL.
    Payload& Textz(const std::string& t) {
        b_.insert(b_.end(), t.begin(), t.end());
        return U8(0);
    }
    // A text in a field of exactly `n` bytes: cut, or padded with `pad`.
    Payload& TextN(const std::string& t, size_t n, char pad = '\0') {
        std::string field = t.substr(0, n);
        field.resize(n, pad);
        b_.insert(b_.end(), field.begin(), field.end());
        return *this;
    }
    void To(uint8_t type, Bytes* out) const {
        Bytes r = TestServer::ShortRecord(type, b_);
        out->insert(out->end(), r.begin(), r.end());
    }

private:
    Bytes b_;
};

constexpr uint8_t kItemRecord = 43, kItemGone = 45, kItemCount = 78, kBagSwap = 92, kItemDesc = 49;
constexpr uint8_t kGoodsDesc = 51;  // a shop good's description: its row, the text
constexpr uint8_t kAppearRecord = 105, kWalkRecord = 71, kAttackRecord = 65, kHitRecord = 72, kBarRecord = 42;
constexpr uint8_t kFallRecord = 95, kGroundRecord = 46, kGoneRecord = 47, kQuestRecord = 81, kTipRecord = 59;
constexpr int kQuestsOpen = 1, kQuestTitle = 1, kStepTitle = 2, kQuestText = 3;
constexpr int kLifeCode = 20, kMaxLifeCode = 21, kExpCode = 40, kLevelCode = 44;
constexpr int kMonsterClass = 130, kMonsterForm = 128, kFullBar = 50, kHitEffect = 9003;
constexpr uint8_t kRoleRecord = 61, kChatRecord = 67, kShopRecord = 40, kRepairRecord = 82, kPawnRecord = 91;
constexpr int kCashCode = 70, kSavingsCode = 71, kBagKindsCode = 72, kExperienceCode = 164;
// The four bag pages, two decimal digits each from the right: each holds 24
// cells, as the bag's 96 positions do (a page's tab reads "Bag" first, "Pack"
// after). Sent once at entry: the tabs stay as they are.
constexpr int kBagKinds = 24242424;
constexpr int kSystemChannel = 10;
constexpr uint8_t kSystemMessageRecord = 34;  // a line for the message log's system tab
constexpr int kBagPage = 24;                  // cells a bag page shows
constexpr int kWornPositionBase = 100;        // worn place w is bag position 100 + w

// A system line: the chat record of the system channel shows it in the chat
// box, the system message keeps it, time-stamped, in the message log.
inline void SystemLine(const std::string& text, Bytes* out) {
    Payload().U8(kSystemChannel).U32(0).Textz(text).To(kChatRecord, out);
    Payload().Textz(text).To(kSystemMessageRecord, out);
}

// What someone says, as the chat record carries it: the speaker's name as a
// player link (its colour, the name, the id a whisper goes to), then " : " and
// the words. The client's bubbles start after the link's end and the marker.
inline std::string SpokenText(int32_t who, const std::string& name, const std::string& text) {
    constexpr int kSpeakerColour = 0xFFD860;
    std::string shown;
    for (char ch : name)
        if (ch != '\t' && ch != ',' && ch != '=' && ch != '-') shown += ch;  // the link's own marks
    return "\t+" + std::to_string(kSpeakerColour) + "," + shown + "=" + std::to_string(who) + "\t- : " + text;
}

// The words of a line, at most `max` of them.
inline Words Split(const std::string& line, size_t max = 8) {
    static const char* const kBlanks = " \t\r\n\v\f";
    Words w;
    size_t at = 0;
    while (w.size() < max) {
        at = line.find_first_not_of(kBlanks, at);
        if (at == std::string::npos) break;
        const size_t end = line.find_first_of(kBlanks, at);
        w.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return w;
}

// A whole decimal number within [lo, hi].
inline bool Number(const std::string& text, long lo, long hi, long* v) {
    if (text.empty() || text.size() > 10) return false;
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (!end || *end || n < lo || n > hi) return false;
    *v = n;
    return true;
}

// "1f6#" (an id in hexadecimal) or "1f6#3" (an id and a count up to
// `max_count`); without `count` nothing may follow the '#'.
inline bool IdAndCount(const std::string& text, int32_t* id, long* count = nullptr,
                       long max_count = DemoGame::kMaxStack) {
    const size_t hash = text.find('#');
    if (hash == std::string::npos || hash == 0 || hash > 8) return false;
    const std::string digits = text.substr(0, hash);  // lives while `end` points into it
    char* end = nullptr;
    const unsigned long v = std::strtoul(digits.c_str(), &end, 16);
    if (!end || *end || v == 0 || v > 0x7FFFFFFF) return false;
    *id = int32_t(v);
    const std::string rest = text.substr(hash + 1);
    if (!count) return rest.empty();
    if (rest.empty()) {
        *count = 1;
        return true;
    }
    return Number(rest, 1, max_count, count);
}

// One word of the bag notation: an item number, with "xCOUNT" when more than one.
inline bool BagWord(const std::string& word, long* number, long* count) {
    const size_t x = word.find('x');
    *count = 1;
    if (!Number(word.substr(0, x), 1, 1000000, number)) return false;
    return x == std::string::npos || Number(word.substr(x + 1), 1, 999, count);
}

inline int VarInt(const DemoGame::Variables& vars, const char* name, int fallback) {
    auto it = vars.find(name);
    long v = 0;
    return it != vars.end() && Number(it->second, 0, 2000000000, &v) ? int(v) : fallback;
}

inline std::string VarText(const DemoGame::Variables& vars, const char* name) {
    auto it = vars.find(name);
    return it == vars.end() ? std::string() : it->second;
}

inline int SellPrice(int price) { return std::max(1, price / 2); }

// The walk digit (1..8) of a step from one cell toward another: 1 is +x, then
// round by -y (3), -x (5) and +y (7).
inline int Way(int fromX, int fromY, int toX, int toY) {
    const int dx = (toX > fromX) - (toX < fromX), dy = (toY > fromY) - (toY < fromY);
    static constexpr int kDigits[3][3] = {{4, 5, 6}, {3, 7, 7}, {2, 1, 8}};  // [dx + 1][dy + 1]
    return dx == 0 && dy == 0 ? 7 : kDigits[dx + 1][dy + 1];
}

inline bool Near(int ax, int ay, int bx, int by, int reach) {
    return std::abs(ax - bx) <= reach && std::abs(ay - by) <= reach;
}

// One blow: the attack (an entry of a plain swing) and the number over the target.
inline void Blow(int32_t attacker, int ax, int ay, int32_t target, int tx, int ty, int damage, Bytes* out) {
    Payload().U32(attacker).U32(0).U8(1).U8(0).U8(Way(ax, ay, tx, ty)).U32(target).To(kAttackRecord, out);
    Payload().U32(target).U16(damage).U8(0).U32(attacker).U16(kHitEffect).U8(1).To(kHitRecord, out);
}

}  // namespace demo_wire
