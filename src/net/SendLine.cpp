#include "net/SendLine.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/Charset.h"
#include "core/Config.h"
#include "core/TrafficRecorder.h"
#include "frontend/MenuNewLogin.h"
#include "net/BanFilter.h"
#include "net/NetLink.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/NoticeBanner.h"

namespace {

constexpr int kTimedLineSize = 256;

// Keywords of the lines the banned-word filter looks at (plain prefix test).
const char* const kFilteredKeywords[] = {"tell", "say", "LOGIN", "ct",    "tt",
                                         "ot",   "ft",  "rumor", "et", "chat"};

bool StartsWith(const char* line, const char* prefix) {
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

bool IsFilteredLine(const char* line, int length) {
    if (g_systemCodePage != 0 || g_gmMode == 1 || !g_banFilter || length < 6) return false;
    for (const char* k : kFilteredKeywords)
        if (StartsWith(line, k)) return true;
    return false;
}

void TellBannedWord() {
    if (g_menuNewLogin && g_menuNewLogin->IsShown()) g_menuNewLogin->request_sent = 0;
    const char* text = GbkToDisplay(kBannedWordNotice);
    if (g_game && g_game->notice_banner) g_game->notice_banner->Show(kBannedWordNotice);
    if (g_game && g_game->chat_box) g_game->chat_box->AddMessage(text, 0);
}

// The game object keeps the server clock once the dispatcher stores it there.
template <class Game>
int ServerTimeOf(const Game* game, long long now) {
    if constexpr (requires { game->server_time; game->server_time_local; }) {
        if (game)
            return int(static_cast<long long>(game->server_time) +
                       (now - static_cast<long long>(game->server_time_local)));
    }
    return int(now);
}

}  // namespace

int ServerTimeNow() { return ServerTimeOf(g_game, static_cast<long long>(std::time(nullptr))); }

int SendLine(char* line, int length) {
    if (!line || length < 0) return 0;
    if (g_systemCodePage == 1 && g_charsetTable) g_charsetTable->Big5ToGbk(line);

    bool masked = false;
    if (IsFilteredLine(line, length) && g_banFilter->Match(line) == 0) {
        g_banFilter->Match(line);  // a second occurrence, if any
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
    int sent = g_net ? g_net->Send(line, length) : 0;
    if (masked) TellBannedWord();
    return sent ? 1 : 0;
}

int SendLineTimed(const char* line) {
    if (!line) return 0;
    const size_t length = strnlen(line, kTimedLineSize);
    if (length < 2 || length >= size_t(kTimedLineSize) || line[length - 2] != '\r' ||
        line[length - 1] != '\n')
        return 0;
    char buf[kTimedLineSize] = {};
    int n = std::snprintf(buf, sizeof buf, "%.*s %d\r\n", int(length - 2), line, ServerTimeNow());
    if (n < 0 || n >= kTimedLineSize) return 0;
    int sent = SendLine(buf, n);
    if (g_recordMode > 0) RecordLine(0, buf);
    return sent;
}
