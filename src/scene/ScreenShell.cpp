#include "scene/ScreenShell.h"

#include <openssl/crypto.h>

#include "scene/CharOrderTable.h"
#include "scene/GameCursor.h"
#include "scene/ParticleSystem.h"
#include "scene/PersonScene.h"
#include "ui/ChatInput.h"
#include "ui/MenuMessageWnd.h"
#include "ui/MenuWindow.h"
#include "ui/NoticeBanner.h"

ScreenShell* g_screenShell = nullptr;

ScreenShell::PlayKept::PlayKept() = default;
ScreenShell::PlayKept::PlayKept(PlayKept&&) noexcept = default;
ScreenShell::PlayKept& ScreenShell::PlayKept::operator=(PlayKept&&) noexcept = default;
ScreenShell::PlayKept::~PlayKept() = default;

ScreenShell::ScreenShell() : cursor(std::make_unique<GameCursor>()), notice_banner(std::make_unique<NoticeBanner>()) {}

ScreenShell::~ScreenShell() {
    ReleaseCharOrder();
    WipeLoginKey();
}

void ScreenShell::ReleaseCharOrder() {
    if (g_personScene.char_order == char_order.get()) g_personScene.char_order = nullptr;
    char_order.reset();
}

void ScreenShell::WipeLoginKey() { OPENSSL_cleanse(login_key, sizeof login_key); }

void ScreenShell::EnsureCharOrder() {
    if (char_order || char_order_lent_) return;
    char_order = std::make_unique<CharOrderTable>();
    g_personScene.char_order = char_order.get();
}

std::unique_ptr<CharOrderTable> ScreenShell::LendCharOrder() {
    EnsureCharOrder();
    char_order_lent_ = char_order != nullptr;
    return std::move(char_order);
}

void ScreenShell::TakeBackCharOrder(std::unique_ptr<CharOrderTable> table) {
    if (!table) return;
    char_order_lent_ = false;
    if (!char_order) {
        char_order = std::move(table);
        return;
    }
    // The shell has read one of its own meanwhile: the lent one goes.
    if (g_personScene.char_order == table.get()) g_personScene.char_order = char_order.get();
}

GameCursor* ShellCursor() { return g_screenShell ? g_screenShell->cursor.get() : nullptr; }

NoticeBanner* ShellBanner() { return g_screenShell ? g_screenShell->notice_banner.get() : nullptr; }

void EnsureShellCharOrder() {
    if (g_screenShell) g_screenShell->EnsureCharOrder();
}
