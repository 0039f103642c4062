#include "net/TrafficRecorder.h"

#include <sys/stat.h>

#include <cstring>

#include "core/Config.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDir.h"
#include "platform/WritableDir.h"

std::string g_recordLogPath;
size_t g_recordLogCapBytes = kRecordLogCapBytes;

namespace {

constexpr char kHex[] = "0123456789abcdef";

// The greeting (type 73, subtype 1) carries the login key at bytes 5..36 of the
// short form, 8..39 of the long form (its header is 3 bytes longer).
constexpr size_t kLoginKeyFirst = 5;
constexpr size_t kLoginKeySize = 32;
constexpr size_t kLongFormShift = 3;

bool RecordingAllowed() { return g_record != 0 && g_playMode == 0; }

// Opens the record file for appending. A file past its cap becomes the older
// file (replacing the one before it) and a new one starts: a long play keeps at
// most twice the cap on disk.
FILE* OpenRecordLog() {
    const std::string path = RecordLogFile();
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && uint64_t(st.st_size) >= g_recordLogCapBytes)
        RenameFile(path.c_str(), OlderRecordLogFile().c_str());
    return OpenAppendFile(path.c_str(), "traffic record");
}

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

// The span of the login key in a greeting of `len` bytes; empty for other records.
struct KeySpan {
    size_t first = 0, end = 0;
    bool Covers(size_t i) const { return i >= first && i < end; }
};
KeySpan LoginKeySpan(const uint8_t* rec, size_t len) {
    const bool longForm = len >= 2 && rec[0] == 0xFF && rec[1] == 0xFF;
    const size_t at = longForm ? kLongFormShift : 0;
    if (len <= at + 2 || rec[at + 1] != 73 || rec[at + 2] != 1) return {};
    return {at + kLoginKeyFirst, at + kLoginKeyFirst + kLoginKeySize};
}

// Writes the hex form of `len` bytes to `f` in chunks.
void WriteHex(FILE* f, const uint8_t* rec, size_t len) {
    char chunk[3 * 256];
    const KeySpan key = LoginKeySpan(rec, len);
    size_t used = 0;
    for (size_t i = 0; i < len; ++i) {
        uint8_t b = key.Covers(i) ? 0 : rec[i];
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
    return g_recordLogPath.empty() ? WritableFile(WritableKind::State, "record.txt") : g_recordLogPath;
}

std::string OlderRecordLogFile() {
    std::string path = RecordLogFile();
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".old";
    return path.insert(dot, ".old");
}

size_t FormatRecordHex(const uint8_t* rec, size_t size, char* out, size_t cap) {
    if (!out || cap == 0) return 0;
    size_t len = RecordedLength(rec, size);
    const KeySpan key = LoginKeySpan(rec, len);
    size_t n = 0;
    for (size_t i = 0; i < len && n + 3 < cap; ++i) {
        uint8_t b = key.Covers(i) ? 0 : rec[i];
        out[n++] = kHex[b >> 4];
        out[n++] = kHex[b & 15];
        out[n++] = '_';
    }
    out[n] = 0;
    return n;
}

std::string MaskSecretLine(const char* line) {
    std::string out = line ? line : "";
    // Login lines (LOGIN, LOGIN2, LOGIN3) carry the account's password or ticket:
    // only their keyword is kept (not even the length of what followed); the
    // line end stays so that the file reads as before.
    if (out.compare(0, 5, "LOGIN") != 0) return out;
    const size_t blank = out.find(' ');
    if (blank == std::string::npos) return out;
    const size_t end = out.find_first_of("\r\n", blank);
    return out.substr(0, blank) + " *" + (end == std::string::npos ? std::string() : out.substr(end));
}

void RecordLine(int time, const char* text) {
    if (!RecordingAllowed()) return;
    FILE* f = OpenRecordLog();
    if (!f) return;
    const std::string line = MaskSecretLine(text);
    if (time == -1)
        std::fprintf(f, "%s\n", line.c_str());
    else
        std::fprintf(f, "%x %s", unsigned(time), line.c_str());
    std::fclose(f);
}

void RecordGo(const char* text) {
    if (!RecordingAllowed()) return;
    FILE* f = OpenRecordLog();
    if (!f) return;
    std::fprintf(f, "%x G%s\n", unsigned(timeGetTime()), text ? text : "");
    std::fclose(f);
}

void DeleteRecordLog() {
    RemoveFile(RecordLogFile().c_str());
    RemoveFile(OlderRecordLogFile().c_str());
}

bool TrafficRecorder::BeginFrame() {
    if (!file_) file_ = OpenRecordLog();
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
