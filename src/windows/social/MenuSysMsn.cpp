#include "windows/social/MenuSysMsn.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/InputState.h"
#include "core/LocalDateTime.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "ui/TextBox.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {

constexpr int kCentreH = 550;
constexpr int kTitleLine = 473, kHelpTip = 1484, kCloseTip = 42;
constexpr int kStripRight = 389, kStripBottom = 43;
// The free area outside which a press drags the window.
constexpr int kInnerLeft = 7, kInnerRight = 420, kInnerTop = 24, kInnerBottom = 324;

struct Tab {
    const char* picture;
    const char* label;  // a fixed label, or null for the display-text line
    int label_line;
    int channel;  // chat channel whose lines it keeps (0 = the system tab)
};
constexpr Tab kTabTable[MenuSysMsn::kTabs] = {
    {"menu/sysmsn/system.tcb", "SYS", 0, 0},      {"menu/sysmsn/GM.tcb", "GM", 0, 9},
    {"menu/sysmsn/public.tcb", nullptr, 233, 1},  {"menu/sysmsn/trade.tcb", nullptr, 234, 8},
    {"menu/sysmsn/country.tcb", nullptr, 236, 3}, {"menu/sysmsn/school.tcb", nullptr, 231, 5},
    {"menu/sysmsn/org.tcb", nullptr, 228, 4},     {"menu/sysmsn/team.tcb", nullptr, 232, 7},
    {"menu/sysmsn/rumor.tcb", nullptr, 235, 2},   {"menu/sysmsn/current.tcb", nullptr, 229, 6},
};

}  // namespace

MenuSysMsn::MenuSysMsn(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/sysmsn.dat");
    PackScope share("menu/share.dat");
    for (int t = 0; t < kTabs; ++t) pictures[t].Load(kTabTable[t].picture);
    help_button = MakeButton(this, 18, 7, "menu/share/help.tca", 0, kHelpTip, [] {});
    close_button = MakeButton(this, 399, 7, "menu/share/close.tca", 0, kCloseTip, [this] { Show(false); });
    buttons[0] = help_button.get();
    buttons[1] = close_button.get();
    for (int t = 0; t < kTabs; ++t) {
        boxes[t] = std::make_unique<TextBox>(this, 20, 68, 370, 244, nullptr);
        boxes[t]->SetCapacity(kLines, kLineLength);
        boxes[t]->default_colour = 0x000000;
        bars[t] =
            std::make_unique<ScrollBar>(this, 409, 53, 10, 269, "menu/share/scroll.tca", ScrollBar::kStyleVertical);
        bars[t]->SetChangeCallback([this, t](int line, int) {
            boxes[t]->ScrollToLine(line);
            redraw = 1;
        });
    }
    Open(0);
}

MenuSysMsn::~MenuSysMsn() { ForgetWindow(this, buttons, 2); }

int MenuSysMsn::Open(int) {
    SetShownFlag(false);
    SetPos((kScreenW - pictures[kSystemTab].w) / 2, (kCentreH - pictures[kSystemTab].h) / 2);
    if (pictures[kSystemTab].HasPicture()) {
        w = pictures[kSystemTab].w;
        h = pictures[kSystemTab].h;
    }
    for (int t = 0; t < kTabs; ++t) {
        boxes[t]->Clear();
        bars[t]->SetLineCount(0);
        bars[t]->SetLine(0);
    }
    current_tab = kSystemTab;
    return 1;
}

int MenuSysMsn::TabOfChannel(int channel) {
    for (int t = 1; t < kTabs; ++t)
        if (kTabTable[t].channel == channel) return t;
    return -1;
}

void MenuSysMsn::CountBarLines(int tab) {
    // The bar's lines are the lines a page can start at, so that its end shows
    // a full page of the last lines; a page is the lines the box shows.
    bars[tab]->page = std::max(boxes[tab]->page_rows, 1);
    bars[tab]->SetLineCount(boxes[tab]->PageStarts());
}

void MenuSysMsn::SyncBar(int tab) {
    CountBarLines(tab);
    bars[tab]->SetLine(boxes[tab]->GetViewLine());
}

const char* MenuSysMsn::TabLabel(int tab) {
    if (tab < 0 || tab >= kTabs) return "";
    const Tab& t = kTabTable[tab];
    return t.label ? t.label : GetTextLine(t.label_line);
}

void MenuSysMsn::SelectTab(int tab) {
    if (tab < 0 || tab >= kTabs) return;
    current_tab = tab;
    // The system tab's bar is not kept in step while another tab shows.
    if (tab == kSystemTab) CountBarLines(tab);
    redraw = 1;
}

void MenuSysMsn::AddSystemLine(const char* text) {
    if (!text || std::strlen(text) >= kMaxSystemText) return;
    const LocalDateTime now;
    char line[kMaxSystemText + 32];
    std::snprintf(line, sizeof line, "%02d-%02d-%02d %02d:%02d:%02d %s", now.GetYear(), now.GetMonth(), now.GetDay(),
                  now.GetHour(), now.GetMinute(), now.GetSecond(), text);
    boxes[kSystemTab]->AddText(line);
    if (current_tab == kSystemTab) CountBarLines(kSystemTab);
    redraw = 1;
}

void MenuSysMsn::AddChannelLine(int channel, const char* text) {
    const int tab = TabOfChannel(channel);
    if (tab < 0 || !text) return;
    boxes[tab]->AddText(text);
    SyncBar(tab);
    redraw = 1;
}

// ---- input ----

int MenuSysMsn::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    if (MenuButton* b = ButtonAt(buttons, 2, px, py)) return b->Press(wParam, lParam);
    if (bars[current_tab]->OnLButtonDown(wParam, lParam)) return 1;
    if (px >= kStripLeft && px <= kStripRight && py >= kStripTop && py <= kStripBottom) {
        const int tab = (px - kStripLeft) / kTabW;
        SelectTab(tab < kTabs ? tab : kTabs - 1);
        return 1;
    }
    if (px < kInnerLeft || px > kInnerRight || py < kInnerTop || py > kInnerBottom) {
        g_dragWindow = this;
        return 0;
    }
    return 1;
}

int MenuSysMsn::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(buttons, 2, PointX(lParam) - x, PointY(lParam) - y)) {
        b->OnLButtonUp(wParam, lParam);
        return 1;
    }
    return bars[current_tab]->OnLButtonUp(wParam, lParam);
}

int MenuSysMsn::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    if (HoverButtons(buttons, 2, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam)) return 1;
    return bars[current_tab]->OnMouseMove(wParam, lParam);
}

int MenuSysMsn::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (ButtonAt(buttons, 2, PointX(lParam) - x, PointY(lParam) - y)) return 1;
    Show(false);
    return 0;
}

// ---- drawing (front to back) ----

void MenuSysMsn::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    DrawLabel(canvas, ox + 117, oy + 10, GetTextLine(kTitleLine), 0xFFFFFF);
    // Each label centred in its tab, clear of the dividers.
    for (int t = 0; t < kTabs; ++t)
        DrawLabelCentred(canvas, ox + kStripLeft + kTabW * t, kTabW, oy + kStripTop, TabLabel(t), 0x000000);
    boxes[current_tab]->Draw(canvas, ox, oy, 0x000000);
    bars[current_tab]->Draw(canvas);
    DrawButtons(canvas, buttons, 2, ox, oy);
    DrawPicture(canvas, pictures[current_tab], ox, oy);
    redraw = 0;
}
