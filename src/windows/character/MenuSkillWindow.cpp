// The skill window itself: its pictures and controls, the three pages (sect,
// assistant, basic), drawing, mouse and keys, the description requests and the
// follow action. The tables it shows are MenuSkill.cpp's.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "core/Charset.h"
#include "core/Config.h"
#include "core/DisplayText.h"
#include "core/GameFormula.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "scene/CellHover.h"
#include "scene/GameCursor.h"
#include "scene/GameHooks.h"
#include "scene/GameResources.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/DescPopup.h"
#include "ui/DrawingWindow.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/ScrollBar.h"
#include "ui/ScrolledText.h"
#include "ui/SpriteData.h"
#include "ui/TextBox.h"
#include "ui/TextDraw.h"
#include "ui/UiCursor.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuCompoundWnd.h"
#include "windows/character/MenuSkill.h"
#include "windows/character/SkillLevelBar.h"
#include "windows/character/WindowParts.h"
#include "windows/info/FirstTimeHints.h"
#include "windows/info/HelpTopic.h"

using namespace skills;

namespace {

constexpr char kPack[] = "menu/skill.dat";
constexpr const char* kBacks[3] = {"menu/skill/skillback.tcb", "menu/skill/assistantback.tcb",
                                   "menu/skill/lifeback.tcb"};
constexpr char kRowImage[] = "menu/share/org_sk/jnback.tcb";
constexpr char kMakeProfi[] = "menu/skill/makeprofi.tga";
constexpr char kScrollPicture[] = "menu/share/scroll.tca";
constexpr char kLevelPicture[] = "menu/share/SkLine1.tca";

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kMagenta = 0xFF00FF;
// A red that reads on the window's cream (pure red gives 2.9:1 there).
constexpr uint32_t kDeepRed = 0xB00000;
constexpr uint16_t kSelectionPixel = 0x0010;
constexpr int kSelectionW = 178, kSelectionH = 16;
constexpr int kButtonAlpha = 140, kDimAlpha = 100, kTranslucent = 3;
constexpr int kFreezeFrames = 147;
constexpr int kLevelBarW = 118;
constexpr int kMaxLevel = 150;

// Lists: eight rows of 17 pixels from y 50.
constexpr int kListX = 21, kListRight = 201, kListTop = 50, kListBottom = 186, kRowH = 17;
// Grids: six columns from (14, 329) at 35 x 34 (basic page without sets: 34 x 34 from x 16).
constexpr int kGridX = 14, kGridRight = 224, kBasicX = 16, kBasicRight = 220, kGridTop = 329, kGridBottom = 397;
// The description's area: above the level and cost lines, its bar under the list's.
// (a press on the arrow squares above and below its track moves it a line)
constexpr int kDescX = 20, kSectDescY = 200, kDescY = 210, kDescW = 182, kDescH = 51, kDescBarX = 204, kArrowH = 10;
constexpr int kPitchX = 35, kBasicPitch = 34, kPitchY = 34, kCellInner = 33, kColumns = 6;

// Texts of the window (display-text lines).
constexpr int kTitleLine = 267, kSectTab = 21, kAssistantTab = 466, kBasicTab = 467;
constexpr int kTopLevelLine = 1931, kLevelLine = 2066, kCostLine = 2067, kExpUnit = 146, kMoneyUnit = 98;

const char* Line(int n) { return GbkToDisplay(GetTextLine(n)); }

void Wrapped(WCanvas* c, int x, int y, const char* text, uint32_t colour, int width = 0) {
    if (g_hudText.wrapped && text)
        DrawWrappedText(c, g_hudText.wrapped, g_hudText.wrapped, x, y, text, colour, width, 0);
}

void Label(WCanvas* c, int x, int y, const char* text, uint32_t colour) {
    if (g_hudText.label && text) ::DrawText(c, g_hudText.label, x, y, text, colour, 0);
}

int PointX(LPARAM l) { return int(int16_t(uint32_t(l) & 0xFFFF)); }
int PointY(LPARAM l) { return int(int16_t((uint32_t(l) >> 16) & 0xFFFF)); }

GameCursor* Cursor() { return g_game ? g_game->cursor.get() : nullptr; }
DescPopup* Popup() { return g_game ? g_game->desc_popup.get() : nullptr; }

void SendFormatted(const char* format, int a) {
    char line[48];
    const int n = std::snprintf(line, sizeof line, format, a);
    if (n > 0) SendLine(line, n);
}

void SendKeyLine(int key, int id) {
    char line[48];
    const int n = std::snprintf(line, sizeof line, "key %d %d\r\n", key, id);
    if (n > 0) SendLine(line, n);
}

void MarkKeyBar() {
    if (g_game && g_game->windows) g_game->windows->screen.key_bar_dirty = 1;
}

int KeyPage() { return g_game ? std::clamp(g_game->bound_number, 0, WinGame::kHotkeyPages - 1) : 0; }

void Notice(const char* text) {
    if (g_game && g_game->notice_banner) g_game->notice_banner->Show(text);
}

void SetFollow(Person* p) {
    g_walkDriver.follow_person = p;
    g_walkDriver.follow_id = p ? p->real_id : 0;
    if (g_roleAttr) {
        g_roleAttr->target_person = p;
        g_roleAttr->follow_id = p ? p->real_id : 0;
    }
}

bool InGridArea(int dx, int dy, bool basic) {
    return dy >= kGridTop && dy < kGridBottom &&
           (basic ? dx >= kBasicX && dx < kBasicRight : dx >= kGridX && dx < kGridRight);
}

}  // namespace

// ---------------------------------------------------------------- build

MenuSkill::MenuSkill(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    BuildWindow();
    Open(0);
}

void MenuSkill::BuildWindow() {
    const bool opened = WFile::OpenDataFile(kPack);
    const bool share = WFile::OpenDataFile(kSharePack);
    for (int i = 0; i < 3; ++i)
        if (page_backs[i].Load(kBacks[i]) != 0) page_backs[i].Release();
    if (page_backs[kSectPage].HasPicture()) {
        w = page_backs[kSectPage].w;
        h = page_backs[kSectPage].h;
    }
    if (row_image.Load(kRowImage) != 0) row_image.Release();
    close_button = std::make_unique<MenuButton>(this, 200, 7, 0, 0);
    close_button->LoadImage("menu/share/close.tca");
    close_button->on_click = [this] { Show(false); };
    help_button = std::make_unique<MenuButton>(this, 16, 7, 0, 0);
    help_button->LoadImage("menu/share/help.tca");
    // The help topic of the page shown.
    help_button->on_click = [this] {
        if (page == kAssistantPage)
            ShowHelpTopic("help\\0020.dat", DisplayText("辅助"));
        else if (page == kBasicPage)
            ShowHelpTopic("help\\0021.dat", DisplayText("基础"));
        else
            ShowHelpTopic("help\\0019.dat", DisplayText("门派"));
    };
    auto listBar = [this] {
        auto bar = std::make_unique<ScrollBar>(this, 204, 52, 10, 137, kScrollPicture, ScrollBar::kStyleVertical);
        bar->SetLineCount(1);
        bar->page = kVisibleRows;
        return bar;
    };
    sect_bar = listBar();
    assistant_bar = listBar();
    set_bar = listBar();
    sect_bar->SetChangeCallback([this](int line, int) { sect.first = std::clamp(line, 0, kGroups - 1); });
    assistant_bar->SetChangeCallback([this](int line, int) { assistant.first = std::clamp(line, 0, kGroups - 1); });
    set_bar->SetChangeCallback([this](int line, int) {
        set_first = std::clamp(line, 0, kSets - 1);
        dirty = 1;
    });
    desc_box = std::make_unique<TextBox>(this, kDescX, kSectDescY, kDescW, kDescH, nullptr);
    desc_box->default_colour = kBlack;
    desc_box->SetCapacity(100, 300);
    desc_bar = std::make_unique<ScrollBar>(this, kDescBarX, kSectDescY + kArrowH, 10, kDescH - 2 * kArrowH,
                                           kScrollPicture, ScrollBar::kStyleVertical);
    LinkScrolledText(*desc_box, *desc_bar);
    level_bar = std::make_unique<ScrollBar>(this, 80, 0, kLevelBarW, 9, kLevelPicture, ScrollBar::kStyleHorizontal);
    level_bar->enabled = 0;
    selection_bar.Create(kSelectionW, kSelectionH);
    selection_bar.Clear(kSelectionPixel);
    // The window is made in the frame loop (the first key binding or opening):
    // a large picture is decoded on a worker and handed over by the game's frame.
    LoadTgaTwice(kMakeProfi, &make_profi, nullptr, g_game ? &g_game->late_pictures : nullptr, kPack);
    if (share) WFile::CloseDataFile(kSharePack);
    if (opened) WFile::CloseDataFile(kPack);
}

MenuSkill::~MenuSkill() {
    for (MenuButton* b : {close_button.get(), help_button.get()})
        if (b && g_hoverButton == b) g_hoverButton = nullptr;
    if (g_dragWindow == this) g_dragWindow = nullptr;
    if (DescPopup* p = Popup(); p && p->subject == this) p->subject = nullptr;
    if (g_game) g_game->late_pictures.Drop(&make_profi);
}

void MenuSkill::ResetWindow() {
    SetPage(kSectPage);
    for (ScrollBar* bar : {sect_bar.get(), assistant_bar.get()})
        if (bar) bar->SetLineCount(1);
    scroll_lines[0] = scroll_lines[1] = 1;
    UpdateSetRange();
    page_kind = 0;
    const int life = g_hero ? g_hero->iLife : 0;
    level_cap = life == 0 ? 130 : (life == 2 ? 150 : 140);
    SetPos((600 - w) / 2, 100);
}

void MenuSkill::SetPage(int p) {
    page = std::clamp(p, int(kSectPage), int(kBasicPage));
    if (sect_bar) sect_bar->enabled = page == kSectPage ? 1 : 0;
    if (assistant_bar) assistant_bar->enabled = page == kAssistantPage ? 1 : 0;
    if (set_bar) set_bar->enabled = page == kBasicPage ? 1 : 0;
    redraw = dirty = 1;
}

ScrollBar* MenuSkill::ShownBar() const {
    switch (page) {
        case kSectPage: return sect_bar.get();
        case kAssistantPage: return assistant_bar.get();
        default: return set_bar.get();
    }
}

void MenuSkill::Show(bool flag) {
    if (flag) ShowSkillWindowHint();
    GameWindow::Show(flag);
    UpdateScrollRange(kSectList);
    dirty = 1;
}

// ---------------------------------------------------------------- geometry

int MenuSkill::GridCellAt(int dx, int dy, bool key_geometry) const {
    const bool basic = page == kBasicPage && !key_geometry;
    if (!InGridArea(dx, dy, basic)) return -1;
    const int rx = dx - (basic ? kBasicX : kGridX), ry = dy - kGridTop;
    const int pitch = basic ? kBasicPitch : kPitchX;
    // The sect and assistant cells leave a gutter on their right and lower edges.
    if (page != kBasicPage && (rx % pitch >= kCellInner || ry % kPitchY >= kCellInner)) return -1;
    return (ry / kPitchY) * kColumns + rx / pitch;
}

int MenuSkill::ListRowAt(int dx, int dy) {
    if (dx < kListX || dx > kListRight || dy < kListTop || dy >= kListBottom) return -1;
    return (dy - kListTop) / kRowH;
}

int MenuSkill::BasicCellAction(int cell) const {
    if (cell < 0) return -1;
    if (!HasSets()) return cell < kActions ? cell : -1;
    if (cell >= kGroupSkills || set_selected < 0 || set_selected >= kSets) return -1;
    const int32_t id = sets[set_selected].ids[cell];
    if (id == 0) return -1;
    const auto n = FindAction(id);
    return n ? *n : -1;
}

MenuButton* MenuSkill::ButtonAt(int dx, int dy) const {
    for (MenuButton* b : {close_button.get(), help_button.get()})
        if (b && b->HitTest(dx, dy)) return b;
    return nullptr;
}

// ---------------------------------------------------------------- drawing

void MenuSkill::DrawCell(WCanvas* canvas, const SkillEntry& e, int cell, int pitch, bool cooldown) {
    TcbImage* icon = IconPicture(e.icon);
    if (!icon) return;
    const int left = pitch == kBasicPitch ? kBasicX : kGridX;
    const int cx = x + left + pitch * (cell % kColumns), cy = y + kGridTop + kPitchY * (cell / kColumns);
    if (g_debug) {
        char id[16];
        std::snprintf(id, sizeof id, "%d", int(e.id));
        Label(canvas, cx, cy + 40, id, kMagenta);
    }
    if (highlighted_cell == cell + 1 && g_game)
        DrawCellHover(canvas, g_game->select_ring2, cx + kCellIconSize / 2, cy + kCellIconSize / 2);
    if (cooldown && e.cd_total != 0 && e.cd_end != 0) {
        const uint32_t now = timeGetTime();
        const uint32_t tail = uint32_t(std::max(e.cd_tail, 0)) * 1000u;
        const uint32_t main_end = e.cd_end - tail;
        char secs[16];
        uint64_t f = kFreezeFrames - 1;
        bool running = true;
        if (int32_t(main_end - now) > 0) {
            std::snprintf(secs, sizeof secs, "%u", (main_end - now) / 1000u + 1u);
            Label(canvas, cx + 1, cy + 1, secs, kWhite);
            Label(canvas, cx + 2, cy + 2, secs, kBlack);
            const uint32_t span = e.cd_total - tail;
            if (span != 0) f = uint64_t(now + e.cd_total - e.cd_end) * kFreezeFrames / span;
        } else if (int32_t(e.cd_end - now) > 0) {
            std::snprintf(secs, sizeof secs, "%u", (e.cd_end - now) / 1000u + 1u);
            Label(canvas, cx + 1, cy + 1, secs, kRed);
            Label(canvas, cx + 2, cy + 2, secs, kBlack);
            if (tail != 0) f = uint64_t(now + tail - e.cd_end) * kFreezeFrames / tail;
        } else {
            running = false;
        }
        if (running && g_game) {
            DrawHudFrame(canvas, g_game->freeze_anim, int(std::min<uint64_t>(f, kFreezeFrames - 1)), cx, cy);
            canvas->Change();  // the count keeps running
        }
    }
    if (e.level > 0 || !cooldown)
        DrawHudPicture(canvas, *icon, cx, cy, 255);
    else
        DrawHudPicture(canvas, *icon, cx, cy, kDimAlpha, kTranslucent);
}

void MenuSkill::DrawGroupPage(WCanvas* canvas, const SkillList& list, bool assistant_page) {
    for (int r = 0; r < kVisibleRows; ++r) {
        const int i = list.first + r;
        if (i < 0 || i >= kGroups) break;
        const SkillGroup& g = list.groups[i];
        if (g.id == 0) continue;
        const int ry = y + kListTop + kRowH * r;
        const bool sel = i == list.selected;
        Wrapped(canvas, x + kListX, ry, g.name, sel ? kWhite : kBlack);
        char level[16];
        std::snprintf(level, sizeof level, "%3d ", int(g.level));
        if (assistant_page)
            Wrapped(canvas, x + 160, ry + 2, level, sel ? kWhite : kDeepRed);
        else
            Wrapped(canvas, x + 160, sel ? ry + 2 : ry, level, sel ? kWhite : kBlack);
        if (level_bar) DrawSkillLevelBar(canvas, *level_bar, kLevelBarW, g.level, level_cap, 80, ry - y + 3);
        DrawHudPicture(canvas, row_image, x + 135, ry);
        if (sel) {
            canvas->SetPos(x + kListX, ry - 1);
            canvas->Draw(selection_bar, 0);
        }
    }
    if (list.selected < 0 || list.selected >= kGroups) return;
    const SkillGroup& g = list.groups[list.selected];
    if (g.id == 0) return;
    if (RefreshDesc()) DrawScrolledText(canvas, *desc_box, *desc_bar, x, y);
    char text[kGroupTextSize + 64];
    if (g.level == kMaxLevel) {
        Wrapped(canvas, x + 20, y + 280, Line(kTopLevelLine), kBlack, 200);
    } else {
        std::snprintf(text, sizeof text, "%s%s%d", g.name, Line(kLevelLine), int(g.level));
        Wrapped(canvas, x + 20, y + 265, text, kBlack);
        std::snprintf(text, sizeof text, "%s:", Line(kCostLine));
        Wrapped(canvas, x + 20, y + 280, text, kBlack);
        std::snprintf(text, sizeof text, "%ld %s", long(SkillExpCost(g.level)), Line(kExpUnit));
        Wrapped(canvas, x + 80, y + 295, text, kBlack);
        std::snprintf(text, sizeof text, "%ld %s", long(SkillMoneyCost(g.level)), Line(kMoneyUnit));
        Wrapped(canvas, x + 80, y + 310, text, kBlack);
    }
    if (g.level > 0)
        for (int c = 0; c < kGroupSkills; ++c)
            if (g.skills[c].icon > 0) DrawCell(canvas, g.skills[c], c, kPitchX, !assistant_page);
}

const char* MenuSkill::PageDesc() const {
    const char* desc = "";
    if (page == kBasicPage) {
        if (HasSets() && set_selected >= 0 && set_selected < kSets && sets[set_selected].name[0])
            desc = sets[set_selected].desc;
    } else {
        const SkillList& list = page == kSectPage ? sect : assistant;
        if (list.selected >= 0 && list.selected < kGroups && list.groups[list.selected].id != 0)
            desc = list.groups[list.selected].desc;
    }
    // An "X" marks a text asked for and not yet come.
    return desc[0] == 'X' ? "" : desc;
}

bool MenuSkill::RefreshDesc() {
    const int top = page == kSectPage ? kSectDescY : kDescY;
    desc_box->geom.y = top;
    desc_bar->geom.y = top + kArrowH;
    return ShowScrolledText(*desc_box, *desc_bar, desc_shown_, PageDesc());
}

void MenuSkill::DrawBasicPage(WCanvas* canvas) {
    if (HasSets()) {
        for (int r = 0; r < kVisibleRows; ++r) {
            const int i = set_first + r;
            if (i < 0 || i >= kSets) break;
            const SkillSet& s = sets[i];
            if (s.name[0] == 0) continue;
            const int ry = y + kListTop + kRowH * r;
            const bool sel = i == set_selected;
            Wrapped(canvas, x + kListX, ry, s.name, sel ? kWhite : kBlack);
            DrawHudPicture(canvas, row_image, x + 80, ry);
            if (sel) {
                canvas->SetPos(x + kListX, ry - 1);
                canvas->Draw(selection_bar, 0);
            }
        }
        if (set_selected >= 0 && set_selected < kSets && sets[set_selected].name[0]) {
            if (RefreshDesc()) DrawScrolledText(canvas, *desc_box, *desc_bar, x, y);
            for (int c = 0; c < kGroupSkills; ++c) {
                const int n = BasicCellAction(c);
                if (n >= 0 && actions[n].icon > 0) DrawCell(canvas, actions[n], c, kPitchX, false);
            }
        }
    } else {
        for (int n = 0; n < kActions && actions[n].id != 0; ++n) DrawCell(canvas, actions[n], n, kBasicPitch, false);
    }
    set_bar->Draw(canvas);
}

void MenuSkill::Draw(WCanvas* canvas) {
    if (!canvas) return;
    Wrapped(canvas, x + 95, y + 10, Line(kTitleLine), kBlack);
    // Each page's caption centred inside its tab, clear of the tab's rim.
    constexpr int kTabTop = 28, kTabW = 48, kTabH = 20;
    for (const auto& [left, line] : {std::pair{19, kSectTab}, {68, kAssistantTab}, {117, kBasicTab}}) {
        const TextHolderScope tab(x + left, y + kTabTop, kTabW, kTabH, "tab");
        winparts::DrawLabelCentred(canvas, x + left, kTabW, y + kTabTop + 2, Line(line), kBlack);
    }
    switch (page) {
        case kSectPage:
            DrawGroupPage(canvas, sect, false);
            sect_bar->Draw(canvas);
            break;
        case kAssistantPage:
            DrawGroupPage(canvas, assistant, true);
            assistant_bar->Draw(canvas);
            break;
        default: DrawBasicPage(canvas); break;
    }
    close_button->Draw(canvas, x, y, kButtonAlpha);
    help_button->Draw(canvas, x, y, kButtonAlpha);
    DrawHudPicture(canvas, page_backs[page], x, y, 255);
    canvas->SetPos(x + 10, y + 44);
    canvas->SetOvlRect(210, 275);
    if (dirty || redraw) canvas->Change();
    dirty = redraw = 0;
}

// ---------------------------------------------------------------- mouse

int MenuSkill::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (ScrollBar* bar = ShownBar(); bar && bar->OnLButtonDown(wParam, lParam)) return 1;
    if (RefreshDesc() && desc_bar->OnLButtonDown(wParam, lParam)) return 1;
    const int dx = PointX(lParam) - x, dy = PointY(lParam) - y;
    if (MenuButton* b = ButtonAt(dx, dy)) return b->Press(wParam, lParam);
    if (dy > 27 && dy < 53 && dx > 21 && dx < 168) {
        SetPage(dx < 70 ? kSectPage : (dx < 119 ? kAssistantPage : kBasicPage));
        return 1;
    }
    GameCursor* cursor = Cursor();
    switch (cursor ? cursor->mode : 0) {
        case 20:
        case 22: {
            int k = 0;
            if (std::sscanf(cursor->command, "%d", &k) == 1 && k >= 1 && k <= kKeySlots) {
                SendFormatted("key %d 0\r\n", k);
                cursor->SetMode(0);
                g_gameHooks.SetKeyBinding(k, "0");
                MarkKeyBar();
            }
            return 1;
        }
        case 34:
        case 35: {
            const int slot = cursor->drag_id;
            if (g_game && slot >= 0 && slot < ShortcutBar::kSlots) g_game->shortcut_bar.ClearSlot(slot);
            cursor->SetMode(0);
            return 1;
        }
        case kCursorSkillDrag:
        case kCursorActionDrag: cursor->SetMode(0); return 1;
        default: break;
    }
    const int row = ListRowAt(dx, dy);
    const int cell = GridCellAt(dx, dy, false);
    if (page == kBasicPage) {
        if (row >= 0) {
            const int i = set_first + row;
            if (i >= 0 && i < kSets && sets[i].name[0]) {
                set_selected = i;
                dirty = 1;
            }
            return 0;
        }
        const int n = BasicCellAction(cell);
        if (n >= 0 && actions[n].id > 0 && cursor) {
            cursor->SetMode(kCursorActionDrag);
            cursor->drag_id = actions[n].id;  // by id: a record may move the entries meanwhile
            return 0;
        }
    } else {
        SkillList& list = page == kSectPage ? sect : assistant;
        if (row >= 0) {
            const int i = list.first + row;
            if (i >= 0 && i < kGroups && list.groups[i].id != 0) {
                list.selected = i;
                dirty = 1;
                if (page == kAssistantPage && list.groups[i].craft_flag && g_game && g_game->windows) {
                    std::unique_ptr<MenuCompoundWnd>& craft = g_game->windows->compound;
                    if (!craft) craft = std::make_unique<MenuCompoundWnd>(nullptr, 0, 0, 0, 0);
                    craft->SelectCraft(list.groups[i].name);
                    craft->SetCraftIndex(list.groups[i].name);
                    craft->Show(true);
                }
            }
            return 0;
        }
        if (cell >= 0 && list.selected >= 0 && list.selected < kGroups) {
            const SkillEntry& e = list.groups[list.selected].skills[cell];
            if (e.icon > 0 && e.level > 0 && cursor) {
                cursor->SetMode(kCursorSkillDrag);
                cursor->drag_id = e.id;  // by id: a record may move the skills meanwhile
                page_kind = page == kSectPage ? 1 : 2;
            }
            return 0;
        }
    }
    if (ListRowAt(dx, dy) >= 0 || InGridArea(dx, dy, page == kBasicPage)) return 0;
    g_dragWindow = this;
    return 1;
}

int MenuSkill::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (ScrollBar* bar = ShownBar(); bar && bar->OnLButtonUp(wParam, lParam)) return 1;
    if (desc_bar->OnLButtonUp(wParam, lParam)) return 1;
    if (MenuButton* b = ButtonAt(PointX(lParam) - x, PointY(lParam) - y)) b->OnLButtonUp(wParam, lParam);
    return 1;
}

void MenuSkill::PointPopupAtCell(int cell, bool basic) {
    DescPopup* popup = Popup();
    if (!popup) return;
    const int col = cell % kColumns, row = cell / kColumns;
    popup->subject = this;
    if (basic) {
        popup->slot = cell + 1000;
        popup->SetAnchor(y + 363 + 34 * row, y + 329 + 34 * row, x + 49 + 34 * col, 1);
    } else {
        popup->slot = cell + 1;
        const int top = y + 360 + 39 * row;
        popup->SetAnchor(top, top, x + 38 + 39 * col, 1);
    }
}

int MenuSkill::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (ScrollBar* bar = ShownBar(); bar && bar->OnMouseMove(wParam, lParam)) return 1;
    if (desc_bar->OnMouseMove(wParam, lParam)) return 1;
    const int dx = PointX(lParam) - x, dy = PointY(lParam) - y;
    if (MenuButton* b = ButtonAt(dx, dy)) {
        b->Hover(wParam, lParam, Popup());
        return 1;
    }
    // A popup of another slot never outlives the move (the basic page too).
    if (DescPopup* popup = Popup()) popup->Clear(wParam, lParam);
    const int cell = GridCellAt(dx, dy, false);
    if (page == kBasicPage) {
        const int n = BasicCellAction(cell);
        if (n >= 0 && actions[n].id != 0) PointPopupAtCell(cell, true);
    } else if (cell >= 0) {
        const SkillList& list = page == kSectPage ? sect : assistant;
        if (list.selected >= 0 && list.selected < kGroups && list.groups[list.selected].skills[cell].id != 0)
            PointPopupAtCell(cell, false);
    }
    if (GameCursor* cursor = Cursor(); cursor && !IsBusyCursorMode(cursor->mode)) cursor->LeaveMode();
    return 0;
}

int MenuSkill::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int dx = PointX(lParam) - x, dy = PointY(lParam) - y;
    if (ButtonAt(dx, dy)) return 1;
    const int cell = GridCellAt(dx, dy, false);
    if (cell >= 0) {
        if (page == kBasicPage) {
            const int n = BasicCellAction(cell);
            if (n >= 0 && actions[n].id > 0) UseSkill(n);
        } else {
            const SkillList& list = page == kSectPage ? sect : assistant;
            if (list.selected >= 0 && list.selected < kGroups) {
                const SkillEntry& e = list.groups[list.selected].skills[cell];
                if (e.icon > 0 && e.level > 0 && e.cd_total == 0 && g_game && g_gameHooks.use_skill)
                    g_gameHooks.use_skill(e.id, e.level);
            }
        }
        return 0;
    }
    if (InGridArea(dx, dy, page == kBasicPage)) return 0;
    Show(false);
    return 1;
}

// ---------------------------------------------------------------- keys

int MenuSkill::OnKeyDown(int vk, LPARAM) {
    if (!g_game) return 1;
    const int dx = g_game->mouse_x - x, dy = g_game->mouse_y - y;
    const bool over_grid = InGridArea(dx, dy, false);
    const int cell = GridCellAt(dx, dy, true);
    const SkillEntry* skill = nullptr;
    int action = -1;
    if (page == kBasicPage) {
        action = BasicCellAction(cell);
        if (action >= 0 && actions[action].id <= 0) action = -1;
    } else if (cell >= 0) {
        const SkillList& list = page == kSectPage ? sect : assistant;
        if (list.selected >= 0 && list.selected < kGroups) {
            const SkillEntry& e = list.groups[list.selected].skills[cell];
            if (e.id > 0 && e.level > 0) skill = &e;
        }
    }
    const int selected = page == kSectPage ? sect.selected : assistant.selected;
    if (vk >= 0x70 && vk <= 0x79 && over_grid) {
        const int k = (vk - 0x70) + WinGame::kHotkeysPerPage * KeyPage();
        if (skill) {
            KeySlot& slot = key_slots[k];
            slot = KeySlot{};
            slot.id = skill->id;
            slot.type = page == kAssistantPage ? 2 : 0;
            slot.pos = selected * 100 + cell + 1;
            SendKeyLine(k + 1, skill->id);
        } else if (action >= 0) {
            const int id = actions[action].id;
            SendKeyLine(k + 1, id);
            char text[16];
            std::snprintf(text, sizeof text, "%d", id);
            g_gameHooks.SetKeyBinding(k + 1, text);
            // The binder finds only the first actions by id: the entry itself binds.
            key_slots[k] = KeySlot{};
            key_slots[k].id = id;
            key_slots[k].pos = action + 1;
        } else {
            ClearHotkey(k);
        }
        MarkKeyBar();
        return 0;
    }
    if (g_game->chat_first) return 1;
    ShortcutBar& bar = g_game->shortcut_bar;
    const int s = bar.SlotForKey(vk);
    if (s == -1 || ShortcutBar::IsPetSlot(s)) return 1;
    if (!over_grid) return 1;
    if (skill) {
        bar.AssignSlot(s, ShortcutBar::kSkill, skill->id, page == kAssistantPage ? 1 : 0, selected, cell);
    } else if (action >= 0) {
        const int id = actions[action].id;
        SendKeyLine(s + ShortcutBar::kFirstKey, id);
        char text[16];
        std::snprintf(text, sizeof text, "%d", id);
        g_gameHooks.SetKeyBinding(s + ShortcutBar::kFirstKey, text);
    } else {
        bar.UnbindSlot(s);
    }
    return 0;
}

// ---------------------------------------------------------------- hover and descriptions

int MenuSkill::OnHover(int sx, int sy) {
    const int dx = sx - x, dy = sy - y;
    const long now = long(std::time(nullptr));
    char line[48];
    const int cell = GridCellAt(dx, dy, false);
    if (page == kBasicPage) {
        const int n = BasicCellAction(cell);
        if (n < 0 || actions[n].id <= 0) return 1;
        PointPopupAtCell(cell, true);
        std::snprintf(line, sizeof line, "desc pf %d\r\n", int(actions[n].id));
        AskDescription(actions[n].desc, sizeof actions[n].desc, line, now);
        return 0;
    }
    SkillList& list = page == kSectPage ? sect : assistant;
    if (cell >= 0 && list.selected >= 0 && list.selected < kGroups) {
        SkillEntry& e = list.groups[list.selected].skills[cell];
        if (e.id != 0) {
            PointPopupAtCell(cell, false);
            std::snprintf(line, sizeof line, "desc pf %d\r\n", int(e.id));
            AskDescription(e.desc, sizeof e.desc, line, now);
            return 0;
        }
    }
    if (dx >= kListX && dx <= 85 && dy >= kListTop && dy < 254) {
        const int i = list.first + (dy - kListTop) / kRowH;
        if (i >= 0 && i < kGroups && list.groups[i].id != 0) {
            SkillGroup& g = list.groups[i];
            std::snprintf(line, sizeof line, "desc skl %d\r\n", int(g.id));
            AskDescription(g.desc, sizeof g.desc, line, now);
            return 0;
        }
    }
    return 1;
}

bool MenuSkill::DescribeSlot(int slot, DescPopup::Description& out) {
    if (page == kBasicPage) {
        const int n = BasicCellAction(slot - 1000);
        if (slot < 1000 || n < 0) return false;
        out.text = actions[n].desc;
        return true;
    }
    const SkillList& list = page == kSectPage ? sect : assistant;
    if (slot < 1 || slot > kGroupSkills || list.selected < 0 || list.selected >= kGroups) return false;
    out.text = list.groups[list.selected].skills[slot - 1].desc;
    return true;
}

// ---------------------------------------------------------------- drops and the follow action

bool MenuSkill::DropOnKeySlot(int slot) {
    GameCursor* cursor = Cursor();
    if (!cursor || slot < 0 || slot >= kKeySlots) return false;
    const int mode = cursor->mode, v = cursor->drag_id;
    int id = 0, type = 0, pos = 0;
    if (mode == kCursorSkillDrag) {
        if (page_kind != 1 && page_kind != 2) return true;
        // A skill removed during the drag binds nothing.
        const std::optional<SkillPlace> at = v > 0 ? FindSkillIn(page_kind - 1, v) : std::nullopt;
        if (!at) {
            cursor->SetMode(0);
            return true;
        }
        id = v;
        type = page_kind == 2 ? 2 : 0;
        pos = at->group * kPosGroupStride + at->skill + 1;
    } else if (mode == kCursorActionDrag) {
        const std::optional<int> n = v > 0 ? FindAction(v) : std::nullopt;
        if (!n) {
            cursor->SetMode(0);
            return true;
        }
        id = v;
        pos = *n + 1;
    } else {
        return false;
    }
    cursor->SetMode(0);
    SendKeyLine(slot + 1, id);
    char text[16];
    std::snprintf(text, sizeof text, "%d", id);
    g_gameHooks.SetKeyBinding(slot + 1, text);
    // The dragged entry itself binds, also where the binder's lookup by id
    // would find another entry or none.
    KeySlot& k = key_slots[slot];
    k = KeySlot{};
    k.id = id;
    k.type = type;
    k.pos = pos;
    MarkKeyBar();
    return true;
}

void MenuSkill::FollowHoveredPerson() {
    Person* p = g_personScene.hover_person;
    if (p && p->id > 0 && p->is_trans && p->is_player && p->iFlag != 1) {
        if (p->is_player == 2) {
            SetFollow(p);
            char text[160];
            std::snprintf(text, sizeof text, DisplayText("你决定跟随%.*s(%d)"),
                          int(strnlen(p->charname, sizeof p->charname)), p->charname, int(p->real_id));
            if (g_game && g_game->chat_box) g_game->chat_box->AddMessage(GbkToDisplay(text), 0);
        } else {
            Notice(DisplayText("你只能跟随队友"));
        }
        return;
    }
    Notice(DisplayText("你决定不跟随任何人"));
    SetFollow(nullptr);
}
