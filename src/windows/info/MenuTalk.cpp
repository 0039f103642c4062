#include "windows/info/MenuTalk.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/EditFocus.h"
#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "scene/WinGame.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "ui/TextBox.h"
#include "ui/TextButton.h"
#include "ui/ViewOrigin.h"
#include "ui/WheelScroll.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"
#include "windows/info/HelpTopic.h"
#include "windows/social/MenuDak.h"

using namespace winparts;

namespace {

constexpr char kEsc = 0x1B;
constexpr int kHomeX = 180, kHomeY = 255;
constexpr int kOptionX = 30, kWideOption = 380, kNarrowOption = 160;

// The first n bytes of `s`, shortened so that no character is cut.
std::string_view Cut(std::string_view s, size_t n) {
    if (s.size() <= n) return s;
    while (n > 0 && (uint8_t(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

// The text up to the next LF (or the end) from `pos`; pos moves past the LF.
std::string_view NextLine(std::string_view text, size_t& pos) {
    const size_t lf = text.find('\n', pos);
    const size_t end = lf == std::string_view::npos ? text.size() : lf;
    std::string_view line = text.substr(pos, end - pos);
    pos = lf == std::string_view::npos ? text.size() : lf + 1;
    return line;
}

// The top of the chat input bar: its picture stands on the shortcut bar at the
// screen's foot; without it, the input line's own top.
int ChatBarTop(const WinGame& game) {
    if (!game.chat_picture.HasPicture()) return game.chat_input_home_y;
    return kScreenH - game.chat_picture.h - game.hotkey_bar_picture.h;
}

bool StartsWith(const char* s, const char* prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

}  // namespace

MenuTalk::Parsed MenuTalk::ParseDialog(std::string_view text) {
    Parsed p;
    const size_t esc = text.find("\n\x1b");
    const size_t spokenEnd = esc == std::string_view::npos ? text.size() : esc;
    p.spoken = Cut(text.substr(0, spokenEnd), kTextSize);
    if (esc == std::string_view::npos) return p;
    size_t pos = esc + 1;
    while (pos < text.size() && p.count < kOptions) {
        if (text[pos] != kEsc || text[pos - 1] != '\n') {
            ++pos;
            continue;
        }
        ++pos;
        p.labels[p.count] = Cut(NextLine(text, pos), kLabelMax);
        p.answers[p.count] = Cut(NextLine(text, pos), kAnswerMax);
        ++p.count;
    }
    return p;
}

MenuTalk::MenuTalk(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/talk.dat");
    PackScope share("menu/share.dat");
    back.Load("menu/talk/back.tcb");
    top.Load("menu/talk/top.tcb");
    med.Load("menu/talk/med.tcb");
    bottom.Load("menu/talk/bottom.tcb");
    SizeFromFrame(back, 420, 150);
    text_box = std::make_unique<TextBox>(this, 30, 40, 364, 96, nullptr);
    text_box->default_colour = 0x000000;
    text_box->SetCapacity(300, 300);
    scroll_bar =
        std::make_unique<ScrollBar>(this, 402, 36, 10, 101, "menu/share/scroll.tca", ScrollBar::kStyleVertical);
    scroll_bar->SetLineCount(0);
    scroll_bar->SetChangeCallback([this](int line, int) { OnTextScroll(line); });
    scroll_bar->page = std::max(text_box->page_rows, 1);
    help_button = MakeButton(this, 16, 7, "menu/share/help.tca", 0, 0, [this] { OnHelpClick(); });
    close_button = MakeButton(this, 399, 7, "menu/share/close.tca", 0, 0, [this] { OnCloseClick(); });
    buttons[0] = help_button.get();
    buttons[1] = close_button.get();
    for (auto& o : options) {
        o = std::make_unique<TextButton>(this, kOptionX, 0, 0, 0);
        o->on_click = [this] { OnOptionClick(); };
    }
    Open(0);
}

MenuTalk::~MenuTalk() {
    ForgetWindow(this, buttons, kButtons);
    for (auto& o : options)
        if (g_hoverTextButton == o.get()) g_hoverTextButton = nullptr;
}

int MenuTalk::Open(int) {
    SetShownFlag(false);
    SetPos(kHomeX, kHomeY);
    std::memset(dialog, 0, sizeof dialog);
    std::memset(answers, 0, sizeof answers);
    text_box->Clear();
    scroll_bar->SetLineCount(0);
    scroll_bar->SetLine(0);
    option_count = selected_option = keep_open = 0;
    scrollable = 0;
    for (auto& o : options) {
        o->SetText("");
        o->state = TextButton::kNormal;
    }
    if (back.HasPicture()) h = back.h;
    ClearPortraits();
    return 0;
}

void MenuTalk::ClearPortraits() {
    current_portrait = -1;
    for (auto& p : portraits) {
        p.number = 0;
        p.image.reset();
    }
}

void MenuTalk::Show(bool flag) {
    GameWindow::Show(flag);
    if (flag)
        for (auto& o : options) o->state = TextButton::kNormal;
}

void MenuTalk::SetDialog(const char* text) {
    SetShownFlag(false);
    option_count = selected_option = 0;
    if (!text || !*text) return;
    const Parsed p = ParseDialog(text);
    CopyText(p.spoken, dialog);
    text_box->Clear();
    text_box->AddText(dialog);
    text_box->ScrollToTop();
    const int lines = text_box->GetLineCount();
    const int bar = lines + 1 - text_box->GetShownLineCount();
    scroll_bar->SetLineCount(bar > 0 ? bar : 0);
    scroll_bar->SetLine(0);
    scrollable = bar > 1 ? 1 : 0;  // more than a page of rows
    for (int k = 0; k < p.count; ++k) {
        char caption[TextButton::kTextSize];
        if (!p.labels[k].empty() && p.labels[k][0] == ' ')
            caption[0] = 0;  // an invisible option that still keeps its row
        else
            std::snprintf(caption, sizeof caption, "%d.%.*s", k + 1, int(p.labels[k].size()), p.labels[k].data());
        options[k]->SetText(caption);
        options[k]->geom.w = 0;
        CopyText(p.answers[k], answers[k]);
    }
    option_count = p.count;
    for (int k = 0; k < option_count; ++k) LayOutOption(k);
    // The window reaches down over every drawn frame row, so that each option
    // row lies inside it and takes the pointer.
    h = back.h;
    if (option_count > 0) h += top.h + Rows() * med.h + bottom.h;
    // The answers keep above the chat input bar: a long list lifts the window.
    if (g_game) y = std::max(0, std::min(y, ChatBarTop(*g_game) - h));
}

void MenuTalk::LayOutOption(int k) {
    TextButton& o = *options[k];
    const int row = k % kColumnRows;
    o.geom.x = kOptionX + (k >= kColumnRows ? w / 2 : 0);
    o.geom.y = back.h + top.h + row * med.h;
    o.geom.h = med.h;
    o.geom.w = option_count > kColumnRows ? kNarrowOption : kWideOption;
    o.geom.dirty = 1;
}

void MenuTalk::SetPortrait(int n) {
    current_portrait = -1;
    if (n == 0) return;
    for (int i = 0; i < kPortraits; ++i)
        if (portraits[i].number == n && portraits[i].image) {
            current_portrait = i;
            return;
        }
    auto image = std::make_unique<TcbImage>();
    {
        PackScope own("menu/talk.dat");
        char path[40];
        std::snprintf(path, sizeof path, "menu/talk/npcpic/%04d.tcb", n);
        image->Load(path);
    }
    if (!image->HasPicture()) return;
    int slot = -1;
    for (int i = 0; i < kPortraits && slot < 0; ++i)
        if (portraits[i].number == 0) slot = i;
    if (slot < 0) {
        // Full: the oldest goes, the others move down and the new one is last.
        for (int i = 0; i + 1 < kPortraits; ++i) portraits[i] = std::move(portraits[i + 1]);
        slot = kPortraits - 1;
    }
    portraits[slot].number = n;
    portraits[slot].image = std::move(image);
    current_portrait = slot;
}

int MenuTalk::ScrollText(int wheelDelta) {
    if (!scrollable) return 0;
    // Through the bar: its thumb follows the text, which stops at its last page.
    scroll_bar->ScrollLines(wheelDelta > 0 ? -kWheelLines : kWheelLines);
    return 1;
}

void MenuTalk::OnTextScroll(int line) { text_box->ScrollToLine(line); }

void MenuTalk::OnOptionClick() {
    if (selected_option < 0 || selected_option >= option_count) return;
    const char* answer = answers[selected_option];
    if (StartsWith(answer, "NONE")) return;
    if (StartsWith(answer, "CLOSE")) {
        SetDialog("");
        Show(false);
        if (g_game && g_game->windows->dak && g_game->windows->dak->IsShown()) g_game->windows->dak->Show(false);
        return;
    }
    SendFormatted("%s%c%c", answer, 13, 10);
    if (keep_open != 1) Show(false);
}

void MenuTalk::PickSingleOption() {
    if (option_count != 1) return;
    selected_option = 0;
    options[0]->OnLButtonDown(0, 0);
}

std::string_view MenuTalk::HelpTopicName() const {
    std::string_view first(dialog);
    first = first.substr(0, first.find('\n'));
    if (first.size() > 20 || first.size() <= 2) return {};
    return Cut(first, first.size() - 2);
}

void MenuTalk::OnHelpClick() {
    const std::string_view name = HelpTopicName();
    if (name.empty()) return;
    char title[24] = {};
    std::memcpy(title, name.data(), std::min(name.size(), sizeof title - 1));
    ShowHelpHyperlink(title);  // a name without a link shows the "no related link" page
}

void MenuTalk::OnCloseClick() {
    PickSingleOption();
    Show(false);
}

TextButton* MenuTalk::OptionAt(int rx, int ry, int* index) const {
    for (int k = 0; k < option_count; ++k)
        if (options[k]->HitTest(rx, ry)) {
            if (index) *index = k;
            return options[k].get();
        }
    return nullptr;
}

int MenuTalk::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (MenuButton* b = ButtonAt(buttons, kButtons, rx, ry)) return b->Press(wParam, lParam);
    if (scroll_bar->OnLButtonDown(wParam, lParam)) return 1;
    int k = 0;
    if (TextButton* o = OptionAt(rx, ry, &k)) {
        selected_option = k;
        o->OnLButtonDown(wParam, lParam);
        return 1;
    }
    if (option_count == 1) {
        PickSingleOption();
    } else if (option_count == 0) {
        SetDialog("");
        Show(false);
    }
    return 0;
}

int MenuTalk::OnKeyDown(int key, LPARAM) {
    constexpr int kVkDigit1 = 0x31, kVkDigit9 = 0x39, kVkPad1 = 0x61, kVkPad9 = 0x69;
    int k = -1;
    if (key >= kVkDigit1 && key <= kVkDigit9) k = key - kVkDigit1;
    if (key >= kVkPad1 && key <= kVkPad9) k = key - kVkPad1;
    // The number shown before a caption: a hidden option has none.
    if (k < 0 || k >= option_count || !options[k]->text[0]) return 1;
    if (g_keyMods && (g_keyMods->ctrl || g_keyMods->alt)) return 1;
    if (g_focusEdit || (g_game && g_game->chat_typing)) return 1;
    selected_option = k;
    options[k]->OnLButtonDown(0, 0);
    return 0;
}

int MenuTalk::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (MenuButton* b = ButtonAt(buttons, kButtons, rx, ry)) {
        b->OnLButtonUp(wParam, lParam);
        return 1;
    }
    if (scroll_bar->OnLButtonUp(wParam, lParam)) return 1;
    if (TextButton* o = OptionAt(rx, ry, nullptr)) {
        o->OnLButtonUp(wParam, lParam);
        return 1;
    }
    return 0;
}

int MenuTalk::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (HoverButtons(buttons, kButtons, rx, ry, wParam, lParam)) return 1;
    if (scroll_bar->OnMouseMove(wParam, lParam)) return 1;
    if (TextButton* o = OptionAt(rx, ry, nullptr)) {
        o->Hover(wParam, lParam);
        return 1;
    }
    return 0;
}

int MenuTalk::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (ButtonAt(buttons, kButtons, PointX(lParam) - x, PointY(lParam) - y)) return 1;
    PickSingleOption();
    Show(false);
    return 0;
}

void MenuTalk::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    text_box->Draw(canvas, ox, oy);
    scroll_bar->Draw(canvas);
    for (int k = 0; k < option_count; ++k) {
        if (options[k]->geom.w == 0) LayOutOption(k);
        options[k]->Draw(canvas, ox, oy);
    }
    DrawButtons(canvas, buttons, kButtons, ox, oy);
    if (current_portrait >= 0 && portraits[current_portrait].image) {
        TcbImage& p = *portraits[current_portrait].image;
        DrawPicture(canvas, p, ox + 40, oy + 35 - p.h);
    }
    DrawPicture(canvas, back, ox, oy);
    if (option_count > 0) {
        int fy = oy + back.h;
        DrawPicture(canvas, top, ox, fy);
        fy += top.h;
        for (int r = 0; r < Rows(); ++r, fy += med.h) DrawPicture(canvas, med, ox, fy);
        DrawPicture(canvas, bottom, ox, fy);
    }
    redraw = 0;
}
