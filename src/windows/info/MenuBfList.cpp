#include "windows/info/MenuBfList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/Charset.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "platform/Clock.h"
#include "scene/GameResources.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "ui/SpriteData.h"
#include "ui/TextBox.h"
#include "ui/TextRenderer.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {

constexpr int kCountdownLine = 2331;
constexpr size_t kResultTextMax = 799, kRowTextMax = 199;
constexpr const char* kBarPicture = "menu/bflist/tiao.tga";
constexpr int kColumnGap = 4;               // clear space before the next column
constexpr int kRankGap = 3, kRankMinX = 4;  // between a rank and its name; the frame's inner edge
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kOwnGreen = 0x009600;

// Splits `text` at '|' into up to `count` parts; returns the parts found. The
// last part runs to the end of the text.
int Split(std::string_view text, std::string_view* parts, int count) {
    for (int i = 0; i < count; ++i) {
        if (i == count - 1) {
            parts[i] = text;
            return count;
        }
        const size_t bar = text.find('|');
        if (bar == std::string_view::npos) {
            parts[i] = text;
            return i;  // the separator after part i is missing
        }
        parts[i] = text.substr(0, bar);
        text.remove_prefix(bar + 1);
    }
    return count;
}

void Number(char (&dst)[MenuBfList::kShortSize], int32_t v) { std::snprintf(dst, sizeof dst, "%d", int(v)); }

}  // namespace

MenuBfList::MenuBfList(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/bflist.dat");
    back.Load("menu/bflist/back.tcb");
    win_image.Load("menu/bflist/win.tcb");
    lost_image.Load("menu/bflist/lost.tcb");
    SizeFromFrame(back, 420, 510);
    // The window is made in the frame loop (a record): a large bar picture is
    // decoded on a worker and handed over by the game's frame.
    LoadTgaTwice(kBarPicture, &bar_source, nullptr, g_game ? &g_game->late_pictures : nullptr, "menu/bflist.dat");
    exit_button = MakeButton(this, 30, 480, "menu/bflist/exit.tca", 0, 0, [this] { OnExitClick(); });
    buttons[0] = exit_button.get();
    // The result text stays in its well above the numbers; a longer one
    // scrolls there by its bar and the wheel.
    text_box = std::make_unique<TextBox>(this, kTextX, kTextY, kTextW, kTextH, nullptr);
    text_box->default_colour = 0x00FF00;
    text_box->SetCapacity(300, 300);
    {
        PackScope share("menu/share.dat");
        scroll_bar = std::make_unique<ScrollBar>(this, kTextX + kTextW + 2, kTextY, 8, kTextH, "menu/share/scroll.tca",
                                                 ScrollBar::kStyleVertical);
    }
    scroll_bar->SetChangeCallback([this](int line, int) { text_box->ScrollToLine(line); });
    scroll_bar->page = std::max(text_box->page_rows, 1);
    Open(0);
}

MenuBfList::~MenuBfList() {
    ForgetWindow(this, buttons, 1);
    if (g_game) g_game->late_pictures.Drop(&bar_source);
}

int MenuBfList::Open(int) {
    SetShownFlag(false);
    SetPos((kScreenW - w) / 2, (kScreenH - h) / 2);
    text_box->Clear();
    scroll_bar->SetLineCount(0);
    scroll_bar->SetLine(0);
    return 0;
}

void MenuBfList::Show(bool flag) {
    const bool closing = !flag && IsShown();
    GameWindow::Show(flag);
    if (closing) SendFormatted("%s%c%c", "desc changping leave", 13, 10);
}

void MenuBfList::SetResult(RecordView payload) {
    own_row = -1;
    rows_filled = 0;
    std::memset(rows, 0, sizeof rows);
    n1 = payload.I32(0);
    f1 = float(payload.I32(4)) * 0.0001f;
    f2 = float(payload.I32(8)) * 0.0001f;
    n2 = payload.I32(12);
    const std::string_view text = payload.Text(16, kResultTextMax);
    won = !text.empty() && text[0] == '1' ? 1 : 0;
    CutBars();
    std::string_view parts[4];
    const int found = Split(text.size() > 2 ? text.substr(2) : std::string_view{}, parts, 4);
    // The part before a missing separator runs to the end of the text; the
    // parts after it are empty, not left over from an earlier battle.
    const int given = found < 4 ? found + 1 : 4;
    char* fields[4] = {result_text, text_a, text_b, text_c};
    const size_t caps[4] = {kResultSize, kShortSize, kShortSize, kShortSize};
    for (int i = 0; i < 4; ++i) CopyText(i < given ? parts[i] : std::string_view{}, fields[i], caps[i]);
    // The box shows the result text (drawn from it at every change, not per frame).
    SetBoxText(result_text);
    // Every result is shown for its full minute, whatever its text holds.
    arrival = timeGetTime();
}

void MenuBfList::AddRankRow(RecordView payload) {
    std::string_view parts[3];
    if (Split(payload.Text(12, kRowTextMax), parts, 3) < 3) return;
    const int32_t rank = payload.I32(0);
    char fields[kFields][kShortSize] = {};
    Number(fields[0], rank);
    for (int i = 0; i < 3; ++i) CopyText(parts[i], fields[1 + i]);
    Number(fields[4], payload.I32(4));
    Number(fields[5], payload.I32(8));
    const bool own = g_roleAttr && g_roleAttr->name[0] && std::strcmp(fields[1], g_roleAttr->name) == 0;
    if (rank <= kRankRows) {
        const int row = rows_filled < kRankRows ? rows_filled : rank - 1;
        // A rank below 1 after ten rows names no row of the table.
        if (row >= 0 && row < kRankRows) {
            if (own) own_row = row;
            std::memcpy(rows[row], fields, sizeof fields);
            ++rows_filled;
        }
    }
    if (rank > kRankRows || own) std::memcpy(rows[kRankRows], fields, sizeof fields);
}

void MenuBfList::SetBoxText(const char* text) {
    char copy[kResultTextMax + 1];
    CopyText(text ? text : "", copy);
    GbkToDisplayInPlace(copy);
    text_box->Clear();
    text_box->AddText(copy);
    text_box->ScrollToTop();
    scroll_bar->SetLineCount(text_box->PageStarts());
    scroll_bar->SetLine(0);
}

void MenuBfList::CutBars() {
    bar1.Release();
    bar2.Release();
    const int bw = bar_source.GetW(), bh = bar_source.GetH();
    if (bw <= 0 || bh <= 0) return;
    auto cut = [&](WAlphaBitmap& dst, float f) {
        const float width = float(bw) * f;
        const int n = width <= 0 ? 0 : width >= float(bw) ? bw : int(width);
        if (n > 0) dst.Create(bar_source, 0, 0, n, bh);
    };
    cut(bar1, f1);
    cut(bar2, f2);
}

void MenuBfList::OnExitClick() { Show(false); }

int MenuBfList::SecondsLeft(uint32_t now) const { return int32_t(arrival + kShownMs - now) / 1000; }

int MenuBfList::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(buttons, 1, PointX(lParam) - x, PointY(lParam) - y))
        b->Press(wParam, lParam);
    else if (!scroll_bar->OnLButtonDown(wParam, lParam))
        g_dragWindow = this;
    return 1;
}

int MenuBfList::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(buttons, 1, PointX(lParam) - x, PointY(lParam) - y))
        b->OnLButtonUp(wParam, lParam);
    else
        scroll_bar->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuBfList::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    if (!HoverButtons(buttons, 1, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam))
        scroll_bar->OnMouseMove(wParam, lParam);
    return 1;
}

int MenuBfList::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

// Keys pass to the game: Esc closes the window as the front one.
int MenuBfList::OnKeyDown(int, LPARAM) { return 1; }

void MenuBfList::Draw(WCanvas* canvas) {
    const int s = SecondsLeft(timeGetTime());
    if (s < 1) {
        Show(false);
        return;
    }
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    DrawButtons(canvas, buttons, 1, ox, oy);
    char line[64];
    std::snprintf(line, sizeof line, "(%02d%s)", s, GbkToDisplay(GetTextLine(kCountdownLine)));
    DrawLabel(canvas, ox + 90, oy + 482, line, kBlack);
    DrawPicture(canvas, won ? win_image : lost_image, ox + 6, oy + 50);
    text_box->Draw(canvas, ox, oy);
    scroll_bar->Draw(canvas);
    DrawLabel(canvas, ox + 110, oy + 113, text_a, kWhite);
    std::snprintf(line, sizeof line, "%d", int(n1));
    DrawLabel(canvas, ox + 110, oy + 135, line, kWhite);
    DrawLabel(canvas, ox + 192, oy + 135, text_c, kWhite);
    DrawLabel(canvas, ox + 275, oy + 135, text_b, kWhite);
    std::snprintf(line, sizeof line, "%d", int(n2));
    DrawLabel(canvas, ox + 155, oy + 254, line, kWhite);
    for (int r = 0; r < kRows; ++r) {
        const int ry = r < kRankRows ? 300 + 16 * r : 300 + 16 * kRankRows + 2;
        const uint32_t colour = r == own_row || r == kRankRows ? kOwnGreen : kBlack;
        // A rank of two digits or more moves left of its place so that it ends
        // before the name ("10" would run into it).
        const int rankW = g_hudText.wrapped ? TextRenderer::MeasureText(g_hudText.wrapped, rows[r][0]) : 0;
        const int rankX = std::max(kRankMinX, std::min(kColumnX[0], kColumnX[1] - kRankGap - rankW));
        DrawLabel(canvas, ox + rankX, oy + ry, rows[r][0], colour);
        // Each field within its column: a long name is cut before the next one.
        for (int c = 1; c < kFields; ++c) {
            const int right = c + 1 < kFields ? kColumnX[c + 1] : kTableRight;
            DrawLabelFitted(canvas, ox + kColumnX[c], oy + ry, right - kColumnX[c] - kColumnGap, rows[r][c], colour);
        }
    }
    if (bar1.GetW() > 0) {
        canvas->SetPos(ox + 14, oy + 173);
        canvas->Draw(bar1, 0);
    }
    if (bar2.GetW() > 0) {
        canvas->SetPos(ox + 14, oy + 231);
        canvas->Draw(bar2, 0);
    }
    DrawPicture(canvas, back, ox, oy);
    redraw = 0;
}
