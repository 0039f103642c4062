#include "windows/info/MenuProgress.h"

#include <cstring>

#include "core/Charset.h"
#include "core/DisplayText.h"
#include "engine/WCanvas.h"
#include "platform/Clock.h"
#include "scene/HudCommon.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/GameScreen.h"
#include "ui/NoticeBanner.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {

constexpr int kHomeY = 480;
constexpr int kBallBack = 5, kBallEnd = 95;
constexpr int kLabelX = 20, kLabelY = 6;

}  // namespace

MenuProgress::MenuProgress(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/progress.dat");
    back.Load("menu/progress/back.tcb");
    bar.Load("menu/progress/bar.tcb");
    ball.Load("menu/progress/ball.tca");
    succeed.Load("menu/progress/succeed.tca");
    fail.Load("menu/progress/fail.tca");
    SizeFromFrame(back, 144, 24);
    SetPos((kScreenW - this->w) / 2, kHomeY);
    Reset();
}

MenuProgress::~MenuProgress() = default;

void MenuProgress::Reset() {
    state = kIdle;
    start_time = duration = 0;
    std::memset(label, 0, sizeof label);
}

int MenuProgress::Open(int) {
    SetShownFlag(false);
    Reset();
    return 0;
}

void MenuProgress::Show(bool flag) {
    // Not on the window stack: the flag alone.
    SetShownFlag(flag);
    if (!flag) Reset();
    redraw = 1;
}

void MenuProgress::ApplyRecord(RecordView record) {
    switch (record.U8(2)) {
        case 0: {
            Reset();
            state = kRunning;
            start_time = timeGetTime();
            const uint32_t seconds = record.U16(3);
            duration = seconds ? seconds * 1000u : 1000u;
            // Converted whole before it is cut, so that a pair is never split.
            char text[256];
            record.CopyText(5, text);
            GbkToDisplayInPlace(text);
            CopyText(text, label);
            Show(true);
            if (g_game && g_game->in_team && g_roleAttr) g_roleAttr->follow_id = 0;
            return;
        }
        case 1:
            if (record.U8(3) == 1)
                state = kSucceeded;
            else if (record.U8(3) == 0)
                state = kFailed;
            return;
        case 255: Show(false); return;
        default: return;
    }
}

int MenuProgress::Filled(uint32_t now) const {
    if (duration == 0) return kBarLength;
    const uint64_t f = uint64_t(kBarLength) * uint32_t(now - start_time) / duration;
    return f > uint64_t(kBarLength) ? kBarLength : int(f);
}

void MenuProgress::GiveUpLate(uint32_t now) {
    if (state != kRunning || TimeDiff(now, start_time) < int64_t(duration) + kResultGraceMs) return;
    if (g_game && g_game->notice_banner) g_game->notice_banner->Show(DisplayText(kNoResultText));
    Show(false);
}

void MenuProgress::Draw(WCanvas* canvas) {
    GiveUpLate(timeGetTime());
    if (state == kIdle) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    const int ballFrame = ball_counter / 4;
    ball_counter = (ball_counter + 1) % 8;
    if (state == kRunning) {
        const int filled = Filled(timeGetTime());
        if (!canvas) return;
        DrawHudFrame(canvas, ball, ballFrame, ox + kBarX + filled - kBallBack, oy + kBarY);
        DrawLabel(canvas, ox + kLabelX, oy + kLabelY, label, 0xFFFFFF);
        for (int i = 0; i < filled; ++i) DrawPicture(canvas, bar, ox + kBarX + i, oy + kBarY);
        DrawPicture(canvas, back, ox, oy);
        return;
    }
    int& counter = state == kSucceeded ? success_counter : failure_counter;
    if (canvas) {
        DrawHudFrame(canvas, ball, ballFrame, ox + kBarX + kBallEnd, oy + kBarY);
        DrawLabel(canvas, ox + kLabelX, oy + kLabelY, label, 0xFFFFFF);
        DrawHudFrame(canvas, state == kSucceeded ? succeed : fail, counter / 8, ox, oy);
    }
    if (++counter >= kResultFrames) {
        counter = 0;
        Show(false);
    }
}
