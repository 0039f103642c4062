#include "net/RecordRing.h"

#include <algorithm>
#include <chrono>
#include <cstring>

RecordRing::RecordRing(int capacity, bool wipe_on_pop)
    : capacity_(capacity < 4 ? 4 : capacity), wipe_(wipe_on_pop), data_(size_t(capacity_), 0) {}

int RecordRing::RecordLengthAt(int index) const { return data_[size_t(index)] | (data_[size_t(Wrap(index + 1))] << 8); }

void RecordRing::CopyIn(const unsigned char* in, int length) {
    int first = capacity_ - write_;
    if (first > length) first = length;
    std::memcpy(&data_[size_t(write_)], in, size_t(first));
    if (length > first) std::memcpy(&data_[0], in + first, size_t(length - first));
    write_ = Wrap(write_ + length);
}

void RecordRing::CopyOut(int index, unsigned char* out, int length, bool wipe) {
    int first = capacity_ - index;
    if (first > length) first = length;
    if (out) {
        std::memcpy(out, &data_[size_t(index)], size_t(first));
        if (length > first) std::memcpy(out + first, &data_[0], size_t(length - first));
    }
    if (wipe) {
        std::memset(&data_[size_t(index)], 0, size_t(first));
        if (length > first) std::memset(&data_[0], 0, size_t(length - first));
    }
}

int RecordRing::Push(const void* payload, int length) { return Push2(payload, length, nullptr, 0); }

// Called with the lock held; the lengths are checked by the caller.
int RecordRing::PushLocked(const unsigned char* head, int head_length, const unsigned char* body, int body_length) {
    const int record = head_length + body_length + 2;
    int dropped = 0;
    while (read_ != write_ && capacity_ - 1 - Used() < record) {
        int len = RecordLengthAt(read_);
        if (len < 2 || len > Used()) {  // cannot happen; never loop on a broken ring
            read_ = write_;
            break;
        }
        if (wipe_) CopyOut(Wrap(read_ + 2), nullptr, len - 2, true);
        read_ = Wrap(read_ + len);
        ++dropped;
    }
    dropped_ += uint64_t(dropped);
    data_[size_t(write_)] = static_cast<unsigned char>(record & 0xFF);
    data_[size_t(Wrap(write_ + 1))] = static_cast<unsigned char>(record >> 8);
    write_ = Wrap(write_ + 2);
    CopyIn(head, head_length);
    if (body_length > 0) CopyIn(body, body_length);
    return dropped;
}

int RecordRing::Push2(const void* head, int head_length, const void* body, int body_length) {
    if (!head || head_length < 0 || body_length < 0 || (body_length > 0 && !body)) return -1;
    long total = long(head_length) + body_length;
    if (total >= capacity_ - 2) return -1;
    int dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped = PushLocked(static_cast<const unsigned char*>(head), head_length,
                             static_cast<const unsigned char*>(body), body_length);
    }
    not_empty_.notify_all();
    return dropped;
}

int RecordRing::PushIfRoom(const void* payload, int length, int reserve) {
    if (!payload || length < 0 || length >= capacity_ - 2 || reserve < 0) return -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (capacity_ - 1 - Used() < length + 2 + reserve) return -1;
        PushLocked(static_cast<const unsigned char*>(payload), length, nullptr, 0);
    }
    not_empty_.notify_all();
    return 0;
}

int RecordRing::Pop(void* buffer, int capacity) {
    if (!buffer) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    while (read_ != write_) {
        int len = RecordLengthAt(read_);
        if (len < 2 || len > Used()) {
            read_ = write_;
            return 0;
        }
        int payload = len - 2;
        int start = (read_ + 2) % capacity_;
        if (payload > capacity) {
            CopyOut(start, nullptr, payload, wipe_);
            read_ = (read_ + len) % capacity_;
            ++dropped_;
            continue;
        }
        CopyOut(start, static_cast<unsigned char*>(buffer), payload, wipe_);
        if (wipe_) CopyOut(read_, nullptr, 2, true);
        read_ = (read_ + len) % capacity_;
        return payload;
    }
    return 0;
}

bool RecordRing::Empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return read_ == write_;
}

void RecordRing::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (wipe_) std::fill(data_.begin(), data_.end(), 0);
    read_ = write_ = 0;
}

bool RecordRing::WaitNotEmpty(int ms) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return not_empty_.wait_for(lock, std::chrono::milliseconds(ms < 0 ? 0 : ms), [this] { return read_ != write_; });
}

uint64_t RecordRing::Dropped() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dropped_;
}
