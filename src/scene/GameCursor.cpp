#include "scene/GameCursor.h"

#include <cstdio>
#include <cstring>

#include "core/MissingData.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "scene/GameHooks.h"
#include "scene/GameWindowSet.h"
#include "scene/ItemIcons.h"
#include "scene/Person.h"
#include "scene/PictureCaches.h"
#include "scene/ShortcutBar.h"
#include "scene/SkillBook.h"
#include "scene/WinGame.h"
#include "ui/TcaAnimation.h"
#include "ui/ViewOrigin.h"

namespace {

constexpr const char* kCursorPack = "cursor.dat";

// The steady mode each enter animation 41, 43, ..., 69 leads to.
constexpr int32_t kEnterTargets[GameCursor::kTransitionCount / 2] = {24, 31, 7,  25, 15, 29, 1, 8,
                                                                     4,  30, 27, 28, 26, 5,  3};

// The walk-target marker: screen offset of a map cell from the player's cell.
constexpr int kCellW = 48;
constexpr int kCellH = 32;
constexpr int kMarkerOriginX = 430;
constexpr int kMarkerOriginY = 302;

bool ValidMode(int m) { return m >= 0 && m <= GameCursor::kLastMode; }

// The game object's shortcut bar (none without a game object).
ShortcutBar* GameShortcutBar() { return g_game ? &g_game->shortcut_bar : nullptr; }

// The picture number of a skill dragged from the skill window (modes 17 and 20:
// group * 100 + entry of the table of the page it came from; modes 21 and 22:
// an entry of the action list); 0 when there is none.
int DraggedSkillPicture(int mode, int dragId) {
    const SkillBook* skills = g_gameHooks.skill_book ? g_gameHooks.skill_book() : nullptr;
    if (!skills || dragId < 0) return 0;
    // The drag carries the skill's or action's id.
    if (mode == 21 || mode == 22) {
        const std::optional<int> n = skills->FindAction(dragId);
        return n ? skills->actions[*n].icon : 0;
    }
    const std::optional<SkillBook::SkillPlace> at = skills->FindSkillIn(skills->page_kind - 1, dragId);
    const SkillBook::SkillEntry* e = at ? skills->SkillAt(at->table, at->group, at->skill) : nullptr;
    return e ? e->icon : 0;
}

// Skill picture by its number (1-based), or null.
TcbImage* SkillPicture(int number) {
    if (number < 1 || number > kSkillPictureCount) return nullptr;
    return g_skillPictures[number - 1].get();
}

// Draws a picture centred by its size on (cx, cy), halves rounded towards zero.
void DrawCentred(WCanvas* canvas, TcbImage* image, int cx, int cy) {
    if (!image || !image->HasPicture()) return;
    canvas->SetPos(cx - image->w / 2, cy - image->h / 2);
    canvas->Draw(image->sprite, 0);
}

void DrawAt(WCanvas* canvas, TcbImage* image, int x, int y) {
    if (!image || !image->HasPicture()) return;
    canvas->SetPos(x, y);
    canvas->Draw(image->sprite, 0);
}

}  // namespace

GameCursor::GameCursor() {
    const bool opened = WFile::OpenDataFile(kCursorPack);
    picture.Load("cursor/01.tcb", 0, 0);
    // The plain pointer shows on every screen from the first frame: it is read
    // with the pack open for the picture, the others when first shown.
    Anim(0);
    for (int k = 0; k < kTransitionCount / 2; ++k) next_mode[2 * k] = kEnterTargets[k];
    if (opened) WFile::CloseDataFile(kCursorPack);
}

GameCursor::~GameCursor() = default;

TcaAnimation* GameCursor::Anim(int i) {
    if (i < 0 || i >= kAnimCount) return nullptr;
    if (!anims[i]) {
        // The pointer is drawn over every screen: a file it misses is its own.
        MissingDataAsker asker("GameCursor");
        const bool opened = WFile::OpenDataFile(kCursorPack);
        char path[32];
        std::snprintf(path, sizeof path, "cursor/%02d.tca", i);
        anims[i] = std::make_unique<TcaAnimation>();
        anims[i]->Load(path, 0, 0);  // a failure leaves it without frames
        if (opened) WFile::CloseDataFile(kCursorPack);
    }
    return anims[i].get();
}

int GameCursor::FrameCount(int i) {
    const TcaAnimation* a = Anim(i);
    return a && a->frames && a->count > 0 ? a->count : 0;
}

void GameCursor::SetMode(int newMode, const char* text) {
    mode = ValidMode(newMode) ? newMode : 0;
    frames[mode] = 0;
    if (text) {
        std::strncpy(command, text, kCommandSize - 1);
        command[kCommandSize - 1] = '\0';
    }
}

void GameCursor::LeaveMode() {
    int to;
    switch (mode) {
        case 1:
        case 53: to = 54; break;
        case 3:
        case 69: to = 70; break;
        case 4:
        case 57: to = 58; break;
        case 5:
        case 67: to = 68; break;
        case 7:
        case 45: to = 46; break;
        case 8:
        case 55: to = 56; break;
        case 15: to = 50; break;
        case 24:
        case 41: to = 42; break;
        case 25:
        case 47: to = 48; break;
        case 26:
        case 65: to = 66; break;
        case 27:
        case 61: to = 62; break;
        case 28:
        case 63: to = 64; break;
        case 29:
        case 51: to = 52; break;
        case 31:
        case 43: to = 44; break;
        // The pointer at rest, the running walk marker, mode 30, its enter
        // animation 59 and the leave animations stay as they are.
        case 0:
        case 18:
        case 30:
        case 59: return;
        default:
            if (ValidMode(mode) && mode >= kFirstTransition && mode % 2 == 0) return;
            to = 0;  // every other mode (and any value out of range) ends at once
            break;
    }
    SetMode(to);
}

bool GameCursor::DrawAnim(WCanvas* canvas, int i) {
    if (FrameCount(i) == 0) return false;
    if (const FrameSprite* f = Anim(i)->Frame(frames[i])) canvas->Draw(*f, 0);
    return true;
}

void GameCursor::Draw(WCanvas* canvas, int x, int y) {
    mouse_x = x;
    mouse_y = y;
    if (!ValidMode(mode)) mode = 0;
    if (!canvas) {
        Tick();
        return;
    }
    const ViewOrigin view = CurrentViewOrigin();
    const int px = x + view.x;
    const int py = y + view.y;
    // The pointer sits 2 pixels lower while a button is held.
    const int held_y = view.button_held ? py + 2 : py;
    canvas->SetPos(px, held_y);
    canvas->change = 1;

    switch (mode) {
        case 16:
        case 19:
        case 23:
        case 32:
            if (drag_id > 0) {
                DrawAnim(canvas, 16);
                if (TcbImage* icon = FindItemIcon(drag_id)) {
                    if (icon->HasPicture()) icon->sprite.SetUserData(255);
                    DrawAt(canvas, icon, px, held_y);
                }
            } else if (!DrawAnim(canvas, mode)) {
                DrawAnim(canvas, 0);
            }
            break;
        case 17:
        case 20:
        case 21:
        case 22:
            DrawAnim(canvas, 0);
            DrawCentred(canvas, SkillPicture(DraggedSkillPicture(mode, drag_id)), px, py);
            break;
        case 33: {
            DrawAnim(canvas, 0);
            ShortcutBar* bar = GameShortcutBar();
            DrawAt(canvas, bar ? bar->GetItemIcon(drag_id) : nullptr, px, py);
            break;
        }
        case 34:
        case 35: {
            DrawAnim(canvas, 0);
            ShortcutBar* bar = GameShortcutBar();
            TcbImage* icon = nullptr;
            if (bar) icon = mode == 34 ? bar->GetSkillIcon(drag_id) : bar->GetActionIcon(drag_id);
            DrawCentred(canvas, icon, px, py);
            break;
        }
        case 14:
            canvas->SetPos(px, py);
            DrawAnim(canvas, variant == 1 ? 14 : 1);
            break;
        case 18: {
            DrawAnim(canvas, 0);
            if (g_hero) {
                const int ox = view.map_x;
                const int oy = view.map_y;
                canvas->SetPos((cell_x - g_hero->x) * kCellW + kMarkerOriginX + ox,
                               (g_hero->y - cell_y) * kCellH + kMarkerOriginY + oy);
                DrawAnim(canvas, 18);
            }
            // The marker ends after its last frame; a marker that did not load
            // ends at once.
            const int n = FrameCount(18);
            if (n == 0 || frames[18] >= n - 1) mode = 0;
            break;
        }
        default:
            if (!DrawAnim(canvas, mode)) DrawAnim(canvas, 0);
            break;
    }

    Tick();
    if (!canvas->all_change) canvas->change = 0;
}

void GameCursor::Tick() {
    if (!ValidMode(mode)) mode = 0;
    if (mode == 31) return;  // frozen
    if (mode >= kFirstTransition) {
        // Transitions move every loop frame; after the last frame the enter
        // animations settle in their mode and the leave animations return to 0.
        const int n = FrameCount(mode);
        if (n == 0 || frames[mode] >= n - 1) {
            mode = next_mode[mode - kFirstTransition];
            frames[mode] = 0;
        } else {
            frames[mode] = (frames[mode] + 1) % n;
        }
        return;
    }
    if (tick == 0) {
        if (const int n = FrameCount(mode)) frames[mode] = (frames[mode] + 1) % n;
        if (mode == 18) {
            if (const int n0 = FrameCount(0)) frames[0] = (frames[0] + 1) % n0;
        }
    }
    tick = (tick + 1) % (mode == 18 ? 2 : 6);
}
