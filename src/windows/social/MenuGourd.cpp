#include "windows/social/MenuGourd.h"

#include <cstdio>

#include "core/Charset.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "scene/HudCommon.h"
#include "scene/WinGame.h"
#include "ui/ChatInput.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/PopupMenu.h"
#include "ui/TextDraw.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"
#include "windows/social/MenuGourdChannel.h"
#include "windows/social/MenuGourdQuest.h"

using namespace winparts;

namespace {

constexpr int kFirstMenuLine = 1863;
// The partner area that opens the partner menu.
constexpr int kPartnerLeft = 17, kPartnerRight = 107, kPartnerTop = 79, kPartnerBottom = 95;

// A server text put into a command line: only up to its first control byte.
void CopyLineSafe(const char* text, char* out, size_t size) {
    size_t n = 0;
    while (text && n + 1 < size && uint8_t(text[n]) >= 0x20) {
        out[n] = text[n];
        ++n;
    }
    out[n] = 0;
}

}  // namespace

MenuGourd::MenuGourd(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/gourd.dat");
    PackScope share("menu/share.dat");
    back.Load("menu/gourd/back.tcb");
    SizeFromFrame(back, 200, 160);
    SetPos((kScreenW - this->w) / 2, (kScreenH - this->h) / 2);
    struct Spec {
        int caption, tip;
        void (*click)(MenuGourd&);
    };
    static constexpr Spec kSpecs[kButtons] = {
        {180, 1883, [](MenuGourd&) { SendFormatted("hulu 5%c%c", 13, 10); }},
        {181, 1884, [](MenuGourd& g) { g.OpenQuest(); }},
        {183, 1885, [](MenuGourd&) { SendFormatted("hulu 6%c%c", 13, 10); }},
        {176, 1886, [](MenuGourd&) { SendFormatted("hulu 3%c%c", 13, 10); }},
        {178, 1887, [](MenuGourd& g) { g.ToggleChannels(); }},
    };
    for (int i = 0; i < kButtons; ++i) {
        const Spec& s = kSpecs[i];
        button_list[i] = MakeButton(this, 117, 29 + 23 * i, "menu/share/share_Button4.tca", s.caption, s.tip,
                                    [this, click = s.click] { click(*this); });
        buttons[i] = button_list[i].get();
    }
    popup = std::make_unique<PopupMenu>(this, 1);
    popup->row_height = 17;
    FillPopup();
    Open(0);
}

MenuGourd::~MenuGourd() { ForgetWindow(this, buttons, kButtons); }

int MenuGourd::Open(int) {
    counter_a = counter_b = mode = partner_flag = partner_id = 0;
    partner_name[0] = 0;
    UpdateButtons();
    return 1;
}

void MenuGourd::SetInfo(RecordView rec) {
    counter_a = rec.I32(0);
    counter_b = rec.I32(4);
    mode = rec.I32(8);
    partner_flag = rec.I32(12);
    partner_id = rec.I32(16);
    char name[kNameBytes + 1] = {};
    rec.CopyText(20, kNameBytes, name);
    GbkToDisplayInPlace(name);
    CopyText(name, partner_name);
    UpdateButtons();
}

void MenuGourd::UpdateButtons() {
    const int inMode0 = mode == 0 ? MenuButton::kNormal : MenuButton::kDisabled;
    buttons[1]->state = buttons[2]->state = inMode0;
    buttons[3]->state = mode != 0 ? MenuButton::kNormal : MenuButton::kDisabled;
    redraw = 1;
}

void MenuGourd::FillPopup() {
    popup->Clear();
    for (int c = 1; c <= 6; ++c)
        popup->AddItem(GetTextLine(kFirstMenuLine + c - 1), c, [this](int v) { OnPopupCommand(v); });
}

void MenuGourd::OnPopupCommand(int command) {
    if (partner_id <= 0) return;
    switch (command) {
        case 1:
            if (g_game && g_game->chat_input) {
                char text[32];
                std::snprintf(text, sizeof text, "/tell %d ", int(partner_id));
                g_game->chat_input->Clear();
                g_game->chat_input->SetText(text);
                g_game->chat_input->focused = 1;
            }
            return;
        case 2: SendFormatted("team + %d%c%c", int(partner_id), 13, 10); return;
        case 3: SendFormatted("friend + %d%c%c", int(partner_id), 13, 10); return;
        case 4: SendFormatted("desc char %d%c%c", int(partner_id), 13, 10); return;
        case 5: {
            char name[sizeof partner_name];
            CopyLineSafe(partner_name, name, sizeof name);
            SendFormatted("black + %d %s%c%c", int(partner_id), name, 13, 10);
            return;
        }
        default: return;
    }
}

void MenuGourd::OpenQuest() {
    if (!g_game || !g_game->windows) return;
    auto& slot = g_game->windows->gourd_quest;
    if (!slot) slot = std::make_unique<MenuGourdQuest>(nullptr, 0, 0, 0, 0);
    slot->Show(true);
}

void MenuGourd::ToggleChannels() {
    if (!g_game || !g_game->windows) return;
    auto& slot = g_game->windows->gourd_channel;
    if (!slot) slot = std::make_unique<MenuGourdChannel>(nullptr, 0, 0, 0, 0);
    if (slot->IsShown()) {
        slot->Show(false);
        return;
    }
    SendFormatted("hulu 8%c%c", 13, 10);
    slot->Show(true);
    slot->ClearEntries();
}

// ---- input ----

int MenuGourd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (popup->IsOpen()) {
        if (popup->OnClick(wParam, lParam) > 0) return 1;
        popup->open = 0;
    }
    if (MenuButton* b = ButtonAt(buttons, kButtons, PointX(lParam) - x, PointY(lParam) - y))
        b->Press(wParam, lParam);
    else
        g_dragWindow = this;
    return 1;
}

int MenuGourd::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(buttons, kButtons, PointX(lParam) - x, PointY(lParam) - y))
        b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuGourd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (popup->IsOpen()) popup->OnMouseMove(wParam, lParam);
    if (!HoverButtons(buttons, kButtons, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam))
        LeaveCursorUnlessBusy();
    return 1;
}

int MenuGourd::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    if (ButtonAt(buttons, kButtons, px, py)) return 1;
    if (partner_flag != 0 && px >= kPartnerLeft && px <= kPartnerRight && py >= kPartnerTop && py <= kPartnerBottom) {
        if (popup->GetCount() > 0) popup->ShowAt(PointX(lParam), PointY(lParam));
        return 1;
    }
    Show(false);
    redraw = 1;
    return 1;
}

int MenuGourd::OnKeyDown(int, LPARAM) { return 1; }

// ---- drawing (front to back) ----

void MenuGourd::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    DrawButtons(canvas, buttons, kButtons, ox, oy);
    // The menu is drawn by the game screen, in front of every window.
    char text[256];
    DrawLabel(canvas, ox + 100, oy + 7, GetTextLine(167), 0xFFFFFF);
    DrawLabel(canvas, ox + 29, oy + 97, GetTextLine(168), 0x000000);
    std::snprintf(text, sizeof text, "%s:", GetTextLine(169));
    DrawLabel(canvas, ox + 13, oy + 144, text, 0x000000);
    std::snprintf(text, sizeof text, "%s:", GetTextLine(170));
    DrawLabel(canvas, ox + 13, oy + 175, text, 0x000000);
    if (partner_flag == 1) {
        DrawPlainText(canvas, g_hudText.plain, ox + 17, oy + 62, GetTextLine(1894), 0xFFFFFF);
        DrawPlainText(canvas, g_hudText.plain, ox + 17, oy + 121, partner_name, 0xFFFFFF);
    } else {
        DrawPlainText(canvas, g_hudText.plain, ox + 17, oy + 62, GetTextLine(mode == 1 ? 1895 : 1896), 0xFFFFFF);
    }
    std::snprintf(text, sizeof text, "%d", int(counter_a));
    DrawPlainText(canvas, g_hudText.plain, ox + 141, oy + 144, text, 0xFFFFFF);
    std::snprintf(text, sizeof text, "%d", int(counter_b));
    DrawPlainText(canvas, g_hudText.plain, ox + 141, oy + 175, text, 0xFFFFFF);
    DrawPicture(canvas, back, ox, oy);
    redraw = 0;
}
