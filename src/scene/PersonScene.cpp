#include "scene/PersonScene.h"

#include "net/SendLine.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/NoticeBanner.h"

PersonScene g_personScene;

int32_t PersonScene::FrameStamp() const { return g_game ? int32_t(g_game->frame_counter) : frame_stamp; }

void PersonScene::Notice(const char* text) const {
    if (notice)
        notice(text);
    else if (g_game && g_game->notice_banner)
        g_game->notice_banner->Show(text);
}

void PersonScene::Message(const char* text) const {
    if (message)
        message(text);
    else if (g_game && g_game->chat_box)
        g_game->chat_box->AddMessage(text, 0);
}

int PersonScene::SendLine(char* line, int length) const {
    return send_line ? send_line(line, length) : ::SendLine(line, length);
}
