// The queue of received records between the receive thread and the main thread,
// guarded by its own lock. The receive thread appends single records (status
// records, a lone record) or whole runs of records framed back to back, each run
// with one copy; the main thread takes everything queued in one swap of buffers,
// without copying, and cuts the records out itself (NetLink::Receive).
//
// Entries, as the taker sees them:
//   single record: 16-bit little-endian length L (counting its own two bytes), then
//                  L - 2 bytes of the record;
//   run:           two zero bytes, a 16-bit little-endian length R, a 16-bit
//                  little-endian count K (at least 2), the K records' lengths as
//                  16-bit little-endian numbers (the index), then the R bytes of
//                  the K complete records, back to back. The index lets the taker
//                  cut the records without reading them; it lies before the
//                  records, so a handler that writes into its record in place
//                  never changes how the rest are cut.
// Room is counted as a ring of `capacity` bytes would count it: each record its
// bytes and the two of its length (a run's header takes room of the storage but
// none of the count), and the count stays below `capacity`. The link's framer
// never loses a record: it asks for room (TryPush, TryPushRun) and, refused,
// stops reading until the taker made room (WaitRoom); its own status records
// (PushOver) go past the count into the storage's spare room. Push and PushRun
// are the ring's way: when a new entry lacks room the oldest records are
// dropped one at a time until it fits, a run losing its first records and
// keeping the rest, and the newest entry is always kept. The records a login
// cannot do without (the session greeting, the link's own status records) are
// never lost that way: one dropped is set aside (a few at most) and handed out
// first.
#pragma once
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

// The length of the record that starts `count` plain bytes, by the server's framing:
// a short record is byte 0 = N, N - 1 bytes and a 0 at byte N; a long one (bytes 0
// and 1 are 0xFF, at least 6 bytes to see) has L in bytes 2-3 and its 0 at byte
// L + 2. Returns the record's size, 0 when it is incomplete, -1 when its
// terminating 0 is missing.
inline int FramedRecordLength(const unsigned char* buffer, int count) {
    if (!buffer || count < 1) return 0;
    if (count >= 6 && buffer[0] == 0xFF && buffer[1] == 0xFF) {
        const int l = buffer[2] | (buffer[3] << 8);
        if (l > count - 3) return 0;
        if (buffer[l + 2] != 0) return -1;
        return l + 3;
    }
    const int n = buffer[0];
    if (n > count - 1) return 0;
    if (buffer[n] != 0) return -1;
    return n + 1;
}

class RecordQueue {
public:
    static constexpr int kRunHeader = 6;
    static constexpr int kMaxSetAside = 4;
    // TryPush and TryPushRun: the entry lacks room and was not queued.
    static constexpr int kNoRoom = -2;
    // A record set aside instead of dropped: the session greeting (type 73,
    // subtype 1) and the status records the link makes (type 255, codes below 16).
    static bool MustKeep(const unsigned char* record, int length) {
        return length >= 3 && record[0] != 0xFF &&
               ((record[1] == 73 && record[2] == 1) || (record[1] == 0xFF && record[2] < 16));
    }

    // A run entry as the taker reads it (offsets from the start of the taken buffer).
    struct Run {
        int index = 0;    // the first length of the index
        int count = 0;    // records
        int records = 0;  // the first record's first byte
        int bytes = 0;    // the records' bytes
        int end = 0;      // one past the entry
    };
    // Reads the run entry at `at` of `buffer` with `left` bytes up to the end of the
    // taken entries. False when it is no run or does not fit in `left`.
    static bool ReadRun(const unsigned char* buffer, int at, int left, Run& run);
    // The length at position `k` of a run's index.
    static int RunLength(const unsigned char* buffer, const Run& run, int k) {
        return IndexLength(buffer + run.index, k);
    }
    // The length at position `k` of the index that starts at `index`.
    static int IndexLength(const unsigned char* index, int k) {
        const unsigned char* l = index + 2 * k;
        if constexpr (std::endian::native == std::endian::little) {
            uint16_t n;
            std::memcpy(&n, l, sizeof n);
            return n;
        }
        return l[0] | (l[1] << 8);
    }
    // True when the run's index cuts its bytes exactly: every length above 0 and
    // together the run's size. A taker that checked this once cuts the records
    // by the index without checking each one.
    static bool IndexCoversRun(const unsigned char* buffer, const Run& run);

    // `storage` is the size of the queue's buffer and of every buffer swapped with
    // it (TakeAll, HandOver); at least 2 x `capacity` + 16, room for the run
    // headers the count leaves out. The buffer is made by the first entry, so a
    // queue that never receives holds none.
    explicit RecordQueue(int capacity, int storage = 0);

    // Largest record a single entry takes: capacity - 3.
    int MaxPayload() const { return capacity_ - 3; }
    // Largest run: its records' bytes plus two bytes of index per record take at
    // most capacity - 1 - kRunHeader bytes (and the records at most 65535).
    int MaxRun() const { return capacity_ - 1 - kRunHeader; }
    int Capacity() const { return capacity_; }

    // Appends one record. Returns the number of older records dropped to make room,
    // or -1 when it is refused (null data, negative length, longer than MaxPayload).
    int Push(const void* record, int length);
    // Appends `records` (at least 2) complete records held back to back in `length`
    // bytes, `lengths` giving each one's size (length + 2 x records at most MaxRun).
    // Returns the records dropped, or -1 when refused. The index is the framer's
    // and is not checked here: the taker checks it (IndexCoversRun) before it
    // cuts by it, and the next entry starts at the run's end whatever it says.
    int PushRun(const unsigned char* bytes, int length, const uint16_t* lengths, int records);
    // The same, but an entry that lacks room is not queued (kNoRoom) and nothing
    // is dropped. An empty queue takes every entry the checks above let in.
    int TryPush(const void* record, int length);
    int TryPushRun(const unsigned char* bytes, int length, const uint16_t* lengths, int records);
    // Appends one record without dropping any: past the count when it lacks
    // room, into the storage's spare room (the oldest records go only when the
    // storage itself is full). For the link's few status records.
    int PushOver(const void* record, int length);
    // The room left in the count (negative once PushOver went past it).
    int Room() const;
    // Waits until the count has `room` bytes free, at most `ms` milliseconds.
    bool WaitRoom(int room, int ms) const;
    // Records queued so far (single records and the records of runs).
    uint64_t Queued() const;

    // Appends a run of `records` (at least 2) complete records that lie at `at` in
    // the framer's own `buffer`, without copying them, when the queue is empty:
    // the run's header and index are written into the `2 x records + kRunHeader`
    // bytes before `at`, and `buffer` is swapped with the queue's storage. The
    // `tail_length` bytes at `tail_at` (what follows the run: an incomplete record)
    // are copied to `tail_to` of the buffer the framer gets back. False, with
    // nothing changed, when the queue is not empty or the sizes do not fit; the
    // framer then pushes the run the usual way.
    bool HandOver(std::vector<unsigned char>& buffer, int at, int length, const uint16_t* lengths, int records,
                  int tail_at, int tail_length, int tail_to);

    // Hands every queued entry to the caller: `buffer` is swapped with the queue's
    // own storage (both keep `storage` bytes), the entries lie in [*begin, *end).
    // False when nothing is queued (the buffer is left as it is).
    bool TakeAll(std::vector<unsigned char>& buffer, int* begin, int* end);

    bool Empty() const;
    void Clear();
    // Gives the storage back when nothing is queued (the next entry makes it again).
    void ReleaseIfEmpty();
    // Whether the queue keeps its storage.
    bool HoldsStorage() const;
    // Waits until something is queued, at most `ms` milliseconds.
    bool WaitNotEmpty(int ms) const;
    // Records dropped so far to make room.
    uint64_t Dropped() const;

private:
    // What Append does when the entry lacks room.
    enum class Full : uint8_t { DropOldest, Refuse, GoPast };
    int Append(Full full, const unsigned char* head, int head_length, const uint16_t* index, int index_count,
               const unsigned char* body, int body_length);
    int PushSingle(Full full, const void* record, int length);
    int PushRecords(Full full, const unsigned char* bytes, int length, const uint16_t* lengths, int records);
    // Drops the fewest first records of the run at head_ that free `deficit`
    // bytes of the count (all of them when that is not enough); returns how many.
    int DropFromRun(const Run& run, int deficit);
    // The queued bytes as the ring counts them.
    int Counted() const { return tail_ - head_ - kRunHeader * runs_; }
    // Keeps a single entry that is being dropped when its record must be kept.
    void SetAside(const unsigned char* entry, int size);
    static void WriteRunHeader(unsigned char* out, int length, const uint16_t* lengths, int records);

    const int capacity_;
    const int storage_;
    std::vector<unsigned char> data_;                    // empty, or storage_ bytes
    int head_ = 0;                                       // first queued byte
    int tail_ = 0;                                       // one past the last queued byte
    int runs_ = 0;                                       // run entries queued
    std::vector<std::vector<unsigned char>> set_aside_;  // single entries, oldest first
    uint64_t dropped_ = 0;
    uint64_t queued_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable not_empty_;
    mutable std::condition_variable not_full_;
};
