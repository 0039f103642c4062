// The send path: every line for the server (keyword, blank-separated arguments,
// CR LF) goes through SendLine, walking lines through SendLineTimed.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <functional>

// Sends one line (`length` bytes without the terminating NUL). The buffer may be
// changed in place: converted from Big5 in Big5 mode, chat and login lines masked
// by the banned-word filter, a leading line feed removed. A login line holding a
// banned word is not sent; a masked line is sent and the player is told. A line
// longer than the connection takes (2,045 bytes) or one its full queue has no
// room for is not sent either, and the player is told.
// Returns 1 when the line was queued on the connection, 0 when it was not (no
// connection, a line the connection refuses, or a refused login line).
int SendLine(char* line, int length);

// Room for a line built by SendLineF and SendLineV (the connection takes up to
// 2,045 bytes; typed texts are limited well below this where they are typed).
inline constexpr int kFormattedLineSize = 1024;

// Formats a line and sends it through SendLine, with `end` ("\r\n" or "")
// appended. A line that does not fit kFormattedLineSize bytes is not sent, and
// the player is told (g_sendLineHooks.line_too_long): no line is cut or
// dropped without a word. Returns SendLine's result, 0 when nothing was sent.
int SendLineV(const char* end, const char* format, va_list args);
int SendLineF(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Sends a line ending in CR LF with the server time in seconds inserted before the
// CR LF (" %d"). The result must fit 256 bytes with its NUL; a longer line is
// refused (0) and the player told (line_too_long); one without its CR LF is
// refused too. Nothing is sent then.
int SendLineTimed(const char* line);

// timeGetTime() when the last line was queued on the current connection; 0
// before any, or without one. The game's keep-alive counts from it.
uint32_t LastLineSentAt();

// The time value of SendLineTimed: the server time of the last greeting or time
// record plus the seconds passed since it arrived.
int ServerTimeNow();

// What the send path asks of the screens above it: banned_word tells the player
// that a line was masked or refused (the text is the GBK-named notice, not yet
// converted for display); server_time turns the local time into the server's
// clock once the game knows it; line_too_long tells the player that a line was
// too long to send. Unset hooks: nothing is shown, local time is used.
struct SendLineHooks {
    std::function<void(const char* notice)> banned_word;
    std::function<int(long long localNow)> server_time;
    // A line too long to send was not sent.
    std::function<void()> line_too_long;
    // A line was not sent: the connection's queue of lines had no room for it.
    std::function<void()> line_not_queued;
};
extern SendLineHooks g_sendLineHooks;

// The notice of a masked or refused line.
inline constexpr const char* kBannedWordNotice = "信息包含敏感字符!";
