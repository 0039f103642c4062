#include "windows/info/HelpTopic.h"

#include "scene/WinGame.h"
#include "windows/GameWindows.h"
#include "windows/info/MenuHelp.h"

namespace {

MenuHelp* HelpWindow() {
    if (!g_game || !g_game->windows) return nullptr;
    auto& slot = g_game->windows->help;
    if (!slot) slot = std::make_unique<MenuHelp>(nullptr, 0, 0, 0, 0);
    return slot.get();
}

}  // namespace

void ShowHelpTopic(const char* file, const char* title) {
    MenuHelp* help = HelpWindow();
    if (!help) return;
    help->OpenTopic(file, title);
    help->Show(true);
}

void ToggleHelpWindow() {
    MenuHelp* help = HelpWindow();
    if (!help) return;
    if (!help->IsShown()) help->OpenFirstTopic();
    help->Show(!help->IsShown());
}

void ShowHelpHyperlink(const char* name) {
    MenuHelp* help = HelpWindow();
    if (!help) return;
    help->OpenTopic(help->FindHyperlink(name), name);
    help->Show(true);
}
