#include "net/SendLine.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/Charset.h"
#include "core/Config.h"
#include "core/DisplayText.h"
#include "net/BanFilter.h"
#include "net/NetLink.h"
#include "net/TrafficRecorder.h"
#include "platform/Clock.h"

namespace {

constexpr int kTimedLineSize = 256;

// Keywords of the lines the banned-word filter looks at (plain prefix test).
const char* const kFilteredKeywords[] = {"tell", "say", "LOGIN", "ct", "tt", "ot", "ft", "rumor", "et", "chat"};

bool StartsWith(const char* line, const char* prefix) { return std::strncmp(line, prefix, std::strlen(prefix)) == 0; }

bool IsFilteredLine(const char* line, int length) {
    if (g_systemCodePage != 0 || g_gmMode == 1 || !g_banFilter || length < 6) return false;
    for (const char* k : kFilteredKeywords)
        if (StartsWith(line, k)) return true;
    return false;
}

void TellBannedWord() {
    if (g_sendLineHooks.banned_word) g_sendLineHooks.banned_word(DisplayText(kBannedWordNotice));
}

// A line too long to send is not sent; the player is told. Returns 0 (not sent).
int TellLineTooLong() {
    if (g_sendLineHooks.line_too_long) g_sendLineHooks.line_too_long();
    return 0;
}

}  // namespace

SendLineHooks g_sendLineHooks;

int ServerTimeNow() {
    const long long now = static_cast<long long>(std::time(nullptr));
    return g_sendLineHooks.server_time ? g_sendLineHooks.server_time(now) : int(now);
}

uint32_t LastLineSentAt() { return g_net ? g_net->last_line_at : 0; }

int SendLine(char* line, int length) {
    if (!line || length < 0) return 0;
    if (g_systemCodePage == 1 && g_charsetTable) g_charsetTable->Big5ToGbk(line);

    bool masked = false;
    if (IsFilteredLine(line, length) && g_banFilter->Match(line) == 0) {
        // Every occurrence goes, not only the first two. Each match turns its
        // bytes to '*', so the line's length bounds the passes.
        int pass = 0;
        while (pass < length && g_banFilter->Match(line) == 0) ++pass;
        masked = true;
        if (StartsWith(line, "LOGIN")) {
            TellBannedWord();
            return 0;
        }
    }

    if (length > 0 && line[0] == '\n') {
        std::memmove(line, line + 1, size_t(length));  // the NUL moves along
        --length;
    }
    if (length > NetLink::kMaxSend) return TellLineTooLong();
    int sent = g_net ? g_net->Send(line, length) : 0;
    if (sent) g_net->last_line_at = timeGetTime();
    // A line the connection had no room for is not sent: the player is told.
    if (!sent && g_net && length > 0 && g_sendLineHooks.line_not_queued) g_sendLineHooks.line_not_queued();
    if (masked) TellBannedWord();
    return sent ? 1 : 0;
}

int SendLineV(const char* end, const char* format, va_list args) {
    if (!format) return 0;
    if (!end) end = "";
    char line[kFormattedLineSize];
    const size_t endLength = std::strlen(end);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    if (n <= 0) return 0;
    if (size_t(n) + endLength >= sizeof line) return TellLineTooLong();
    std::memcpy(line + n, end, endLength + 1);
    return SendLine(line, n + int(endLength));
}

int SendLineF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int sent = SendLineV("", format, args);
    va_end(args);
    return sent;
}

int SendLineTimed(const char* line) {
    if (!line) return 0;
    const size_t length = strnlen(line, kTimedLineSize);
    if (length >= size_t(kTimedLineSize)) return TellLineTooLong();
    if (length < 2 || line[length - 2] != '\r' || line[length - 1] != '\n') return 0;
    char buf[kTimedLineSize] = {};
    int n = std::snprintf(buf, sizeof buf, "%.*s %d\r\n", int(length - 2), line, ServerTimeNow());
    if (n < 0) return 0;
    if (n >= kTimedLineSize) return TellLineTooLong();
    int sent = SendLine(buf, n);
    if (g_recordMode > 0) RecordLine(0, buf);
    return sent;
}
