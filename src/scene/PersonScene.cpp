#include "scene/PersonScene.h"

#include <cstdio>

#include "net/SendLine.h"
#include "scene/FlyingEffects.h"
#include "scene/MapEffectList.h"
#include "scene/RoleAttr.h"
#include "scene/ScreenShell.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/NoticeBanner.h"
#include "ui/TcbImage.h"

PersonScene g_personScene;

PersonScene::PersonScene() = default;
PersonScene::~PersonScene() = default;
PersonScene::PersonScene(PersonScene&&) noexcept = default;
PersonScene& PersonScene::operator=(PersonScene&&) noexcept = default;

void PersonScene::LoadBarPictures() {
    for (int k = 0; k < 4; ++k) {
        char path[40];
        std::snprintf(path, sizeof path, "menu/share/blood%d.tcb", k + 1);
        bar_pictures[k] = std::make_unique<TcbImage>();
        if (bar_pictures[k]->Load(path) != 0) bar_pictures[k].reset();
    }
}

int32_t PersonScene::FrameStamp() const { return g_game ? int32_t(g_game->frame_counter) : frame_stamp; }

void PersonScene::Notice(const char* text) const {
    if (notice)
        notice(text);
    else if (NoticeBanner* banner = ShellBanner())
        banner->Show(text);
}

void PersonScene::Message(const char* text) const {
    if (message)
        message(text);
    else if (g_game && g_game->chat_box)
        g_game->chat_box->AddMessage(text, 0);
}

bool PersonScene::IsCompanion(int32_t id) const {
    if (is_companion) return is_companion(id);
    return g_roleAttr && id > 0 && g_roleAttr->FindPet(id) >= 0;
}

int PersonScene::SendLine(char* line, int length) const {
    return send_line ? send_line(line, length) : ::SendLine(line, length);
}

void PersonScene::LaunchRush(const RushLaunch& r) const {
    if (launch_rush)
        launch_rush(r);
    else
        g_flyingEffects.LaunchRush(r);
}

void PersonScene::LeaveBody(Person* body) const {
    if (leave_body)
        leave_body(body);
    else
        g_mapEffects.AddBody(body);
}
