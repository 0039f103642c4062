#include "windows/trade/MenuArkRing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/InputState.h"
#include "platform/Clock.h"
#include "scene/DescSubject.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/ItemIcons.h"
#include "scene/WinGame.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/TcbImage.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {

constexpr int kSlowerStep = 5;
constexpr int kFasterStep = 20;
constexpr int kPlayAlpha = 140;
constexpr int kCloseInset = 4;  // the close button's gap to the top right corner
constexpr int kTranslucent = 128;
constexpr int kNameWrap = 40;
constexpr int kIconOffset = 15;
constexpr int kMarkOffset = 5;
constexpr int kTipAnchor = 30;

// Name colours of the qualities 0..4 (others white).
constexpr uint32_t kQualityColour[5] = {0xFFFFFF, 0x00FFFF, 0xFFFF00, 0xF076FC, 0x00FF00};
uint32_t QualityColour(uint8_t quality) { return quality < 5 ? kQualityColour[quality] : 0xFFFFFF; }

void ApplyToBag(RecordView rec) {
    if (g_game && g_game->item_bag) g_game->item_bag->OnItemRecord(rec);
}

}  // namespace

void LoadOwnItemIcon(TcbImage& image, int icon) {
    PackScope pack("item.dat");
    char path[32];
    std::snprintf(path, sizeof path, "item/bag/%04d.tcb", icon);
    if (image.Load(path) == 0 && image.HasPicture()) return;
    if (image.Load(kItemIconFallbackPath) != 0) image.Release();
}

void SizeAndCentre(MenuWindow& window, const TcbImage& back) {
    if (back.HasPicture()) {
        window.w = back.w;
        window.h = back.h;
    }
    window.SetPos((800 - window.w) / 2, (600 - window.h) / 2);
}

bool PrizeRingWindow::Cell::ShowsIcon() const { return icon && icon->HasPicture(); }

bool PrizeRingWindow::HoldsPrize() const {
    return std::any_of(std::begin(cells), std::end(cells), [](const Cell& c) { return c.tag != 0 || c.ShowsIcon(); });
}

PrizeRingWindow::PrizeRingWindow(int x, int y, int w, int h, const char* askFormat)
    : GameWindow(x, y, w, h), random([] { return std::rand(); }), ask_format_(askFormat) {
    held.reserve(kHeldRecords);
    // A right click closes the ring too, but nothing on it says so.
    PackScope share("menu/share.dat");
    // It closes as the right button does (each window knows when it may).
    close_button = MakeButton(this, 0, kCloseInset, "menu/share/close.tca", 0, 0, [this] { OnRButtonDown(0, 0); });
}

PrizeRingWindow::~PrizeRingWindow() {
    MenuButton* list[2] = {play_button.get(), close_button.get()};
    ForgetWindow(this, list, 2);
}

void PrizeRingWindow::PlaceCloseButton() {
    if (close_button) close_button->SetPos(w - close_button->geom.w - kCloseInset, kCloseInset);
}

// ---- records ----

void PrizeRingWindow::AddPrize(RecordView p) {
    const int start = ((random() % kCells) + kCells) % kCells;
    int at = start;
    for (int i = 0; i < kCells; ++i) {
        const int c = (start + i) % kCells;
        if (cells[c].tag == 0) {
            at = c;
            break;
        }
    }
    Cell& cell = cells[at];
    cell.tag = p.U8(1);
    cell.item_id = p.I32(2);
    cell.icon_number = p.I16(6);
    cell.value = p.I16(8);
    p.CopyBytes(10, cell.bytes, sizeof cell.bytes);
    CopyText(p.Text(14, kNameSize - 1), cell.name);
    GbkToDisplayInPlace(cell.name);
    cell.desc[0] = 0;
    if (!cell.icon) cell.icon = std::make_unique<TcbImage>();
    LoadOwnItemIcon(*cell.icon, uint16_t(cell.icon_number));
    redraw = 1;
}

void PrizeRingWindow::SetPrizeDesc(RecordView p) {
    const int32_t id = p.I32(1);
    for (Cell& c : cells) {
        if (c.item_id != id) continue;
        CopyText(p.Text(5), c.desc);
        GbkToDisplayInPlace(c.desc);
        return;
    }
}

int PrizeRingWindow::Open(int arg) {
    GameWindow::Open(arg);
    held.clear();
    hold = 0;
    result_owed = 0;
    late_result_heard = 0;
    return 1;
}

void PrizeRingWindow::StartSpin() {
    spinning = 1;
    late_result_heard = 0;
    current = ((random() % kCells) + kCells) % kCells;
    interval = kFirstInterval;
    spin_start = timeGetTime();
    // The first step waits its 280 ms like the others.
    last_change = spin_start;
}

void PrizeRingWindow::SetResult(uint8_t tag) {
    if (result_owed) {
        result_owed = 0;
        if (spinning && !result) late_result_heard = 1;
        return;
    }
    winning = kNoWinner;
    for (int c = 0; c < kCells; ++c)
        if (cells[c].tag == tag) {
            winning = c + 1;
            break;
        }
    hold = 1;
    result = 1;
    last_change = timeGetTime();
    // A tag of no cell: there is nothing to land on, so the spin ends now and
    // the held bag records go through.
    if (winning == kNoWinner) EndSpin();
}

void PrizeRingWindow::EndSpin() {
    spin_finished = 1;
    if (winning >= 1 && winning <= kCells) current = winning - 1;
    if (play_button) play_button->state = MenuButton::kDisabled;
    ReplayDeferred();
}

// ---- held bag records ----

void PrizeRingWindow::DeferItemMessage(RecordView record) {
    if (int(held.size()) >= kHeldRecords) {
        // No room: what is held goes to the bag now, in order, with this one
        // after it, rather than losing a bag update.
        for (const auto& r : held) ApplyToBag(RecordView(r.data(), r.size()));
        held.clear();
        ApplyToBag(record);
        return;
    }
    const size_t n = std::min(record.Size(), kHeldRecordSize);
    held.emplace_back(record.Data(), record.Data() + n);
}

void PrizeRingWindow::ReplayDeferred() {
    if (!hold) return;
    for (const auto& r : held) ApplyToBag(RecordView(r.data(), r.size()));
    held.clear();
    hold = 0;
}

void PrizeRingWindow::DropHeld() {
    ReplayDeferred();
    held.clear();
}

void PrizeRingWindow::ClearCells() {
    for (Cell& c : cells) {
        c.tag = 0;
        c.item_id = 0;
        c.name[0] = 0;
        c.desc[0] = 0;
        if (c.icon) c.icon->Release();
    }
}

bool PrizeRingWindow::HasItemDesc(int cell) const {
    if (cell < 1 || cell > kCells) return false;
    const char* d = cells[cell - 1].desc;
    return d[0] != 0 && d[0] != 'X';
}

const char* PrizeRingWindow::GetItemDesc(int cell) const {
    if (cell < 1 || cell > kCells) return nullptr;
    return cells[cell - 1].desc;
}

bool PrizeRingWindow::DescribeSlot(int slot, DescPopup::Description& out) {
    if (!HasItemDesc(slot)) return false;
    out.text = GetItemDesc(slot);
    out.renderer = DescPopup::Renderer::Centred;
    return true;
}

// A window that hides while it holds bag records hands them over: nothing
// would replay them before the next show, which empties them.
void PrizeRingWindow::OnShownChanged() {
    GameWindow::OnShownChanged();
    if (!IsShown()) ReplayDeferred();
}

// ---- the spin ----

void PrizeRingWindow::Advance() { current = (current + 1) % kCells; }

void PrizeRingWindow::GiveUpSpin() {
    spinning = 0;
    result_owed = late_result_heard ? 0 : 1;
    if (play_button) play_button->state = MenuButton::kDisabled;
    if (g_game && g_game->notice_banner) g_game->notice_banner->Show(DisplayText(kNoResultText));
    Show(false);
}

void PrizeRingWindow::StepSpin(uint32_t now) {
    if (!spinning) return;
    // A spin whose result never comes would run, and hold the window, for good.
    if (!result && TimeDiff(now, spin_start) >= int32_t(kResultLimitMs)) {
        GiveUpSpin();
        return;
    }
    const int32_t dt = TimeDiff(now, last_change);
    const bool fast = TimeDiff(now, spin_start) < int32_t(kFastPhaseMs);
    if (!result) {
        if (fast && dt >= interval) {
            Advance();
            last_change = now;
            interval = std::max(0, interval - kFasterStep);
        } else if (!fast && dt > interval) {
            Advance();
            last_change = now;
            interval += kSlowerStep;
        }
        if (play_button) play_button->state = random() % 2 + 1;
        return;
    }
    if (current + 1 == winning || spin_finished) {
        EndSpin();
        return;
    }
    if (dt > interval) {
        Advance();
        last_change = now;
        interval += kSlowerStep;
    }
}

// ---- drawing and input ----

void PrizeRingWindow::DrawRing(WCanvas* canvas, int ox, int oy) {
    if (play_button) play_button->Draw(canvas, ox, oy, kPlayAlpha);
    if (close_button) close_button->Draw(canvas, ox, oy, kPlayAlpha);
    const int frames = std::max<int>(1, sel.count);
    if (++highlight_counter >= 3 * frames) highlight_counter = 0;
    if (spinning && current >= 0 && current < kCells) {
        const Point& p = kRingPos[current];
        const int frame = spin_finished ? highlight_counter / 3 : 0;
        DrawHudFrame(canvas, sel, frame, ox + p.x - kMarkOffset, oy + p.y - kMarkOffset);
    }
    const bool alt = g_keyMods && g_keyMods->alt;
    for (int c = 0; c < kCells; ++c) {
        const Cell& cell = cells[c];
        const Point& p = kRingPos[c];
        if (alt && cell.name[0]) {
            DrawLabel(canvas, ox + p.x, oy + p.y, cell.name, QualityColour(cell.Quality()), kNameWrap);
            DrawLabel(canvas, ox + p.x + 1, oy + p.y + 1, cell.name, 0x000000, kNameWrap);
        }
        if (!cell.ShowsIcon()) continue;
        const bool dim = spin_finished && c + 1 != winning;
        DrawPicture(canvas, *cell.icon, ox + p.x + kIconOffset, oy + p.y + kIconOffset, dim ? kTranslucent : 255);
    }
}

int PrizeRingWindow::RingMouseMove(int rx, int ry, WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    for (int c = 0; c < kCells; ++c) {
        const Point& p = kRingPos[c];
        if (rx < p.x || rx > p.x + kCellSize || ry < p.y || ry > p.y + kCellSize) continue;
        if (cells[c].tag == 0 && !cells[c].ShowsIcon()) return 1;  // a free cell has nothing to tell
        if (DescPopup* popup = Popup()) {
            popup->subject = this;
            popup->slot = c + 1;
            popup->SetAnchor(y + p.y + kTipAnchor, y + p.y + kTipAnchor, x + p.x + kTipAnchor, 1);
        }
        Cell& cell = cells[c];
        if (cell.tag != 0) {
            char line[64];
            std::snprintf(line, sizeof line, ask_format_, unsigned(cell.item_id), 13, 10);
            AskDescription(cell.desc, sizeof cell.desc, line, long(timeGetTime() / 1000));
        }
        return 1;
    }
    MenuButton* list[2] = {play_button.get(), close_button.get()};
    HoverButtons(list, 2, rx, ry, wParam, lParam);
    return 1;
}

int PrizeRingWindow::RingLButtonDown(int rx, int ry, WPARAM wParam, LPARAM lParam) {
    MenuButton* list[2] = {play_button.get(), close_button.get()};
    if (MenuButton* b = ButtonAt(list, 2, rx, ry)) {
        b->Press(wParam, lParam);
        return 1;
    }
    g_dragWindow = this;
    return 1;
}
