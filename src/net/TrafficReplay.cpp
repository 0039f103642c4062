#include "net/TrafficReplay.h"

#include <cstring>

#include "net/RecordView.h"
#include "net/TrafficRecorder.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The next blank-separated word of `text` from `pos` (pos moves past it).
std::string_view NextWord(std::string_view text, size_t& pos) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    size_t start = pos;
    while (pos < text.size() && !IsBlank(text[pos])) ++pos;
    return text.substr(start, pos - start);
}

// A whole word of 1 to 8 hex digits.
bool ParseTime(std::string_view word, uint32_t& time) {
    if (word.empty() || word.size() > 8) return false;
    uint32_t v = 0;
    for (char c : word) {
        int d = HexDigit(c);
        if (d < 0) return false;
        v = (v << 4) | uint32_t(d);
    }
    time = v;
    return true;
}

}  // namespace

TrafficReplay::TrafficReplay(Hooks hooks, std::string path)
    : hooks_(std::move(hooks)), path_(path.empty() ? RecordLogFile() : std::move(path)) {}

TrafficReplay::~TrafficReplay() { Reset(); }

void TrafficReplay::Reset() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    started_ = false;
    lineNo_ = 0;
    pending_ = {};
    lastWasRecord_ = false;
    baseWall_ = baseRec_ = prevTime_ = lastTime_ = 0;
}

size_t TrafficReplay::ParseRecordWord(std::string_view word, uint8_t* out, size_t cap) {
    if (!out || cap == 0) return 0;
    size_t n = 0, pos = 0;
    bool first = true;
    auto put = [&](uint32_t b) {
        if (n + 1 < cap) out[n++] = uint8_t(b);
    };
    for (;;) {
        uint32_t v = 0;
        size_t digits = 0;
        for (; pos < word.size(); ++pos, ++digits) {
            int d = HexDigit(word[pos]);
            if (d < 0) break;
            v = v > 0x0FFFFFFFu ? 0xFFFFFFFFu : (v << 4) | uint32_t(d);
        }
        if (digits == 0) {
            if (first) return 0;
            break;
        }
        if (first && v > 256) {
            put(v / 256);
            put(v % 256);
        } else {
            put(v);
        }
        first = false;
        if (pos < word.size() && word[pos] == '_') {
            ++pos;
            continue;
        }
        break;
    }
    out[n++] = 0;
    return n;
}

TrafficReplay::Read TrafficReplay::ReadRawLine() {
    if (!file_) return Read::End;
    text_.clear();
    int c = std::getc(file_);
    if (c == EOF) return Read::End;
    for (; c != EOF && c != '\n'; c = std::getc(file_)) {
        // A recording is text: a NUL means the file is something else.
        if (c == 0) return Read::Broken;
        if (text_.size() < kMaxLine) text_.push_back(char(c));
    }
    ++lineNo_;
    return Read::Line;
}

TrafficReplay::Read TrafficReplay::ReadPending() {
    for (;;) {
        Read r = ReadRawLine();
        if (r != Read::Line) return r;
        std::string_view text(text_);
        size_t pos = 0;
        std::string_view first = NextWord(text, pos);
        if (first.empty()) continue;  // a blank line
        std::string_view second = NextWord(text, pos);
        uint32_t time = 0;
        bool hasTime = ParseTime(first, time);
        if (first[0] == 'E' && (second.empty() || !hasTime)) {
            // A hand-written end mark without a time: due at once.
            pending_ = {lastTime_, first, true, lineNo_};
            return Read::Line;
        }
        if (!hasTime) return Read::Broken;
        lastTime_ = time;
        if (time == 0) {
            // A sent line (walk lines are recorded with time 0): counted, not replayed.
            lastWasRecord_ = false;
            continue;
        }
        if (second.empty()) continue;  // a time and nothing to replay
        pending_ = {time, second, second[0] == 'E', lineNo_};
        return Read::Line;
    }
}

bool TrafficReplay::HandlePending(bool fastForward) {
    if (pending_.endMark) return false;
    std::string_view word = pending_.word;
    if (word[0] == 'G') {
        if (!fastForward && hooks_.walk) hooks_.walk(word.substr(1));
        lastWasRecord_ = false;
        return true;
    }
    lastWasRecord_ = true;
    if (!buffer_) buffer_ = std::make_unique<uint8_t[]>(RecordView::kBufferSize);
    std::memset(buffer_.get(), 0, RecordView::kBufferSize);
    if (ParseRecordWord(word, buffer_.get(), RecordView::kBufferSize) == 0) return true;  // skipped
    if (hooks_.dispatch) hooks_.dispatch(buffer_.get(), RecordView::kBufferSize);
    return true;
}

TrafficReplay::Result TrafficReplay::Finish(int& playMode, int value, bool withMessage) {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    playMode = value;
    if (withMessage && hooks_.message) hooks_.message("Play End");
    return Result::Ended;
}

TrafficReplay::Result TrafficReplay::Begin(int& playMode) {
    started_ = true;
    file_ = OpenRegularFile(path_.c_str());
    if (!file_) return Finish(playMode, -1, false);
    if (ReadPending() != Read::Line) return Finish(playMode, -1, false);
    if (hooks_.start) hooks_.start();

    // Fast-forward: the lines before line `playMode` are handled at once.
    const int target = playMode;
    while (pending_.number < target) {
        if (!HandlePending(true)) return Finish(playMode, -1, false);
        Read r = ReadPending();
        if (r == Read::End) return Finish(playMode, lastWasRecord_ ? -10 : -1, true);
        if (r == Read::Broken) return Finish(playMode, -1, true);
    }
    baseWall_ = timeGetTime();
    baseRec_ = prevTime_ = pending_.time;
    playMode = pending_.number;
    return Result::Running;
}

TrafficReplay::Result TrafficReplay::Step(int& playMode) {
    if (playMode < 1) return Result::Running;
    if (!started_) return Begin(playMode);
    if (!file_) return Finish(playMode, -1, false);
    for (;;) {
        uint32_t now = timeGetTime();
        if (TimeDiff(now, baseWall_) < TimeDiff(pending_.time, baseRec_)) {
            // Not due yet: wait for it, unless the recording paused for 2 s or more.
            if (TimeDiff(pending_.time, prevTime_) < kLongPause) return Result::Running;
            baseWall_ = now;
            baseRec_ = pending_.time;
        }
        prevTime_ = pending_.time;
        if (!HandlePending(false)) return Finish(playMode, -1, false);
        Read r = ReadPending();
        if (r == Read::End) return Finish(playMode, lastWasRecord_ ? -10 : -1, true);
        if (r == Read::Broken) return Finish(playMode, -1, true);
        playMode = pending_.number;
    }
}
