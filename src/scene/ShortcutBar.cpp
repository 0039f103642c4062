#include "scene/ShortcutBar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "scene/CellHover.h"
#include "scene/GameHooks.h"
#include "scene/HudBars.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/ItemIcons.h"
#include "scene/SkillBook.h"
#include "scene/SkillTables.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/TcaAnimation.h"
#include "ui/TextDraw.h"
#include "ui/TextRenderer.h"
#include "ui/ViewOrigin.h"

// The bar's state, its bindings and its drawing; its use (keys, clicks, drops)
// is the controls' (control/ShortcutBar.cpp).

namespace {

constexpr const char* kMainPack = "menu/main.dat";
constexpr const char* kGridPicture = "menu/main/grid.tcb";
constexpr const char* kKeyLabels[ShortcutBar::kSlots] = {"Q", "W", "E", "R", "A", "S", "D", "F", "Z", "X",
                                                         "0", "9", "8", "7", "6", "5", "4", "3", "2", "1"};
constexpr int kColumnY[8] = {185, 221, 257, 293, 329, 365, 401, 437};
constexpr int kKeyLabelDx = 26;  // the key letter, from the cell's left
constexpr int kColumnX = 764, kPetY[2] = {483, 519}, kRowY = 520, kRowRight = 727, kRowStep = 36;
constexpr int kDescRetrySeconds = 10;
constexpr int kPetGridAlpha = 153, kItemWipeAlpha = 150;
constexpr int kBlend = 3;
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kGreen = 0x00FF00;

// The skill window's tables (through the game hooks: the window is above the
// scene), or null while it is not made.
SkillBook* Skills() { return g_gameHooks.skill_book ? g_gameHooks.skill_book() : nullptr; }
ItemBag* Bag() { return g_game ? g_game->item_bag.get() : nullptr; }

void DrawPicture(WCanvas* c, TcbImage* pic, int x, int y, int alpha = 255, int mode = 0) {
    if (pic) DrawHudPicture(c, *pic, x, y, alpha, mode);
}

void DrawShadowed(WCanvas* c, int x, int y, const char* text, uint32_t colour) {
    DrawShadowedText(c, g_hudText.label, x, y, text, colour, kBlack, kDropShadow, 1);
}

// A key's letter in the cell's corner reads on any ground the cell's ring lets
// through (grass as bright as the letter): its shadow and a dark rim round it,
// corners included.
void DrawOutlined(WCanvas* c, int x, int y, const char* text, uint32_t colour) {
    DrawShadowedText(c, g_hudText.label, x, y, text, colour, kBlack, kTextRim, kTextRimCount);
}

}  // namespace

void ShortcutBar::SendKey(int key, int32_t id) {
    char line[40];
    const int n = std::snprintf(line, sizeof line, "key %d %d\r\n", key, int(id));
    if (n > 0) SendLine(line, n);
}

// An item name goes out up to its first control byte, so that it never
// carries a second line into the command.
void ShortcutBar::SendKey(int key, const char* item) {
    char line[32 + ShortcutBar::kNameSize];
    size_t len = 0;
    while (len < ShortcutBar::kNameSize && item[len] && uint8_t(item[len]) >= 0x20) ++len;
    const int n = std::snprintf(line, sizeof line, "key %d %.*s\r\n", key, int(len), item);
    if (n > 0) SendLine(line, std::min(n, int(sizeof line) - 1));
}

// Text as the server sent it, or a request for it: empty = ask now;
// "X<seconds>" = asked then, asked again after ten seconds.
void ShowAskedDescription(char* desc, size_t cap, DescPopup& popup, const char* request) {
    const long now = long(std::time(nullptr));
    const bool asked = desc[0] == 'X';
    if (desc[0] == 0 || (asked && now - std::strtol(desc + 1, nullptr, 10) > kDescRetrySeconds)) {
        char line[64];
        const int n = std::snprintf(line, sizeof line, "%s", request);
        if (n > 0) SendLine(line, std::min(n, int(sizeof line) - 1));
        std::snprintf(desc, cap, "X%ld", now);
        return;
    }
    if (!asked) std::snprintf(popup.text, sizeof popup.text, "%s", desc);
}

ShortcutBar::ShortcutBar() {
    const bool open = WFile::OpenDataFile(kMainPack);
    if (grid.Load(kGridPicture) != 0) grid.Release();
    Reset();
    if (open) WFile::CloseDataFile(kMainPack);
}

ShortcutBar::~ShortcutBar() = default;

void ShortcutBar::Reset() {
    for (int s = 0; s < kSlots; ++s) EmptySlot(s);
    for (int s = 0; s < 8; ++s) {
        x[s] = kColumnX;
        y[s] = kColumnY[s];
    }
    for (int s = 8; s < 10; ++s) {
        x[s] = kColumnX;
        y[s] = kPetY[s - 8];
    }
    for (int s = 10; s < kSlots; ++s) {
        x[s] = kRowRight - kRowStep * (s - 10);
        y[s] = kRowY;
    }
    hovered = -1;
    dirty = 1;
}

void ShortcutBar::GetVisibleRange(int* first, int* end) const {
    *first = right_column_on ? 0 : 8;
    *end = bottom_row_on ? kSlots : 10;
}

bool ShortcutBar::Visible(int slot) const {
    int first = 0, end = 0;
    GetVisibleRange(&first, &end);
    return slot >= first && slot < end;
}

int ShortcutBar::HitSlot(LPARAM lParam) const {
    const int px = int(uint32_t(lParam) & 0xFFFF), py = int((uint32_t(lParam) >> 16) & 0xFFFF);
    int first = 0, end = 0;
    GetVisibleRange(&first, &end);
    for (int s = first; s < end; ++s)
        if (x[s] <= px && px <= x[s] + cell_w && y[s] <= py && py <= y[s] + cell_h) return s;
    return -1;
}

void ShortcutBar::EmptySlot(int s) {
    kind[s] = kEmpty;
    id[s] = table[s] = row[s] = column[s] = 0;
    ForgetItem(s);
}

void ShortcutBar::ForgetItem(int s) {
    std::memset(name[s], 0, sizeof name[s]);
    count[s] = bag_slot[s] = icon[s] = item_id[s] = 0;
}

int ShortcutBar::BoundBagSlot(int s) const {
    const ItemBag* bag = Bag();
    return bag && Valid(s) && kind[s] == kItem ? bag->FindBagSlot(item_id[s]) : -1;
}

void ShortcutBar::ForgetName(const char* item, int except) {
    for (int s = 0; s < kSlots; ++s)
        if (s != except && kind[s] == kItem && std::strcmp(name[s], item) == 0) EmptySlot(s);
}

void ShortcutBar::BindItemByName(int slot, const char* item) {
    ItemBag* bag = Bag();
    if (!Valid(slot) || !item || !item[0] || !bag) return;
    int b = -1;
    for (int i = 0; i < ItemBag::kBagSlots && b < 0; ++i)
        if (bag->id[i] > 0 && std::strcmp(bag->name[i], item) == 0) b = i;
    if (b < 0) return;
    ForgetName(item, -1);
    EmptySlot(slot);
    kind[slot] = kItem;
    count[slot] = bag->CountSameName(b);
    skills::CopyText(bag->name[b], name[slot]);
    icon[slot] = bag->GetIconId(b);
    bag_slot[slot] = b;
    item_id[slot] = bag->id[b];
    LoadItemIcon(icon[slot]);
    dirty = 1;
}

int ShortcutBar::SlotForKey(int vk) const {
    if (g_game && g_game->chat_typing) return -1;
    if (bottom_row_on) {
        if (vk == '0' || vk == 96) return 10;
        if (vk >= '1' && vk <= '9') return 68 - vk;
        if (vk >= 97 && vk <= 105) return 116 - vk;
    }
    int slot = -1;
    if (right_column_on) {
        static constexpr char kLetters[] = "QWERASDF";
        for (int i = 0; i < 8; ++i)
            if (vk == kLetters[i] || vk == kLetters[i] + ('a' - 'A')) slot = i;
    }
    if (vk == 'Z' || vk == 'z') return 8;
    if (vk == 'X' || vk == 'x') return 9;
    return slot;
}

skills::SkillEntry* ShortcutBar::SkillRecord(int s) const {
    SkillBook* skills = Skills();
    skills::SkillEntry* r = skills ? skills->SkillAt(table[s], row[s], column[s]) : nullptr;
    // A place holding another skill is not this slot's.
    return r && r->id == id[s] ? r : nullptr;
}

void ShortcutBar::FollowRemoval(int t, int group, int skill) {
    for (int s = 0; s < kSlots; ++s) {
        if (kind[s] != kSkill) continue;
        if (const auto now = SkillBook::PlaceAfterRemoval({table[s], row[s], column[s]}, t, group, skill)) {
            row[s] = now->group;
            column[s] = now->skill;
        } else {
            EmptySlot(s);
        }
        dirty = 1;
    }
}

void ShortcutBar::FollowSkillIds(int t) {
    SkillBook* skills = Skills();
    if (!skills) return;
    for (int s = 0; s < kSlots; ++s) {
        if (kind[s] != kSkill || table[s] != t) continue;
        if (const auto at = skills->FindSkillIn(t, id[s])) {
            row[s] = at->group;
            column[s] = at->skill;
        } else {
            EmptySlot(s);
        }
        dirty = 1;
    }
}

void ShortcutBar::ForgetAction(int n) {
    for (int s = 0; s < kSlots; ++s)
        if (kind[s] == kAction && row[s] == n) {
            EmptySlot(s);
            dirty = 1;
        }
}

void ShortcutBar::AssignSlot(int slot, int k, int skill_id, int t, int r, int c) {
    if (!Valid(slot)) return;
    ForgetItem(slot);
    kind[slot] = int8_t(k);
    id[slot] = skill_id;
    table[slot] = t;
    row[slot] = r;
    column[slot] = c;
    SendKey(slot + kFirstKey, skill_id);
    dirty = 1;
}

void ShortcutBar::UnbindSlot(int slot) {
    if (!Valid(slot)) return;
    kind[slot] = kEmpty;
    id[slot] = table[slot] = row[slot] = column[slot] = 0;
    ForgetItem(slot);
    SendKey(slot + kFirstKey, int32_t(0));
    dirty = 1;
}

void ShortcutBar::ClearSlot(int slot) {
    if (!Valid(slot)) return;
    EmptySlot(slot);
    SendKey(slot + kFirstKey, int32_t(0));
    dirty = 1;
}

TcbImage* ShortcutBar::GetSkillIcon(int slot) {
    if (!Valid(slot) || kind[slot] != kSkill) return nullptr;
    const skills::SkillEntry* r = SkillRecord(slot);
    return r ? skills::IconPicture(r->icon) : nullptr;
}

TcbImage* ShortcutBar::GetActionIcon(int slot) {
    SkillBook* skills = Skills();
    if (!Valid(slot) || kind[slot] != kAction || !skills || row[slot] < 0 || row[slot] >= SkillBook::kActions)
        return nullptr;
    return skills::IconPicture(skills->actions[row[slot]].icon);
}

TcbImage* ShortcutBar::GetItemIcon(int slot) {
    if (!Valid(slot) || kind[slot] != kItem) return nullptr;
    return LoadItemIcon(icon[slot]);
}

void ShortcutBar::ShiftSlots(int dy) {
    for (int& v : y) v += dy;
    dirty = 1;
}

void ShortcutBar::Draw(WCanvas* canvas) {
    if (!canvas) return;
    if (dirty == 1)
        canvas->Change();
    else if (!canvas->all_change)
        canvas->change = 0;
    const ViewOrigin v = CurrentViewOrigin();
    hud_bars::LazyNow now;
    SkillBook* skills = Skills();
    ItemBag* bag = Bag();
    int first = 0, end = 0;
    GetVisibleRange(&first, &end);
    char text[16];
    for (int i = first; i < end; ++i) {
        const int X = x[i] + v.x, Y = y[i] + v.y;
        if (!g_game || !g_game->chat_first) {
            // The key's letter sits in the cell's lower right corner, inside the
            // cell (and so inside the screen) with its shadow, however wide it is.
            const int w = g_hudText.label ? TextRenderer::MeasureText(g_hudText.label, kKeyLabels[i]) : 0;
            const int lx = X + std::min(kKeyLabelDx, cell_w - w - 2);
            DrawOutlined(canvas, lx, Y + 21, kKeyLabels[i], kGreen);
        }
        switch (kind[i]) {
            case kAction:
                if (skills && row[i] >= 0 && row[i] < SkillBook::kActions && skills->actions[row[i]].icon >= 2)
                    DrawPicture(canvas, skills::IconPicture(skills->actions[row[i]].icon), X, Y);
                break;
            case kItem: {
                if (count[i] > 1) {
                    std::snprintf(text, sizeof text, "%d", int(count[i]));
                    DrawShadowed(canvas, X, Y, text, kWhite);
                }
                if (bag && g_game && bag->HasCooldown(bag_slot[i])) {
                    const hud_bars::ItemClock clock =
                        hud_bars::ItemClockAt(now(), bag->GetCooldownStart(bag_slot[i]),
                                              uint32_t(bag->GetCooldown(bag_slot[i])), g_game->freeze_anim.count);
                    DrawHudFrame(canvas, g_game->freeze_anim, clock.frame, X, Y + 1, kItemWipeAlpha, kBlend);
                    canvas->Change();
                }
                // Icon numbers 0 and 1 draw nothing on the bar; an item icon is
                // placed by its middle, as in the bag's cells.
                if (icon[i] >= 2)
                    if (TcbImage* pic = FindItemIcon(icon[i]); pic && pic->HasPicture())
                        DrawPicture(canvas, pic, X + cell_w / 2, Y + cell_h / 2);
                break;
            }
            case kSkill: {
                const skills::SkillEntry* r = SkillRecord(i);
                if (!r) break;
                const hud_bars::SkillClock clock =
                    hud_bars::SkillClockAt(now, r->cd_total, uint32_t(std::max(r->cd_tail, 0)), r->cd_end);
                if (clock.phase != hud_bars::SkillClock::kNone) {
                    std::snprintf(text, sizeof text, "%d", clock.seconds);
                    DrawShadowed(canvas, X + 1, Y + 1, text,
                                 clock.phase == hud_bars::SkillClock::kLead ? kWhite : kRed);
                    if (g_game) DrawHudFrame(canvas, g_game->freeze_anim, clock.frame, X, Y);
                    canvas->Change();
                }
                if (r->icon >= 1) DrawPicture(canvas, skills::IconPicture(r->icon), X, Y);
                break;
            }
            default: break;
        }
        if (i == hovered && g_game) DrawCellHover(canvas, g_game->select_ring2, X + cell_w / 2, Y + cell_h / 2);
        if (IsPetSlot(i))
            DrawPicture(canvas, &grid, X, Y, kPetGridAlpha, kBlend);
        else
            DrawPicture(canvas, &grid, X, Y);
    }
    dirty = 0;
}
