#include "ui/MenuMessageWnd.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/Audio.h"
#include "core/Charset.h"
#include "core/Config.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "engine/WPixel.h"
#include "net/RecordView.h"
#include "ui/ColorCode.h"
#include "ui/ControlHolders.h"
#include "ui/FontCache.h"
#include "ui/MenuButton.h"
#include "ui/TextDraw.h"
#include "ui/WordWrap.h"

namespace {

constexpr char kPack[] = "menu/messagewnd.dat";
constexpr char kSharePack[] = "menu/share.dat";
constexpr char kBackground[] = "menu/messagewnd/back.tcb";
constexpr char kOkImage[] = "menu/share/share_button2.tca";
constexpr char kCancelImage[] = "menu/share/sharebutton.tca";
constexpr int kTextFontHeight = 12;
constexpr uint32_t kTextColour = 0x000000;
constexpr size_t kBlockHeader = 5;  // LF, ESC, button number, two bytes not read

// Position of the next LF that is followed by ESC at or after `from`, or npos.
size_t FindBlock(std::string_view s, size_t from) {
    for (size_t i = from; i + 1 < s.size(); ++i)
        if (s[i] == '\n' && uint8_t(s[i + 1]) == kEscByte) return i;
    return std::string_view::npos;
}

// Copies at most `max` bytes of `src` into dst (size > max), never cutting a
// UTF-8 character in two.
void CopyWhole(char* dst, std::string_view src, size_t max) {
    size_t n = std::min(src.size(), max);
    if (n < src.size()) {
        // Step back to the start of the character the cut would split.
        while (n > 0 && (uint8_t(src[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

void SetReply(char* field, size_t fieldSize, const char* line) {
    std::memset(field, 0, fieldSize);
    if (!line) return;
    CopyWhole(field, std::string_view(line, strnlen(line, MenuMessageWnd::kReplyCopyMax + 1)),
              MenuMessageWnd::kReplyCopyMax);
    const size_t len = std::strlen(field);
    if (len > 0 && field[len - 1] != '\n' && len <= size_t(MenuMessageWnd::kCrLfLimit)) {
        field[len] = '\r';
        field[len + 1] = '\n';
    }
}

}  // namespace

MenuMessageWnd::MenuMessageWnd(MenuWindow*, int px, int py, int pw, int ph) : MenuWindow(px, py, pw, ph) {
    const bool opened = WFile::OpenDataFile(kPack);
    const bool shareOpened = WFile::OpenDataFile(kSharePack);
    if (background.Load(kBackground) == 0) {
        w = background.w;
        h = background.h;
    }
    ok_button = std::make_unique<MenuButton>(this, kOkX, kButtonY, 0, 0, GetTextLine(kOkCaptionLine));
    ok_button->LoadImage(kOkImage);
    ok_button->on_click = [this] { ConfirmFirst(); };
    cancel_button = std::make_unique<MenuButton>(this, kCancelX, kButtonY, 0, 0, GetTextLine(kCancelCaptionLine));
    cancel_button->LoadImage(kCancelImage);
    cancel_button->on_click = [this] { ConfirmSecond(); };
    buttons[0] = ok_button.get();
    buttons[1] = cancel_button.get();

    font = MenuTextFont(kTextFontHeight);

    Open(0);
    if (shareOpened) WFile::CloseDataFile(kSharePack);
    if (opened) WFile::CloseDataFile(kPack);
}

MenuMessageWnd::~MenuMessageWnd() {
    if (g_dragWindow == this) g_dragWindow = nullptr;
    for (MenuButton* b : buttons)
        if (b && g_hoverButton == b) g_hoverButton = nullptr;
}

bool MenuMessageWnd::IsShown() { return shown != 0; }

void MenuMessageWnd::Show(bool flag) {
    shown = flag ? 1 : 0;
    if (on_show) on_show(this);
    redraw = 1;
    if (!flag) {
        owner_callback = nullptr;
        std::memset(reply1, 0, sizeof reply1);
        SetText("");
    }
}

int MenuMessageWnd::Open(int) {
    SetPos((kScreenW - w) / 2, (kScreenH - h) / 2);
    owner_callback = nullptr;
    SetText("");
    std::memset(reply1, 0, sizeof reply1);
    std::memset(reply2, 0, sizeof reply2);
    return 1;
}

void MenuMessageWnd::SetText(const char* value) {
    std::memset(text_, 0, sizeof text_);
    if (value) CopyWhole(text_, std::string_view(value, strnlen(value, kTextSize)), kTextSize - 1);
    GbkToDisplayInPlace(text_);
    text_[kTextSize - 1] = '\0';
    Wrap();
    Grow();
}

void MenuMessageWnd::Grow() {
    if (!background.HasPicture()) return;
    const int step = LineStep();
    const int fit = kTextH / step;
    const int grown = std::min(std::max(line_count_ - fit, 0) * step, RoomToGrow());
    if (grown == grown_) return;
    // Grown about its middle, never past the screen's edges.
    const int top = std::clamp(y - (grown - grown_) / 2, 0, std::max(kScreenH - (background.h + grown), 0));
    grown_ = grown;
    h = background.h + grown_;
    ok_button->geom.y = cancel_button->geom.y = kButtonY + grown_;
    SetPos(x, top);
    redraw = 1;
}

int MenuMessageWnd::RoomToGrow() const {
    if (!background.HasPicture()) return 0;
    const int step = LineStep();
    return std::max(kScreenH - background.h, 0) / step * step;
}

void MenuMessageWnd::DrawBackground(WCanvas& canvas) {
    if (background.HasPicture()) grown_background_.Draw(canvas, background.sprite, x, y, grown_, kBandTop, kBandH, 0);
}

void MenuMessageWnd::Wrap() {
    // Lines break at line feeds and between words where the next word would
    // pass the text area's width; a colour carries on into the wrapped part, a
    // line feed starts the next line in the text's colour.
    line_count_ = 0;
    const std::string_view text(text_, strnlen(text_, kTextSize));
    if (text.empty()) return;
    uint32_t colour = kTextColour;
    // The piece at `at`: its bytes, its width into *width, and the colour it
    // leaves in `colour` (an escape's).
    const auto piece = [&](size_t at, int* width) -> size_t {
        *width = 0;
        if (uint8_t(text[at]) == kEscByte)
            return size_t(std::max(
                1, ConsumeColorEscape(text_ + at, strnlen(text_ + at, 9), kTextColour, ColorTable::Standard, colour)));
        int pos = int(at);
        const uint32_t code = DecodeUtf8Char(text_, &pos);
        if (code == 0 || size_t(pos) <= at) return text.size() - at;  // a cut character ends the text
        *width = 6;
        if (font) *width = WChar(*font, code, 0).GetWidth();
        return size_t(pos) - at;
    };
    const auto wrap = [&] {
        return WrapWords(text, kTextW, [&](std::string_view, size_t at, int* width) { return piece(at, width); });
    };
    std::vector<WrapLine> lines = wrap();
    // More lines than the box shows grown to the screen's height (a text of
    // line feeds): its line feeds are read as blanks, so that every word of
    // it is still shown.
    if (int(lines.size()) > (kTextH + RoomToGrow()) / LineStep()) {
        std::replace(text_, text_ + text.size(), '\n', ' ');
        lines = wrap();
    }
    colour = kTextColour;
    size_t walked = 0;  // the colour is the one in force here
    for (const WrapLine& l : lines) {
        if (line_count_ >= kMaxTextLines) break;
        while (walked < l.start) {
            if (text[walked] == '\n') {
                colour = kTextColour;
                ++walked;
                continue;
            }
            int ignored = 0;
            walked += piece(walked, &ignored);
        }
        line_start_[line_count_] = int(l.start);
        line_end_[line_count_] = int(l.end);
        line_colour_[line_count_] = colour;
        ++line_count_;
    }
}

void MenuMessageWnd::SetReplyLine(const char* line) { SetReply(reply1, sizeof reply1, line); }

void MenuMessageWnd::SetReplyLine2(const char* line) { SetReply(reply2, sizeof reply2, line); }

void MenuMessageWnd::SetFromServer(const RecordView& record) {
    const std::string_view s = record.Text(3);
    if (s.empty()) {
        Show(false);
        return;
    }
    const size_t firstBlock = FindBlock(s, 0);
    char message[kServerTextMax + 1];
    CopyWhole(message, s.substr(0, firstBlock), kServerTextMax);
    SetText(message);
    // The server's box replaces whatever was shown: no reply or callback of an
    // earlier box may answer it.
    std::memset(reply1, 0, sizeof reply1);
    std::memset(reply2, 0, sizeof reply2);
    owner_callback = nullptr;
    for (size_t at = firstBlock; at != std::string_view::npos;) {
        const uint8_t button = at + 2 < s.size() ? uint8_t(s[at + 2]) : 0;
        if (button != 1 && button != 2) {
            at = FindBlock(s, at + 2);
            continue;
        }
        const size_t from = std::min(at + kBlockHeader, s.size());
        const size_t next = FindBlock(s, from);
        const std::string_view line = s.substr(from, (next == std::string_view::npos ? s.size() : next) - from);
        char reply[kServerReplyMax + 1];
        CopyWhole(reply, line, kServerReplyMax);
        if (button == 1)
            SetReplyLine(reply);
        else
            SetReplyLine2(reply);
        at = next;
    }
    Show(true);
}

void MenuMessageWnd::ConfirmFirst() {
    if (reply1[0] != '\0' && send_line) send_line(reply1);
    std::function<void()> callback = std::move(owner_callback);
    owner_callback = nullptr;
    if (callback) callback();
    Show(false);
    if (on_confirm) on_confirm();
}

void MenuMessageWnd::ConfirmSecond() {
    if (reply2[0] != '\0' && send_line) send_line(reply2);
    Show(false);
}

MenuButton* MenuMessageWnd::ButtonAt(int px, int py) const {
    for (int i = 0; i < button_count; ++i)
        if (buttons[i] && buttons[i]->HitTest(px, py)) return buttons[i];
    return nullptr;
}

void MenuMessageWnd::Draw(WCanvas* canvas) {
    if (!canvas) return;
    for (int i = 0; i < button_count; ++i)
        if (buttons[i]) buttons[i]->Draw(canvas, x, y, MenuButton::kAbsoluteAlpha);
    if (font && line_count_ > 0) {
        AdvanceGlyphStamp(*font);
        const int step = LineStep();
        for (int l = 0; l < line_count_ && (l + 1) * step <= kTextH + grown_; ++l) {
            uint32_t colour = line_colour_[l];
            int gx = x + kTextX;
            const int gy = y + kTextY + l * step;
            for (int i = line_start_[l]; i < line_end_[l];) {
                if (uint8_t(text_[i]) == kEscByte) {
                    i += std::max(1, ConsumeColorEscape(text_ + i, size_t(line_end_[l] - i), kTextColour,
                                                        ColorTable::Standard, colour));
                    continue;
                }
                int pos = i;
                const uint32_t code = DecodeUtf8Char(text_, &pos);
                if (code == 0 || pos <= i) break;
                WChar ch(*font, code, RgbToPixel(colour));
                canvas->SetPos(gx, gy);
                canvas->Draw(ch, 1);
                gx += ch.GetWidth();
                i = pos;
            }
        }
    }
    redraw = 0;
    DrawBackground(*canvas);
}

int MenuMessageWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int px = int(int16_t(uint32_t(lParam) & 0xFFFF)) - x;
    const int py = int(int16_t((uint32_t(lParam) >> 16) & 0xFFFF)) - y;
    if (MenuButton* b = ButtonAt(px, py)) {
        b->Press(wParam, lParam);  // the action may hide the box; the button stays
        return 1;
    }
    g_dragWindow = this;
    return 1;
}

int MenuMessageWnd::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    const int px = int(int16_t(uint32_t(lParam) & 0xFFFF)) - x;
    const int py = int(int16_t((uint32_t(lParam) >> 16) & 0xFFFF)) - y;
    if (MenuButton* b = ButtonAt(px, py)) b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuMessageWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int px = int(int16_t(uint32_t(lParam) & 0xFFFF)) - x;
    const int py = int(int16_t((uint32_t(lParam) >> 16) & 0xFFFF)) - y;
    if (MenuButton* b = ButtonAt(px, py)) b->Hover(wParam, lParam, popup);
    return 1;
}

int MenuMessageWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int px = int(int16_t(uint32_t(lParam) & 0xFFFF)) - x;
    const int py = int(int16_t((uint32_t(lParam) >> 16) & 0xFFFF)) - y;
    if (!ButtonAt(px, py)) Show(false);
    return 1;
}

int MenuMessageWnd::OnKeyDown(int key, LPARAM) {
    if (key == kKeyEnter)
        ConfirmFirst();
    else if (key == kKeyEscape)
        ConfirmSecond();
    return 0;
}
