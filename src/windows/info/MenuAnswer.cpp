#include "windows/info/MenuAnswer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Charset.h"
#include "core/Config.h"
#include "core/DisplayText.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "net/BanFilter.h"
#include "net/SendLine.h"
#include "scene/HudCommon.h"
#include "scene/WinGame.h"
#include "ui/EditBox.h"
#include "ui/GameScreen.h"
#include "ui/ListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/ScrollBar.h"
#include "ui/TextDraw.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {

constexpr int kAreaH = 450;
constexpr int kOkCaption = 1, kCancelCaption = 380, kCloseTip = 42, kHelpTip = 1484;
constexpr int kPromptX = 15, kPromptY = 22, kPromptRightMargin = 10, kFontHeight = 12;
constexpr char kBannedNotice[] = "帮派名字包含敏感词汇!";

size_t CutAt(std::string_view s, size_t n) {
    if (s.size() <= n) return s.size();
    while (n > 0 && (uint8_t(s[n]) & 0xC0) == 0x80) --n;
    return n;
}

int CountStars(const char* s) {
    int n = 0;
    for (; *s; ++s) n += *s == '*';
    return n;
}

}  // namespace

std::string MenuAnswer::FillFormat(std::string_view format, char conversion, std::string_view value, size_t maxBytes) {
    std::string out;
    bool filled = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (format[i + 1] == conversion && !filled) {
                out += value;
                filled = true;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    out.resize(CutAt(out, maxBytes));
    return out;
}

std::string MenuAnswer::ReplyLine(std::string_view format, std::string_view typed) {
    return FillFormat(format, 's', typed, kReplyMax);
}

MenuAnswer::MenuAnswer(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/answer.dat");
    PackScope share("menu/share.dat");
    back.Load("menu/answer/back.tcb");
    SizeFromFrame(back, 170, 140);
    ok_button = MakeButton(this, 30, 106, "menu/share/sharebutton.tca", kOkCaption, 0, [this] { OnOkClick(); });
    cancel_button =
        MakeButton(this, 96, 106, "menu/share/sharebutton.tca", kCancelCaption, 0, [this] { OnCancelClick(); });
    close_button = MakeButton(this, 130, 6, "menu/share/close.tca", 0, kCloseTip, [this] { OnCloseClick(); });
    help_button = MakeButton(this, 110, 6, "menu/share/help.tca", 0, kHelpTip, [this] { OnHelpClick(); });
    history_button = MakeButton(this, 150, 85, "menu/answer/down.tca", 0, 0, [this] { OnHistoryClick(); });
    active[0] = ok_button.get();
    active[1] = cancel_button.get();
    active[2] = close_button.get();
    active[3] = help_button.get();
    active[4] = history_button.get();
    edit = std::make_unique<EditBox>(this, 18, 86, 133, 18, 0);
    edit->colour = 0x000000;
    edit->on_enter = [this](const char*) { OnEnter(); };
    list = std::make_unique<ListCtrl>(this, 14, 100, 0, 0);
    list->LoadBackground("menu/answer/list.tcb");
    list->SetLeftMargin(10);
    list->SetTopMargin(10);
    list->ResizeSelectionBar(112, 0);
    list->ResizeHoverBar(112, 0);
    list->text_color = 0x000000;
    list_scroll =
        std::make_unique<ScrollBar>(this, 141, 106, 8, 93, "menu/share/scroll.tca", ScrollBar::kStyleVertical);
    list_scroll->SetLineCount(0);
    list_scroll->SetLine(0);
    list_scroll->SetChangeCallback([this](int line, int) { OnListScroll(line); });
    list_scroll->page = kListRows;
    CloseList();
    Open(0);
}

MenuAnswer::~MenuAnswer() {
    if (g_focusEdit == edit.get()) ClearEditFocus();
    ForgetWindow(this, active, kButtons);
}

int MenuAnswer::Open(int) {
    SetShownFlag(false);
    SetPos((kScreenW - w) / 2, (kAreaH - h) / 2);
    std::memset(prompt, 0, sizeof prompt);
    std::memset(reply_format, 0, sizeof reply_format);
    walk_recent = 0;
    write_index = cursor = 0;
    unit_price = 0;
    std::memset(recent, 0, sizeof recent);
    edit->SetText("");
    return 0;
}

void MenuAnswer::ResetQuestion() {
    std::memset(prompt, 0, sizeof prompt);
    std::memset(reply_format, 0, sizeof reply_format);
    edit->SetText("");
    unit_price = 0;
    edit->password = 0;
    edit->select_all = 0;
    edit->max_len = 0;
    edit->numeric = 0;
    edit->SetMaxValue(EditBox::kNoMaxValue);
    walk_recent = 0;
}

void MenuAnswer::Remember(int32_t value) {
    cursor = write_index;
    recent[write_index] = value;
    for (int i = 1; i < kRing; ++i) {
        int& slot = recent[(write_index - i + kRing) % kRing];
        if (slot == value) slot = 0;
    }
    write_index = (write_index + 1) % kRing;
}

void MenuAnswer::SetQuestion(RecordView payload) {
    ResetQuestion();
    const uint8_t mode = payload.U8(0);
    const int32_t first = payload.I32(1), second = payload.I32(5);
    size_t textAt = 0;
    switch (mode) {
        case kNumber:
        case kPricedNumber:
        case kRememberedNumber:
            edit->SetNumeric(1);
            edit->SetMaxValue(first > 0 ? first : EditBox::kNoMaxValue);  // the server's 0: no maximum
            textAt = mode == kNumber ? 5 : 9;
            if (mode == kPricedNumber) {
                unit_price = second;
                edit->SetText("1");
            } else if (mode == kRememberedNumber) {
                char value[16];
                std::snprintf(value, sizeof value, "%d", int(second));
                edit->InsertText(value);
                edit->select_all = 1;
                walk_recent = 1;
                if (second > 0) Remember(second);
            }
            break;
        case kText:
        case kSignedText:
        case kSecretText:
            edit->numeric = mode == kSignedText ? 2 : 0;
            edit->max_len = first < 0 ? 0 : first > EditBox::kMaxTextLen ? EditBox::kMaxTextLen : first;
            edit->password = mode == kSecretText ? 1 : 0;
            textAt = 5;
            break;
        default: textAt = 0; break;
    }
    const std::string_view text = payload.Text(textAt);
    const size_t esc = text.find('\x1b');
    CopyText(text.substr(0, esc), prompt);
    if (esc != std::string_view::npos) CopyText(text.substr(esc + 1), reply_format);
    Show(true);
    GbkToDisplayInPlace(prompt);
}

void MenuAnswer::Ask(const char* promptText, const char* format) {
    ResetQuestion();
    CopyText(promptText ? promptText : "", prompt);
    CopyText(format ? format : "", reply_format);
}

void MenuAnswer::CloseList() {
    list->SetShown(false);
    list_scroll->SetVisible(false);
}

bool MenuAnswer::ListOpen() const { return list->IsShown(); }

void MenuAnswer::EnableHistory(bool flag) {
    list_mode = flag ? 1 : 0;
    active_count = flag ? 5 : 4;
    CloseList();
}

void MenuAnswer::AddHistoryItem(const char* text) {
    list->AddRow(text);
    // One line for each first row the list can show: its end shows the oldest.
    list_scroll->SetLineCount(list->GetRowCount() - kListRows + 1);
}

void MenuAnswer::ClearHistory() { list->Clear(); }

void MenuAnswer::OnOkClick() {
    if (!edit->text[0]) return;
    if (g_systemCodePage == 0 && g_game && g_game->ban_str_filter) {
        const int before = CountStars(edit->text);
        g_game->ban_str_filter->Mask(edit->text);
        if (CountStars(edit->text) > before) {
            if (g_game->notice_banner) g_game->notice_banner->Show(DisplayText(kBannedNotice));
            return;
        }
    }
    // A question without a reply format has nothing to answer with.
    if (reply_format[0]) {
        std::string line = ReplyLine(reply_format, edit->text);
        line += "\r\n";
        SendLine(line.data(), int(line.size()));
    }
    if (after_send) {
        const std::function<void(const char*)> hook = after_send;
        hook(edit->text);
    }
    Show(false);
    ClearEditFocus();
}

void MenuAnswer::OnEnter() { OnOkClick(); }
void MenuAnswer::OnCancelClick() { Show(false); }
void MenuAnswer::OnCloseClick() { Show(false); }
void MenuAnswer::OnHelpClick() {}

void MenuAnswer::OnHistoryClick() {
    const bool open = !list->IsShown();
    list->SetShown(open);
    list_scroll->SetVisible(open);
}

void MenuAnswer::OnListScroll(int line) { list->ScrollTo(line); }

void MenuAnswer::Show(bool flag) {
    GameWindow::Show(flag);
    if (flag) {
        ClearEditFocus();
        SetEditFocus(edit.get(), kEditKindBox);
        edit->focused = 1;
        return;
    }
    if (g_focusEdit == edit.get()) ClearEditFocus();
    edit->focused = 0;
    EnableHistory(false);
    after_send = nullptr;
}

int MenuAnswer::OnKeyDown(int vkey, LPARAM) {
    if (!walk_recent || (vkey != kVkUp && vkey != kVkDown)) return 1;
    const int step = vkey == kVkUp ? kRing - 1 : 1;
    do {
        cursor = (cursor + step) % kRing;
    } while (recent[cursor] == 0 && cursor != write_index);
    if (recent[cursor] != 0) {
        char value[16];
        std::snprintf(value, sizeof value, "%d", int(recent[cursor]));
        edit->SetText(value);
    }
    return 1;  // the edit box still gets the key
}

bool MenuAnswer::HitTest(int px, int py) {
    if (MenuWindow::HitTest(px, py)) return true;
    if (!list->IsShown()) return false;
    const int lx = x + list->geom.x, ly = y + list->geom.y;
    return px >= lx && px <= lx + list->geom.w && py >= ly && py <= ly + list->geom.h;
}

int MenuAnswer::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (list_scroll->IsVisible() && list_scroll->OnLButtonDown(wParam, lParam)) return 0;
    if (list->IsShown() && list->ClickAt(wParam, lParam)) {
        CloseList();
        if (list->selected_row >= 0) edit->SetText(list->GetCell(list->selected_row, 0));
        return 0;
    }
    if (MenuButton* b = ButtonAt(active, active_count, rx, ry)) return b->Press(wParam, lParam);
    const ControlGeom& e = edit->geometry;
    if (rx > e.x && rx < e.x + e.w && ry > e.y && ry < e.y + e.h) {
        ClearEditFocus();
        SetEditFocus(edit.get(), kEditKindBox);
        edit->OnLButtonDown(wParam, lParam);
        return 1;
    }
    g_dragWindow = this;
    return 0;
}

int MenuAnswer::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(active, active_count, PointX(lParam) - x, PointY(lParam) - y)) {
        b->OnLButtonUp(wParam, lParam);
        return 1;
    }
    if (list_scroll->IsVisible()) list_scroll->OnLButtonUp(wParam, lParam);
    return 0;
}

int MenuAnswer::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    if (list_scroll->IsVisible() && list_scroll->OnMouseMove(wParam, lParam)) return 0;
    if (list->IsShown() && list->HoverAt(wParam, lParam)) return 0;
    HoverButtons(active, active_count, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam);
    return 1;
}

int MenuAnswer::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    if (list->IsShown() && list->RightClickAt(wParam, lParam)) return 0;
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    const ControlGeom& e = edit->geometry;
    if (ButtonAt(active, active_count, rx, ry) || (rx > e.x && rx < e.x + e.w && ry > e.y && ry < e.y + e.h)) return 1;
    Show(false);
    return 0;
}

std::string MenuAnswer::PromptText() const {
    if (!unit_price) return prompt;
    const long long typed = std::atoll(edit->text);
    char line[kTextSize + 64];
    std::snprintf(line, sizeof line, DisplayText("%s %d × %lld ＝ %lld"), prompt, unit_price, typed,
                  typed * unit_price);
    return line;
}

void MenuAnswer::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    const std::string text = PromptText();
    // Lines one font height apart; a line ends where a glyph's right end plus a
    // font height reaches 10 pixels short of the window's right edge.
    WFont* font = g_hudText.wrapped;
    const int step = font ? std::max(kFontHeight, font->GetHeight()) : kFontHeight;
    DrawWrappedText(canvas, font, font, ox + kPromptX, oy + kPromptY, text.c_str(), 0x000000,
                    w - kPromptX - kPromptRightMargin - kFontHeight + step, step);
    if (list->IsShown()) {
        list_scroll->Draw(canvas);
        list->Draw(canvas);
    }
    DrawButtons(canvas, active, active_count, ox, oy);
    edit->Draw(*canvas, ox, oy, 1);
    DrawPicture(canvas, back, ox, oy);
    redraw = 0;
}
