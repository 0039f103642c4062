// A byte ring of length-prefixed records between two threads, guarded by its own
// lock. A record is a 16-bit little-endian length L (counting its own two bytes)
// and L - 2 payload bytes; any byte may wrap to the ring's start. One byte always
// stays free, so a full ring never looks empty. When a new record lacks room,
// Push drops the oldest records until it fits (the newest record is always
// kept); PushIfRoom refuses it instead.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/WCanvasCopy.h"

class RecordRing {
public:
    // capacity: bytes of storage (at least 4). wipe_on_pop: popped bytes are
    // overwritten with zeros (for rings that carry secrets).
    explicit RecordRing(int capacity, bool wipe_on_pop = false);

    // Largest payload the ring takes: capacity - 3.
    int MaxPayload() const { return capacity_ - 3; }
    int Capacity() const { return capacity_; }

    // Appends one record. Returns the number of older records dropped to make room,
    // or -1 when the record is refused (null data, negative length, or a payload of
    // capacity - 2 bytes or more).
    int Push(const void* payload, int length);
    // Appends one record made of two parts (a header and a body) without a copy.
    int Push2(const void* head, int head_length, const void* body, int body_length);
    // Appends one record only when it fits with `reserve` bytes still free after
    // it; nothing is dropped. Returns 0, or -1 when it is refused (as Push
    // refuses, or for want of room).
    int PushIfRoom(const void* payload, int length, int reserve = 0);
    // Removes the oldest record and copies its payload into `buffer`; returns the
    // payload length, 0 when the ring is empty or `buffer` is null. A record larger
    // than `capacity` is dropped (counted in Dropped) and the next one is taken.
    int Pop(void* buffer, int capacity);
    bool Empty() const;
    void Clear();
    // Waits until the ring holds a record, at most `ms` milliseconds.
    bool WaitNotEmpty(int ms) const;
    // Records dropped so far (overflow or too large for the reader).
    uint64_t Dropped() const;

private:
    int Used() const {
        int u = write_ - read_;
        return u < 0 ? u + capacity_ : u;
    }
    // index + n brought back into the ring (n < capacity_)
    int Wrap(int index) const { return index >= capacity_ ? index - capacity_ : index; }
    int RecordLengthAt(int index) const;
    void CopyOut(int index, unsigned char* out, int length, bool wipe);
    void CopyIn(const unsigned char* in, int length);
    int PushLocked(const unsigned char* head, int head_length, const unsigned char* body, int body_length);

    const int capacity_;
    const bool wipe_;
    std::vector<unsigned char> data_;
    int read_ = 0;
    int write_ = 0;
    uint64_t dropped_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable not_empty_;
    // The check's copy of the process is made with it held (a frame's drawing sends).
    WCanvasCopyLock held_{mutex_, WCanvasCopyLock::kLinkCommands};
};
