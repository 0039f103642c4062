// The game screen's bars and chat area: the main bar's slides and buttons, the
// hotkey bar with its cooldown clocks, the channel list, the chat box with its
// translucent backings, and the chat tool bar's emote and colour panels.
// Positions are in the game area (added to the view origin); the canvas keeps
// the first paint on top, so each block draws its top-most pieces first.
#include <algorithm>
#include <cstdio>

#include "core/Config.h"
#include "core/DisplayText.h"
#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "scene/CellHover.h"
#include "scene/EmotePanel.h"
#include "scene/GameHooks.h"
#include "scene/GameWindowSet.h"
#include "scene/HudBars.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/ItemIcons.h"
#include "scene/RoleAttr.h"
#include "scene/SkillBook.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "ui/DrawScope.h"
#include "ui/DrawingWindow.h"
#include "ui/EmoteIconSet.h"
#include "ui/FrameSprite.h"
#include "ui/KeptDraw.h"
#include "ui/MenuButton.h"
#include "ui/MenuWindow.h"
#include "ui/PictureButton.h"
#include "ui/PopupMenu.h"
#include "ui/TcaAnimation.h"
#include "ui/TextBox.h"
#include "ui/TextDraw.h"
#include "ui/TextRenderer.h"
#include "ui/ViewOrigin.h"

namespace {

constexpr int kButtonAlpha = 140;
constexpr int kCornerAlpha = 105;
constexpr int kPanelFillAlpha = 100;
constexpr int kGridFillAlpha = 190;  // the emote grid's backing: the icons on a panel, not on the world
constexpr int kGridRim = 2;
constexpr uint32_t kGridRimColour = 0xD8C890;
// The chat's backing darkens what lies under the lines enough that every chat
// colour reads on it even over a white wall (at 96 a cream wall showed through
// at a quarter of white's luminance, and the speaker's gold name read 2.5:1).
constexpr int kChatFillAlpha = 160;
constexpr int kSquare = 16;
// The text emotes' places: the first at (kEmoteX, kEmoteY), one a pitch apart;
// a gap before the next column, a margin of fill round the letters.
constexpr int kEmoteX = 30, kEmoteY = 50, kEmotePitchX = 70, kEmotePitchY = 20, kEmoteGap = 6, kEmoteMargin = 4;
constexpr int kScreenH = 600;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Frame counter of the casting marker's animation (three loop frames a picture).
int g_castingTick = 0;

void LowerUnlessAll(WCanvas* c) {
    if (!c->all_change) c->change = 0;
}

// A translucent backing of rows x cols squares: the four corner pictures at the
// corners, the black square blended elsewhere.
void DrawBacking(WCanvas* c, TcbImage (&corners)[4], WBitmap& square, int x0, int y0, int cols, int rows,
                 int cornerMode, int fillAlpha) {
    square.SetUserData(fillAlpha);
    if (cols <= 0) return;
    for (int row = 0; row < rows; ++row) {
        const int y = y0 + kSquare * row;
        const bool cornered = row == 0 || row == rows - 1;  // a corner picture at each end
        const int k = row == rows - 1 ? 2 : 0;
        // In the order of a square at a time: left corner, squares, right corner.
        if (cornered && cols > 1) DrawHudPicture(c, corners[k], x0, y, kCornerAlpha, cornerMode);
        const int first = cornered ? 1 : 0, last = cornered ? cols - 2 : cols - 1;
        DrawSquareRow(*c, square, x0 + kSquare * first, y, last - first + 1, kSquare);
        if (cornered) DrawHudPicture(c, corners[k + 1], x0 + kSquare * (cols - 1), y, kCornerAlpha, cornerMode);
    }
}

// Width of a text in half-width columns: one for an ASCII character, two for
// any other (the 14-pixel font draws those twice as wide).
int TextColumns(const char* text) {
    int cols = 0;
    for (int i = 0; text[i];) {
        const int step = Utf8StepOf(uint8_t(text[i]));
        cols += step == 1 ? 1 : 2;
        for (int k = 0; k < step && text[i]; ++k) ++i;
    }
    return cols;
}

}  // namespace

void WinGame::LoadBarPictures(const char* skin) {
    char path[96];
    auto skinPicture = [&](TcbImage& pic, const char* name) {
        std::snprintf(path, sizeof path, "menu/main/%s/%s", skin, name);
        if (pic.Load(path) != 0) pic.Release();
    };
    skinPicture(moon_picture, "moon.tcb");
    skinPicture(hotkey_bar_picture, "f1_f10.tcb");
    skinPicture(chat_picture, "chat.tcb");
    skinPicture(channel_frame, "channelframe.tcb");
    if (channel_sel_image.Load("menu/main/channel_sel.tcb") != 0) channel_sel_image.Release();
    if (select_ring2.Load("menu/share/select2.tcb") != 0) select_ring2.Release();
    if (freeze_anim.Load("menu/main/freeze.tca") != 0) freeze_anim.Release();
    if (magic_sel_anim.Load("menu/share/magicsel.tca") != 0) magic_sel_anim.Release();
    const char* corners[4] = {"menu/main/map/b_l_t.tcb", "menu/main/map/b_r_t.tcb", "menu/main/map/b_l_b.tcb",
                              "menu/main/map/b_r_b.tcb"};
    for (int k = 0; k < 4; ++k)
        if (minimap_corners[k].Load(corners[k]) != 0) minimap_corners[k].Release();
}

void WinGame::StepBarSlides() {
    bool popupMoved = false;
    if (popup_showing) {
        popup_offset -= kPopupStep;
        if (popup_offset <= 0) {
            popup_offset = 0;
            popup_showing = 0;
            popup_open = 1;
            redraw = 1;
        }
        popupMoved = true;
    } else if (popup_hiding) {
        popup_offset += kPopupStep;
        if (popup_offset >= kPopupHidden) {
            popup_offset = kPopupHidden;
            popup_hiding = 0;
            popup_open = 0;
            redraw = 1;
        }
        popupMoved = true;
    }
    const int count = main_bar_count < 0 ? 0 : (main_bar_count > kMainBarButtons ? kMainBarButtons : main_bar_count);
    if (popupMoved) {
        for (int i = count - kPopupButtons < 0 ? 0 : count - kPopupButtons; i < count; ++i) {
            if (PictureButton* b = main_bar_order[i]) {
                b->geom.y = main_bar_home_y[i] + popup_offset;
                b->geom.dirty = 1;
            }
        }
    }

    // The bar lowers or rises only while the pop-up part is closed.
    if (popup_open) return;
    int dir = 0;
    if (bar_lowering) {
        bar_drop += kBarDropStep;
        if (bar_drop >= kBarDropMax) {
            bar_drop = kBarDropMax;
            bar_lowering = 0;
            bar_lowered = 1;
            redraw = 1;
        }
        dir = 1;
    } else if (bar_raising) {
        bar_drop -= kBarDropStep;
        if (bar_drop <= 0) {
            bar_drop = 0;
            bar_raising = 0;
            bar_lowered = 0;
            redraw = 1;
        }
        dir = -1;
    }
    if (dir == 0) return;
    for (int i = 0; i < count; ++i) {
        if (PictureButton* b = main_bar_order[i]) {
            b->geom.y = main_bar_home_y[i] + bar_drop;
            b->geom.dirty = 1;
        }
    }
    const int small =
        bar_small_count < 0 ? 0 : (bar_small_count > kBarSmallButtons ? kBarSmallButtons : bar_small_count);
    for (int i = 0; i < small; ++i) {
        if (MenuButton* b = bar_small_buttons[i]) {
            b->geom.y = bar_small_home_y[i];
            b->geom.dirty = 1;
        }
    }
    if (chat_toggle_button) {
        chat_toggle_button->geom.y = chat_toggle_home_y;
        chat_toggle_button->geom.dirty = 1;
    }
    shortcut_bar.ShiftSlots(dir * kBarFollowerStep);
    if (g_gameHooks.shift_pet_bar) g_gameHooks.shift_pet_bar(dir * kBarFollowerStep);
}

void WinGame::StopBarSlides() {
    // The followers moved 3 pixels for every 4 the bar dropped: move them back.
    const int back = -(bar_drop / kBarDropStep) * kBarFollowerStep;
    if (back != 0) {
        shortcut_bar.ShiftSlots(back);
        if (g_gameHooks.shift_pet_bar) g_gameHooks.shift_pet_bar(back);
    }
    popup_showing = popup_hiding = popup_open = 0;
    popup_offset = kPopupHidden;
    bar_lowering = bar_raising = bar_lowered = 0;
    bar_drop = 0;
    if (bar_small_buttons[0] && bar_small_buttons[0] == bar_show_button.get())
        bar_small_buttons[0] = bar_hide_button.get();
    const int count = main_bar_count < 0 ? 0 : (main_bar_count > kMainBarButtons ? kMainBarButtons : main_bar_count);
    for (int i = 0; i < count; ++i) {
        if (PictureButton* b = main_bar_order[i]) {
            // Every button at its home place, as after a reset; the pop-up part
            // shows again only through its slide.
            b->geom.y = main_bar_home_y[i];
            b->geom.dirty = 1;
        }
    }
    for (int i = 0; i < bar_small_count && i < kBarSmallButtons; ++i) {
        if (MenuButton* b = bar_small_buttons[i]) {
            b->geom.y = bar_small_home_y[i];
            b->geom.dirty = 1;
        }
    }
    redraw = 1;
}

void WinGame::ToggleChannelList() {
    channel_list_open = channel_list_open ? 0 : 1;
    channel_list_dirty = 1;
    redraw = 1;
}

void WinGame::PickChannelEntry(int i) {
    if (i < 0 || i >= channel_entry_count || i >= kChannelCount) return;
    SelectChannelEntry(i);
    channel_list_open = 0;
    channel_selected = -1;
    channel_list_dirty = 1;
}

bool WinGame::OnChannelList(int x, int y) const {
    if (!channel_list_open) return false;
    // The frame's picture, or the rows' own width without it.
    constexpr int kFrameX = 23, kFrameY = 380, kRowsW = 56;
    const int right = channel_frame.HasPicture() ? kFrameX + channel_frame.w : kChannelListLeft + kRowsW;
    const int bottom = std::max(channel_frame.HasPicture() ? kFrameY + channel_frame.h : 0,
                                kChannelRowTop + kChannelRowHeight * std::min(channel_entry_count, kChannelCount));
    return x >= kChannelListLeft && x < right && y >= kFrameY && y < bottom;
}

int WinGame::ChannelRowAt(int x, int y) const {
    if (!OnChannelList(x, y) || y < kChannelRowTop) return -1;
    const int row = (y - kChannelRowTop) / kChannelRowHeight;
    return row < std::min(channel_entry_count, kChannelCount) ? row : -1;
}

void WinGame::PlaceChatToolbar() {
    MenuWindow* others = g_gameHooks.chat_toolbar ? g_gameHooks.chat_toolbar() : nullptr;
    if (!others) return;
    others->y = others_base_y;
    if (others->home_y == MenuWindow::kHomeUnset) others->home_y = others_base_y;
}

namespace {

// A text emote as its column shows it: cut short, ending in "...", before
// the next column. Returns its width.
int FitEmote(const char* text, char (&out)[EmotePanel::kTextSize + 4]) {
    return TextRenderer::FitWithEllipsis(g_hudText.label, text, kEmotePitchX - kEmoteGap, out, sizeof out);
}

}  // namespace

// The backing holds the listed emotes, not the whole grid. Its corner pictures
// are fainter than its fill: they stand wholly beyond the first letters and
// the widest last ones, the fill under every letter.
EmotePanel::Backing EmotePanel::TextBacking() const {
    static_assert(kBackingSquare == kSquare);
    const TextBlock b = ListedTextBlock();
    const int left = kEmoteX + kEmotePitchX * b.first_column - kEmoteMargin - kSquare;
    int right = kEmoteX + kEmotePitchX * b.first_column;
    for (int r = b.first_row; r <= b.last_row; ++r)
        for (int c = b.first_column; c <= b.last_column; ++c) {
            if (!panel_texts[r][c].shown) continue;
            char fitted[kTextSize + 4];
            right = std::max(right, kEmoteX + kEmotePitchX * c + FitEmote(panel_texts[r][c].text, fitted));
        }
    right += kEmoteMargin + kSquare;
    const int h = kEmotePitchY * (b.last_row - b.first_row + 1) + 16;
    return {left, 42 + kEmotePitchY * b.first_row, (right - left + kSquare - 1) / kSquare, (h + kSquare - 1) / kSquare};
}

void WinGame::DrawChatToolbarPanel(WCanvas* canvas) {
    const EmotePanel* others = g_gameHooks.emote_panel ? g_gameHooks.emote_panel() : nullptr;
    if (!canvas || !others || others->panel_mode == 0) return;
    const ViewOrigin v = CurrentViewOrigin();
    canvas->Change();
    if (others->panel_mode == 1) {
        using P = EmotePanel;
        if (g_emoteIcons) {
            for (int i = 0; i < P::kGridPlaces; ++i) {
                if (!g_emoteIcons->Icon(i)) continue;  // an icon without frames
                const int c = i % P::kGridColumns, r = i / P::kGridColumns;
                DrawHudFrame(canvas, *g_emoteIcons->icons[i], g_emoteIcons->frames[i],
                             v.x + P::kGridX + P::kGridCellW * c, v.y + P::kGridY + P::kGridCellH * r);
            }
        }
        // A rim in the colour of the shortcut rings round a dark backing.
        const int x0 = v.x + P::kGridX - P::kGridMargin, y0 = v.y + P::kGridY - P::kGridMargin;
        const int w = P::kGridW + 2 * P::kGridMargin, h = P::kGridH + 2 * P::kGridMargin;
        FillRect(canvas, x0, y0, w, kGridRim, kGridRimColour);
        FillRect(canvas, x0, y0 + h - kGridRim, w, kGridRim, kGridRimColour);
        FillRect(canvas, x0, y0, kGridRim, h, kGridRimColour);
        FillRect(canvas, x0 + w - kGridRim, y0, kGridRim, h, kGridRimColour);
        DrawBacking(canvas, minimap_corners, hud_bitmaps[1], x0, y0, (w + kSquare - 1) / kSquare,
                    (h + kSquare - 1) / kSquare, 3, kGridFillAlpha);
    } else if (others->panel_mode == 2) {
        for (int row = 0; row < EmotePanel::kTextRows; ++row) {
            for (int col = 0; col < EmotePanel::kTextColumns; ++col) {
                const EmotePanel::PanelText& t = others->panel_texts[row][col];
                if (!t.shown) continue;
                char text[EmotePanel::kTextSize + 4];
                FitEmote(t.text, text);
                ::DrawText(canvas, g_hudText.label, v.x + kEmoteX + kEmotePitchX * col,
                           v.y + kEmoteY + kEmotePitchY * row, text, kWhite, 0);
            }
        }
        if (g_roleAttr && g_roleAttr->vip_flag) {
            static constexpr char kVipText[] = "VIP字符颜色";
            static constexpr uint32_t kColours[7] = {0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF,
                                                     0xFF00FF, 0x00FFFF, 0xFFFFFF};
            ::DrawText(canvas, g_hudText.label, v.x + 381, v.y + 388, DisplayText(kVipText), 0xF3F90F, 0);
            const int cols = TextColumns(DisplayText(kVipText));
            for (int k = 0; k < 7; ++k) FillRect(canvas, v.x + 411 + 7 * cols + 23 * k, v.y + 388, 13, 13, kColours[k]);
            // The colour row stands low on the grid: the backing covers it all.
            DrawBacking(canvas, minimap_corners, hud_bitmaps[1], v.x + 20, v.y + 42, 44, 23, 3, kPanelFillAlpha);
        } else {
            const EmotePanel::Backing b = others->TextBacking();
            DrawBacking(canvas, minimap_corners, hud_bitmaps[1], v.x + b.x, v.y + b.y, b.cols, b.rows, 3,
                        kPanelFillAlpha);
        }
    }
}

void WinGame::DrawMainBar(WCanvas* canvas) {
    if (!canvas) return;
    const ViewOrigin v = CurrentViewOrigin();
    if (redraw || BarSlideRuns() || chat_notice)
        canvas->Change();
    else
        LowerUnlessAll(canvas);
    const int count = main_bar_count < 0 ? 0 : (main_bar_count > kMainBarButtons ? kMainBarButtons : main_bar_count);
    {
        DrawScope scope(canvas, draw_depth, dirty);
        const bool popupShows = popup_open || popup_showing;
        for (int i = 0; i < count; ++i) {
            if (i >= kPopupFirstDrawn && !popupShows) continue;
            if (PictureButton* b = main_bar_order[i]) b->Draw(canvas, v.x, v.y, kButtonAlpha);
        }
        for (int i = 0; i < bar_small_count && i < kBarSmallButtons; ++i)
            if (MenuButton* b = bar_small_buttons[i]) b->Draw(canvas, v.x, v.y, kButtonAlpha);
    }
    chat_notice = 0;
    auto draw = [&](MenuButton* b) {
        if (b) b->Draw(canvas, v.x, v.y, kButtonAlpha);
    };
    draw(MinimapLiveButton());
    if (panel_toggle_a) {
        draw(main_bar_buttons_b[2].get());
        draw(main_bar_buttons_b[3].get());
    }
    draw(main_bar_small_buttons[0].get());
    draw(main_bar_extra_button);
    DrawHudPicture(canvas, moon_picture, v.x + 643, v.y + 68);
    if (channel_state_flag && chat_box && chat_box->scrolled_back) draw(chat_toggle_button);
}

void WinGame::DrawChannelList(WCanvas* canvas) {
    if (!canvas || !channel_list_open) return;
    const ViewOrigin v = CurrentViewOrigin();
    if (channel_list_dirty) canvas->Change();
    // The row under the pointer is lit and marked; the current channel's row
    // reads in the lit colour too.
    for (int i = 0; i < channel_entry_count && i < kChannelCount; ++i) {
        const int y = kChannelRowTop + kChannelRowHeight * i;
        const bool lit = i == channel_selected || i == ClampChannel(channel);
        DrawPlainText(canvas, g_hudText.plain, v.x + 26, v.y + y, channel_entries[i].label, lit ? 0xEFEA67 : 0x8CA5F8);
        if (i == channel_selected) DrawHudPicture(canvas, channel_sel_image, v.x + kChannelListLeft, v.y + y);
    }
    DrawHudPicture(canvas, channel_frame, v.x + 23, v.y + 380);
}

namespace {

// All that the chat box's lines look like: the box's text (counted by its
// change flag), its place, panes and scroll, its font and the emotes' turn
// (the separator's blink while scrolled back). A frame with the same key
// keeps the lines drawn the last frame (see WCanvas::Part).
uint64_t ChatPaneKey(const ChatBox& box, int dx, int dy) {
    // Every change to the box raises its flag until the frame has drawn it.
    static uint64_t changes = 0;
    changes += box.changed;
    uint64_t k = 0x43484154ull;
    const auto mix = [&k](uint64_t v) { k = KeptDraw::Mix(k, v); };
    mix(changes);
    for (const int v :
         {dx, dy, box.geom.x, box.geom.y, box.geom.w, box.geom.h, box.view, box.back_view, box.shown_rows,
          box.back_rows, box.gap_rows, box.page_rows, box.shadow, box.line_h, int(box.scrolled_back),
          int(box.default_colour), box.ring.cur, box.ring.line_count, box.scrolled_back ? g_chatBlinkCounter : -1})
        mix(uint64_t(uint32_t(v)));
    mix(reinterpret_cast<uintptr_t>(box.font));
    if (const EmoteIconSet* icons = box.emotes ? box.emotes : g_emoteIcons) {
        mix(reinterpret_cast<uintptr_t>(icons));
        for (const int32_t f : icons->frames) mix(uint64_t(uint32_t(f)));
    }
    return k;
}

}  // namespace

void WinGame::DrawChatArea(WCanvas* canvas) {
    if (!canvas) return;
    const ViewOrigin v = CurrentViewOrigin();
    auto baseFlag = [&] {
        if (redraw || BarSlideRuns())
            canvas->Change();
        else
            LowerUnlessAll(canvas);
    };
    baseFlag();
    if (channel_state_flag && chat_box) {
        if (chat_box->changed) canvas->Change();
        chat_box->geom.y = chat_box_home_y;
        chat_box->geom.dirty = 1;
        // The chat's lines belong on the dark backing drawn under them (below),
        // above the channel bar.
        const ChatBox& box = *chat_box;
        const int top = v.y + box.geom.y + (box.scrolled_back ? 0 : kSquare * (box.back_rows + box.gap_rows) + 15);
        const int bottom = std::min(v.y + box.geom.y + kSquare * (box.back_rows + box.gap_rows) + 15 +
                                        kSquare * std::max(box.shown_rows + 2, 0),
                                    v.y + kScreenH - chat_picture.h - hotkey_bar_picture.h);
        const TextHolderScope pane(v.x + box.geom.x - 5, top, (box.geom.w / kSquare + 1) * kSquare + 2, bottom - top,
                                   "chat pane");
        const WCanvas::Part part(canvas, reinterpret_cast<uintptr_t>(chat_box.get()), ChatPaneKey(box, v.x, v.y));
        if (!part.Skip()) chat_box->Draw(canvas, v.x, v.y);
        chat_box->changed = 0;
    }
    if (g_emoteIcons) g_emoteIcons->Tick();
    if (chat_input) {
        chat_input->geom.y = chat_input_home_y;
        chat_input->Draw(canvas, v.x, v.y);
    }
    if (channel_list_dirty) canvas->Change();
    const uint64_t at = uint64_t(uint32_t(v.x)) << 32 | uint32_t(v.y);
    // The channel's name and the chat bar's picture, kept while they and the view stay.
    uint64_t key = KeptDraw::MixText(KeptDraw::Mix(0x4348414EULL, at), channel_label, sizeof channel_label);
    key = KeptDraw::MixFont(key, g_hudText.plain);
    key = KeptDraw::MixPicture(KeptDraw::MixPicture(key, chat_picture), hotkey_bar_picture);
    if (const KeptDraw kept(canvas, &channel_label, key, chat_bar_memo, true, KeptDraw::Signs::kAll); !kept.Skip()) {
        DrawPlainText(canvas, g_hudText.plain, v.x + 1, v.y + 539, channel_label, kWhite);
        baseFlag();
        DrawHudPicture(canvas, chat_picture, v.x, v.y + kScreenH - chat_picture.h - hotkey_bar_picture.h);
    }
    channel_list_dirty = 0;
    baseFlag();
    if (text_box) text_box->Draw(canvas, v.x, v.y, -1);

    if (!channel_state_flag || !chat_box) return;
    const ChatBox& box = *chat_box;
    const int cols = box.geom.w / kSquare + 1;
    const int n = box.shown_rows, a = box.back_rows, b = box.gap_rows;
    // The translucent backings under the lines, kept while the box's place and
    // rows stay.
    key = KeptDraw::Mix(0x4241434BULL, at);
    for (const int f : {box.geom.x, box.geom.y, box.geom.w, n, a, b, int(box.scrolled_back), chat_shown_rows})
        key = KeptDraw::Mix(key, uint64_t(uint32_t(f)));
    for (const TcbImage& corner : minimap_corners) key = KeptDraw::MixPicture(key, corner);
    key = KeptDraw::MixBitmap(key, hud_bitmaps[1]);
    // (Held to the end: the backings drawn below belong to it.)
    const KeptDraw kept(canvas, &chat_backing_memo, key, chat_backing_memo, true, KeptDraw::Signs::kAll);
    if (kept.Skip()) return;
    if (chat_shown_rows >= 1 && n >= -1)
        DrawBacking(canvas, minimap_corners, hud_bitmaps[1], v.x + box.geom.x - 3,
                    v.y + box.geom.y + kSquare * (a + b) + 15, cols, n + 2, 0, kChatFillAlpha);
    if (box.scrolled_back)
        DrawBacking(canvas, minimap_corners, hud_bitmaps[1], v.x + box.geom.x - 5, v.y + box.geom.y, cols, a + 1, 0,
                    kChatFillAlpha);
}

void WinGame::DrawHotkeyBar(WCanvas* canvas) {
    if (!canvas) return;
    const ViewOrigin v = CurrentViewOrigin();
    SkillBook* skills = g_gameHooks.skill_book ? g_gameHooks.skill_book() : nullptr;
    if (skills) skills->TickCooldowns();
    if (redraw == 1) shortcut_bar.dirty = 1;
    // The bar and its keys drawn anew only when what they show may have
    // changed (see KeptDraw); a casting ring turns every frame.
    const int page = bound_number < 0 ? 0 : (bound_number >= kHotkeyPages ? kHotkeyPages - 1 : bound_number);
    uint64_t key = KeptDraw::Mix(uint64_t(uint32_t(v.x)) | uint64_t(uint32_t(v.y)) << 32, uint64_t(page));
    for (const int f : {redraw, shortcut_bar.dirty, shortcut_bar.hovered, int(g_checkMap), hotkey_selected,
                        int(chat_first), int(skills != nullptr), int(item_bag != nullptr)})
        key = KeptDraw::Mix(key, uint64_t(uint32_t(f)));
    if (const KeptDraw kept(canvas, &shortcut_bar, key, hotkey_bar_memo, !casting_shown); !kept.Skip())
        DrawHotkeyKeys(canvas, v, page, skills);
    if (redraw || BarSlideRuns())
        canvas->Change();
    else
        LowerUnlessAll(canvas);
    DrawHudPicture(canvas, hotkey_bar_picture, v.x, v.y + kScreenH - hotkey_bar_picture.h);
}

void WinGame::DrawHotkeyKeys(WCanvas* canvas, const ViewOrigin& v, int page, SkillBook* skills) {
    shortcut_bar.Draw(canvas);

    canvas->Change();
    char text[16];
    std::snprintf(text, sizeof text, "%d", page + 1);
    ::DrawText(canvas, g_hudText.label_bold, v.x + 359, v.y + 575, text, kWhite, 0);

    if (!g_checkMap && skills) {
        hud_bars::LazyNow now;
        for (int k = 0; k < kHotkeysPerPage; ++k) {
            const int s = page * kHotkeysPerPage + k;
            SkillBook::KeySlot& slot = skills->key_slots[s];
            const int x = v.x + 35 * k + 2, y = v.y + 564;
            const int u = k == kHotkeysPerPage - 1 ? 7 : 0;
            char label[8];
            std::snprintf(label, sizeof label, "F%d", k + 1);
            auto drawLabel = [&] {
                ::DrawText(canvas, g_hudText.label, x - u + 19, v.y + 583, label, 0x00FF00, 0);
                ::DrawText(canvas, g_hudText.label, x - u + 20, v.y + 584, label, kBlack, 0);
            };
            auto drawCount = [&](int value, int tx, int ty, uint32_t colour) {
                std::snprintf(text, sizeof text, "%d", value);
                ::DrawText(canvas, g_hudText.label, tx, ty, text, colour, 0);
                ::DrawText(canvas, g_hudText.label, tx + 1, ty + 1, text, kBlack, 0);
            };

            if (casting_shown && casting_slot == s && casting_ready) {
                if (slot.ready < 1) {
                    casting_shown = 0;
                    casting_slot = -1;
                } else {
                    const int frames = magic_sel_anim.count;
                    if (++g_castingTick >= 3 * frames) g_castingTick = 0;
                    DrawHudFrame(canvas, magic_sel_anim, g_castingTick / 3, x - 2, v.y + 562);
                }
            }

            if (slot.item_icon > 0) {
                drawLabel();
                if (slot.item_count > 1) drawCount(slot.item_count, x, v.y + 559, kWhite);
                TcbImage* icon = LoadItemIcon(slot.item_icon);  // loaded on first use, then kept
                if (item_bag && item_bag->HasCooldown(slot.pos)) {
                    const hud_bars::ItemClock clock =
                        hud_bars::ItemClockAt(now(), item_bag->GetCooldownStart(slot.pos),
                                              uint32_t(item_bag->GetCooldown(slot.pos)), freeze_anim.count);
                    if (clock.seconds != 0) drawCount(clock.seconds, x + 19, v.y + 565, kWhite);
                    DrawHudFrame(canvas, freeze_anim, clock.frame, x, v.y + 565, 230, 3);
                }
                if (icon) DrawHudPicture(canvas, *icon, x + 15, v.y + 579);
                continue;
            }

            if (slot.id < 1 || slot.pos < 1) continue;
            const SkillBook::SkillEntry* skill = hud_bars::FindKeySkill(*skills, slot.id, slot.pos);
            if (!skill) {
                // The skill is gone: empty the slot, tell the server, unbind the key.
                slot.id = 0;
                slot.pos = 0;
                char line[32];
                const int len = std::snprintf(line, sizeof line, "key %d 0\r\n", s + 1);
                SendLine(line, len);
                g_gameHooks.SetKeyBinding(s + 1, "0");
                continue;
            }
            const hud_bars::SkillClock clock =
                hud_bars::SkillClockAt(now, skill->cd_total, uint32_t(std::max(skill->cd_tail, 0)), skill->cd_end);
            if (clock.phase != hud_bars::SkillClock::kNone) {
                const uint32_t colour = clock.phase == hud_bars::SkillClock::kLead ? kWhite : 0xFF0000;
                drawCount(clock.seconds, x + 1, v.y + 565, colour);
                drawLabel();
                DrawHudFrame(canvas, freeze_anim, clock.frame, x, y);
            } else {
                drawLabel();
            }
            if (skill_icon_picture)
                if (TcbImage* icon = skill_icon_picture(skill->icon - 1)) DrawHudPicture(canvas, *icon, x, y);
            if (s + 1 == hotkey_selected)
                DrawCellHover(canvas, select_ring2, x + kCellIconSize / 2, y + kCellIconSize / 2);
        }
    }
}

MenuButton* WinGame::MinimapLiveButton() const {
    // The hide button while the minimap shows translucent, else the one that steps it.
    return main_bar_buttons_b[panel_toggle_a && panel_toggle_b ? 1 : 0].get();
}

void WinGame::DrawAttackModeButton(WCanvas* canvas) {
    if (!canvas) return;
    if (popup_flag)
        canvas->Change();
    else if (!canvas->all_change)
        canvas->change = 0;
    if (panel_toggle_a && attack_mode >= 0 && attack_mode < kAttackModes)
        if (MenuButton* b = main_bar_buttons_c[attack_mode].get()) {
            const ViewOrigin v = CurrentViewOrigin();
            b->Draw(canvas, v.x, v.y, MenuButton::kAbsoluteAlpha);
        }
    popup_flag = 0;
    if (!canvas->all_change) canvas->change = 0;
}

void WinGame::DrawBookNotice(WCanvas* canvas) {
    if (!canvas || !book_notice || !book_notice_anim || book_notice_anim->count <= 0) return;
    if (++book_notice_tick >= 4) {
        book_notice_tick = 0;
        if (++book_notice_frame >= book_notice_anim->count) book_notice_frame = 0;
    }
    const FrameSprite* frame = book_notice_anim->Frame(book_notice_frame);
    if (!frame) return;
    const uint8_t saved = canvas->change;
    canvas->Change();
    const ViewOrigin v = CurrentViewOrigin();
    canvas->SetPos(v.x + book_notice_x, v.y + book_notice_y);
    canvas->Draw(*frame);
    canvas->change = saved;
}

void WinGame::DrawPopupMenus(WCanvas* canvas) {
    if (!canvas) return;
    const ViewOrigin v = CurrentViewOrigin();
    const uint8_t saved = canvas->change;
    canvas->Change();
    static constexpr int kOrder[] = {kTargetMenu, kMemberMenu, kLootModeMenu, kLootTypeMenu, kSelfMenu, kLinkMenu};
    const auto draw = [&](PopupMenu* m) {
        if (m && m->IsOpen()) m->Draw(canvas, m->frame_set == 2 ? g_hudText.wrapped : g_hudText.label, v.x, v.y);
    };
    for (int slot : kOrder) draw(popup_menus[slot].get());
    draw(main_popup.get());
    // The windows' own menus (the friend list's, the guild page's, a pet
    // row's) are drawn here too, before any window, so that a menu stands in
    // front of every window, the one it came from and any it opened; newest
    // first, as the pointer reaches them.
    for (auto it = g_popupMenus.rbegin(); it != g_popupMenus.rend(); ++it) {
        PopupMenu* m = *it;
        if (!m || !m->owner || m->owner == popup_host.get() || !m->owner->IsShown()) continue;
        draw(m);
    }
    canvas->change = saved;
}
