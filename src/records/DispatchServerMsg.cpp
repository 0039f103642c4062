#include "records/DispatchServerMsg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Charset.h"
#include "core/MissingData.h"
#include "net/NetLink.h"
#include "net/TrafficRecorder.h"
#include "records/PlayerStateMsg.h"
#include "records/RouteShortRecord.h"
#include "records/SocialMsg.h"
#include "records/TradeMsg.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/KeptDraw.h"
#include "ui/MenuWindow.h"

Watched<int32_t> g_echoTraffic = 0;

namespace {

constexpr uint8_t kTypeSession = 73;
constexpr uint8_t kGreeting = 1;
constexpr size_t kKeyFirst = 5;
constexpr size_t kKeyEnd = kKeyFirst + LoginSession::kKeySize;  // 37

constexpr uint8_t kTaskFlagCode = 32;
constexpr size_t kTaskFlagFirst = 6;
constexpr size_t kTaskFlagMax = 1000;

// The names a record's handling is reported under in the missing-data report
// ("server record 7", "server record L62"), made once: a record is named without
// formatting a text for it.
class RecordAskerNames {
public:
    // The room of each name: "server record L255" and its 0. The long types'
    // names follow the short types': step k of a scope named from All() (see
    // MissingDataAsker) is short type k's name for k below 256, long type
    // k - 256's after.
    static constexpr uint16_t kStride = 20;
    static constexpr uint16_t ShortStep(uint8_t type) { return type; }
    static constexpr uint16_t LongStep(uint8_t type) { return uint16_t(256 + type); }

    constexpr RecordAskerNames() {
        for (int form = 0; form < 2; ++form) {
            for (int type = 0; type < 256; ++type) {
                char* p = names_ + (form * 256 + type) * kStride;
                for (const char* s = "server record "; *s;) *p++ = *s++;
                if (form == 1) *p++ = 'L';
                if (type >= 100) *p++ = char('0' + type / 100);
                if (type >= 10) *p++ = char('0' + type / 10 % 10);
                *p++ = char('0' + type % 10);
                *p = 0;
            }
        }
    }
    constexpr const char* All() const { return names_; }
    constexpr const char* Short(uint8_t type) const { return names_ + ShortStep(type) * kStride; }
    constexpr const char* Long(uint8_t type) const { return names_ + LongStep(type) * kStride; }

private:
    char names_[2 * 256 * kStride] = {};
};
constexpr RecordAskerNames kAskerNames;
static_assert(kAskerNames.Long(255)[17] == '5' && kAskerNames.Long(255)[18] == 0);

// The text at `off` when its terminating 0 lies inside the record and the view is
// writable (so it can be converted in place); null otherwise.
char* TerminatedText(RecordView rec, size_t off) {
    std::span<char> t = rec.MutableText(off);
    size_t end = off + t.size();
    if (!rec.IsWritable() || !rec.Has(end) || rec.U8(end) != 0) return nullptr;
    return t.empty() ? reinterpret_cast<char*>(rec.MutableData() + off) : t.data();
}

// Long types that carry the short form's payload: the short form's handler takes
// the record with its address moved by 3.
void AsShortForm(RecordView rec) {
    RecordView moved = rec.Moved();
    if (RecordHandler h = g_shortRoutes[moved.U8(1)]) h(moved);
}

// Long types handled in a way of their own by the short form's group.
template <RecordHandler H>
void WithMoved(RecordView rec) {
    H(rec.Moved());
}

template <class Attr>
void StoreTaskFlags(Attr* attr, RecordView rec) {
    if constexpr (requires { attr->task_flags; }) {
        if (attr) CopyTaskFlags(rec, reinterpret_cast<uint8_t*>(attr->task_flags), sizeof attr->task_flags);
    }
}

// Long 61: only the task-flag block.
void LongRoleAttr(RecordView rec) { StoreTaskFlags(g_roleAttr, rec); }

// Long 62: the text always goes to the chat box; no marker test.
void LongChatText(RecordView rec) {
    char* text = TerminatedText(rec, 5);
    if (!text) return;
    GbkToDisplayInPlace(text);
    if (g_game && g_game->chat_box) g_game->chat_box->AddMessage(text, 0);
}

constexpr std::array<RecordHandler, 256> MakeLongRoutes() {
    std::array<RecordHandler, 256> r{};
    for (int t : {34, 38, 39, 49, 51, 52, 53, 54, 55, 57, 59, 67, 81, 86, 87, 96, 145, 163, 166, 178})
        r[size_t(t)] = &AsShortForm;
    r[58] = &WithMoved<&HandleNpcTalkLongMsg>;
    r[61] = &LongRoleAttr;
    r[62] = &LongChatText;
    r[69] = &WithMoved<&HandleItemMallLongMsg>;
    r[77] = &WithMoved<&HandlePrivateMessageLongMsg>;
    r[93] = &WithMoved<&HandleSystemChatLongMsg>;
    r[149] = &WithMoved<&HandleOrgLongMsg>;
    r[165] = &WithMoved<&HandleMisc165LongMsg>;
    return r;
}

// Appends "%x " for one byte.
char* PutHex(char* out, uint8_t b) {
    static constexpr char kDigits[] = "0123456789abcdef";
    if (b >= 16) *out++ = kDigits[b >> 4];
    *out++ = kDigits[b & 15];
    *out++ = ' ';
    return out;
}

bool IsGreeting(RecordView rec) { return rec.U8(1) == kTypeSession && rec.U8(2) == kGreeting; }

// The hex part into `out` (room for kEchoTextMax + 1 bytes); returns its length.
size_t FormatHex(RecordView rec, char* out) {
    char* p = out;
    const bool greeting = IsGreeting(rec);
    const size_t n = rec.N();
    for (size_t i = 0; i <= n; ++i) {  // at most 256 x 3 bytes: always fits
        if (greeting && i >= kKeyFirst && i < kKeyEnd) {
            *p++ = '*';
            *p++ = ' ';
        } else {
            p = PutHex(p, rec.U8(i));
        }
    }
    *p = 0;
    return size_t(p - out);
}

// The short types whose handlers write a text over their record: the status
// texts (255) and the attribute echo lines (61).
constexpr uint8_t kTypeRoleAttr = 61;
constexpr uint8_t kTypeStatus = 255;
// Room those texts (at most 512 bytes) and the traffic echo, which reads them
// back, need from the record's start.
constexpr size_t kTextRoom = 1024;

void DispatchShort(RecordView rec);

// A record taken where it lies among others (its buffer ends with it) needs a
// buffer of its own when a handler or the echo needs room past it; all other
// records are handled in place. A caller's buffer with room past the record is
// used as it is.
bool NeedsRoom(RecordView rec) {
    if (rec.Capacity() != rec.Size() || rec.Size() != size_t(rec.N()) + 1) return false;
    const uint8_t type = rec.U8(1);
    return g_echoTraffic >= 1 || type == kTypeStatus || type == kTypeRoleAttr;
}

// Copies `size` bytes of `from` to the start of the `room` bytes at `to` and
// zeros the rest, with the library's copy and fill (vector moves): a copy or
// fill of a size the compiler can bound it makes a string move, slow to start,
// which cost a record dispatched with room several times its routing.
[[gnu::noinline]] void CopyIntoRoom(uint8_t* to, size_t room, const uint8_t* from, size_t size) {
    std::memcpy(to, from, size);
    std::memset(to + size, 0, room - size);
}

// The record copied into a buffer with room past it, and dispatched from there.
[[gnu::noinline]] void DispatchWithRoom(RecordView rec) {
    uint8_t room[kTextRoom];
    // A short record: 256 bytes at most.
    CopyIntoRoom(room, sizeof room, rec.Data(), std::min(rec.Size(), sizeof room));
    DispatchShort(RecordView::Of(room, sizeof room));
}

// The record handled and echoed into the chat box: its bytes, then the text the
// handler left in the buffer.
[[gnu::noinline]] void DispatchEchoed(RecordView rec) {
    MissingDataAsker scope(kAskerNames.Short(rec.U8(1)));
    char echo[kEchoTextMax + 1];
    size_t len = FormatHex(rec, echo);
    HandleServerMsg(rec);
    std::string_view after = rec.BufferText(0);
    size_t take = std::min(after.size(), kEchoTextMax - len);
    std::memcpy(echo + len, after.data(), take);
    echo[len + take] = 0;
    if (g_echoTraffic >= 1 && g_game && g_game->chat_box) g_game->chat_box->AddMessage(echo, 0);
}

// The common case's last step: the record to its route, named in the
// missing-data report.
[[gnu::always_inline]] inline void RouteNamed(RecordView rec) {
    const uint8_t type = rec.U8(1);
    MissingDataAsker scope(kAskerNames.Short(type));
    RouteShortRecord(rec, rec.N(), type);
}

// The common case (no echo, no room needed) stays small: the buffers of the
// other two are theirs.
void DispatchShort(RecordView rec) {
    if (rec.N() == 0) return;  // a single 00 byte between records
    if (NeedsRoom(rec)) return DispatchWithRoom(rec);
    if (g_echoTraffic >= 1) return DispatchEchoed(rec);
    RouteNamed(rec);
}

// A long record to its handler by its type.
[[gnu::noinline]] void DispatchLong(RecordView rec) {
    MissingDataAsker scope(kAskerNames.Long(rec.U8(4)));
    if (RecordHandler h = g_longRoutes[rec.U8(4)]) h(rec);
}

}  // namespace

std::array<RecordHandler, 256> g_longRoutes = MakeLongRoutes();

std::string EchoHexPart(RecordView rec) {
    char out[kEchoTextMax + 1];
    size_t n = FormatHex(rec, out);
    return std::string(out, n);
}

size_t CopyTaskFlags(RecordView rec, uint8_t* flags, size_t capacity) {
    if (!flags || rec.U8(5) != kTaskFlagCode) return 0;
    int32_t l = rec.I16(2);
    if (l <= int32_t(kTaskFlagFirst)) return 0;
    size_t end = std::min<size_t>(size_t(l), kTaskFlagFirst + std::min(capacity, kTaskFlagMax));
    size_t count = end - kTaskFlagFirst;
    rec.CopyBytes(kTaskFlagFirst, flags, count);
    return count;
}

void DispatchServerMsg(uint8_t* record, size_t size) {
    if (!record || size == 0) return;
    NoteShownStateChanged();
    RecordView rec = RecordView::Of(record, size);
    if (rec.IsLong()) return DispatchLong(rec);
    DispatchShort(rec);
}

namespace {

// A record taken from the link that is not the common case below: the whole
// way of DispatchServerMsg, out of the take loop.
[[gnu::noinline]] void DispatchTakenFully(uint8_t* record, size_t size) {
    if (record[0] != 0) DispatchServerMsg(record, size);
}

// Before the player enters the world only the login's own records are taken
// from the link: the status records, the greeting (once, while it is awaited),
// the other session records after it and the server's refusals (a notice, a
// system line, a message box). Anything else is dropped and counted.
[[gnu::noinline]] bool InItsPhase(NetLink& link, const uint8_t* rec, int n) {
    bool ok = false;
    if (n >= 3 && rec[0] != 0xFF) {
        const uint8_t type = rec[1];
        if (type == kTypeStatus) {
            ok = true;
        } else if (type == 73) {
            ok = (rec[2] == 1) == (link.phase == NetLink::Phase::Greeting);
        } else if (link.phase == NetLink::Phase::Login) {
            ok = type == 33 || type == 34 || type == 89;
        }
    } else if (n >= 1 && rec[0] == 0) {
        ok = true;  // a lone 00 between records
    }
    if (!ok && link.out_of_phase++ == 0)
        std::fprintf(stderr, "net: a record of type %d came before its login step and was dropped\n",
                     n >= 2 ? int(rec[rec[0] == 0xFF ? 4 : 1]) : -1);
    return ok;
}

// The smallest N of a record of each short type that the take loop routes
// itself: the type's minimum length, and past every N for the types whose
// handlers write past their record (status, attributes). A record below it
// goes the whole way of DispatchServerMsg, which drops it or makes it room.
constexpr std::array<uint8_t, 256> kTakenMinimum = [] {
    std::array<uint8_t, 256> m = kMinimumLengths;
    m[kTypeStatus] = m[kTypeRoleAttr] = 0xFF;
    return m;
}();

// A record taken before the player entered the world: the whole way of
// DispatchServerMsg when it is of its login step, dropped otherwise.
[[gnu::noinline]] void DispatchBeforeWorld(NetLink& link, uint8_t* record, int n) {
    if (InItsPhase(link, record, n)) DispatchTakenFully(record, size_t(n));
}

// One record taken from the link, as DispatchServerMsg handles it, with the
// common case in the frame loop's own step: a short record that fills its slice
// exactly (N + 1 bytes, N of 1..254: not a single 00 byte, not the long form),
// long enough for its type and needing neither room past it (a status or
// attribute record) nor the echo goes to its route without a further call, and
// so does a long record that fills its slice. Its view is the one
// DispatchServerMsg makes of it: the record's extent is its slice. `asker` is
// the burst's scope, named after the record here. With kLinkIsNet the link the
// record came from is g_net (the caller checked it before this record). With
// kSteady the caller knows that the echo is off and that `link` awaits no login
// answer (see Steady).
template <bool kLinkIsNet, bool kSteady>
[[gnu::always_inline]] inline void DispatchTaken(NetLink& link, uint8_t* record, size_t size, MissingDataAsker& asker) {
    // N when the record fills its slice: 1..254, and byte 0 says it.
    const size_t last = size - 1;
    if (last - 1 < 0xFE && record[0] == last) [[likely]] {
        const uint8_t n = uint8_t(last);
        const uint8_t type = record[1];
        if (n >= kTakenMinimum[type] && (kSteady || g_echoTraffic < 1)) [[likely]] {
            asker.Step(RecordAskerNames::ShortStep(type));
            const RecordView rec(record, size);
            if constexpr (!kSteady) {
                if constexpr (kLinkIsNet)
                    NoteLoginAnswer(link, rec, type);
                else if (g_net)
                    NoteLoginAnswer(*g_net, rec, type);
            }
            if (RecordHandler h = g_shortRoutes[type]) h(rec);
            return;
        }
    } else if (size >= 6 && record[0] == 0xFF && record[1] == 0xFF && size_t(record[2] | record[3] << 8) + 3 == size) {
        // A long record that fills its slice (L + 3 bytes) to its type's handler,
        // as DispatchServerMsg sends it (never echoed).
        const uint8_t type = record[4];
        asker.Step(RecordAskerNames::LongStep(type));
        if (RecordHandler h = g_longRoutes[type]) h(RecordView(record, size));
        return;
    }
    DispatchTakenFully(record, size);
}

// A record taken with every check of the link's state made for it: none if the
// link is stopped, the login's own only before the world.
template <bool kLinkIsNet>
[[gnu::noinline]] void DispatchTakenChecked(NetLink& link, uint8_t* record, int n, MissingDataAsker& asker) {
    if (link.stop.load() != 0) return;
    if (link.phase != NetLink::Phase::World) return DispatchBeforeWorld(link, record, n);
    DispatchTaken<kLinkIsNet, false>(link, record, size_t(n), asker);
}

// Whether the records taken from the client's link `link` need none of the
// checks of its state: it runs, stands in play's phase and awaits no login
// answer, and the echo is off. It stays so until the take epoch moves.
bool Steady(const NetLink& link) {
    return link.stop.load() == 0 && link.phase == NetLink::Phase::World && !link.AwaitingAnswer() &&
           g_echoTraffic < 1 && g_net == &link;
}

// kLinkIsNet: `link` is g_net as the step begins. Each record after the first
// begins so too (the loop ends once a handler changed g_net), so a step that
// begins so routes every record by `link` itself.
template <bool kRecord, bool kLinkIsNet>
int TakeAndDispatch(NetLink& link, int maxRecords, size_t maxBytes) {
    [[maybe_unused]] TrafficRecorder recorder;
    [[maybe_unused]] bool first = true;
    // Each record names the asker of the data its handler loads (by its type:
    // the loop takes only short records this way); the name of the last stays
    // until the next record's, and the scope's end puts back the frame's own.
    MissingDataAsker asker(kAskerNames.All(), RecordAskerNames::kStride);
    // The count of windows made only grows: the frame's share ends at this one
    // (the link counts the records and bytes).
    const uint64_t windows_end = MenuWindow::MadeCount() + uint64_t(kWindowsMadePerFrame);
    // What the handlers may change between records is read again only once the
    // take epoch moved.
    bool steady = !kRecord && kLinkIsNet && Steady(link);
    // The record whose handler ended the link is not counted.
    bool ended = false;
    // Inline in the take loop: the cursor and the counts stay in registers.
    const int taken = link.TakeEach(
        maxRecords, maxBytes,
        [&](unsigned char* rec, int n) __attribute__((always_inline)) {
            if constexpr (kRecord) {
                if (first) recorder.BeginFrame();  // the file is opened in a frame that takes records
                first = false;
                if (recorder.IsOpen()) recorder.Record(rec, size_t(n));
            }
            if (steady) [[likely]]
                DispatchTaken<kLinkIsNet, true>(link, rec, size_t(n), asker);
            else
                DispatchTakenChecked<kLinkIsNet>(link, rec, n, asker);
            // Ends the step when a handler ended the link.
            if (g_net != &link) [[unlikely]]
                ended = true;
            return !ended;
        },
        [&] {
            // The frame's share ends with the record whose handler made its last
            // window.
            if (MenuWindow::MadeCount() >= windows_end) return false;
            steady = !kRecord && kLinkIsNet && Steady(link);
            return true;
        });
    return ended ? taken - 1 : taken;
}

}  // namespace

namespace {
uint64_t g_recordsTaken = 0;
}  // namespace

int DispatchQueuedRecords(NetLink& link, int maxRecords, size_t maxBytes, bool record) {
    // Recording (a debugging aid) takes the general way.
    const int taken = record           ? TakeAndDispatch<true, false>(link, maxRecords, maxBytes)
                      : g_net == &link ? TakeAndDispatch<false, true>(link, maxRecords, maxBytes)
                                       : TakeAndDispatch<false, false>(link, maxRecords, maxBytes);
    g_recordsTaken += uint64_t(taken);
    if (taken > 0) NoteShownStateChanged();
    return taken;
}

uint64_t QueuedRecordsTaken() { return g_recordsTaken; }
