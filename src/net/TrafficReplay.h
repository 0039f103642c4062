// Replay of recorded traffic ("record.txt", see TrafficRecorder.h) in place of
// the network: each frame, the recorded records that are due are handed to the
// dispatcher at their recorded pace.
//
// Lines are numbered from 1.  With play mode P (LOGIN/PlayMode, P >= 1) the lines
// before line P are handled at once (walk lines skipped) and the rest is paced;
// while the replay runs, the play mode holds the number of the next pending line,
// so a later start with that value continues at the same place.  Pauses of
// 2,000 ms or more between two lines are not waited for.
//
// Line kinds (time and first word; the rest of a line is ignored):
//   "<time> hh_hh_..._"  a record: the first value gives one byte, or two
//                        (value / 256, value mod 256) when above 256; each further
//                        value one byte; a 0 byte is added; at most
//                        kBufferSize - 1 bytes are taken.  A word that does not
//                        start with a hex value is skipped.
//   "<time> G<text>"     a walk path (or a recorded server address) for the
//                        player's figure
//   "<time> E..." / "E"  ends the replay (written by hand)
//   "0 <text>"           a sent line (walk lines): counted, not replayed
// A line without a readable time ends the replay with "Play End".
//
// The end: after a record at the end of the file, "Play End" and play mode -10;
// a broken line, or the end of the file after any other line, "Play End" and -1;
// an 'E' line, a missing file or a file with nothing to replay, -1 quietly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "net/RecordView.h"

class TrafficReplay {
public:
    struct Hooks {
        // DispatchServerMsg: the record at the start of a zeroed, writable buffer of
        // `capacity` bytes.
        std::function<void(uint8_t* record, size_t capacity)> dispatch;
        // A 'G' line: the walk steps (the text after 'G') for the player's figure.
        std::function<void(std::string_view steps)> walk;
        // The replay starts: the player's figure gives up its id (-1).
        std::function<void()> start;
        // A line for the chat box ("Play End").
        std::function<void(const char* text)> message;
    };

    enum class Result {
        Running,  // draw the frame as usual
        Ended,    // the replay ended in this frame: draw nothing
    };

    // Largest line read; the rest of a longer line is ignored.
    static constexpr size_t kMaxLine = 3 * RecordView::kBufferSize + 64;
    static constexpr int32_t kLongPause = 2000;

    explicit TrafficReplay(Hooks hooks, std::string path = {});
    ~TrafficReplay();
    TrafficReplay(const TrafficReplay&) = delete;
    TrafficReplay& operator=(const TrafficReplay&) = delete;

    // One frame of replay.  `playMode` is g_playMode: read at the start, raised as
    // lines are consumed, set to -1 or -10 when the replay ends.  Does nothing
    // (Running) while playMode is below 1.
    Result Step(int& playMode);

    // Closes the file and forgets the position; the next Step starts again
    // (the debug console's "play").
    void Reset();
    bool IsOpen() const { return file_ != nullptr; }
    // The file replayed (empty path given: RecordLogFile()).
    const std::string& Path() const { return path_; }

    // Turns a record word ("03_0d_e8_03_") into bytes, a 0 byte added, into `out`
    // (`cap` bytes).  Returns the bytes written including the 0, or 0 when the word
    // does not start with a hex value.
    static size_t ParseRecordWord(std::string_view word, uint8_t* out, size_t cap);

private:
    enum class Read { Line, End, Broken };
    struct Line {
        uint32_t time = 0;
        std::string_view word;
        bool endMark = false;
        int number = 0;
    };

    Read ReadRawLine();
    Read ReadPending();
    // Handles the pending line; false when it ended the replay.
    bool HandlePending(bool fastForward);
    Result Finish(int& playMode, int value, bool withMessage);
    Result Begin(int& playMode);

    Hooks hooks_;
    std::string path_;
    FILE* file_ = nullptr;
    bool started_ = false;
    std::string text_;  // the current line
    int lineNo_ = 0;    // number of the last line read
    Line pending_;
    bool lastWasRecord_ = false;           // the last line handled was a record
    uint32_t baseWall_ = 0, baseRec_ = 0;  // the pacing base: wall time and recorded time
    uint32_t prevTime_ = 0;                // time of the line handled last
    uint32_t lastTime_ = 0;                // time of the line read last
    std::unique_ptr<uint8_t[]> buffer_;
};
