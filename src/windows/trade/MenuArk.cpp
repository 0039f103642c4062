#include "windows/trade/MenuArk.h"

#include <cstdio>
#include <cstring>

#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "platform/Clock.h"
#include "scene/GameCursor.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/WinGame.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {

constexpr const char* kBoxPrefix[MenuArk::kBoxKinds] = {"menu/ark/rosewood/", "menu/ark/bronze/",
                                                        "menu/ark/purplegold/"};
constexpr int kPlayTip = 1638, kWrongKeyLine = 1641;
constexpr int kHeldItemMode = 16;
constexpr int kOpenFrame = 5;
constexpr uint32_t kFrameStepMs = 500;
constexpr int kFadeStep = 5;
constexpr int kLastLight = 2;
constexpr int kFlameOrigin = 120;
constexpr int kPlayX = 58, kPlayY = 59;
constexpr int kShowX = 270, kShowY = 95, kBuildX = 290, kBuildY = 195;
constexpr int kFlameTickWrap = 9999;

}  // namespace

MenuArk::MenuArk(HINSTANCE, int x, int y, int w, int h) : PrizeRingWindow(x, y, w, h, "openbox ? %x#%c%c") {
    {
        PackScope pack("menu/ark.dat");
        char path[64];
        for (int k = 0; k < kBoxKinds; ++k)
            for (int i = 0; i < kBoxImages; ++i) {
                std::snprintf(path, sizeof path, "%s%d.tcb", kBoxPrefix[k], i + 1);
                box_images[k][i].Load(path);
            }
        ring_back.Load("menu/ark/PlayBack.tcb");
        for (int i = 0; i < 3; ++i) {
            std::snprintf(path, sizeof path, "menu/ark/light/%d.tcb", i + 1);
            lights[i].Load(path);
        }
        red_fire.Load("menu/ark/redfire.tca");
        blue_fire.Load("menu/ark/bluefire.tca");
        sel.Load("menu/ark/sel.tca");
        play_button = MakeButton(this, 0, 0, "menu/ark/btnPlay.tca", 0, kPlayTip, [this] {
            if (!spinning && HoldsPrize()) SendFormatted("openbox%c%c", 13, 10);
        });
    }
    this->w = kBoxW;
    this->h = kBoxH;
    SetPos(kBuildX, kBuildY);
    Open(0);
}

MenuArk::~MenuArk() = default;

void MenuArk::CloseBox() {
    box_state = 1;
    box_frame = 1;
    light_index = 0;
    light_fade = 0;
    ResetFlames();
}

int MenuArk::Open(int arg) {
    // The bag is emptied with the game: nothing held is worth replaying.
    PrizeRingWindow::Open(arg);
    phase = 2;
    CloseBox();
    return 0;
}

void MenuArk::Show(bool flag) {
    if (flag) {
        spinning = 0;
        result = 0;
        CloseBox();
        ClearCells();
        w = kBoxW;
        h = kBoxH;
        SetPos(kShowX, kShowY);
        DropHeld();
    }
    GameWindow::Show(flag);
}

bool MenuArk::IsBoxItem(const char* name) {
    if (!name) return false;
    for (int i = 0; i < 4; ++i)
        if (name[i] == 0) return false;
    return std::strcmp(name + 4, "Box") == 0;
}

bool MenuArk::TakesBoxItem(const char* name) {
    MenuArk* ark = g_game && g_game->windows ? g_game->windows->ark.get() : nullptr;
    return ark && ark->IsShown() && !ark->spinning && IsBoxItem(name);
}

// ---- records ----

void MenuArk::OnArkMessage(RecordView p) {
    if (p.Empty()) return;
    switch (p.U8(0)) {
        case 0: Show(false); return;
        case 1: {
            const int kind = int(p.U8(1)) - 1;
            // A kind outside the three boxes (or the ring) is refused: it would
            // pick no box pictures.
            if (kind < 0 || kind > kRingPhase) return;
            phase = kind;
            box_id = p.I32(2);
            Show(true);
            spin_finished = 0;
            if (play_button) play_button->state = MenuButton::kNormal;
            return;
        }
        case 2: AddPrize(p); return;
        case 3: SetPrizeDesc(p); return;
        case 4: StartSpin(); return;
        case 5: SetResult(p.U8(1)); return;
        default: return;
    }
}

// ---- the box ----

bool MenuArk::CanOpenWithHeldItem() {
    GameCursor* cursor = Cursor();
    if (!cursor || cursor->mode != kHeldItemMode) return false;
    cursor->SetMode(0);
    const ItemBag* bag = g_game ? g_game->item_bag.get() : nullptr;
    const int icon = bag ? bag->GetIconId(bag->picked_slot) : -1;
    if (phase >= 0 && phase < kBoxKinds && icon == kKeyIcon[phase]) return true;
    if (g_game && g_game->notice_banner) g_game->notice_banner->Show(GetTextLine(kWrongKeyLine));
    return false;
}

void MenuArk::StartFlame(Flame& f) {
    f.colour = random() % 2;
    f.x = random() % 124;
    f.y = random() % 54;
    f.vx = random() % 3 - 1;
    f.ax = f.vx == 1 ? -1 : f.vx == -1 ? 1 : 0;
    f.vy = random() % 2 - 2;
    f.amplitude = 3;
    f.life = random() % 32 + 32;
    f.remaining = random() % f.life;
}

void MenuArk::ResetFlames() {
    for (Flame& f : flames) StartFlame(f);
}

void MenuArk::UpdateFlames() {
    flame_tick = flame_tick >= kFlameTickWrap ? 0 : flame_tick + 1;
    for (Flame& f : flames) {
        --f.remaining;
        if (flame_tick % 5 == 0) {
            f.vx += f.ax;
            if (f.amplitude > 0 && (f.vx >= f.amplitude || f.vx <= -f.amplitude)) {
                f.ax = -f.ax;
                if (--f.amplitude <= 0) {
                    f.amplitude = 0;
                    f.ax = 0;
                }
                f.vx = f.ax > 0 ? -f.amplitude : f.amplitude;
            }
            --f.remaining;
        }
        f.x += f.vx;
        f.y += f.vy;
        if (flame_tick % 3 == 0) f.x += f.vx;
        f.y += f.vy;
        if (f.remaining <= 0) StartFlame(f);
    }
}

void MenuArk::EnterRing() {
    phase = kRingPhase;
    SizeAndCentre(*this, ring_back);
    if (play_button) play_button->SetPos(kPlayX, kPlayY);
    PlaceCloseButton();
    redraw = 1;
}

void MenuArk::StepOpening(uint32_t now) {
    if (phase < 0 || phase >= kBoxKinds || box_state != 0) return;
    if (now - last_change > kFrameStepMs && box_frame < kOpenFrame) {
        ++box_frame;
        last_change = now;
    }
    if (box_frame < kOpenFrame) return;
    UpdateFlames();
    if (light_index >= kLastLight) {
        EnterRing();
        return;
    }
    light_fade += kFadeStep;
    if (light_fade > 255) {
        ++light_index;
        light_fade = 0;
        last_change = now;
    }
}

// ---- drawing ----

void MenuArk::DrawOpening(WCanvas* canvas, int ox, int oy) {
    const int kind = phase;
    if (box_state != 0) {
        DrawPicture(canvas, box_images[kind][0], ox, oy);
        return;
    }
    const int fade = light_fade, light = light_index;
    StepOpening(timeGetTime());
    if (phase == kRingPhase) {
        DrawPicture(canvas, lights[kLastLight], ox, oy);
        return;
    }
    if (box_frame >= kOpenFrame) {
        for (const Flame& f : flames) {
            TcaAnimation& fire = f.colour == 0 ? red_fire : blue_fire;
            DrawHudFrame(canvas, fire, f.colour == 0 ? 1 : 2, ox + kFlameOrigin + f.x, oy + kFlameOrigin + f.y);
        }
        if (light_index != light) {
            DrawPicture(canvas, lights[light_index], ox, oy);
        } else {
            DrawPicture(canvas, lights[light], ox, oy, 255 - fade);
            DrawPicture(canvas, lights[light + 1], ox, oy, fade);
        }
    }
    const int image = box_frame < kBoxImages ? box_frame : kBoxImages - 1;
    DrawPicture(canvas, box_images[kind][image], ox, oy);
}

void MenuArk::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    if (phase >= 0 && phase < kBoxKinds) {
        DrawOpening(canvas, ox, oy);
    } else if (phase == kRingPhase) {
        StepSpin(timeGetTime());
        DrawRing(canvas, ox, oy);
        DrawPicture(canvas, ring_back, ox, oy);
    }
    redraw = 0;
}

// ---- input ----

bool MenuArk::HitTest(int px, int py) {
    if (phase == kRingPhase) return GameWindow::HitTest(px, py);
    const int bx = x + kBoxShiftX, by = y + kBoxShiftY;
    return px >= bx && px <= bx + w && py >= by && py <= by + h;
}

int MenuArk::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (phase == kRingPhase) return RingLButtonDown(rx, ry, wParam, lParam);
    const int bx = rx - kBoxShiftX, by = ry - kBoxShiftY;
    if (box_state == 1 && bx >= 0 && bx <= kBoxW && by >= 0 && by <= kBoxH && CanOpenWithHeldItem()) {
        const ItemBag* bag = g_game ? g_game->item_bag.get() : nullptr;
        const int32_t key = bag ? bag->GetId(bag->picked_slot) : 0;
        box_state = 0;
        last_change = 0;
        SendFormatted("openbox %x# %x#%c%c", unsigned(key), unsigned(box_id), 13, 10);
    }
    return 1;
}

int MenuArk::OnLButtonUp(WPARAM, LPARAM) { return 0; }

int MenuArk::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (phase != kRingPhase) {
        LeaveCursorUnlessBusy();
        return 1;
    }
    return RingMouseMove(PointX(lParam) - x, PointY(lParam) - y, wParam, lParam);
}

int MenuArk::OnRButtonDown(WPARAM, LPARAM) {
    if (box_state == 1 || (result && !hold) || !HoldsPrize()) Show(false);
    return 1;
}

int MenuArk::OnKeyDown(int, LPARAM) { return 1; }
