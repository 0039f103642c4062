// Steps of the game screen's frame that draw over the windows or route the
// resting mouse: the quit dialog, the centre banner, the blinking mail button and
// the jumping friend button, the link description box, and the hover of a window
// under a resting pointer.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "scene/GameWindowSet.h"
#include "scene/HudCommon.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/MenuButton.h"
#include "ui/PictureButton.h"
#include "ui/TextDraw.h"
#include "ui/ViewOrigin.h"
#include "ui/WordWrap.h"

namespace {

// Alpha of the centre banner in its frame `m` (0..191): in over 32 frames, held,
// out over the last 32.
int BannerAlpha(int m) {
    if (m <= 31) return (m * 255) >> 5;
    if (m <= 159) return 255;
    return std::max(0, (48960 - 255 * m) / 32);
}

// The banner's rows stay this far inside the game area's edges.
constexpr int kBannerMargin = 8;
constexpr int kScreenW = 800, kScreenH = 600;

// One piece of a banner text for the wrapper: an ESC and its letter take no
// room where `escapes` is set; a character takes its glyph's pen step and the
// 5-pixel gap after it.
size_t MeasureBannerPiece(WFont& font, std::string_view text, size_t at, bool escapes, int* width) {
    *width = 0;
    if (escapes && uint8_t(text[at]) == 27 && at + 1 < text.size()) return 2;
    int pos = int(at);
    const uint32_t code = DecodeUtf8Char(text.data(), &pos) & 0xFFFF;
    const size_t taken = std::clamp<size_t>(size_t(pos) - at, 1, text.size() - at);
    if (code == '\n') return taken;
    if (const WGlyph* g = font.GetChar(code)) *width = g->advance + 5;
    return taken;
}

// The rows of a banner text within the game area's width (the shadow included).
std::vector<WrapLine> WrapBanner(WFont* font, const std::string& text, int shadow, bool escapes) {
    if (!font || text.empty()) return {};
    return WrapWords(text, kScreenW - 2 * kBannerMargin - shadow + 5, [&](std::string_view t, size_t at, int* width) {
        return MeasureBannerPiece(*font, t, at, escapes, width);
    });
}

// The rows of a banner text, `size` pixels apart from `top`, each centred on x
// 431 but kept inside the game area: each character in its colour with
// `alpha`, then its shadow in black `shadow` pixels right and down. ESC and a
// letter change the colour where `escapes` is set (R red, Y yellow). Rows
// below the game area are left out.
void DrawBannerRows(WCanvas& canvas, const ViewOrigin& origin, const std::string& text,
                    const std::vector<WrapLine>& rows, WFont* font, WFont* work, int size, int top, int alpha,
                    int shadow, bool escapes) {
    if (!font || !work || rows.empty()) return;
    uint32_t colour = 0xFFFFFF;
    const char* s = text.c_str();
    const int len = int(text.size());
    size_t row = 0;
    int pen = 0;
    const auto rowStart = [&](size_t r) {
        const int w = std::max(rows[r].width - 5, 0);
        return std::clamp(431 - w / 2, kBannerMargin, std::max(kBannerMargin, kScreenW - kBannerMargin - shadow - w));
    };
    pen = rowStart(0);
    for (int pos = 0; pos < len;) {
        if (escapes && uint8_t(s[pos]) == 27 && pos + 1 < len) {
            if (s[pos + 1] == 'R') colour = 0xFF0000;
            if (s[pos + 1] == 'Y') colour = 0xFFFF00;
            pos += 2;
            continue;
        }
        const int before = pos;
        const uint32_t code = DecodeUtf8Char(s, &pos) & 0xFFFF;
        pos = std::clamp(pos, before + 1, len);
        while (row + 1 < rows.size() && size_t(before) >= rows[row + 1].start) pen = rowStart(++row);
        if (size_t(before) >= rows[row].end) continue;  // the blanks at a break, a line feed
        const int y = top + int(row) * size;
        if (y + size > kScreenH) break;
        int width = 0;
        canvas.SetPos(origin.x + pen, origin.y + y);
        DrawFadedGlyph(&canvas, font, work, code, RgbToPixel(colour), alpha, &width);
        canvas.SetPos(origin.x + pen + shadow, origin.y + y + shadow);
        DrawFadedGlyph(&canvas, font, work, code, RgbToPixel(0), alpha, nullptr);
        pen += width + 5;
    }
}

}  // namespace

void WinGame::DrawQuitDialog(WCanvas* canvas) {
    HideableWindow* quit = window_set ? window_set->quit.get() : nullptr;
    if (!canvas || !quit || !quit->IsShown()) return;
    if (force_redraw || redraw == 1) quit->redraw = 1;
    const ViewOrigin origin = CurrentViewOrigin();
    quit->DrawOffset(canvas, origin.x, origin.y);
}

void WinGame::DrawCentreBanner(WCanvas* canvas) {
    if (!canvas || !window_set) return;
    BannerLines& b = window_set->screen.banner_lines;
    if (b.line[0].empty()) return;
    int& timer = b.counter[0];
    timer = std::clamp(timer, 0, 191);
    canvas->Change();
    const int alpha = BannerAlpha(timer);
    const ViewOrigin origin = CurrentViewOrigin();
    // A text wider than the screen wraps; the subtitle's rows sit above the
    // title's, whose first row moves down by the subtitle's extra rows.
    const std::vector<WrapLine> title = WrapBanner(g_hudText.banner, b.line[0], 3, false);
    const std::vector<WrapLine> sub = WrapBanner(g_hudText.banner_sub, b.line[1], 2, true);
    const int subTop = 84 - kBannerSubSize;
    const int titleTop = subTop + std::max<int>(int(sub.size()), 1) * kBannerSubSize;
    DrawBannerRows(*canvas, origin, b.line[0], title, g_hudText.banner, g_hudText.banner_work, kBannerTitleSize,
                   titleTop, alpha, 3, false);
    DrawBannerRows(*canvas, origin, b.line[1], sub, g_hudText.banner_sub, g_hudText.banner_sub_work, kBannerSubSize,
                   subTop, alpha, 2, true);
    if (++timer > 191) {
        timer = 0;
        for (auto& l : b.line) l.clear();
    }
    if (!canvas->all_change) canvas->UnChange();
}

void WinGame::StepNoticeButtons() {
    if (!window_set) return;
    GameScreenState& s = window_set->screen;
    // New mail: the mail button blinks between its normal and lit frames.
    if (MenuButton* mail = mail_button.get()) {
        if (s.mail_kind == 1) {
            mail_blink_tick = (mail_blink_tick + 1) % 20;
            if (mail_blink_tick == 1 || mail_blink_tick == 11) {
                mail_lit = mail_blink_tick == 11 ? 1 : 0;
                mail->state = mail_lit ? StateButton::kHover : StateButton::kNormal;
                mail->geom.dirty = 1;
            }
        } else {
            mail_blink_tick = 0;
            // The mail read: a button left lit goes back to rest.
            if (mail_lit) {
                mail_lit = 0;
                mail->state = StateButton::kNormal;
                mail->geom.dirty = 1;
            }
        }
    }
    // A friend's message: the friend button jumps up and left for one frame in ten.
    friend_jumped = 0;
    if (s.friend_notice != 1) {
        friend_jump_tick = 0;
        return;
    }
    friend_jump_tick = (friend_jump_tick + 1) % 10;
    PictureButton* b = main_bar_buttons[kFriendButton].get();
    if (friend_jump_tick == 1 && b) {
        b->geom.x -= 2;
        b->geom.y -= 2;
        b->geom.dirty = 1;
        friend_jumped = 1;
    }
}

void WinGame::EndFriendJump() {
    PictureButton* b = main_bar_buttons[kFriendButton].get();
    if (!friend_jumped || !b) return;
    b->geom.x += 2;
    b->geom.y += 2;
    friend_jumped = 0;
}

void WinGame::DrawHintBox(WCanvas* canvas) {
    if (!canvas || !hint_box.shown || !desc_popup || !window_set) return;
    canvas->Change();
    const char* text = window_set->screen.hover_text;
    const DescPopup::Rect r = desc_popup->DrawTextBox(canvas, hint_box.anchor_x, hint_box.anchor_y, text, 2, 1, true);
    // The close square lies at the box's top right; until a text came there
    // is no box and nothing to close.
    if (r.right > r.left) {
        hint_box.close_x = r.right - 15;
        hint_box.close_y = r.top;
    } else {
        hint_box.close_x = hint_box.close_y = kNoCloseSquare;
    }
    if (!canvas->all_change) canvas->UnChange();
}

void WinGame::RouteHover(uint32_t now) {
    if (int32_t(now - last_mouse_move_at) <= 200) return;
    const int count = std::clamp(window_count, 0, kWindowStackSize);
    for (int i = 0; i < count; ++i) {
        MenuWindow* w = window_stack[i];
        if (!w || !w->IsShown()) continue;
        if (!(w->x < mouse_x && mouse_x < w->x + w->w && w->y < mouse_y && mouse_y < w->y + w->h)) continue;
        // A hover where the last one was changes nothing the window shows.
        if (w != hover_routed.window || mouse_x != hover_routed.x || mouse_y != hover_routed.y) ++w->shown_version;
        hover_routed = {w, mouse_x, mouse_y};
        w->OnHover(mouse_x, mouse_y);
        if (desc_popup) desc_popup->subject = w;
        return;
    }
}
