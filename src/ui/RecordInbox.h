// RecordInbox: the last server record (or record part) handed to a window whose
// reading of it comes with the window itself. It keeps a bounded copy of the bytes,
// the operation that received them and its number argument, and a count, so that
// the window can take it up later and tests can see what arrived.
#pragma once
#include <cstdint>
#include <vector>

#include "net/RecordView.h"

struct RecordInbox {
    std::vector<uint8_t> bytes;  // the view's bytes as handed over
    const char* op = nullptr;    // the window operation that received them
    int32_t arg = 0;             // its number argument (an id, a mode), 0 when none
    int calls = 0;

    void Take(const char* operation, RecordView record, int32_t argument = 0) {
        const uint8_t* d = record.Data();
        if (d)
            bytes.assign(d, d + record.Size());
        else
            bytes.clear();
        op = operation;
        arg = argument;
        ++calls;
    }
    // The kept bytes as a record view (read-only).
    RecordView View() const { return RecordView(bytes.data(), bytes.size()); }
};
