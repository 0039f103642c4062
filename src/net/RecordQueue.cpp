#include "net/RecordQueue.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <utility>

RecordQueue::RecordQueue(int capacity, int storage)
    : capacity_(capacity < 8 ? 8 : capacity), storage_(std::max(2 * capacity_ + 16, storage)) {}

bool RecordQueue::ReadRun(const unsigned char* buffer, int at, int left, Run& run) {
    if (!buffer || left < kRunHeader) return false;
    const unsigned char* e = buffer + at;
    if (e[0] != 0 || e[1] != 0) return false;
    run.bytes = e[2] | (e[3] << 8);
    run.count = e[4] | (e[5] << 8);
    const int size = kRunHeader + 2 * run.count + run.bytes;
    if (run.count < 2 || size > left) return false;
    run.index = at + kRunHeader;
    run.records = run.index + 2 * run.count;
    run.end = at + size;
    return true;
}

bool RecordQueue::IndexCoversRun(const unsigned char* buffer, const Run& run) {
    if (!buffer || run.count < 1) return false;
    const unsigned char* l = buffer + run.index;
    uint64_t sum = 0;
    bool zero = false;
    int k = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight lengths at a time (GCC and clang vector extensions): four 32-bit
        // sums of two lengths each (at most 8,192 steps, so no lane overflows)
        // and the lanes that were 0.
        typedef uint16_t U16x8 __attribute__((vector_size(16)));
        typedef uint32_t U32x4 __attribute__((vector_size(16)));
        U32x4 lanes{};
        U16x8 zeros{};
        for (; k + 8 <= run.count; k += 8) {
            U16x8 v;
            std::memcpy(&v, l + 2 * k, sizeof v);
            zeros |= U16x8(v == 0);
            U32x4 w;
            std::memcpy(&w, &v, sizeof w);
            lanes += (w & 0xFFFF) + (w >> 16);
        }
        sum = uint64_t(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
        uint64_t z[2];
        std::memcpy(z, &zeros, sizeof z);
        zero = (z[0] | z[1]) != 0;
    }
    for (; k < run.count; ++k) {
        const unsigned n = l[2 * k] | (l[2 * k + 1] << 8);
        sum += n;
        zero |= n == 0;
    }
    return !zero && sum == uint64_t(run.bytes);
}

// Called with the lock held.
void RecordQueue::SetAside(const unsigned char* entry, int size) {
    if (!MustKeep(entry + 2, size - 2)) return;
    if (int(set_aside_.size()) >= kMaxSetAside) set_aside_.erase(set_aside_.begin());
    set_aside_.emplace_back(entry, entry + size);
}

int RecordQueue::DropFromRun(const Run& run, int deficit) {
    const unsigned char* lengths = data_.data() + run.index;
    int j = 0, at = run.records, next = run.end;
    while (j < run.count) {
        const int n = IndexLength(lengths, j);
        if (MustKeep(data_.data() + at, n)) {
            unsigned char entry[2 + 255];
            if (n <= 255) {
                entry[0] = static_cast<unsigned char>(n + 2);
                entry[1] = 0;
                std::memcpy(entry + 2, data_.data() + at, size_t(n));
                SetAside(entry, n + 2);
            }
        }
        at += n;
        ++j;
        const int left = run.count - j;
        next = left >= 2 ? at - kRunHeader - 2 * left : left == 1 ? at - 2 : run.end;
        if (2 * j + (at - run.records) >= deficit) break;
    }
    const int left = run.count - j;
    if (left >= 2) {
        // The rest of the index goes just before its records, the header before it.
        std::memmove(data_.data() + next + kRunHeader, data_.data() + run.index + 2 * j, size_t(2 * left));
        const int bytes = run.bytes - (at - run.records);
        unsigned char* h = data_.data() + next;
        h[0] = h[1] = 0;
        h[2] = static_cast<unsigned char>(bytes & 0xFF);
        h[3] = static_cast<unsigned char>(bytes >> 8);
        h[4] = static_cast<unsigned char>(left & 0xFF);
        h[5] = static_cast<unsigned char>(left >> 8);
    } else {
        --runs_;
        if (left == 1) {  // the last record stays as a single entry
            const int size = run.end - at + 2;
            data_[size_t(next)] = static_cast<unsigned char>(size & 0xFF);
            data_[size_t(next) + 1] = static_cast<unsigned char>(size >> 8);
        }
    }
    head_ = next;
    return j;
}

// Called with the lock held; the sizes are checked by the caller.
int RecordQueue::Append(Full full, const unsigned char* head, int head_length, const uint16_t* index, int index_count,
                        const unsigned char* body, int body_length) {
    const int index_length = 2 * index_count;
    const int need = head_length + index_length + body_length;
    const int counted = index_count > 0 ? need - kRunHeader : need;
    const bool lacks = head_ < tail_ && capacity_ - 1 - Counted() < counted;
    if (lacks && full == Full::Refuse) return kNoRoom;
    if (data_.empty()) data_.resize(size_t(storage_));
    int dropped = 0;
    // Past the count, the storage's spare room takes it; only a full storage drops.
    const bool past = full == Full::GoPast && int(data_.size()) - (tail_ - head_) >= need;
    while (!past && head_ < tail_ && capacity_ - 1 - Counted() < counted) {
        const unsigned char* e = data_.data() + head_;
        const int left = tail_ - head_;
        const int size = left >= 2 ? e[0] | (e[1] << 8) : 0;
        Run run;
        if (size == 0 && ReadRun(data_.data(), head_, left, run)) {
            dropped += DropFromRun(run, counted - (capacity_ - 1 - Counted()));
            continue;
        }
        if (size < 2 || size > left) {  // cannot happen; never loop on broken entries
            head_ = tail_;
            break;
        }
        SetAside(e, size);
        head_ += size;
        ++dropped;
    }
    if (head_ == tail_) head_ = tail_ = runs_ = 0;
    dropped_ += uint64_t(dropped);
    if (int(data_.size()) - tail_ < need) {
        // the free room is split: bring the queued entries to the start
        std::memmove(data_.data(), data_.data() + head_, size_t(tail_ - head_));
        tail_ -= head_;
        head_ = 0;
    }
    unsigned char* out = data_.data() + tail_;
    if (index_count > 0) {
        WriteRunHeader(out, body_length, index, index_count);
        ++runs_;
    } else {
        std::memcpy(out, head, size_t(head_length));
    }
    out += head_length + index_length;
    if (body_length > 0) std::memcpy(out, body, size_t(body_length));
    tail_ += need;
    queued_ += uint64_t(index_count > 0 ? index_count : 1);
    return dropped;
}

void RecordQueue::WriteRunHeader(unsigned char* out, int length, const uint16_t* lengths, int records) {
    const unsigned char head[kRunHeader] = {0,
                                            0,
                                            static_cast<unsigned char>(length & 0xFF),
                                            static_cast<unsigned char>(length >> 8),
                                            static_cast<unsigned char>(records & 0xFF),
                                            static_cast<unsigned char>(records >> 8)};
    std::memcpy(out, head, sizeof head);
    out += kRunHeader;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, lengths, size_t(2 * records));
    } else {
        for (int k = 0; k < records; ++k) {
            out[2 * k] = static_cast<unsigned char>(lengths[k] & 0xFF);
            out[2 * k + 1] = static_cast<unsigned char>(lengths[k] >> 8);
        }
    }
}

int RecordQueue::Push(const void* record, int length) { return PushSingle(Full::DropOldest, record, length); }

int RecordQueue::TryPush(const void* record, int length) { return PushSingle(Full::Refuse, record, length); }

int RecordQueue::PushOver(const void* record, int length) { return PushSingle(Full::GoPast, record, length); }

int RecordQueue::PushSingle(Full full, const void* record, int length) {
    if (!record || length < 0 || length > MaxPayload()) return -1;
    const unsigned char head[2] = {static_cast<unsigned char>((length + 2) & 0xFF),
                                   static_cast<unsigned char>((length + 2) >> 8)};
    int dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped = Append(full, head, 2, nullptr, 0, static_cast<const unsigned char*>(record), length);
    }
    if (dropped != kNoRoom) not_empty_.notify_all();
    return dropped;
}

int RecordQueue::PushRun(const unsigned char* bytes, int length, const uint16_t* lengths, int records) {
    return PushRecords(Full::DropOldest, bytes, length, lengths, records);
}

int RecordQueue::TryPushRun(const unsigned char* bytes, int length, const uint16_t* lengths, int records) {
    return PushRecords(Full::Refuse, bytes, length, lengths, records);
}

int RecordQueue::PushRecords(Full full, const unsigned char* bytes, int length, const uint16_t* lengths, int records) {
    if (!bytes || !lengths || records < 2 || length < 2 || length > 0xFFFF || records > 0xFFFF ||
        length + 2 * records > MaxRun())
        return -1;
    int dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped = Append(full, nullptr, kRunHeader, lengths, records, bytes, length);
    }
    if (dropped != kNoRoom) not_empty_.notify_all();
    return dropped;
}

int RecordQueue::Room() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return capacity_ - 1 - Counted();
}

bool RecordQueue::WaitRoom(int room, int ms) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return not_full_.wait_for(lock, std::chrono::milliseconds(ms < 0 ? 0 : ms),
                              [&] { return head_ == tail_ || capacity_ - 1 - Counted() >= room; });
}

uint64_t RecordQueue::Queued() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queued_;
}

bool RecordQueue::HandOver(std::vector<unsigned char>& buffer, int at, int length, const uint16_t* lengths, int records,
                           int tail_at, int tail_length, int tail_to) {
    const int index_at = at - kRunHeader - 2 * records;
    const int size = int(buffer.size());
    if (!lengths || records < 2 || length < 2 || length > 0xFFFF || records > 0xFFFF ||
        length + 2 * records > MaxRun() || index_at < 0 || at > size - length || tail_length < 0 || tail_at < 0 ||
        tail_to < 0 || tail_at > size - tail_length || tail_to > size - tail_length)
        return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (head_ != tail_ || buffer.size() != size_t(storage_)) return false;
        if (data_.empty()) data_.resize(size_t(storage_));  // the buffer the framer gets back
        WriteRunHeader(buffer.data() + index_at, length, lengths, records);
        std::swap(buffer, data_);
        if (tail_length > 0) std::memmove(buffer.data() + tail_to, data_.data() + tail_at, size_t(tail_length));
        head_ = index_at;
        tail_ = at + length;
        runs_ = 1;
        queued_ += uint64_t(records);
    }
    not_empty_.notify_all();
    return true;
}

bool RecordQueue::TakeAll(std::vector<unsigned char>& buffer, int* begin, int* end) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!set_aside_.empty()) {
        // What was set aside is older than everything queued: it goes first.
        if (data_.empty()) data_.resize(size_t(storage_));
        int size = 0;
        for (const auto& e : set_aside_) size += int(e.size());
        if (head_ < size) {
            const int queued = tail_ - head_;
            if (size + queued <= int(data_.size())) {
                std::memmove(data_.data() + size, data_.data() + head_, size_t(queued));
                head_ = size;
                tail_ = size + queued;
            }
        }
        if (head_ >= size) {
            for (auto it = set_aside_.rbegin(); it != set_aside_.rend(); ++it) {
                head_ -= int(it->size());
                std::memcpy(data_.data() + head_, it->data(), it->size());
            }
        }
        set_aside_.clear();
    }
    if (head_ == tail_) return false;
    if (buffer.size() != data_.size()) buffer.resize(data_.size());
    std::swap(buffer, data_);
    *begin = head_;
    *end = tail_;
    head_ = tail_ = runs_ = 0;
    // (Notified under the lock: the framer waiting for room may end the queue's life.)
    not_full_.notify_all();
    return true;
}

bool RecordQueue::Empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return head_ == tail_ && set_aside_.empty();
}

void RecordQueue::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    head_ = tail_ = runs_ = 0;
    set_aside_.clear();
    not_full_.notify_all();
}

void RecordQueue::ReleaseIfEmpty() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (head_ != tail_ || !set_aside_.empty()) return;
    std::vector<unsigned char>().swap(data_);
    head_ = tail_ = runs_ = 0;
}

bool RecordQueue::HoldsStorage() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return data_.capacity() != 0;
}

bool RecordQueue::WaitNotEmpty(int ms) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return not_empty_.wait_for(lock, std::chrono::milliseconds(ms < 0 ? 0 : ms),
                               [this] { return head_ != tail_ || !set_aside_.empty(); });
}

uint64_t RecordQueue::Dropped() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dropped_;
}
