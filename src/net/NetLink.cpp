#include "net/NetLink.h"

#include <openssl/crypto.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/Clock.h"
#include "platform/ProgramDir.h"
#include "platform/ThreadReaper.h"

NetLink* g_net = nullptr;
std::atomic<int32_t> g_netBusy{0};

namespace {

struct BusyScope {
    BusyScope() { g_netBusy.fetch_add(1); }
    ~BusyScope() { g_netBusy.fetch_sub(1); }
};

const unsigned char kDerPrefix[5] = {0x30, 0x48, 0x02, 0x41, 0x00};
const unsigned char kDerSuffix[5] = {0x02, 0x03, 0x01, 0x00, 0x01};

}  // namespace

void WakeLinkThread(int fd) {
    if (fd < 0) return;
    const uint64_t one = 1;
    // A full counter (never in practice) is already a wake.
    [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
}

NetLink::NetLink() {
    BusyScope busy;
    wake_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    stop.WakeOnChange(wake_fd_);
    cipher.Load(ProgramFile(kCipherModuleName));
}

NetLink::~NetLink() {
    BusyScope busy;
    StopThread();
    {
        std::lock_guard<std::mutex> lock(socket_mutex_);
        conn_socket_.Close();
    }
    rsa_key.Reset();
    ClearSchedule(enc_schedule);
    ClearSchedule(dec_schedule);
    OPENSSL_cleanse(session_key, sizeof session_key);
    cipher.Release();
    in_queue_.Clear();
    ResetTaken();
    cmd_ring_.Clear();
    OPENSSL_cleanse(rbuf_.data(), rbuf_.size());
    stop.WakeOnChange(-1);
    if (wake_fd_ >= 0) ::close(wake_fd_);
}

// ---------------------------------------------------------------- main thread

void NetLink::StopThread() {
    if (!thread_.joinable()) return;
    stop.store(1);  // wakes WaitForWork
    { std::lock_guard<std::mutex> lock(wake_mutex_); }
    wake_.notify_all();  // and the resynchronisation's pause
    {
        std::lock_guard<std::mutex> lock(socket_mutex_);
        conn_socket_.Shutdown();
    }
    thread_.join();
}

void NetLink::Connect(const char* address) {
    BusyScope busy;
    StopThread();
    // A line taken while the link stood stopped belongs to no connection: it is
    // not sent on this one (where, run before the connect, it would fail as a
    // send without a socket and end the new session at once).
    cmd_ring_.Clear();
    bool refused = true;
    if (address) {
        size_t len = strnlen(address, kMaxAddress);
        if (len < size_t(kMaxAddress)) {
            unsigned char cmd[2 + kMaxAddress + 1] = {0, 0};
            std::memcpy(cmd + 2, address, len);
            cmd[2 + len] = 0;
            PushCommand(cmd, int(len + 3));
            refused = false;
        }
    }
    stop.store(0);
    phase = Phase::Greeting;
    out_of_phase = 0;
    in_queue_.Clear();
    queued_before_ = in_queue_.Queued();
    ResetTaken();
    if (refused) PushStatus(NetStatusConnectFailed);
    if (!refused) AwaitAnswer();
    thread_running_.store(true);
    thread_ = std::thread(&NetLink::ThreadProc, this);
}

void NetLink::Close() {
    BusyScope busy;
    {
        std::lock_guard<std::mutex> lock(socket_mutex_);
        if (conn_socket_.IsOpen()) {
            close_requested_.store(true);
            conn_socket_.Shutdown();
        }
    }
    // Without a receive thread no socket is open (the thread closes it as it
    // ends): there is nothing for a close command to do.
    if (!thread_running_.load()) return;
    const unsigned char cmd[2] = {0xFF, 0xFF};
    PushCommand(cmd, 2);
}

int NetLink::Send(const void* data, int length) {
    BusyScope busy;
    if (!data || length < 1 || length > kMaxSend) return 0;
    unsigned char buf[2 + 2048];
    const int padded = ((length + 16) / 16) * 16;
    std::memset(buf, 0, sizeof buf);
    std::memcpy(buf + 2, data, size_t(length));
    int count = padded;
    int8_t state = handshake_state.load(std::memory_order_acquire);
    if (state == HandshakeWaitGreeting || state == HandshakeWaitKeyBlock) {
        count = length;
    } else if (state != HandshakePlain) {
        std::lock_guard<std::mutex> lock(cipher_mutex_);
        unsigned char* p = buf + 2;
        if (cipher_mode.load() == 1 || !cipher.HasModuleEncrypt()) {
            AesEncryptBlocks(enc_schedule, p, size_t(padded));
        } else {
            for (int i = 0; i < padded; i += 16) cipher.encrypt(p + i, p + i, &enc_schedule);
        }
    }
    buf[0] = static_cast<unsigned char>((count + 2) & 0xFF);
    buf[1] = static_cast<unsigned char>((count + 2) >> 8);
    // A line that does not fit is refused, never an older one dropped; the
    // room of a connect and a close command stays free.
    const bool queued = cmd_ring_.PushIfRoom(buf, count + 2, kCommandReserve) == 0;
    OPENSSL_cleanse(buf, sizeof buf);
    if (queued) Wake();
    return queued ? 1 : 0;
}

int NetLink::Receive(void* buffer) { return Receive(buffer, kMaxRecord); }

void NetLink::ReleaseIdleBuffers() {
    if (stop.load() == 0) return;
    // The receive thread of a stopped link is at its end (it empties the
    // queue); one that said so touches the link no more and goes to the
    // reaper, so that the frame never waits for its last steps.
    if (!thread_running_.load() && thread_.joinable())
        ReapThread(std::move(thread_));
    else
        StopThread();
    ReleaseReceiveBuffer();
    in_queue_.ReleaseIfEmpty();
    if (rx_pos_ >= rx_end_ && rx_run_next_ >= rx_run_.count) std::vector<unsigned char>().swap(rx_cache_);
}

bool NetLink::ReleaseIdleBuffersOnceEnded() {
    if (stop.load() == 0 || thread_running_.load()) return false;
    if (HoldsRecordRoom()) ReleaseIdleBuffers();
    return !HoldsRecordRoom();
}

bool NetLink::HoldsRecordRoom() const {
    // Without a thread the receive buffer is the main thread's (fed records).
    return thread_.joinable() || !rbuf_.empty() || rx_cache_.capacity() != 0 || in_queue_.HoldsStorage();
}

int NetLink::NextEntry(unsigned char*& rec) {
    for (;;) {
        if (rx_pos_ >= rx_end_) {
            // One lock and one swap of buffers for everything queued so far. Only
            // this touches the link's shared state; entries taken are the main
            // thread's own.
            BusyScope busy;
            ResetTaken();
            if (answer_due_ && TimeDiff(timeGetTime(), answer_deadline_) >= 0) {
                AnswerCame();
                PushStatus(NetStatusNoAnswer);
            }
            // Fed bytes (no receive thread) that wait for room are framed by the taker.
            if (!thread_.joinable()) FrameBacklog(0);
            if (!in_queue_.TakeAll(rx_cache_, &rx_pos_, &rx_end_)) {
                ResetTaken();
                return -1;
            }
        }
        unsigned char* at = rx_cache_.data() + rx_pos_;
        const int left = rx_end_ - rx_pos_;
        const int len = left >= 2 ? at[0] | (at[1] << 8) : -1;
        RecordQueue::Run run;
        if (len == 0 && RecordQueue::ReadRun(rx_cache_.data(), rx_pos_, left, run)) {
            if (!RecordQueue::IndexCoversRun(rx_cache_.data(), run)) {  // cannot happen: skip it whole
                rx_pos_ = run.end;
                continue;
            }
            rx_run_ = run;
            rx_run_next_ = 0;
            rx_pos_ = run.records;
            return NextRecord(rec);
        }
        if (len < 2 || len > left) {  // cannot happen; never read past what was taken
            ResetTaken();
            return -1;
        }
        rec = at + 2;
        rx_pos_ += len;
        return len - 2;
    }
}

void NetLink::AwaitAnswer() {
    answer_due_ = true;
    RaiseTakeEpoch();
    answer_deadline_ = timeGetTime() + kAnswerTimeLimitMs;
}

bool NetLink::IsConnected() const {
    std::lock_guard<std::mutex> lock(socket_mutex_);
    return conn_socket_.IsOpen() && !close_requested_.load();
}

// ---------------------------------------------------------------- rings

int NetLink::PushIncoming(const void* bytes, int length) {
    int dropped = in_queue_.PushOver(bytes, length);
    if (dropped > 0) in_drops_.Add(dropped, "net: incoming queue full, %llu older record(s) dropped\n");
    return dropped;
}

int NetLink::PushCommand(const void* bytes, int length) {
    const int r = cmd_ring_.PushIfRoom(bytes, length);
    if (r < 0) std::fprintf(stderr, "net: command queue full, a command of %d bytes not queued\n", length);
    if (r == 0) Wake();
    return r;
}

void NetLink::DropReport::Add(int dropped, const char* format) {
    std::lock_guard<std::mutex> lock(mutex);
    pending += uint64_t(dropped);
    const uint32_t now = timeGetTime();
    // A flood drops records by the thousand: one line a second at most.
    if (reported && TimeDiff(now, last) < kDropReportIntervalMs) return;
    std::fprintf(stderr, format, static_cast<unsigned long long>(pending));
    pending = 0;
    last = now;
    reported = true;
}

int NetLink::PopIncoming(void* buffer) { return Receive(buffer, kMaxRecord); }

int NetLink::PopCommand(void* buffer) { return cmd_ring_.Pop(buffer, kCommandBufferSize); }

bool NetLink::HasIncoming() const {
    return rx_pos_ < rx_end_ || !in_queue_.Empty() || (!thread_.joinable() && backlog_);
}

bool NetLink::HasCommand() const { return stop.load() == 0 && !cmd_ring_.Empty(); }

void NetLink::PushStatus(int code) {
    if (code >= 0 && code < 20) {
        const unsigned char rec[4] = {3, kStatusRecordType, static_cast<unsigned char>(code), 0};
        PushIncoming(rec, 4);
    } else {
        PushReceiveError(code - 8);
    }
}

void NetLink::PushReceiveError(int error) {
    uint32_t e = uint32_t(error);
    const unsigned char rec[8] = {7,
                                  kStatusRecordType,
                                  NetStatusReceiveError,
                                  static_cast<unsigned char>(e),
                                  static_cast<unsigned char>(e >> 8),
                                  static_cast<unsigned char>(e >> 16),
                                  static_cast<unsigned char>(e >> 24),
                                  0};
    PushIncoming(rec, 8);
}

// ---------------------------------------------------------------- framing

int NetLink::RecordLength(const unsigned char* buffer, int count) { return FramedRecordLength(buffer, count); }

int NetLink::SplitRecords(const unsigned char* buffer, int count) {
    const int length = RecordLength(buffer, count);
    if (length > 0) PushIncoming(buffer, length);  // a record too large for the queue is refused there
    return length;
}

int NetLink::Resync(const unsigned char* buffer, int count) {
    int n = 1;
    if (buffer && count > 1) {
        n = count;
        for (int i = 0; i <= count - 2; ++i) {
            if (buffer[i] == 0 && buffer[i + 1] != 0) {
                n = i + 1;
                break;
            }
        }
    }
    const int shown = n > 0xFFFF ? 0xFFFF : n;
    const unsigned char count_rec[6] = {5,
                                        kStatusRecordType,
                                        NetStatusResyncCount,
                                        static_cast<unsigned char>(shown & 0xFF),
                                        static_cast<unsigned char>(shown >> 8),
                                        0};
    PushIncoming(count_rec, 6);
    int text = buffer ? (n < count ? n : count) : 0;
    if (text > kMaxResyncText) text = kMaxResyncText;
    unsigned char rec[3 + kMaxResyncText + 1];
    rec[0] = static_cast<unsigned char>(text + 3);
    rec[1] = kStatusRecordType;
    rec[2] = NetStatusResyncText;
    if (text > 0) std::memcpy(rec + 3, buffer, size_t(text));
    rec[3 + text] = 0;
    PushIncoming(rec, text + 4);
    if (resync_pause_ms > 0) WaitStop(resync_pause_ms);
    return n;
}

int NetLink::QueueRun(const unsigned char* bytes, int length, int records) {
    const uint16_t* lengths = run_lengths_.data();
    const auto push = [&](int n, int size) {
        return n == 1 ? in_queue_.TryPush(bytes, size) : in_queue_.TryPushRun(bytes, size, lengths, n);
    };
    if (push(records, length) != RecordQueue::kNoRoom) return records;
    // The queue lacks room for the whole run: the records that fit go now, so
    // that a taker who is late finds the queue full, not half empty behind one
    // large run (only this thread adds to the queue, so its room can only grow).
    const int room = in_queue_.Room();
    int fit = 0, fit_bytes = 0;
    while (fit < records && fit_bytes + lengths[fit] + 2 * (fit + 1) <= room) fit_bytes += lengths[fit++];
    for (; fit > 0 && push(fit, fit_bytes) == RecordQueue::kNoRoom; --fit) fit_bytes -= lengths[fit - 1];
    // The rest waits in the receive buffer for the taker.
    backlog_ = true;
    backlog_room_ = (length - fit_bytes) + 2 * (records - fit);
    return fit;
}

namespace {

// One step of a walk over short records: the record at `p`, whose first byte is
// `n`, is a short record (N of 1..254) that ends with its 0 before `limit` and is
// not the last byte's: its length goes to `out`, `p` moves past it and `n`
// becomes the next record's first byte. False, with nothing changed, otherwise
// (the record that ends at the limit is the last step's, below). The next
// record's first byte is read straight from the record's start and its length
// (p[n + 1]): the chain from one length to the next is that one read; the
// closing 0 is read beside it, off the chain.
[[gnu::always_inline]] inline bool StepShortRecord(const unsigned char*& p, size_t& n,
                                                   const unsigned char* before_limit, uint16_t*& out) {
    // n is a full-width number so that p[n + 1] is read at n with an offset of 1
    // (no add in the chain either).
    if (n - 1 >= 0xFE || p + n >= before_limit) return false;
    // Read through a copy of p that the compiler cannot fold into p + n + 1
    // (which would put an add back in the chain).
    const unsigned char* at = p;
    asm("" : "+r"(at));
    if (at[n] != 0) return false;
    const size_t next = at[n + 1];
    *out++ = uint16_t(n + 1);
    p += n + 1;
    n = next;
    return true;
}

// The last step of a walk: the record at `p` that ends with its 0 at the limit's
// last byte.
const unsigned char* EndShortRecords(const unsigned char* p, size_t n, const unsigned char* limit, uint16_t*& out) {
    if (n - 1 < 0xFE && ptrdiff_t(n) + 1 == limit - p && p[n] == 0) {
        *out++ = uint16_t(n + 1);
        p += n + 1;
    }
    return p;
}

const unsigned char* WalkShortRecordsFrom(const unsigned char* p, size_t n, const unsigned char* limit,
                                          uint16_t*& out) {
    while (StepShortRecord(p, n, limit - 1, out)) {}
    return EndShortRecords(p, n, limit, out);
}

const unsigned char* WalkShortRecordsFrom(const unsigned char* p, const unsigned char* limit, uint16_t*& out) {
    return p < limit ? WalkShortRecordsFrom(p, p[0], limit, out) : p;
}

// Whether a short record whole before `limit` starts at `p`, and another one
// right after it: where a walk ahead starts.
bool LikelyRecordStart(const unsigned char* p, const unsigned char* limit) {
    uint16_t lengths[2];
    uint16_t* out = lengths;
    size_t n = p[0];
    return StepShortRecord(p, n, limit - 1, out) && StepShortRecord(p, n, limit - 1, out);
}

// The first likely record start from `from` on, below `target` and at most
// kAheadScan bytes on; null when there is none.
constexpr ptrdiff_t kAheadScan = 128;
const unsigned char* LikelyRecordStartFrom(const unsigned char* from, const unsigned char* target,
                                           const unsigned char* limit) {
    const unsigned char* const end = from + std::min(kAheadScan, target - from);
    for (const unsigned char* s = from; s < end; ++s)
        if (LikelyRecordStart(s, limit)) return s;
    return nullptr;
}

// A stretch left to the first walk that is shorter than this is not split.
constexpr ptrdiff_t kWalkAheadFrom = 512;
// The most walks ahead of the first.
constexpr int kMostWalksAhead = 4;

}  // namespace

const unsigned char* NetLink::WalkShortRecords(const unsigned char* p, const unsigned char* limit, uint16_t*& out,
                                               size_t room) {
    const ptrdiff_t span = limit - p;
    // Where no short record starts (a long one), the walk ends at once. The walks
    // ahead write their lengths past those the walks before them can write (a
    // record takes 2 bytes or more), a few more for each walk's rounding.
    if (span < kWalkAheadFrom || p[0] == 0 || p[0] == 0xFF || room < size_t(span) / 2 + 3 * kMostWalksAhead + 5)
        return WalkShortRecordsFrom(p, limit, out);
    // A walk ahead of the first: from a likely record start in the middle of what
    // is left to the first, until it fails or reaches the start of the walk ahead
    // of it (or the limit).
    struct Ahead {
        const unsigned char* start;
        const unsigned char* at;
        size_t n;
        uint16_t* first;
        uint16_t* out;
        bool walks;
    };
    Ahead ahead[kMostWalksAhead];
    int count = 0;
    const unsigned char* const before_limit = limit - 1;
    const unsigned char* a = p;
    size_t na = a[0];
    uint16_t* oa = out;
    // The first walk and the newest walk ahead, one step each in turn; when the
    // walk ahead stops with much left to the first, another starts in the middle
    // of that.
    while (count < kMostWalksAhead) {
        const unsigned char* const target = count > 0 ? ahead[count - 1].start : limit;
        if (target - a < kWalkAheadFrom) break;
        const unsigned char* const s = LikelyRecordStartFrom(a + (target - a) / 2, target, limit);
        if (!s) break;
        ++count;
        uint16_t* const first = out + size_t(s - p) / 2 + 2 + 3 * size_t(kMostWalksAhead - count);
        // The walk ahead in locals while it walks (kept in registers).
        const unsigned char* b = s;
        size_t nb = s[0];
        uint16_t* ob = first;
        bool walks = true;
        while (a < s && walks && b < target) {
            if (!StepShortRecord(a, na, before_limit, oa)) {
                out = oa;
                return EndShortRecords(a, na, limit, out);  // the walk ends before any walk ahead
            }
            walks = StepShortRecord(b, nb, before_limit, ob);
        }
        ahead[count - 1] = Ahead{s, b, nb, first, ob, walks};
        if (a >= s) break;
    }
    // The first walk goes on alone to each walk ahead, nearest first. Where it
    // lands on one of that walk's record starts, that walk's lengths from there
    // on are its own and it goes on from where that walk stopped: it ended there,
    // or reached the start of the next walk ahead.
    for (int k = count - 1; k >= 0; --k) {
        const Ahead& w = ahead[k];
        while (a < w.start) {
            if (!StepShortRecord(a, na, before_limit, oa)) {
                out = oa;
                return EndShortRecords(a, na, limit, out);
            }
        }
        const unsigned char* at = w.start;
        const uint16_t* l = w.first;
        while (at < a && l < w.out) at += *l++;
        if (at != a) continue;  // it started off the records
        const size_t taken = size_t(w.out - l);
        std::memmove(oa, l, taken * sizeof *l);
        oa += taken;
        a = w.at;
        na = w.n;
        if (!w.walks) {
            out = oa;
            return EndShortRecords(a, na, limit, out);
        }
    }
    out = oa;
    return WalkShortRecordsFrom(a, na, limit, out);
}

// The complete records of the ready bytes go to the queue as runs: records that
// follow one another are moved with one copy and one lock, or, when they are all
// the queue is to get and it is empty, not copied at all: the receive buffer
// changes places with the queue's storage. Zero bytes between records (block
// padding) are skipped, not counted as records.
void NetLink::FrameRecords() {
    const unsigned char* buf = Rx();
    uint16_t* lengths = run_lengths_.data();
    // A run's records and its index (two bytes a record) fit the queue's largest
    // run; records are at least 2 bytes, so runs of at most half of it always do.
    const int max_record = in_queue_.MaxPayload(), max_run = in_queue_.MaxRun(), max_run_bytes = max_run / 2;
    int run_start = 0, run_end = 0, run_records = 0;
    backlog_ = false;
    // Queues the run being framed; false when the queue lacks room for all of
    // it: the framing stops after the records it took (run_start moves past
    // them) and goes on once the taker made room.
    auto flush = [&] {
        if (run_records == 0) return true;
        const int queued = QueueRun(buf + run_start, run_end - run_start, run_records);
        const bool all = queued == run_records;
        for (int k = 0; k < queued && !all; ++k) run_start += lengths[k];
        run_records = 0;
        return all;
    };
    int pos = 0;
    bool resyncing = false;
    while (pos < ready_) {
        if (buf[pos] == 0) {  // padding, not a record
            do ++pos;
            while (pos < ready_ && buf[pos] == 0);
            resyncing = false;
            continue;
        }
        const int count = ready_ - pos;
        const int r = RecordLength(buf + pos, count);
        if (r > 0) {
            resyncing = false;
            if (r > max_record) {  // too large for the queue: refused, as a lone push would be
                if (!flush()) {
                    pos = run_start;
                    break;
                }
                pos += r;
                continue;
            }
            // A run holds records back to back (padding between records ends it)
            // and fits the queue's largest run.
            if (run_records > 0 && (pos != run_end || pos + r - run_start + 2 * (run_records + 1) > max_run) &&
                !flush()) {
                pos = run_start;
                break;
            }
            if (run_records == 0) run_start = pos;
            lengths[run_records++] = uint16_t(r);
            pos += r;
            // The short records that follow, as long as they are whole and end
            // with their 0: the common case (the run may already reach the
            // limit: a record taken above can end past it).
            const unsigned char* const limit = buf + std::min(ready_, run_start + max_run_bytes);
            uint16_t* out = lengths + run_records;
            const unsigned char* const p =
                WalkShortRecords(buf + pos, limit, out, run_lengths_.size() - size_t(run_records));
            run_records = int(out - lengths);
            pos = run_end = int(p - buf);
            continue;
        }
        if (!flush()) {  // the status records keep their place among the records
            pos = run_start;
            break;
        }
        if (r == 0 && !resyncing) break;
        if (in_queue_.Room() < kResyncRoom) {  // what a resynchronisation queues waits for room too
            backlog_ = true;
            backlog_room_ = kResyncRoom;
            break;
        }
        if (r < 0) {
            resyncing = true;
            PushStatus(NetStatusBadFraming);
        }
        pos += Resync(buf + pos, count);
    }
    if (pos == 0 && run_records == 0) return;
    // What follows the framed bytes (an incomplete record, a partial block) moves
    // to the start of the receive buffer.
    if (run_records >= 2 && in_queue_.HandOver(rbuf_, kRunRoom + run_start, run_end - run_start, lengths, run_records,
                                               kRunRoom + pos, filled_ - pos, kRunRoom)) {
        run_records = 0;
    } else {
        if (!flush()) pos = run_start;
        if (pos == 0) return;
        if (pos < filled_) std::memmove(Rx(), Rx() + pos, size_t(filled_ - pos));
    }
    filled_ -= pos;
    ready_ -= pos;
}

// ---------------------------------------------------------------- key exchange

void NetLink::DecipherBlocks(unsigned char* data, int length) {
    length -= length % 16;
    if (length <= 0) return;
    std::lock_guard<std::mutex> lock(cipher_mutex_);
    if (cipher_mode.load() == 1 || !cipher.HasModuleDecrypt()) {
        AesDecryptBlocks(dec_schedule, data, size_t(length));
    } else {
        for (int i = 0; i < length; i += 16) cipher.decrypt(data + i, data + i, &dec_schedule);
    }
}

bool NetLink::InstallSessionKey(const unsigned char* key, uint8_t mode) {
    if (!key) return false;
    bool ok;
    {
        std::lock_guard<std::mutex> lock(cipher_mutex_);
        cipher_mode.store(mode);
        // The built-in schedules are always set, so that a built-in stand-in for a
        // missing export works with the same key.
        ok = AesSetKeys(key, enc_schedule, dec_schedule);
        if (ok && mode != 1 && cipher.HasModuleSetKey())
            cipher.set_key(key, int(key_param), &enc_schedule, &dec_schedule);
    }
    if (ok) handshake_state.store(HandshakeKeyed, std::memory_order_release);
    return ok;
}

void NetLink::ReplyToGreeting() {
    const unsigned char* g = Rx();
    cipher_mode.store(g[4]);
    key_param = int16_t(uint16_t(g[5] | (g[6] << 8)));
    if (g[4] == 0) {
        handshake_state.store(HandshakePlain, std::memory_order_release);
        return;
    }
    if (!rsa_key.Generate()) return;
    size_t der = rsa_key.PublicDer(public_der, sizeof public_der);
    if (der != RsaKeyPair::kPublicDerSize || std::memcmp(public_der, kDerPrefix, 5) != 0 ||
        std::memcmp(public_der + der - 5, kDerSuffix, 5) != 0)
        return;
    unsigned char reply[kKeyReplySize];
    std::memcpy(reply, handshake_field, sizeof handshake_field);
    std::memcpy(reply + 16, public_der, RsaKeyPair::kPublicDerSize);
    Send(reply, kKeyReplySize);  // still in state 0: queued exactly as built
    handshake_state.store(HandshakeWaitKeyBlock, std::memory_order_release);
}

void NetLink::AcceptKeyBlock(int total) {
    unsigned char plain[64];
    int got = rsa_key.Decrypt(Rx(), 64, plain, sizeof plain);
    const uint8_t mode = Rx()[64];
    bool ok = got == int(kSessionKeySize);
    if (ok) {
        std::memcpy(session_key, plain, kSessionKeySize);
        ok = InstallSessionKey(session_key, mode);
        OPENSSL_cleanse(session_key, sizeof session_key);
    }
    OPENSSL_cleanse(plain, sizeof plain);
    if (!ok) {
        // A key we cannot read would only give a link that deciphers into noise.
        FailLink();
        return;
    }
    filled_ = total - kKeyBlockSize;
    std::memmove(Rx(), Rx() + kKeyBlockSize, size_t(filled_));
    std::memset(Rx() + filled_, 0, kKeyBlockSize);
    ready_ = (filled_ / 16) * 16;
    DecipherBlocks(Rx(), ready_);
}

namespace {

// Whether `count` bytes frame as records from their start: no record lacks its
// closing 0 (zero bytes between records are padding; an incomplete last record
// is fine).
bool FramesCleanly(const unsigned char* bytes, int count) {
    int pos = 0;
    while (pos < count) {
        if (bytes[pos] == 0) {
            ++pos;
            continue;
        }
        const int r = FramedRecordLength(bytes + pos, count - pos);
        if (r < 0) return false;
        if (r == 0) return true;
        pos += r;
    }
    return true;
}

}  // namespace

NetLink::FirstBytes NetLink::JudgeFirstBytes(int total) const {
    if (total < kGreetingSize) return FirstBytes::Undecided;
    // Seven bytes that come first and alone are the greeting, whatever they
    // hold: a server without one sends on by itself past them.
    if (total == kGreetingSize) return FirstBytes::Greeting;
    const unsigned char* b = Rx();
    const FirstBytes late = total >= kNoGreetingBytes ? FirstBytes::Records : FirstBytes::Undecided;
    // More came with them. A greeting that asks for the key exchange comes
    // alone: the server waits for the reply before it sends more.
    if (b[4] != 0) return late;
    // A plain greeting may bring records behind it, and its bytes 0-3 are never
    // read. Where the bytes can be that greeting with whole records behind,
    // they are; a server without a greeting is served at once only where its
    // first bytes cannot be one.
    if (FramesCleanly(b + kGreetingSize, total - kGreetingSize)) return FirstBytes::Greeting;
    return FramesCleanly(b, total) ? FirstBytes::Records : late;
}

void NetLink::ProcessArrival(int n) {
    switch (handshake_state.load(std::memory_order_acquire)) {
        case HandshakeWaitGreeting: {
            const int total = filled_ + n;
            switch (JudgeFirstBytes(total)) {
                case FirstBytes::Greeting:
                    // The greeting is taken by its own length; records behind it
                    // (a plain link's) stay.
                    ReplyToGreeting();
                    filled_ = total - kGreetingSize;
                    std::memmove(Rx(), Rx() + kGreetingSize, size_t(filled_));
                    std::memset(Rx() + filled_, 0, kGreetingSize);
                    ready_ = handshake_state.load(std::memory_order_acquire) == HandshakePlain ? filled_ : 0;
                    break;
                case FirstBytes::Records:
                    handshake_state.store(HandshakePlain, std::memory_order_release);
                    filled_ = ready_ = total;
                    break;
                case FirstBytes::Undecided:
                    filled_ = total;
                    ready_ = 0;
                    break;
            }
            break;
        }
        case HandshakeWaitKeyBlock: {
            const int total = filled_ + n;
            if (total < kKeyBlockSize) {
                filled_ = total;
                ready_ = 0;
            } else {
                AcceptKeyBlock(total);
            }
            break;
        }
        case HandshakeKeyed: handshake_state.store(HandshakeRunning, std::memory_order_release); [[fallthrough]];
        case HandshakeRunning:
            filled_ += n;
            if (filled_ - ready_ >= 16) {
                const int k = ((filled_ - ready_) / 16) * 16;
                DecipherBlocks(Rx() + ready_, k);
                ready_ += k;
            }
            break;
        default:  // plain link
            filled_ += n;
            ready_ += n;
            break;
    }
    const bool full = filled_ >= kReceiveBufferSize;
    if (ready_ == filled_ || full) FrameRecords();
    if (filled_ >= kReceiveBufferSize && !backlog_) {
        // Nothing could be framed out of a full buffer: the stream is beyond repair.
        PushStatus(NetStatusBadFraming);
        std::memset(rbuf_.data(), 0, rbuf_.size());
        filled_ = ready_ = 0;
    }
}

int NetLink::Feed(const void* bytes, int length) {
    if (!bytes || length <= 0) return 0;
    EnsureReceiveBuffer();
    int room = kReceiveBufferSize - filled_;
    int n = length < room ? length : room;
    if (n <= 0) return 0;
    std::memcpy(Rx() + filled_, bytes, size_t(n));
    ProcessArrival(n);
    return n;
}

void NetLink::ResetReceiveBuffer() {
    if (!rbuf_.empty()) std::memset(rbuf_.data(), 0, rbuf_.size());
    filled_ = ready_ = 0;
    backlog_ = false;
}

void NetLink::EnsureReceiveBuffer() {
    if (!rbuf_.empty()) return;
    rbuf_.resize(size_t(kRxStorage));
    run_lengths_.resize(size_t(RecordQueue(kIncomingRingSize).MaxRun() / 2 + 1));
    filled_ = ready_ = 0;
    backlog_ = false;
}

void NetLink::ReleaseReceiveBuffer() {
    if (rbuf_.empty()) return;
    OPENSSL_cleanse(rbuf_.data(), rbuf_.size());
    std::vector<unsigned char>().swap(rbuf_);
    std::vector<uint16_t>().swap(run_lengths_);
    filled_ = ready_ = 0;
    backlog_ = false;
}

bool NetLink::FrameBacklog(int wait_ms) {
    if (!backlog_) return true;
    if (!in_queue_.WaitRoom(backlog_room_, wait_ms)) return false;
    FrameRecords();
    return !backlog_;
}

// ---------------------------------------------------------------- receive thread

bool NetLink::WaitStop(int ms) {
    std::unique_lock<std::mutex> lock(wake_mutex_);
    return wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop.load() != 0; });
}

void NetLink::WaitForWork() {
    bool open;
    {
        std::lock_guard<std::mutex> lock(socket_mutex_);
        open = conn_socket_.IsOpen();
    }
    pollfd fds[2] = {{wake_fd_, POLLIN, 0}, {conn_socket_.Handle(), POLLIN, 0}};
    const nfds_t count = open && !receive_failed_ ? 2 : 1;
    // Work queued already (its wake may have been taken by an earlier round)
    // is not waited for; a wait the descriptors cannot end is a short one.
    int timeout = -1;
    if (HasCommand() || stop.load() || close_requested_.load())
        timeout = 0;
    else if (wake_fd_ < 0 || receive_failed_)
        timeout = 10;
    if (wake_fd_ < 0) fds[0].fd = -1;  // ignored by poll
    if (::poll(fds, count, timeout) > 0 && (fds[0].revents & POLLIN)) {
        uint64_t wakes;
        [[maybe_unused]] const ssize_t n = ::read(wake_fd_, &wakes, sizeof wakes);
    }
}

void NetLink::CloseSocket() {
    std::lock_guard<std::mutex> lock(socket_mutex_);
    conn_socket_.Close();
    close_requested_.store(false);
    receive_failed_ = false;
    backlog_ = false;  // what waited for room belongs to the connection that ended
}

void NetLink::FailLink() {
    CloseSocket();
    ResetReceiveBuffer();
    PushStatus(NetStatusConnectFailed);
}

void NetLink::ThreadProc() {
    BusyScope busy;
    ResetReceiveBuffer();
    std::vector<unsigned char> cmd(static_cast<size_t>(kCommandBufferSize));
    for (;;) {
        // Framed records waiting for room: the wait for the taker is the pause.
        if (!backlog_) WaitForWork();
        while (HasCommand()) {
            int n = PopCommand(cmd.data());
            if (n <= 0) break;
            RunCommand(cmd.data(), n);
            OPENSSL_cleanse(cmd.data(), size_t(n));
        }
        if (stop.load()) break;
        if (close_requested_.load()) CloseSocket();
        bool open;
        {
            std::lock_guard<std::mutex> lock(socket_mutex_);
            open = conn_socket_.IsOpen();
        }
        if (open) ReceiveStep();
    }
    CloseSocket();
    ResetReceiveBuffer();  // a backlog of the ended connection is not framed later
    // The batch already taken is the main thread's (it may be dispatching from it
    // now); Connect sets it aside.
    in_queue_.Clear();
    cmd_ring_.Clear();
    thread_running_.store(false);
}

void NetLink::RunCommand(const unsigned char* cmd, int length) {
    if (length < 2) return;
    const int n = cmd[0] | (cmd[1] << 8);
    if (n == 0) {
        char text[kMaxAddress + 1];
        int len = length - 2 < kMaxAddress ? length - 2 : kMaxAddress;
        std::memcpy(text, cmd + 2, size_t(len));
        text[len] = 0;
        RunConnect(text);
    } else if (n == 0xFFFF) {
        CloseSocket();
    } else {
        bool open;
        {
            std::lock_guard<std::mutex> lock(socket_mutex_);
            open = conn_socket_.IsOpen() && !close_requested_.load();
        }
        if (!open) {
            PushStatus(NetStatusNoSocket);
            return;
        }
        int count = n - 2;
        if (count > length - 2) count = length - 2;
        if (count > 0 && !conn_socket_.SendAll(cmd + 2, size_t(count))) PushStatus(NetStatusSendFailed);
    }
}

void NetLink::RunConnect(const char* text) {
    // "a.b.c.d", "a.b.c.d:port" or "a.b.c.d#port"; the port is read as by "%d".
    char host[kMaxAddress + 1];
    size_t sep = std::strcspn(text, ":#");
    std::memcpy(host, text, sep);
    host[sep] = 0;
    long port = kDefaultPort;
    if (text[sep] != 0) {
        const char* p = text + sep + 1;
        char* end = nullptr;
        long v = std::strtol(p, &end, 10);
        if (end != p) port = v;
    }
    {
        std::lock_guard<std::mutex> lock(socket_mutex_);
        conn_socket_.Close();
        close_requested_.store(false);
        if (!conn_socket_.Create()) {
            PushStatus(NetStatusSocketFailed);
            return;
        }
    }
    bool ok = port > 0 && port <= 65535 && conn_socket_.Connect(host, uint16_t(port), kConnectTimeoutMs, [this] {
        return stop.load() != 0 || close_requested_.load();
    });
    if (!ok) {
        CloseSocket();
        if (stop.load() == 0) PushStatus(NetStatusConnectFailed);
        return;
    }
    rsa_key.Reset();
    EnsureReceiveBuffer();
    ResetReceiveBuffer();
    handshake_state.store(HandshakeWaitGreeting, std::memory_order_release);
    PushStatus(NetStatusConnected);
    if (!conn_socket_.SetReceiveTimeout(1)) PushStatus(NetStatusTimeoutFailed);
}

void NetLink::ReceiveStep() {
    // While the queue lacks room for what was framed, the socket is not read:
    // the server's bytes wait in the connection (its window closes), none is lost.
    if (backlog_ && !FrameBacklog(10)) return;
    receive_failed_ = false;
    int p = conn_socket_.Peek();
    if (p == TcpSocket::kTimedOut) return;
    if (close_requested_.load()) {
        CloseSocket();
        return;
    }
    if (p == TcpSocket::kFailed) {
        PushReceiveError(conn_socket_.LastError());
        receive_failed_ = true;
        return;
    }
    if (filled_ >= kReceiveBufferSize) {  // cannot happen: arrivals never leave it full
        receive_failed_ = true;
        return;
    }
    int n = conn_socket_.Receive(Rx() + filled_, size_t(kReceiveBufferSize - filled_));
    if (n == TcpSocket::kTimedOut) return;
    if (close_requested_.load()) {
        CloseSocket();
        return;
    }
    if (n == TcpSocket::kFailed) {
        PushStatus(NetStatusReceiveError);
        receive_failed_ = true;
        return;
    }
    if (n == 0) {
        CloseSocket();
        PushStatus(NetStatusClosed);
        return;
    }
    ProcessArrival(n);
}
