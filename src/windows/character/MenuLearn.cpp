#include "windows/character/MenuLearn.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/Charset.h"
#include "core/Config.h"
#include "core/EditFocus.h"
#include "core/GameFormula.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "net/SendLine.h"
#include "scene/GameCursor.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/RoleAttr.h"
#include "scene/SkillTables.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/EditBox.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "ui/ScrolledText.h"
#include "ui/TextBox.h"
#include "ui/TextDraw.h"
#include "ui/UiCursor.h"
#include "windows/character/SkillLevelBar.h"

namespace {

constexpr char kPack[] = "menu/learn.dat";
constexpr char kSkillPack[] = "menu/skill.dat";
constexpr char kOwnBack[] = "menu/learn/skillback.tcb";
constexpr char kSkillBack[] = "menu/skill/skillback.tcb";

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kMagenta = 0xFF00FF;
constexpr uint16_t kSelectionPixel = 0x0010;
constexpr int kButtonAlpha = 140, kDimAlpha = 100, kTranslucent = 3;
constexpr int kLevelBarW = 118;
constexpr int kMaxLevel = 150;
constexpr int kAmountMax = 999999;

constexpr int kListTop = 50, kListBottom = 190, kListRight = 187, kRowH = 20;
// The chosen offer's description: above the level and cost lines, its bar
// under the list's.
// (a press on the arrow squares above and below its track moves it a line)
constexpr int kDescX = 22, kDescY = 209, kDescW = 183, kDescH = 51, kDescBarX = 207, kArrowH = 10;
constexpr int kGridX = 16, kGridRight = 220, kGridTop = 329, kGridBottom = 397, kPitch = 34, kInner = 33, kColumns = 6;
// Groups taught with potential as well as experience.
constexpr int kPotentialFirst = 610, kPotentialLast = 680;

constexpr int kLearnAllCaption = 289, kLearnOneCaption = 286, kCloseTip = 42, kHelpTip = 1484;
constexpr int kTopLevelLine = 1931, kLevelLine = 1930, kCostLine = 2067, kExpUnit = 146, kMoneyUnit = 98,
              kPotentialUnit = 337;

constexpr uint16_t kRemovalForm = 0xFFFF;
constexpr uint8_t kNoChange = 0xFF;
constexpr size_t kIdAt = 2, kLevelAt = 4, kRemovedAt = 4, kNameAt = 9;

const char* Line(int n) { return GbkToDisplay(GetTextLine(n)); }

void Wrapped(WCanvas* c, int x, int y, const char* text, uint32_t colour, int width = 0) {
    if (g_hudText.wrapped && text)
        DrawWrappedText(c, g_hudText.wrapped, g_hudText.wrapped, x, y, text, colour, width, 0);
}

int PointX(LPARAM l) { return int(int16_t(uint32_t(l) & 0xFFFF)); }
int PointY(LPARAM l) { return int(int16_t((uint32_t(l) >> 16) & 0xFFFF)); }

DescPopup* Popup() { return g_game ? g_game->desc_popup.get() : nullptr; }

void Enable(MenuButton& b, bool on) {
    const int want = on ? StateButton::kNormal : StateButton::kDisabled;
    if ((b.state == StateButton::kDisabled) == !on) return;
    b.state = want;
    b.geom.dirty = 1;
}

}  // namespace

std::string LearnCostText(const char* lead, long amount, const char* unit, long money, const char* money_unit) {
    char text[160];
    int n = std::snprintf(text, sizeof text, "%s%ld %s", lead ? lead : "", amount, unit ? unit : "");
    if (money != 0 && n >= 0 && size_t(n) < sizeof text)
        std::snprintf(text + n, sizeof text - size_t(n), ", %ld %s", money, money_unit ? money_unit : "");
    return text;
}

MenuLearn::MenuLearn(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    const bool opened = WFile::OpenDataFile(kPack);
    const bool skill = WFile::OpenDataFile(kSkillPack);
    const bool share = WFile::OpenDataFile(kSharePack);
    // The teacher's window keeps its own copy of the sect page's picture in its
    // pack (the skill window's copy shows that window's three tabs, which mean
    // nothing here); the skill window's copy stands in when the pack has none.
    if (back.Load(WFile::Exists(kOwnBack) ? kOwnBack : kSkillBack) == 0) {
        w = back.w;
        h = back.h;
    } else {
        back.Release();
    }
    if (row_image.Load("menu/share/org_sk/jnback.tcb") != 0) row_image.Release();
    selection_bar.Create(178, 16);
    selection_bar.Clear(kSelectionPixel);
    learn_all_button = std::make_unique<MenuButton>(this, 170, 288, 0, 0, Line(kLearnAllCaption));
    learn_all_button->LoadImage("menu/share/share_button.tca");
    learn_all_button->on_click = [this] { Learn(true); };
    learn_one_button = std::make_unique<MenuButton>(this, 170, 305, 0, 0, Line(kLearnOneCaption));
    learn_one_button->LoadImage("menu/share/share_button.tca");
    learn_one_button->on_click = [this] { Learn(false); };
    StackAbove(*learn_all_button, *learn_one_button);
    close_button = std::make_unique<MenuButton>(this, 200, 7, 0, 0);
    close_button->LoadImage("menu/skill/close.tca");
    close_button->SetTip(Line(kCloseTip));
    close_button->on_click = [this] { Show(false); };
    help_button = std::make_unique<MenuButton>(this, 16, 7, 0, 0);
    help_button->LoadImage("menu/skill/help.tca");
    help_button->SetTip(Line(kHelpTip));
    help_button->on_click = [] {};  // the teacher's window has no help page
    amount_box = std::make_unique<EditBox>(this, 105, 325, 80, 18, 0);
    amount_box->SetNumeric(1);
    amount_box->SetMaxValue(kAmountMax);
    scroll_bar =
        std::make_unique<ScrollBar>(this, 207, 48, 10, 143, "menu/share/scroll.tca", ScrollBar::kStyleVertical);
    scroll_bar->SetLineCount(1);
    scroll_bar->SetChangeCallback([this](int, int) { OnScroll(); });
    scroll_bar->page = kVisibleRows;
    desc_box = std::make_unique<TextBox>(this, kDescX, kDescY, kDescW, kDescH, nullptr);
    desc_box->default_colour = kBlack;
    desc_box->SetCapacity(100, 300);
    desc_bar = std::make_unique<ScrollBar>(this, kDescBarX, kDescY + kArrowH, 10, kDescH - 2 * kArrowH,
                                           "menu/share/scroll.tca", ScrollBar::kStyleVertical);
    LinkScrolledText(*desc_box, *desc_bar);
    level_bar =
        std::make_unique<ScrollBar>(this, 79, 0, kLevelBarW, 9, "menu/share/SkLine1.tca", ScrollBar::kStyleHorizontal);
    level_bar->enabled = 0;
    Open(0);
    if (share) WFile::CloseDataFile(kSharePack);
    if (skill) WFile::CloseDataFile(kSkillPack);
    if (opened) WFile::CloseDataFile(kPack);
}

MenuLearn::~MenuLearn() {
    for (MenuButton* b : {learn_all_button.get(), learn_one_button.get(), close_button.get(), help_button.get()})
        if (b && g_hoverButton == b) g_hoverButton = nullptr;
    if (g_dragWindow == this) g_dragWindow = nullptr;
    if (amount_box && g_focusEdit == amount_box.get()) ClearEditFocus();
    if (DescPopup* p = Popup(); p && p->subject == this) p->subject = nullptr;
}

int MenuLearn::Open(int arg) {
    GameWindow::Open(arg);
    // A hidden window keeps no keyboard.
    if (amount_box && g_focusEdit == amount_box.get()) ClearEditFocus();
    SetPos(30, (550 - h) / 2);
    if (amount_box) amount_box->SetText("10");
    selected = -1;
    teacher_id = 0;
    first = 0;
    second_number = 0;
    teacher = false;
    for (LearnOffer& o : offers) o = LearnOffer{};
    for (auto& row : skills)
        for (LearnSkillEntry& e : row) e = LearnSkillEntry{};
    if (scroll_bar) scroll_bar->SetLineCount(1);
    return 0;
}

void MenuLearn::Show(bool flag) {
    GameWindow::Show(flag);
    if (!flag && amount_box && g_focusEdit == amount_box.get()) ClearEditFocus();
    dirty = 1;
}

// ---------------------------------------------------------------- records

void MenuLearn::OpenForTeacher(RecordView p) {
    Open(0);
    teacher = true;
    teacher_id = p.U32(0);
    char amount[16];
    std::snprintf(amount, sizeof amount, "%d", int(p.I16(4)));
    amount_box->SetText(amount);
    second_number = p.I16(6);
    ClearEditFocus();
    SetEditFocus(amount_box.get(), 0);
    first = 0;
    selected = -1;
    Show(true);
}

void MenuLearn::SetOffer(RecordView p) {
    const int32_t id = p.I16(0);
    if (id == 0) return;
    LearnOffer* o = nullptr;
    for (LearnOffer& e : offers)
        if (e.id == id) {
            o = &e;
            break;
        }
    const bool added = !o;
    if (!o)
        for (LearnOffer& e : offers)
            if (e.id == 0) {
                o = &e;
                break;
            }
    if (!o) return;  // forty offers: no room
    o->id = id;
    o->level = p.I16(2);
    o->max_level = p.I16(4);
    skills::CopyDisplayText(p.Text(6), o->name);
    if (added) UpdateScrollRange();
    dirty = 1;
}

void MenuLearn::UpdateScrollRange() {
    // Seven rows show: every offer past the seventh is one more line.
    int n = 0;
    while (n < kOffers && offers[n].id != 0) ++n;
    if (scroll_bar) scroll_bar->SetLineCount(n > kVisibleRows ? n - kVisibleRows + 1 : 1);
}

void MenuLearn::OnScroll() {
    first = std::clamp(scroll_bar ? scroll_bar->GetLine() : 0, 0, kOffers - 1);
    dirty = 1;
}

void MenuLearn::OnSkillMessage(RecordView rec) {
    if (!teacher) {
        if (IsShown()) Show(false);
        return;
    }
    const uint16_t id = rec.U16(kIdAt);
    if (id == kRemovalForm) {
        if (!rec.Has(kRemovedAt, 2)) return;
        const int removed = rec.U16(kRemovedAt);
        if (removed == 0) return;
        for (auto& row : skills)
            for (int s = 0; s < kRowSkills; ++s) {
                if (row[s].id != removed) continue;
                for (int t = s; t + 1 < kRowSkills; ++t) row[t] = row[t + 1];
                row[kRowSkills - 1] = LearnSkillEntry{};
                return;
            }
        return;
    }
    if (id == 0 || !rec.Has(kNameAt - 1, 1)) return;
    if (id < skills::kFirstSkillId) {
        skills::IconFor(id);  // the cache only: actions are not taught here
        return;
    }
    for (int i = 0; i < kOffers && offers[i].id != 0; ++i) {
        if (offers[i].id != id / 10) continue;
        LearnSkillEntry* row = skills[i];
        LearnSkillEntry* e = nullptr;
        for (int s = 0; s < kRowSkills && !e; ++s)
            if (row[s].id == id) e = &row[s];
        if (e) {
            if (rec.U8(kLevelAt) == kNoChange) continue;
            e->level = rec.I8(kLevelAt);
            skills::CopyDisplayText(rec.Text(kNameAt), e->name);
            continue;
        }
        for (int s = 0; s < kRowSkills; ++s) {
            if (row[s].id != 0) continue;
            row[s] = LearnSkillEntry{};
            row[s].id = id;
            row[s].level = rec.I8(kLevelAt);
            skills::CopyDisplayText(rec.Text(kNameAt), row[s].name);
            row[s].icon = skills::IconFor(id);
            break;
        }
    }
    dirty = 1;
}

int MenuLearn::OfferOf(int group_id) const {
    if (group_id == 0) return -1;
    for (int i = 0; i < kOffers && offers[i].id != 0; ++i)
        if (offers[i].id == group_id) return i;
    return -1;
}

void MenuLearn::SetOfferLevel(int group_id, int level) {
    const int k = OfferOf(group_id);
    if (k >= 0) offers[k].level = level;
}

void MenuLearn::SetGroupDesc(int group_id, std::string_view text) {
    const int k = OfferOf(group_id);
    if (k < 0) return;
    skills::CopyDisplayText(text, offers[k].group_desc);
    if (text.empty())
        for (LearnSkillEntry& e : skills[k]) e.desc[0] = 0;
}

void MenuLearn::SetOfferDesc(int group_id, std::string_view text) {
    const int k = OfferOf(group_id);
    if (k < 0) return;
    skills::CopyDisplayText(text, offers[k].desc);
    RefreshDesc();
}

void MenuLearn::SetSkillDesc(int skill_id, std::string_view text) {
    if (skill_id == 0) return;
    for (auto& row : skills)
        for (LearnSkillEntry& e : row)
            if (e.id == skill_id) skills::CopyDisplayText(text, e.desc, sizeof e.desc - 1);
}

// ---------------------------------------------------------------- learning

void MenuLearn::Learn(bool all) {
    if (selected < 0 || selected >= kOffers || offers[selected].id == 0) return;
    char line[64];
    const int n = std::snprintf(line, sizeof line, all ? "learn %x# !! %d\r\n" : "learn %x# ! %d\r\n",
                                unsigned(teacher_id), int(offers[selected].id));
    if (n > 0) SendLine(line, n);
}

// ---------------------------------------------------------------- drawing

void MenuLearn::Draw(WCanvas* canvas) {
    if (!canvas) return;
    scroll_bar->Draw(canvas);
    for (int r = 0; r < kVisibleRows; ++r) {
        const int i = first + r;
        if (i >= kOffers) break;
        const LearnOffer& o = offers[i];
        const int ry = kListTop + kRowH * r;
        if (o.id > 0) {
            Wrapped(canvas, x + 22, y + ry, o.name, i == selected ? kWhite : kBlack);
            char levels[32];
            const int len = std::snprintf(levels, sizeof levels, "%d/%d", int(o.level), int(o.max_level));
            // White on the selected row, as its name: black read at about 2:1
            // on the dark selection bar.
            Wrapped(canvas, x + 162 - 4 * len, y + ry + 2, levels, i == selected ? kWhite : kBlack);
            DrawSkillLevelBar(canvas, *level_bar, kLevelBarW, o.level, o.max_level, 79, ry + 3);
        }
        if (o.id != 0) DrawHudPicture(canvas, row_image, x + 135, y + ry);
        if (i == selected) {
            canvas->SetPos(x + 22, y + ry - 1);
            canvas->Draw(selection_bar, 0);
        }
    }
    const bool chosen = selected >= 0 && selected < kOffers && offers[selected].id != 0;
    if (chosen) {
        const LearnOffer& o = offers[selected];
        if (RefreshDesc()) DrawScrolledText(canvas, *desc_box, *desc_bar, x, y);
        if (o.level == kMaxLevel) {
            Wrapped(canvas, x + 22, y + 275, Line(kTopLevelLine), kBlack, 200);
            Enable(*learn_all_button, false);
            Enable(*learn_one_button, false);
        } else {
            const long pot = SkillPotentialCost(o.level), money = SkillMoneyCost(o.level), exp = SkillExpCost(o.level);
            const long have_money = g_roleAttr ? long(g_roleAttr->cash) : 0;
            const long have_exp = g_roleAttr ? long(g_roleAttr->exp) : 0;
            const long have_pot = g_roleAttr ? long(uint32_t(g_roleAttr->potential)) : 0;
            char text[160];
            std::snprintf(text, sizeof text, "%s %d", Line(kLevelLine), int(o.level));
            Wrapped(canvas, x + 22, y + 260, text, kBlack);
            Wrapped(canvas, x + 22, y + 275, Line(kCostLine), kBlack);
            const bool exp_ok = have_exp >= exp && have_money >= money;
            Wrapped(canvas, x + 22, y + 288, LearnCostText(" ", exp, Line(kExpUnit), money, Line(kMoneyUnit)).c_str(),
                    exp_ok ? kBlack : kRed);
            Enable(*learn_all_button, exp_ok);
            if (o.id >= kPotentialFirst && o.id <= kPotentialLast) {
                const bool pot_ok = have_pot >= pot && have_money >= money;
                const std::string cost = LearnCostText("or ", pot, Line(kPotentialUnit), money, Line(kMoneyUnit));
                Wrapped(canvas, x + 22, y + 305, cost.c_str(), pot_ok ? kBlack : kRed);
                Enable(*learn_one_button, pot_ok);
            } else {
                Enable(*learn_one_button, false);
            }
        }
        if (o.max_level > 0)
            for (int c = 0; c < kRowSkills; ++c) {
                const LearnSkillEntry& e = skills[selected][c];
                TcbImage* icon = e.icon > 0 ? skills::IconPicture(e.icon) : nullptr;
                if (!icon) continue;
                const int cx = x + kGridX + kPitch * (c % kColumns), cy = y + kGridTop + kPitch * (c / kColumns);
                if (g_debug) {
                    char id[16];
                    std::snprintf(id, sizeof id, "%d", int(e.id));
                    Wrapped(canvas, cx, cy + 40, id, kMagenta);
                }
                if (e.level < 1)
                    DrawHudPicture(canvas, *icon, cx, cy, kDimAlpha, kTranslucent);
                else
                    DrawHudPicture(canvas, *icon, cx, cy, 255);
            }
    } else {
        // Nothing chosen: the learn buttons would send nothing.
        Enable(*learn_all_button, false);
        Enable(*learn_one_button, false);
    }
    for (MenuButton* b : {learn_all_button.get(), learn_one_button.get(), close_button.get(), help_button.get()})
        b->Draw(canvas, x, y, kButtonAlpha);
    DrawHudPicture(canvas, back, x, y, 255);
    if (dirty || redraw) canvas->Change();
    dirty = redraw = 0;
}

// ---------------------------------------------------------------- mouse

MenuButton* MenuLearn::ButtonAt(int dx, int dy) const {
    for (MenuButton* b : {learn_all_button.get(), learn_one_button.get(), close_button.get(), help_button.get()})
        if (b && b->HitTest(dx, dy)) return b;
    return nullptr;
}

int MenuLearn::CellAt(int dx, int dy) {
    if (dx < kGridX || dx >= kGridRight || dy < kGridTop || dy >= kGridBottom) return -1;
    const int rx = dx - kGridX, ry = dy - kGridTop;
    if (rx % kPitch >= kInner || ry % kPitch >= kInner) return -1;
    return (ry / kPitch) * kColumns + rx / kPitch;
}

int MenuLearn::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (scroll_bar->OnLButtonDown(wParam, lParam) || (DescShown() && desc_bar->OnLButtonDown(wParam, lParam))) return 1;
    const int dx = PointX(lParam) - x, dy = PointY(lParam) - y;
    if (MenuButton* b = ButtonAt(dx, dy)) return b->Press(wParam, lParam);
    if (dx < 22) {
        g_dragWindow = this;
        return 0;
    }
    if (dx < kListRight && dy >= kListTop && dy < kListBottom) {
        const int i = first + (dy - kListTop) / kRowH;
        if (i >= 0 && i < kOffers && offers[i].id > 0) {
            selected = i;
            dirty = 1;
            RefreshDesc();
            if (offers[i].desc[0] == 0) {
                char line[40];
                const int n = std::snprintf(line, sizeof line, "desc skill %d\r\n", int(offers[i].id));
                if (n > 0) SendLine(line, n);
            }
        }
        return 1;
    }
    if (dx > 332 || dy < kListTop || dy > 287) {
        g_dragWindow = this;
        return 0;
    }
    return 1;
}

int MenuLearn::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (scroll_bar->OnLButtonUp(wParam, lParam) || desc_bar->OnLButtonUp(wParam, lParam)) return 1;
    if (MenuButton* b = ButtonAt(PointX(lParam) - x, PointY(lParam) - y)) {
        b->OnLButtonUp(wParam, lParam);
        return 1;
    }
    return 0;
}

int MenuLearn::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (ButtonAt(PointX(lParam) - x, PointY(lParam) - y)) return 1;
    Show(false);
    return 0;
}

bool MenuLearn::DescShown() const {
    return selected >= 0 && selected < kOffers && offers[selected].id != 0 && !desc_shown_.empty();
}

bool MenuLearn::RefreshDesc() {
    const bool chosen = selected >= 0 && selected < kOffers && offers[selected].id != 0;
    const char* desc = chosen ? offers[selected].desc : "";
    // An "X" marks a text asked for and not yet come.
    return ShowScrolledText(*desc_box, *desc_bar, desc_shown_, desc[0] == 'X' ? "" : desc);
}

void MenuLearn::PointPopupAtCell(int cell) {
    DescPopup* popup = Popup();
    if (!popup) return;
    const int top = y + 360 + 39 * (cell / kColumns);
    popup->subject = this;
    popup->slot = cell + 1;
    popup->SetAnchor(top, top, x + 38 + 39 * (cell % kColumns), 1);
}

int MenuLearn::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (scroll_bar->OnMouseMove(wParam, lParam) || desc_bar->OnMouseMove(wParam, lParam)) return 1;
    if (g_game && g_game->cursor && !IsBusyCursorMode(g_game->cursor->mode)) g_game->cursor->LeaveMode();
    const int dx = PointX(lParam) - x, dy = PointY(lParam) - y;
    if (MenuButton* b = ButtonAt(dx, dy)) {
        b->Hover(wParam, lParam, Popup());
        return 1;
    }
    if (DescPopup* popup = Popup()) popup->Clear(wParam, lParam);
    const int cell = CellAt(dx, dy);
    if (cell >= 0 && selected >= 0 && selected < kOffers && skills[selected][cell].id > 0) PointPopupAtCell(cell);
    return 0;
}

int MenuLearn::OnHover(int sx, int sy) {
    const int cell = CellAt(sx - x, sy - y);
    if (cell < 0 || selected < 0 || selected >= kOffers) return 1;
    LearnSkillEntry& e = skills[selected][cell];
    if (e.id <= 0) return 1;
    PointPopupAtCell(cell);
    char line[40];
    std::snprintf(line, sizeof line, "desc pf %d\r\n", int(e.id));
    AskDescription(e.desc, sizeof e.desc, line, long(std::time(nullptr)));
    return 0;
}

bool MenuLearn::DescribeSlot(int slot, DescPopup::Description& out) {
    if (slot < 1 || slot > kRowSkills || selected < 0 || selected >= kOffers) return false;
    out.text = skills[selected][slot - 1].desc;
    return true;
}
