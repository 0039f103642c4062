#include "frontend/MenuSelPerson.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Audio.h"
#include "core/Charset.h"
#include "core/Config.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "engine/WPixel.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/LoginLines.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuServer.h"
#include "net/NetLink.h"
#include "net/TrafficRecorder.h"
#include "platform/Random.h"
#include "scene/GameCursor.h"
#include "scene/Person.h"
#include "scene/PersonFigure.h"
#include "scene/ScreenShell.h"
#include "ui/FontCache.h"
#include "ui/MenuButton.h"
#include "ui/TextDraw.h"

MenuSelPerson* g_menuSelPerson = nullptr;
int g_selFrameCounter = 0;
int g_selMarkerCounter = 0;

namespace {

constexpr char kMainPack[] = "menu/main.dat";
constexpr uint32_t kButtonCaptionColour = 0xE38AF0;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kButtonAlpha = 140;
constexpr int kClickSound = 1000;
constexpr int kCharEnter = 13;
constexpr int kCursorWaitEnter = 49;
constexpr int kNameSize = 12, kFullTextSize = 20, kShortTextSize = 6;
constexpr int kNameX = 253, kNameY = 461, kTextY = 493, kValueX = 492;
constexpr int kTipX = 160, kTipY = 530;
constexpr int kFrameTicks = 3;  // drawn frames per animation frame

int PointX(LPARAM lParam) { return int(int16_t(uint32_t(lParam) & 0xFFFF)); }
int PointY(LPARAM lParam) { return int(int16_t((uint32_t(lParam) >> 16) & 0xFFFF)); }

// A received text field: at most `width` bytes, display-converted, a character
// cut off at the end dropped, and with `cutAtBlank` ended at its first blank.
void CopyField(RecordView record, size_t offset, size_t width, char* out, size_t size, bool cutAtBlank) {
    std::memset(out, 0, size);
    const std::string_view t = record.Text(offset, width);
    std::memcpy(out, t.data(), std::min(t.size(), size - 1));
    GbkToDisplayInPlace(out);
    out[size - 1] = '\0';
    CutHalfGbkChar(out);
    if (cutAtBlank)
        if (char* blank = std::strchr(out, ' ')) *blank = '\0';
}

int32_t Tint(RecordView record, size_t offset) { return int32_t(PixelToRgb(record.U16(offset))); }

void SetButtonState(MenuButton* b, int state) {
    if (!b) return;
    b->geom.dirty = 1;
    b->state = state;
}

}  // namespace

MenuSelPerson::MenuSelPerson(HINSTANCE, int, int, int, int) : HideableWindow(0, 0, kWidth, kHeight) {
    SetPos(0, 0);
    back.Load("menu/selperson/back.tcb");
    sel_frame.Load("menu/selperson/sel.tca");
    sel_marker.Load("menu/selperson/sel2.tca");
    // The slots' figures are drawn in the layer order, read on this first need.
    EnsureShellCharOrder();
    for (auto& f : figures) f = std::make_unique<Person>(false);

    auto make = [this](int bx, int by, const char* image, bool caption) {
        auto b = std::make_unique<MenuButton>(this, bx, by, 0, 0);
        b->LoadImage(image);
        if (caption) b->SetStateColor(0, kButtonCaptionColour);
        return b;
    };
    for (int i = 0; i < kSlots; ++i) {
        const int bx = 190 * (i % 3), by = 203 * (i / 3) + 191;
        turn_left_buttons[i] = make(bx + 159, by, "menu/selperson/left.tca", false);
        turn_left_buttons[i]->on_click = [this, i] { TurnLeft(i); };
        turn_right_buttons[i] = make(bx + 180, by, "menu/selperson/right.tca", false);
        turn_right_buttons[i]->on_click = [this, i] { TurnRight(i); };
    }
    login_button = make(720, 376, "menu/selperson/login.tca", true);
    login_button->on_click = [this] { OnEnterGame(); };
    login_button->state = 0;
    create_button = make(720, 422, "menu/selperson/create.tca", true);
    create_button->on_click = [this] { OnSelectionCreate(); };
    {
        const bool opened = WFile::OpenDataFile(kMainPack);
        // Loaded for its place only: it is never listed, so never drawn or hit.
        delete_button = make(720, 468, "menu/main/del.tca", true);
        if (opened) WFile::CloseDataFile(kMainPack);
    }
    back_button = make(720, 468, "menu/selperson/prestep.tca", true);
    back_button->on_click = [this] { OnSelectionBack(); };

    int n = 0;
    for (auto& b : turn_left_buttons) button_list[n++] = b.get();
    for (auto& b : turn_right_buttons) button_list[n++] = b.get();
    button_list[n++] = create_button.get();
    button_list[n++] = login_button.get();
    button_list[n++] = back_button.get();
    button_count = n;

    FontDesc desc;
    desc.height = 12;
    desc.weight = 400;
    font = g_fontCache.Get(desc);
}

MenuSelPerson::~MenuSelPerson() {
    // Nothing may keep pointing at the buttons about to go.
    g_hoverButton = nullptr;
    g_hoverTextButton = nullptr;
    if (g_dragWindow == this) g_dragWindow = nullptr;
}

// ---- slots ----

bool MenuSelPerson::IsFilled(int index) const {
    return index >= 0 && index < kSlots && figures[index] && figures[index]->id != -1;
}

int MenuSelPerson::FilledCount() const {
    int n = 0;
    for (int i = 0; i < kSlots; ++i) n += IsFilled(i) ? 1 : 0;
    return n;
}

void MenuSelPerson::SetSlot(RecordView record) { FillSlot(-1, record, true); }
void MenuSelPerson::SetSlotShort(RecordView record) { FillSlot(-1, record, false); }

void MenuSelPerson::FillSlot(int, RecordView record, bool full) {
    // Any character list ends the attempt that led to it.
    EndEnterGame();
    if (g_menuNewLogin && g_menuNewLogin->request_sent) after_creation = 1;
    if (g_menuNewLogin) g_menuNewLogin->request_sent = 0;
    // A record too short for its fields is dropped whole.
    if (!record.Has(0, size_t(full ? kFullRecordSize : kShortRecordSize))) return;
    const int index = int(record.U8(3)) - 1;
    const int32_t id = record.I32(4);
    if (index < 0 || index >= kSlots || id <= 0) return;

    const bool made = after_creation && !IsFilled(index);
    if (made) created_slot = index;
    Person& f = *figures[index];
    // Another character in the chosen slot is not the one chosen: the choice goes.
    if (index == selected && IsFilled(index) && f.id != id) {
        selected = -1;
        SetButtonState(login_button.get(), 0);
    }
    f.Reset();
    f.id = id;
    info_values[index] = record.U8(8);
    f.cloth = int32_t(record.U32(9));
    if (full) {
        f.tint[6] = Tint(record, 13);
        f.hair = record.I16(15);
        f.tint[5] = Tint(record, 17);
        f.extra_part = record.I16(19);
        f.tint[7] = Tint(record, 21);
        f.extra_part2 = record.I16(23);
        f.tint[4] = Tint(record, 25);
        f.weapon = record.U8(27);
        f.weaponlevel = record.U8(28);
        f.tint[1] = Tint(record, 29);
        f.tint[3] = Tint(record, 31);
        f.tint[0] = 0;
    }
    CopyField(record, full ? 33 : 13, kNameSize, f.charname, sizeof f.charname, true);
    CopyField(record, full ? 45 : 25, full ? kFullTextSize : kShortTextSize, slot_texts[index], kTextSize, !full);
    f.action = 1;
    f.is_trans = 130;
    f.iFlag = 2;
    if (!full || f.weapon == 0) f.weapon = kDefaultWeapon;
    f.figure_mode = 1;
    f.LoadImages();

    RebuildButtonList();
    SetButtonState(create_button.get(), FilledCount() == kSlots ? 0 : 1);
    // The character just made is the one chosen; a record that fills the chosen
    // slot (the list's records come in any order) makes it the one Enter takes.
    if (made || index == selected) Select(index);
}

void MenuSelPerson::RebuildButtonList() {
    int n = 0;
    for (int i = 0; i < kSlots; ++i)
        if (IsFilled(i)) button_list[n++] = turn_left_buttons[i].get();
    for (int i = 0; i < kSlots; ++i)
        if (IsFilled(i)) button_list[n++] = turn_right_buttons[i].get();
    button_list[n++] = create_button.get();
    button_list[n++] = back_button.get();
    button_list[n++] = login_button.get();
    button_count = n;
    for (int i = n; i < kButtonListSize; ++i) button_list[i] = nullptr;
}

void MenuSelPerson::ResetSlots() {
    for (auto& f : figures) f->Reset();
    selected = -1;
    after_creation = 0;
    created_slot = -1;
    choose_first = 1;
}

void MenuSelPerson::EndEnterGame() {
    if (!busy) return;
    busy = 0;
    // The login button comes back for the character still selected.
    if (IsFilled(selected)) SetButtonState(login_button.get(), 1);
}

int MenuSelPerson::TargetSlot() const {
    if (selected >= 0 && selected < kSlots && !IsFilled(selected)) return selected + 1;
    for (int i = 0; i < kSlots; ++i)
        if (!IsFilled(i)) return i + 1;
    return -1;
}

// ---- showing and choosing ----

void MenuSelPerson::Show(bool flag) {
    const bool wasShown = IsShown();
    HideableWindow::Show(flag);
    redraw = 1;
    if (!flag) return;
    tip = Rand() % kTipCount;
    // A character just made is the one chosen, else the first; each record of a
    // list shows the screen again, and the player's choice stays then.
    if (!wasShown || choose_first) Select(IsFilled(created_slot) ? created_slot : 0);
    choose_first = 0;
}

void MenuSelPerson::Select(int index) {
    if (index < 0 || index >= kSlots) return;
    selected = index;
    for (int i = 0; i < kSlots; ++i)
        if (IsFilled(i)) figures[i]->is_trans = 130;
    if (IsFilled(index)) {
        figures[index]->is_trans = -1;
        SetButtonState(login_button.get(), 1);
    } else {
        SetButtonState(login_button.get(), 0);
    }
}

void MenuSelPerson::TurnLeft(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    Person& f = *figures[slot];
    if (++f.cur_dir >= 8) f.cur_dir = 0;
    Select(slot);
}

void MenuSelPerson::TurnRight(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    Person& f = *figures[slot];
    if (--f.cur_dir < 0) f.cur_dir = 7;
    Select(slot);
}

void MenuSelPerson::OnSelectionCreate() {
    after_creation = 0;
    created_slot = -1;
    EnsureNewLoginScreen();
    if (g_menuNewLogin) {
        g_menuNewLogin->Show(true);
        g_menuNewLogin->target_slot = TargetSlot();
    }
    Show(false);
}

void MenuSelPerson::OnSelectionBack() {
    if (busy) {
        // Back while entering gives the entry up: the session made for it ends
        // (the game object made for the world goes) and its link stops.
        if (g_frontEndHooks.end_session) g_frontEndHooks.end_session();
        GiveUpLoginStep();
        EndEnterGame();
        if (GameCursor* cursor = ShellCursor()) cursor->LeaveMode();
    }
    Show(false);
    if (LaunchMode() == 0) {
        EnsureLoginScreen();
        if (g_menuLogin) g_menuLogin->Show(true);
    } else {
        EnsureServerScreen();
        if (g_menuServer) g_menuServer->Show(true);
    }
}

void MenuSelPerson::OnEnterGame() {
    if (busy || !IsFilled(selected)) return;
    if (GameCursor* cursor = ShellCursor()) cursor->SetMode(kCursorWaitEnter);
    SetButtonState(login_button.get(), 0);
    char target[80];
    std::snprintf(target, sizeof target, "%s:%d", g_serverHost, g_serverPort);
    RecordGo(target);
    if (g_net) g_net->Connect(target);
    busy = 1;
    entered_id = figures[selected]->id;
    // The game is made now, before the world's records can come.
    FrontEndEnterWorld(entered_id);
}

void MenuSelPerson::SendSlotLogin() { SendSlotLoginLine(IsFilled(selected) ? selected : -1); }

// ---- input ----

int MenuSelPerson::CellAt(int px, int py) {
    for (int i = 0; i < kSlots; ++i) {
        const int cx = 190 * (i % 3), cy = 203 * (i / 3);
        if (px >= cx + 100 && px <= cx + 290 && py >= cy + 54 && py <= cy + 257) return i;
    }
    return -1;
}

MenuButton* MenuSelPerson::ButtonAt(int px, int py) const {
    for (int i = 0; i < button_count; ++i)
        if (button_list[i] && button_list[i]->HitTest(px, py)) return button_list[i];
    return nullptr;
}

int MenuSelPerson::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int px = PointX(lParam), py = PointY(lParam);
    MenuButton* const pressed = ButtonAt(px, py);
    // While the game is being entered only Back is taken (it gives the entry up).
    if (busy) {
        if (pressed && pressed == back_button.get()) pressed->Press(wParam, lParam);
        return 1;
    }
    if (MenuButton* b = pressed) {
        b->Press(wParam, lParam);
        return 1;
    }
    const int cell = CellAt(px, py);
    if (cell < 0) return 1;
    if (g_doubleClick && cell == selected) {
        if (IsFilled(cell))
            OnEnterGame();
        else
            OnSelectionCreate();
        return 1;
    }
    Select(cell);
    return 1;
}

int MenuSelPerson::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(PointX(lParam), PointY(lParam))) b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuSelPerson::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(PointX(lParam), PointY(lParam))) b->Hover(wParam, lParam);
    return 1;
}

int MenuSelPerson::OnKeyDown(int, LPARAM) { return 1; }

int MenuSelPerson::OnChar(int ch, LPARAM) {
    if (busy) return 1;
    if (!IsFilled(selected)) return 0;
    if (ch == kCharEnter) {
        PlaySoundById(kClickSound);
        ClearEditFocus();
        redraw = 1;
        OnEnterGame();
    }
    return 1;
}

// ---- drawing ----

void MenuSelPerson::DrawSelected(WCanvas* canvas) {
    if (++g_selFrameCounter >= kFrameTicks * sel_frame.count) g_selFrameCounter = 0;
    if (++g_selMarkerCounter >= kFrameTicks * sel_marker.count) g_selMarkerCounter = 0;
    const int i = selected;
    if (IsFilled(i)) {
        Person& f = *figures[i];
        turn_left_buttons[i]->Draw(canvas, 0, 0, kButtonAlpha);
        turn_right_buttons[i]->Draw(canvas, 0, 0, kButtonAlpha);
        if (font) {
            char value[16];
            DrawPlainText(canvas, font, kNameX, kNameY, f.charname, kWhite);
            std::snprintf(value, sizeof value, "%d", int(info_values[i]));
            DrawPlainText(canvas, font, kValueX, kTextY, value, kWhite);
            std::snprintf(value, sizeof value, "%d", int(f.id));
            DrawPlainText(canvas, font, kValueX, kNameY, value, kWhite);
            DrawPlainText(canvas, font, kNameX, kTextY, slot_texts[i], kWhite);
        }
        if (const FrameSprite* m = sel_marker.Frame(g_selMarkerCounter / kFrameTicks)) {
            canvas->SetPos(FigureX(i), FigureY(i));
            canvas->Draw(*m, 0);
        }
    }
    if (font) {
        const char* line = GetTextLine(kFirstTipLine + tip);
        if (line && *line) DrawWrappedText(canvas, font, font, kTipX, kTipY, line, kWhite, 0, 0);
    }
    if (const FrameSprite* s = sel_frame.Frame(g_selFrameCounter / kFrameTicks)) {
        canvas->SetPos(190 * (i % 3) + 98, 203 * (i / 3) + 52);
        canvas->Draw(*s, 0);
    }
}

void MenuSelPerson::Draw(WCanvas* canvas) {
    if (!canvas) return;
    canvas->Change();
    for (int i = 0; i < kSlots; ++i)
        if (IsFilled(i)) figures[i]->DrawAt(canvas, FigureX(i), FigureY(i));
    for (int k = std::max(0, button_count - 3); k < button_count; ++k) {
        MenuButton* b = button_list[k];
        if (!b) continue;
        b->Draw(canvas, 0, 0, kButtonAlpha);
        // A disabled button's translucent grey picture lies over its first
        // picture, drawn opaque beneath it (the canvas keeps what comes first
        // on top: drawn before, the first picture would hide the grey one).
        if (b->state == 0 && b->image)
            if (const FrameSprite* first = b->image->Frame(0)) {
                canvas->SetPos(b->geom.x, b->geom.y);
                canvas->Draw(*first, 0);
            }
    }
    if (selected >= 0 && selected < kSlots) DrawSelected(canvas);
    if (back.HasPicture()) {
        canvas->SetPos(0, 0);
        canvas->Draw(back.sprite, 0);
    }
    redraw = 0;
}
