// Steps of the game screen's frame that draw over the windows or route the
// resting mouse: the quit dialog, the centre banner, the blinking mail button and
// the jumping friend button, the link description box, and the hover of a window
// under a resting pointer.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "scene/GameWindowSet.h"
#include "scene/HudCommon.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/MenuButton.h"
#include "ui/PictureButton.h"
#include "ui/TextDraw.h"
#include "ui/ViewOrigin.h"

namespace {

// Alpha of the centre banner in its frame `m` (0..191): in over 32 frames, held,
// out over the last 32.
int BannerAlpha(int m) {
    if (m <= 31) return (m * 255) >> 5;
    if (m <= 159) return 255;
    return std::max(0, (48960 - 255 * m) / 32);
}

// One line of the banner centred on x 431: each character in its colour with
// `alpha`, then its shadow in black `shadow` pixels right and down. ESC and a
// letter change the colour where `escapes` is set (R red, Y yellow).
void DrawBannerLine(WCanvas& canvas, const ViewOrigin& origin, const std::string& text, WFont* font, WFont* work,
                    int size, int y, int alpha, int shadow, bool escapes) {
    if (!font || !work || text.empty()) return;
    const int len = int(std::min<size_t>(text.size(), 1024));
    int pen = 431 - ((len * size) >> 2);
    uint32_t colour = 0xFFFFFF;
    const char* s = text.c_str();
    for (int pos = 0; pos < len;) {
        if (escapes && uint8_t(s[pos]) == 27 && pos + 1 < len) {
            if (s[pos + 1] == 'R') colour = 0xFF0000;
            if (s[pos + 1] == 'Y') colour = 0xFFFF00;
            pos += 2;
            continue;
        }
        const int before = pos;
        const uint32_t code = DecodeUtf8Char(s, &pos) & 0xFFFF;
        if (pos <= before) pos = before + 1;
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
    DrawBannerLine(*canvas, origin, b.line[0], g_hudText.banner, g_hudText.banner_work, kBannerTitleSize, 84, alpha, 3,
                   false);
    DrawBannerLine(*canvas, origin, b.line[1], g_hudText.banner_sub, g_hudText.banner_sub_work, kBannerSubSize,
                   84 - kBannerSubSize, alpha, 2, true);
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
