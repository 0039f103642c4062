// The client's one connection to the game server.
//
// The main thread calls Connect, Close, Send and Receive; a receive thread per
// connection runs the commands (connect, close, send), all socket input and output,
// the key exchange, deciphering, the framing of the server's records and the status
// records. Two queues join the threads, each behind its own lock: the command ring
// (main -> receive thread, plus the thread's own key-exchange reply) and the incoming
// record queue (receive thread -> main; records move in runs, see RecordQueue.h).
//
// Ownership of the socket: only the receive thread opens and closes it; the main
// thread may only shut it down (Close, Connect over a running thread, destruction),
// which wakes any blocked call. The destructor stops and joins the thread.
#pragma once
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/WCanvasCopy.h"
#include "net/Cipher.h"
#include "net/RecordQueue.h"
#include "net/RecordRing.h"
#include "net/RecordView.h"
#include "net/RsaKey.h"
#include "net/TakeEpoch.h"
#include "platform/TcpSocket.h"

// Byte 2 of a status record (type 255) made by the receive thread.
enum NetStatusCode : uint8_t {
    NetStatusConnected = 0,
    NetStatusSocketFailed = 1,
    NetStatusConnectFailed = 2,  // also: the key exchange failed, the address was refused
    NetStatusTimeoutFailed = 3,
    NetStatusNoAnswer = 4,  // the server did not answer a login step in time (made by the main thread)
    NetStatusNoSocket = 5,
    NetStatusSendFailed = 6,
    NetStatusReceiveError = 8,  // a receive failed (the long form carries the system error)
    NetStatusClosed = 9,
    NetStatusBadFraming = 10,
    NetStatusResyncCount = 15,
    NetStatusResyncText = 20,
    // Sent by the server only.
    NetStatusWalkFailed = 16,
    NetStatusLoginAgain = 17,  // the login or creation form is opened again
    NetStatusUnknownCommand = 254,
    NetStatusSystemError = 255,
};

// The server record type of status records.
inline constexpr uint8_t kStatusRecordType = 255;

enum HandshakeState : int8_t {
    HandshakeWaitGreeting = 0,
    HandshakeWaitKeyBlock = 1,
    HandshakeKeyed = 2,
    HandshakeRunning = 3,
    HandshakePlain = -1,
};

// Wakes a receive thread that sleeps on the event descriptor `fd` (an eventfd;
// nothing when it is -1).
void WakeLinkThread(int fd);

// The link's stop flag (1: the receive thread ends, commands are held): read by
// the receive thread, set by the main thread, where each change also raises the
// take epoch and wakes the receive thread.
class StopFlag {
public:
    uint8_t load(std::memory_order order = std::memory_order_seq_cst) const { return flag_.load(order); }
    void store(uint8_t value, std::memory_order order = std::memory_order_seq_cst) {
        flag_.store(value, order);
        RaiseTakeEpoch();
        WakeLinkThread(wake_fd_);
    }
    void WakeOnChange(int fd) { wake_fd_ = fd; }

private:
    std::atomic<uint8_t> flag_{1};
    int wake_fd_ = -1;
};

class NetLink {
public:
    // The ring holds one longest record and its 3-byte frame.
    static constexpr int kIncomingRingSize = int(RecordView::kBufferSize) + 3;
    static constexpr int kCommandRingSize = 4096;
    // Room in the command ring that lines leave free: a connect command (the
    // longest address and its frame) and a close command always fit.
    static constexpr int kCommandReserve = 2 + (2 + 60 + 1) + 2 * (2 + 2);
    static constexpr int kMaxSend = 2045;
    static constexpr int kMaxRecord = int(RecordView::kBufferSize);  // the Receive buffer size
    static constexpr int kReceiveBufferSize = 196634;
    // Room before the received bytes in the receive buffer, where a run's header
    // and index are written when the buffer is handed to the queue whole (a run's
    // index takes less than the queue's size).
    static constexpr int kRunRoom = kIncomingRingSize;
    // The size of the receive buffer and of the buffers that change places with it.
    static constexpr int kRxStorage = kRunRoom + kReceiveBufferSize;
    static constexpr int kCommandBufferSize = 2064;
    static constexpr int kMaxAddress = 60;  // an address text must be shorter
    static constexpr uint16_t kDefaultPort = 8888;
    static constexpr int kGreetingSize = 7;
    static constexpr int kNoGreetingBytes = 40;
    static constexpr int kKeyReplySize = 90;
    static constexpr int kKeyBlockSize = 65;
    // Keeps the text record's length byte right and below 0xFF: a record that
    // starts FF FF is read as the long form.
    static constexpr int kMaxResyncText = 251;
    static constexpr int kConnectTimeoutMs = 15000;

    NetLink();
    ~NetLink();
    NetLink(const NetLink&) = delete;
    NetLink& operator=(const NetLink&) = delete;

    // Connects to "a.b.c.d:port" (or '#' before the port; no port: 8888). The outcome
    // arrives as a status record. A receive thread still running is stopped and
    // joined first, and commands left from before (a line sent while the link
    // stood stopped) are dropped. An address of 60 characters or more gives status 2.
    void Connect(const char* address);
    // Ends the connection: the socket is shut down at once and closed by the receive
    // thread. No status record.
    void Close();
    // Pads (to the next multiple of 16 above the length), enciphers and queues one
    // line. During the key exchange the bytes go out as they are. Returns 0 when it
    // refuses the data (null, empty, longer than 2,045 bytes, or the command ring
    // lacks room for it: a queued line is never dropped), otherwise 1.
    int Send(const void* data, int length);
    // timeGetTime() when SendLine last queued a line here; 0 before any.
    uint32_t last_line_at = 0;
    // Takes the oldest received record without copying it: `record` points at its
    // bytes where they lie in the batch the main thread took from the queue. They
    // stay valid and writable until the next Take or Receive (Connect and Close
    // leave them in place). Returns the record's length (at most kMaxRecord), or 0
    // when none is queued. Never blocks.
    int Take(unsigned char*& record) { return NextFitting(record, kMaxRecord); }
    // Hands the queued records, oldest first, to `handle(record, length)` where they
    // lie in the taken batch, as Take does, until `handle` returns false, none is
    // left, or `most` records or `most_bytes` bytes have been handed out (the
    // first record always is); returns how many were handed out. The records of
    // a run are cut from its index right here, without a call per record.
    // `handle` may end the link: once it returns false the link is not touched
    // again. Whenever the take epoch moved across a record (see TakeEpoch.h:
    // `handle` or the take itself changed state the caller may read between
    // records) `changed()` is called before the next record; it returns false to
    // end the take.
    template <class Handle, class Changed>
    int TakeEach(int most, size_t most_bytes, Handle&& handle, Changed&& changed) {
        most = std::max(most, 1);
        most_bytes = std::max(most_bytes, size_t(1));
        // A loop of ours further out (a handler that took records this way in
        // turn) goes on from the link's fields.
        RaiseTakeEpoch();
        uint32_t epoch = TakeEpoch();
        int taken = 0;
        size_t bytes = 0;
        while (taken < most && bytes < most_bytes) {
            if (rx_run_next_ < rx_run_.count) {
                // The records of a run are cut from its index (checked whole when
                // the run was taken), up to the run's end or the limits. The
                // cursor is kept here and written to the link's fields before
                // each record is handed out, never read back from them while the
                // epoch stays: when `handle` moved them other than this loop
                // does (took records itself, or set the batch aside as Connect
                // does) the loop goes on from the fields.
                const unsigned char* const index = rx_cache_.data() + rx_run_.index;
                unsigned char* const base = rx_cache_.data();
                const ptrdiff_t first = rx_run_next_, start = rx_pos_;
                const ptrdiff_t end = first + std::min(rx_run_.count - rx_run_next_, most - taken);
                // A record that ends at this position or past it is the last.
                const ptrdiff_t limit = start + ptrdiff_t(std::min(most_bytes - bytes, size_t(kRxStorage)));
                // What was handed out is counted from the cursor once the loop ends.
                const ptrdiff_t taken_before = taken - first, bytes_before = ptrdiff_t(bytes) - start;
                ptrdiff_t k = first, pos = start;
                bool more;
                do {
                    const int n = RecordQueue::IndexLength(index + 2 * k, 0);
                    unsigned char* const at = base + pos;
                    rx_run_next_ = int(++k);
                    rx_pos_ = int(pos += n);
                    more = handle(at, n);
                    // (Marked as the likely way, so that the compiler keeps
                    // this loop's values in registers rather than the counts.)
                } while (__builtin_expect(more && k != end && pos < limit && TakeEpoch() == epoch, 1));
                taken = int(taken_before + k);
                bytes = size_t(bytes_before + pos);
                if (!more) return taken;
            } else {
                unsigned char* rec = nullptr;
                const int n = Take(rec);
                if (n <= 0) return taken;
                ++taken;
                bytes += size_t(n);
                if (!handle(rec, n)) return taken;
            }
            if (TakeEpoch() != epoch) {
                if (!changed()) return taken;
                epoch = TakeEpoch();
            }
        }
        return taken;
    }
    template <class Handle>
    void TakeEach(Handle&& handle) {
        TakeEach(std::numeric_limits<int>::max(), std::numeric_limits<size_t>::max(), std::forward<Handle>(handle),
                 [] { return true; });
    }
    // Takes the oldest received record into `buffer` (59,997 bytes) and returns its
    // length, or 0 when none is queued. Never blocks. A record longer than
    // `capacity` is dropped (counted in DroppedRecords) and the next one is taken.
    int Receive(void* buffer);
    int Receive(void* buffer, int capacity) {
        if (!buffer) return 0;
        unsigned char* rec = nullptr;
        const int n = NextFitting(rec, capacity);
        if (n > 0) std::memcpy(buffer, rec, size_t(n));
        return n;
    }

    // Rings. PushIncoming queues a record of the link's own (a status record),
    // past the queue's count when it lacks room rather than dropping any.
    // PushCommand queues a command when it fits (0), or refuses it (-1): a
    // queued command is never dropped.
    int PushIncoming(const void* bytes, int length);
    int PushCommand(const void* bytes, int length);
    // Once the link is stopped, ends its receive thread and gives back the room
    // its records took (made again by the next connection). Main thread, outside
    // the records' dispatch.
    void ReleaseIdleBuffers();
    // The same without waiting: only once the stopped link's receive thread has
    // ended by itself (a connection attempt under way ends when the attempt
    // does). true when the link keeps no room for records afterwards, false
    // while it runs. Main thread, outside the records' dispatch; cheap enough
    // to be asked every frame.
    bool ReleaseIdleBuffersOnceEnded();
    // Whether the link keeps room for records: a receive thread not yet ended
    // (with its receive buffer), or storage in the receive buffer, the queue or
    // the batch taken from it. Main thread.
    bool HoldsRecordRoom() const;
    int PopIncoming(void* buffer);
    int PopCommand(void* buffer);
    bool HasIncoming() const;
    bool HasCommand() const;
    // Status record: below 20 the four bytes 03 FF code 00; from 20 on, the long
    // receive-failure form 07 FF 08 (code - 8 as 32 bits) 00.
    void PushStatus(int code);
    // The receive-failure record 07 FF 08 e0 e1 e2 e3 00 for a system error.
    void PushReceiveError(int error);

    // Framing: cuts the first record off `count` plain bytes and queues it. Returns its
    // length, 0 when it is incomplete, -1 when its terminating NUL is missing. Zero
    // bytes between records (the padding of a cipher block) are not records: the
    // receive step skips them.
    int SplitRecords(const unsigned char* buffer, int count);
    // Walks the short records that follow one another from `p`, each whole before
    // `limit` (N of 1..254, its closing 0 inside), writing their lengths to `out`
    // (room for `room` lengths) and moving `out` past them; returns where the walk
    // stopped: at the first byte that does not start such a record. A long
    // stretch is walked from two places at once, from `p` and from a likely
    // record start in the middle of what is left (again once that walk stops
    // early): each walk waits on its own read of the next length, so they
    // overlap in time. A walk ahead's lengths count only once the walk from `p`
    // lands on one of its record starts (from there on the two walks are the
    // same); otherwise the walk from `p` goes on alone.
    static const unsigned char* WalkShortRecords(const unsigned char* p, const unsigned char* limit, uint16_t*& out,
                                                 size_t room);
    // Skips to the next likely record start, queues status 15 and the text record
    // (status 20) of the skipped bytes; returns how many bytes to skip (at least 1).
    int Resync(const unsigned char* buffer, int count);

    // The receive step without a socket: takes `length` bytes as if they had just
    // arrived (as many as the receive buffer has room for; the count taken is
    // returned), runs the key exchange / decipher step for the current state and
    // frames what is plain. For tests and the fuzz target; never while a receive
    // thread runs.
    int Feed(const void* bytes, int length);
    // Empties the receive buffer.
    void ResetReceiveBuffer();
    int BufferedBytes() const { return filled_; }
    int ReadyBytes() const { return ready_; }

    // Sets both key schedules from a 32-byte session key and cipher mode, then
    // announces state 2. False when the key set-up failed.
    bool InstallSessionKey(const unsigned char* key, uint8_t mode);

    HandshakeState State() const { return HandshakeState(handshake_state.load(std::memory_order_acquire)); }
    bool IsConnected() const;
    bool ThreadRunning() const { return thread_running_.load(); }
    // Waits until a record is queued for Receive, at most `ms` milliseconds.
    bool WaitIncoming(int ms) const { return rx_pos_ < rx_end_ || in_queue_.WaitNotEmpty(ms); }
    // The login steps' time limit: Connect starts it (the handshake and the
    // greeting), a sent login line starts it again, and the first record of the
    // server's after either ends it. Once it runs out, the taking side queues
    // the status record NetStatusNoAnswer. Main thread only; the client's clock.
    static constexpr uint32_t kAnswerTimeLimitMs = 15000;
    void AwaitAnswer();
    void AnswerCame() {
        answer_due_ = false;
        RaiseTakeEpoch();
    }

    // Where the login stands on this connection (main thread only; Connect starts
    // it at Greeting): the greeting is taken once, the login screens' answers
    // after it, and the world's records only once the player asked to enter it.
    enum class Phase : uint8_t { Greeting, Login, World };
    Watched<Phase> phase{Phase::Greeting};
    // Records of the server's that came before their phase and were dropped.
    uint64_t out_of_phase = 0;
    bool AwaitingAnswer() const { return answer_due_; }

    // Incoming records lost to a full queue or too large for the Receive buffer.
    uint64_t DroppedRecords() const { return in_queue_.Dropped() + rx_dropped_.load(); }
    // Records queued for the main thread on this connection (since Connect),
    // status records included.
    uint64_t RecordsQueued() const { return in_queue_.Queued() - queued_before_; }

    // Fields shared with the rest of the client.
    void* window = nullptr;  // the main window, stored by start-up
    StopFlag stop;           // 1: the receive thread ends, commands are held
    std::atomic<int8_t> handshake_state{HandshakeWaitGreeting};
    std::atomic<uint8_t> cipher_mode{0};  // 1: built-in AES-256; other: the cipher module
    int16_t key_param = 0;
    unsigned char handshake_field[16] = {};
    unsigned char public_der[512] = {};
    RsaKeyPair rsa_key;
    unsigned char session_key[kSessionKeySize] = {};  // wiped once the schedules are set
    CipherSchedule enc_schedule;
    CipherSchedule dec_schedule;
    CipherModule cipher;
    // Pause after a resynchronisation text record, so that the main thread takes it
    // before anything else arrives.
    int resync_pause_ms = 500;

private:
    void ThreadProc();
    void StopThread();
    bool WaitStop(int ms);
    // The receive thread's sleep between rounds: until the socket has bytes (or
    // was shut down), a command is queued, the link is stopped or asked to close.
    // Nothing runs in between: an idle link costs no processor time.
    void WaitForWork();
    // Wakes the receive thread out of WaitForWork (any thread).
    void Wake() const { WakeLinkThread(wake_fd_); }
    // An eventfd that every command, stop and close raises; -1 when the system
    // gave none (the thread then looks every 10 ms).
    int wake_fd_ = -1;
    // The last receive step failed on the socket: the next round waits 10 ms
    // rather than on the socket, which would report the failure at once again.
    bool receive_failed_ = false;
    void RunCommand(const unsigned char* cmd, int length);
    void RunConnect(const char* text);
    void ReceiveStep();
    void CloseSocket();
    void FailLink();
    void ProcessArrival(int n);
    void ReplyToGreeting();
    // What the `total` bytes that wait for the greeting begin with: the server's
    // greeting, its first records (it sent no greeting), or not known yet.
    enum class FirstBytes { Greeting, Records, Undecided };
    FirstBytes JudgeFirstBytes(int total) const;
    void AcceptKeyBlock(int total);
    // Frames the ready bytes into the queue. When the queue lacks room the
    // framing stops there (backlog_): the bytes wait in the receive buffer and
    // the socket is not read until the taker made room (FrameBacklog).
    void FrameRecords();
    // Waits up to `wait_ms` for the room the backlog needs, then frames again;
    // true when no backlog is left. The receive thread's, or the taker's when
    // bytes are fed without one.
    bool FrameBacklog(int wait_ms);
    bool backlog_ = false;
    int backlog_room_ = 0;
    uint64_t queued_before_ = 0;
    // The room a resynchronisation's three status records take.
    static constexpr int kResyncRoom = (4 + 2) + (6 + 2) + (kMaxResyncText + 4 + 2);
    void DecipherBlocks(unsigned char* data, int length);

    // Counts dropped records and prints them at most once a second.
    struct DropReport {
        static constexpr int32_t kDropReportIntervalMs = 1000;
        void Add(int dropped, const char* format);
        std::mutex mutex;
        uint64_t pending = 0;
        uint32_t last = 0;
        bool reported = false;
    };
    DropReport in_drops_;
    RecordQueue in_queue_{kIncomingRingSize, kRxStorage};
    // The entries the main thread has taken out of in_queue_ in one go and hands
    // out record by record through Receive (main thread only); rx_pos_ is the next
    // record of the run being cut, or the next entry. Empty until the first take
    // (which sizes it as the queue's storage): a link that never receives holds
    // no second copy of that storage.
    std::vector<unsigned char> rx_cache_;
    int rx_pos_ = 0, rx_end_ = 0;
    // The run being cut: its index of record lengths and the next one to use.
    RecordQueue::Run rx_run_;
    int rx_run_next_ = 0;
    bool answer_due_ = false;
    uint32_t answer_deadline_ = 0;
    // Every move of the cursor but TakeEach's own loop raises the take epoch.
    void ResetTaken() {
        RaiseTakeEpoch();
        rx_pos_ = rx_end_ = 0;
        rx_run_ = RecordQueue::Run{};
        rx_run_next_ = 0;
    }
    // The next taken record: its bytes in `rec` and its length, or -1 when none is
    // queued. Records of a run are cut here; the rest is NextEntry's.
    // The next record of at most `capacity` bytes (longer ones are dropped and
    // counted), or 0 when none is queued.
    int NextFitting(unsigned char*& record, int capacity) {
        for (;;) {
            unsigned char* rec = nullptr;
            const int n = NextRecord(rec);
            if (n < 0) return 0;
            if (n <= capacity) {
                record = rec;
                return n;
            }
            rx_dropped_.fetch_add(1);
        }
    }
    int NextRecord(unsigned char*& rec) {
        RaiseTakeEpoch();
        if (rx_run_next_ < rx_run_.count) {
            // The receive thread framed the run's records whole and wrote their
            // lengths beside them; the index was checked when the run was taken.
            const int n = RecordQueue::RunLength(rx_cache_.data(), rx_run_, rx_run_next_++);
            rec = rx_cache_.data() + rx_pos_;
            rx_pos_ += n;
            return n;
        }
        return NextEntry(rec);
    }
    int NextEntry(unsigned char*& rec);
    // Queues the run of `records` complete records framed back to back at `bytes`
    // (their lengths in run_lengths_). Returns the records queued: all of them, or
    // when the queue lacks room for the whole run the first ones that fit, the
    // rest making a backlog that waits for the taker.
    int QueueRun(const unsigned char* bytes, int length, int records);
    // The lengths of the records of the run being framed (receive thread only).
    std::vector<uint16_t> run_lengths_;
    std::atomic<uint64_t> rx_dropped_{0};
    // The length of the record that starts `count` plain bytes: as SplitRecords
    // returns it, without queueing anything.
    static int RecordLength(const unsigned char* buffer, int count);
    RecordRing cmd_ring_{kCommandRingSize, true};
    TcpSocket conn_socket_;
    mutable std::mutex socket_mutex_;  // opening, closing and shutting down the socket
    std::atomic<bool> close_requested_{false};
    std::mutex cipher_mutex_;  // the schedules: key set-up against use
    // The check's copy of the process is made with it held (a frame's drawing sends).
    WCanvasCopyLock cipher_held_{cipher_mutex_, WCanvasCopyLock::kLinkCipher};
    std::mutex wake_mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    std::atomic<bool> thread_running_{false};
    // The receive buffer: the bytes received start kRunRoom bytes in (Rx()). Once
    // framed it may change places with the queue's storage (RecordQueue::HandOver).
    // Made when a connection opens (or bytes are fed), given back once it closes.
    std::vector<unsigned char> rbuf_;
    void EnsureReceiveBuffer();
    void ReleaseReceiveBuffer();
    unsigned char* Rx() { return rbuf_.data() + kRunRoom; }
    const unsigned char* Rx() const { return rbuf_.data() + kRunRoom; }
    int filled_ = 0;
    int ready_ = 0;
};

extern NetLink* g_net;
// Activity counter: raised by every operation of the link while it runs, and held
// by the receive thread for its whole life.
extern std::atomic<int32_t> g_netBusy;
