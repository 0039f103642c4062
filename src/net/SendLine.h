// The send path: every line for the server (keyword, blank-separated arguments,
// CR LF) goes through SendLine, walking lines through SendLineTimed.
#pragma once
#include <cstdint>
#include <functional>

// Sends one line (`length` bytes without the terminating NUL). The buffer may be
// changed in place: converted from Big5 in Big5 mode, chat and login lines masked
// by the banned-word filter, a leading line feed removed. A login line holding a
// banned word is not sent; a masked line is sent and the player is told.
// Returns 1 when the line was queued on the connection, 0 when it was not (no
// connection, a line the connection refuses, or a refused login line).
int SendLine(char* line, int length);

// Sends a line ending in CR LF with the server time in seconds inserted before the
// CR LF (" %d"). The result must fit 256 bytes with its NUL; a longer line, or one
// without its CR LF, is refused (0) and nothing is sent.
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
// clock once the game knows it. Unset hooks: nothing is shown, local time is used.
struct SendLineHooks {
    std::function<void(const char* notice)> banned_word;
    std::function<int(long long localNow)> server_time;
};
extern SendLineHooks g_sendLineHooks;

// The notice of a masked or refused line.
inline constexpr const char* kBannedWordNotice = "信息包含敏感字符!";
