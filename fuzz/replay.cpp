// Arbitrary bytes as a recorded traffic file, replayed frame by frame on a fake
// clock (nothing waits): every record handed on must lie within its zeroed,
// terminated buffer, walk texts within their line, and the replay must end (or
// keep running) without reading outside what it owns.
//
// Input: the file's content. It is replayed from the start and once more with a
// play mode taken from its length (the fast-forward path).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzFiles.h"
#include "net/RecordView.h"
#include "net/TrafficReplay.h"
#include "platform/Clock.h"

namespace {

char g_scratchDir[] = "/tmp/fuzz_replay.XXXXXX";
std::string g_recordPath;
uint32_t g_fakeNow = 0;

uint32_t FakeClock() { return g_fakeNow; }

void SetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!mkdtemp(g_scratchDir)) std::abort();
    g_recordPath = std::string(g_scratchDir) + "/record.txt";
    SetClockSource(&FakeClock);
    std::atexit([] {
        SetClockSource(nullptr);
        std::remove(g_recordPath.c_str());
        rmdir(g_scratchDir);
    });
}

TrafficReplay::Hooks CheckingHooks() {
    TrafficReplay::Hooks hooks;
    hooks.dispatch = [](uint8_t* record, size_t capacity) {
        if (!record || capacity != RecordView::kBufferSize) __builtin_trap();
        // At most capacity - 1 bytes are taken: the last byte stays 0.
        if (record[capacity - 1] != 0) __builtin_trap();
        volatile uint8_t sink = record[0];
        (void)sink;
    };
    hooks.walk = [](std::string_view steps) {
        volatile size_t sum = 0;
        for (char c : steps) sum = sum + uint8_t(c);
    };
    hooks.start = [] {};
    hooks.message = [](const char* text) {
        if (!text || std::strcmp(text, "Play End") != 0) __builtin_trap();
    };
    return hooks;
}

void Replay(int playMode) {
    TrafficReplay replay(CheckingHooks(), g_recordPath);
    g_fakeNow = 0x7FFFF000u;  // close to a sign change of the clock
    for (int frame = 0; frame < 256; ++frame) {
        const int before = playMode;
        if (replay.Step(playMode) == TrafficReplay::Result::Ended) {
            if (playMode != -1 && playMode != -10) __builtin_trap();
            if (replay.IsOpen()) __builtin_trap();
            return;
        }
        if (before >= 1 && playMode < 1) __builtin_trap();
        g_fakeNow += 1500;  // one long frame: most recorded gaps are due
    }
}

// The record-word parser on the first words of the input, into exact-size
// buffers of a few small capacities.
void ParseWords(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t pos = 0;
    for (int i = 0; i < 4 && pos < text.size(); ++i) {
        size_t end = text.find_first_of(" \n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(pos, end - pos);
        pos = end + 1;
        for (size_t cap : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(9)}) {
            std::vector<uint8_t> out(cap);
            const size_t n = TrafficReplay::ParseRecordWord(word, cap ? out.data() : nullptr, cap);
            if (n > cap) __builtin_trap();
            if (n > 0 && out[n - 1] != 0) __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    SetUp();
    ParseWords(data, size);
    if (!WriteWhole(g_recordPath, data, size)) return 0;
    Replay(1);
    Replay(2 + int(size % 7));
    return 0;
}
