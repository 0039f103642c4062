#include "windows/info/MenuTakeTask.h"

#include <algorithm>
#include <cstring>

#include "engine/WCanvas.h"
#include "scene/WinGame.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/ScrollBar.h"
#include "ui/TextBox.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {

constexpr const char* kReplyTooLong = "The reply is too long to send";

size_t CutAt(std::string_view s, size_t n) {
    if (s.size() <= n) return s.size();
    while (n > 0 && (uint8_t(s[n]) & 0xC0) == 0x80) --n;
    return n;
}

}  // namespace

bool MenuTakeTask::SplitTask(std::string_view text, std::string_view* task, std::string_view* reply) {
    size_t esc = std::string_view::npos;
    if (const size_t lf = text.find('\n'); lf != std::string_view::npos) esc = text.find('\x1b', lf + 1);
    const std::string_view body = text.substr(0, esc);
    *task = body.substr(0, CutAt(body, kTextSize));
    *reply = {};
    if (esc == std::string_view::npos) return true;
    std::string_view rest = text.substr(esc + 1);
    rest = rest.substr(0, rest.find('\n'));
    if (rest.size() > kReplySize) return false;
    *reply = rest;
    return true;
}

MenuTakeTask::MenuTakeTask(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/taketask.dat");
    PackScope share("menu/share.dat");
    back.Load("menu/taketask/back.tcb");
    SizeFromFrame(back, 200, 350);
    take_button = MakeButton(this, 76, 320, "menu/taketask/take.tca", 0, 0, [this] { OnActionClick(); });
    complete_button = MakeButton(this, 76, 320, "menu/taketask/complete.tca", 0, 0, [this] { OnActionClick(); });
    resume_button = MakeButton(this, 76, 320, "menu/taketask/resume.tca", 0, 0, [this] { OnActionClick(); });
    help_button = MakeButton(this, 152, 12, "menu/taketask/help.tca", 0, 0, [this] { OnHelpClick(); });
    close_button = MakeButton(this, 172, 12, "menu/taketask/close.tca", 0, 0, [this] { OnCloseClick(); });
    active[0] = help_button.get();
    active[1] = close_button.get();
    active_count = 2;
    text_box = std::make_unique<TextBox>(this, 10, 62, 170, 240, nullptr);
    text_box->default_colour = 0x000000;
    text_box->SetCapacity(300, 300);
    scroll_bar = std::make_unique<ScrollBar>(this, 188, 61, 8, 245, "menu/share/scroll.tca", ScrollBar::kStyleVertical);
    scroll_bar->SetLineCount(0);
    scroll_bar->SetLine(0);
    scroll_bar->SetChangeCallback([this](int line, int) { OnTextScroll(line); });
    scroll_bar->page = std::max(text_box->page_rows, 1);
    Open(0);
}

MenuTakeTask::~MenuTakeTask() {
    MenuButton* all[] = {take_button.get(), complete_button.get(), resume_button.get(), help_button.get(),
                         close_button.get()};
    ForgetWindow(this, all, 5);
}

int MenuTakeTask::Open(int) {
    SetShownFlag(false);
    SetPos((kScreenW - w) / 2, (kScreenH - h) / 2);
    task_number = 0;
    std::memset(task_text, 0, sizeof task_text);
    std::memset(reply_line, 0, sizeof reply_line);
    reply_too_long = false;
    return 0;
}

void MenuTakeTask::SetTask(RecordView payload) {
    const int8_t kind = payload.I8(0);
    if (kind == kKindHide) {
        Show(false);
        return;
    }
    task_number = payload.U16(2);
    if (kind == kKindOffer || kind == kKindHandIn) {
        active[2] = kind == kKindOffer ? take_button.get() : complete_button.get();
        active_count = 3;
    }
    const std::string_view text = payload.Text(4);
    if (text.empty()) return;
    std::string_view task, reply;
    reply_too_long = !SplitTask(text, &task, &reply);
    CopyText(task, task_text);
    text_box->Clear();
    text_box->AddText(task_text);
    // One line for each first line a page can show: the end shows the last page, not blanks.
    scroll_bar->SetLineCount(text_box->PageStarts());
    CopyText(reply, reply_line);
    Show(true);
}

void MenuTakeTask::OnActionClick() {
    // Nothing goes out without a reply line: a bare CR LF means nothing to the server.
    if (reply_too_long) {
        if (g_game && g_game->notice_banner) g_game->notice_banner->Show(kReplyTooLong);
    } else if (reply_line[0]) {
        SendFormatted("%s%c%c", reply_line, 13, 10);
    }
    Show(false);
}

void MenuTakeTask::OnHelpClick() {}

void MenuTakeTask::OnCloseClick() { Show(false); }

void MenuTakeTask::OnTextScroll(int line) { text_box->ScrollToLine(line); }

int MenuTakeTask::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(active, active_count, PointX(lParam) - x, PointY(lParam) - y))
        b->Press(wParam, lParam);
    else if (!scroll_bar->OnLButtonDown(wParam, lParam))
        g_dragWindow = this;
    return 1;
}

int MenuTakeTask::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(active, active_count, PointX(lParam) - x, PointY(lParam) - y))
        b->OnLButtonUp(wParam, lParam);
    else
        scroll_bar->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuTakeTask::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    if (!HoverButtons(active, active_count, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam))
        scroll_bar->OnMouseMove(wParam, lParam);
    return 1;
}

int MenuTakeTask::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

void MenuTakeTask::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    DrawButtons(canvas, active, active_count, ox, oy);
    text_box->Draw(canvas, ox, oy);
    scroll_bar->Draw(canvas);
    DrawPicture(canvas, back, ox, oy);
    redraw = 0;
}
