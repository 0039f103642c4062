#include "scene/GameWindowSet.h"

#include "scene/TeamModel.h"
#include "ui/HideableWindow.h"

std::function<std::unique_ptr<GameWindowSet>()> GameWindowSet::make_set;
std::function<std::unique_ptr<HideableWindow>()> GameWindowSet::make_quit;

GameWindowSet::GameWindowSet() = default;
GameWindowSet::~GameWindowSet() = default;

HideableWindow* GameWindowSet::QuitDialog() {
    if (!quit && make_quit) quit = make_quit();
    return quit.get();
}

void GameWindowSet::ClearTeam() {
    if (team)
        for (int i = 0; i < TeamModel::kMembers; ++i) team->ClearSlot(i);
}

void GameWindowSet::ClearScreenState() {
    screen.map_title[0] = '\0';
    screen.team_notice = 0;
    screen.follow_on = 0;
    screen.sysmsg_flag = 0;
}

void GameWindowSet::Reset() {
    ClearTeam();
    if (quit) quit->Open(0);
    ClearScreenState();
}
