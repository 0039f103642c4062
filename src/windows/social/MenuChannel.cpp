#include "windows/social/MenuChannel.h"

#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "scene/HudCommon.h"
#include "scene/PersonPaint.h"
#include "scene/WinGame.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/TextDraw.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {

constexpr int kCentreH = 550;
constexpr int kLabelDx = 23;
constexpr int kRowChannels[MenuChannel::kRows] = {6, 1, 8, 3, 5, 4, 7, 2};

// The border takes the game's nine frame pictures (those of the speech bubble:
// 0 fill, 1..4 the corners from top-left clockwise, 5 top, 6 bottom, 7 left,
// 8 right) in the order of a tiled frame; missing ones are skipped.
void GameFramePieces(const TcbImage* out[kFramePieceCount]) {
    static constexpr int kFromBubble[kFramePieceCount] = {1, 5, 2, 7, 0, 8, 4, 6, 3};
    for (int k = 0; k < kFramePieceCount; ++k) out[k] = g_personPaint.text_frame[kFromBubble[k]].get();
}

}  // namespace

MenuChannel::MenuChannel(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    {
        PackScope own("menu/channel.dat");
        on_picture = std::make_unique<MenuButton>(this, 0, 0, 0, 0);
        on_picture->LoadImage("menu/channel/yes.tca");
        off_picture = std::make_unique<MenuButton>(this, 0, 0, 0, 0);
        off_picture->LoadImage("menu/channel/no.tca");
        on_picture->translucent = off_picture->translucent = 1;
    }
    // Its size from the start: the first showing is placed by it.
    this->w = kFrameW;
    this->h = kFrameH;
    Open(0);
}

MenuChannel::~MenuChannel() { ForgetWindow(this, nullptr, 0); }

int MenuChannel::Open(int) {
    SetShownFlag(false);
    SetPos((kScreenW - w) / 2, (kCentreH - h) / 2);
    for (int& s : channel_states) s = 0;
    states_from_server = false;
    return 1;
}

void MenuChannel::SetChannelState(int row, int state) {
    row = row < 0 ? 0 : row >= kRows ? kRows - 1 : row;
    channel_states[row] = state;
    states_from_server = true;
    redraw = 1;
}

bool MenuChannel::RowOn(int row) const { return row >= 0 && row < kRows && channel_states[row] != 0; }

bool MenuChannel::AllChannelsOff() const {
    for (int r = 0; r < kRows; ++r)
        if (RowOn(r)) return false;
    return true;
}

int MenuChannel::RowOfChannel(int channel) {
    for (int r = 0; r < kRows; ++r)
        if (kRowChannels[r] == channel) return r;
    return -1;
}

int MenuChannel::OnLButtonDown(WPARAM, LPARAM lParam) {
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    const int pw = on_picture->geom.w, ph = on_picture->geom.h;
    for (int r = 0; r < kRows; ++r) {
        if (px < kRowX[r] || px > kRowX[r] + pw || py < kRowY[r] || py > kRowY[r] + ph) continue;
        // The click asks for the other state.
        if (g_game && g_game->channel_words[r])
            SendFormatted("set %s %d%c%c", g_game->channel_words[r], RowOn(r) ? 0 : 1, 13, 10);
        break;
    }
    g_dragWindow = this;
    return 0;
}

int MenuChannel::OnLButtonUp(WPARAM, LPARAM) { return 0; }

int MenuChannel::OnMouseMove(WPARAM, LPARAM) {
    LeaveCursorUnlessBusy();
    return 0;
}

int MenuChannel::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 0;
}

void MenuChannel::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    for (int r = 0; r < kRows; ++r) {
        MenuButton& picture = RowOn(r) ? *on_picture : *off_picture;
        picture.SetPos(kRowX[r], kRowY[r]);
        picture.Draw(canvas, ox, oy, MenuButton::kAbsoluteAlpha);
        if (g_game)
            DrawText(canvas, g_hudText.label, ox + kRowX[r] + kLabelDx, oy + kRowY[r], g_game->channel_names[r],
                     0xFFFFFF, 0);
    }
    int fw = kFrameW, fh = kFrameH;
    const TcbImage* frame[kFramePieceCount];
    GameFramePieces(frame);
    DrawTiledFrame(*canvas, ox, oy, fw, fh, frame);
    w = fw;
    h = fh;
    redraw = 0;
}
