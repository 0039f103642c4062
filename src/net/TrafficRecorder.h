// Recording of the traffic into "record.txt" (RecordLogFile), one entry per line:
//   "%x %s\n"   arrival time (timeGetTime, hex) and a received record, each byte as
//               two lower-case hex digits followed by '_'
//   "%x G%s\n"  a walk path the player started, or the server address "%s:%d"
//   "%x %s"     a sent line (time 0 for walk lines), ending with its own CR LF
//   "%s\n"      a text alone (time -1)
// A short record is written from byte 0 to byte N inclusive, a long record from
// byte 0 to byte L + 1; never past the buffer it came in.  The 32-byte login key
// of the server's greeting is written as zeros: keys are not stored in the clear.
// The file is replayed by TrafficReplay.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The file recorded to and replayed from.  Empty means "record.txt" in the
// program folder; tests point it elsewhere.
extern std::string g_recordLogPath;
std::string RecordLogFile();
// The recording is bounded: once the file has grown to the cap it becomes the
// older file (record.old.txt beside it, replacing an earlier one) and a new one
// starts, so that a long play keeps at most about twice the cap. Tests lower it.
inline constexpr size_t kRecordLogCapBytes = size_t(4) << 20;
extern size_t g_recordLogCapBytes;
std::string OlderRecordLogFile();

// Formats the hex part of a record line ("03_0d_e8_03_") of the record at `rec`
// (`size` bytes available) into `out` (`cap` bytes), cut to whole bytes and always
// terminated.  Returns the length written.
size_t FormatRecordHex(const uint8_t* rec, size_t size, char* out, size_t cap);

// MainApp::RecordLine: appends "%x %s" (time, text), or "%s\n" when the time is
// -1, to the record file.  Nothing happens when g_record is 0 or g_playMode is not 0.
void RecordLine(int time, const char* text);
// A sent line as it is recorded: the arguments of login lines (passwords,
// tickets) become '*'.
std::string MaskSecretLine(const char* line);
// MainApp::RecordGo: appends "%x G%s\n" with timeGetTime and the text, under the
// same conditions.
void RecordGo(const char* text);
// Deletes the record file and the older one (each live run starts a new recording).
void DeleteRecordLog();

// The recording step of the frame loop: the file is opened ("a+") once per frame,
// each received record is appended and flushed, and the file is closed at the end
// of the frame.  The caller decides whether to record (g_record 1, g_playMode 0).
class TrafficRecorder {
public:
    TrafficRecorder() = default;
    ~TrafficRecorder() { EndFrame(); }
    TrafficRecorder(const TrafficRecorder&) = delete;
    TrafficRecorder& operator=(const TrafficRecorder&) = delete;

    // Opens the record file for this frame; false when it does not open (the
    // records of this frame are then not recorded).
    bool BeginFrame();
    bool IsOpen() const { return file_ != nullptr; }
    // Appends one record (at `rec`, `size` bytes of buffer) with its arrival time.
    // A record whose first byte is 0 is not recorded.
    void Record(const uint8_t* rec, size_t size, uint32_t time);
    void Record(const uint8_t* rec, size_t size);  // arrival time: now
    void EndFrame();

private:
    FILE* file_ = nullptr;
};
