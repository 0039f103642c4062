#include "scene/ScreenShell.h"

#include <openssl/crypto.h>

#include "scene/CharOrderTable.h"
#include "scene/GameCursor.h"
#include "scene/PersonScene.h"
#include "ui/NoticeBanner.h"

ScreenShell* g_screenShell = nullptr;

ScreenShell::ScreenShell()
    : cursor(std::make_unique<GameCursor>()),
      notice_banner(std::make_unique<NoticeBanner>()),
      char_order(std::make_unique<CharOrderTable>()) {
    g_personScene.char_order = char_order.get();
}

ScreenShell::~ScreenShell() {
    if (g_personScene.char_order == char_order.get()) g_personScene.char_order = nullptr;
    WipeLoginKey();
}

void ScreenShell::WipeLoginKey() { OPENSSL_cleanse(login_key, sizeof login_key); }

GameCursor* ShellCursor() { return g_screenShell ? g_screenShell->cursor.get() : nullptr; }

NoticeBanner* ShellBanner() { return g_screenShell ? g_screenShell->notice_banner.get() : nullptr; }
