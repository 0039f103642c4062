#include "net/TrafficRecorder.h"

#include <cstring>

#include "core/Config.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDir.h"

std::string g_recordLogPath;

namespace {

constexpr char kHex[] = "0123456789abcdef";

// The greeting (type 73, subtype 1) carries the login key at bytes 5..36.
constexpr size_t kLoginKeyFirst = 5;
constexpr size_t kLoginKeyEnd = 37;

bool RecordingAllowed() { return g_record != 0 && g_playMode == 0; }

// The bytes of a record that go into its line: 0..N for a short record,
// 0..L + 1 for a long one, cut to the buffer.
size_t RecordedLength(const uint8_t* rec, size_t size) {
    if (!rec || size == 0) return 0;
    size_t want;
    if (size >= 2 && rec[0] == 0xFF && rec[1] == 0xFF)
        want = size >= 4 ? size_t(rec[2] | (rec[3] << 8)) + 2 : size;
    else
        want = size_t(rec[0]) + 1;
    return want < size ? want : size;
}

bool IsGreeting(const uint8_t* rec, size_t len) {
    return len > 2 && rec[0] != 0xFF && rec[1] == 73 && rec[2] == 1;
}

// Writes the hex form of `len` bytes to `f` in chunks.
void WriteHex(FILE* f, const uint8_t* rec, size_t len) {
    char chunk[3 * 256];
    bool greeting = IsGreeting(rec, len);
    size_t used = 0;
    for (size_t i = 0; i < len; ++i) {
        uint8_t b = (greeting && i >= kLoginKeyFirst && i < kLoginKeyEnd) ? 0 : rec[i];
        chunk[used++] = kHex[b >> 4];
        chunk[used++] = kHex[b & 15];
        chunk[used++] = '_';
        if (used == sizeof chunk) {
            std::fwrite(chunk, 1, used, f);
            used = 0;
        }
    }
    if (used) std::fwrite(chunk, 1, used, f);
}

}  // namespace

std::string RecordLogFile() {
    return g_recordLogPath.empty() ? ProgramFile("record.txt") : g_recordLogPath;
}

size_t FormatRecordHex(const uint8_t* rec, size_t size, char* out, size_t cap) {
    if (!out || cap == 0) return 0;
    size_t len = RecordedLength(rec, size);
    bool greeting = IsGreeting(rec, len);
    size_t n = 0;
    for (size_t i = 0; i < len && n + 3 < cap; ++i) {
        uint8_t b = (greeting && i >= kLoginKeyFirst && i < kLoginKeyEnd) ? 0 : rec[i];
        out[n++] = kHex[b >> 4];
        out[n++] = kHex[b & 15];
        out[n++] = '_';
    }
    out[n] = 0;
    return n;
}

void RecordLine(int time, const char* text) {
    if (!RecordingAllowed()) return;
    FILE* f = std::fopen(RecordLogFile().c_str(), "a+");
    if (!f) return;
    if (!text) text = "";
    if (time == -1)
        std::fprintf(f, "%s\n", text);
    else
        std::fprintf(f, "%x %s", unsigned(time), text);
    std::fclose(f);
}

void RecordGo(const char* text) {
    if (!RecordingAllowed()) return;
    FILE* f = std::fopen(RecordLogFile().c_str(), "a+");
    if (!f) return;
    std::fprintf(f, "%x G%s\n", unsigned(timeGetTime()), text ? text : "");
    std::fclose(f);
}

void DeleteRecordLog() { RemoveFile(RecordLogFile().c_str()); }

bool TrafficRecorder::BeginFrame() {
    if (!file_) file_ = std::fopen(RecordLogFile().c_str(), "a+");
    return file_ != nullptr;
}

void TrafficRecorder::Record(const uint8_t* rec, size_t size, uint32_t time) {
    if (!file_ || !rec || size == 0 || rec[0] == 0) return;
    std::fprintf(file_, "%x ", unsigned(time));
    WriteHex(file_, rec, RecordedLength(rec, size));
    std::fputc('\n', file_);
    std::fflush(file_);
}

void TrafficRecorder::Record(const uint8_t* rec, size_t size) { Record(rec, size, timeGetTime()); }

void TrafficRecorder::EndFrame() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}
