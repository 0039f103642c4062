#include "windows/info/MenuSetting.h"

#include <cstdio>
#include <cstdlib>

#include "core/Audio.h"
#include "core/Config.h"
#include "core/DisplayText.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "platform/Profile.h"
#include "scene/WinGame.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/WindowParts.h"
#include "windows/info/HelpTopic.h"

using namespace winparts;

uint8_t g_mouseSetting = 0;

namespace {

constexpr int kAreaH = 550;
constexpr int kCell = 12, kTickInset = 3;
constexpr int kAttackCell = 100, kMusicCell = 101, kSoundCell = 102;
constexpr int kPetBarShift = 32;
constexpr const char* kSection = "syssetting";

struct Point {
    int x, y;
};
// Option cells; options 2 and 4 have none.
constexpr Point kOptionCells[MenuSetting::kOptions] = {{18, 136},  {18, 118},  {-1, -1},   {18, 189},
                                                       {-1, -1},   {18, 172},  {224, 172}, {18, 154},
                                                       {224, 118}, {224, 136}, {224, 154}};
constexpr Point kAttackAt{18, 76}, kMusicAt{18, 288}, kSoundAt{18, 308};

struct Label {
    int line, x, y;
};
constexpr Label kLabels[] = {{411, 150, 9},   {412, 40, 75},   {413, 21, 54},  {414, 40, 118},  {415, 242, 118},
                             {416, 40, 136},  {420, 242, 136}, {417, 40, 154}, {421, 242, 154}, {418, 40, 172},
                             {422, 242, 172}, {419, 40, 190},  {423, 15, 212}, {424, 240, 212}, {425, 15, 235},
                             {426, 60, 265},  {427, 40, 290},  {428, 40, 310}};

// The [syssetting] key in vd.ini as 0 or 1 (anything but "0" is 1).
int ReadKey(const char* key, const char* def) {
    char value[16] = {};
    GetPrivateProfileStringA(kSection, key, def, value, sizeof value, g_iniFileName.c_str());
    return std::atoi(value) != 0 ? 1 : 0;
}

void WriteKey(const char* key, int value) {
    WritePrivateProfileStringA(kSection, key, value ? "1" : "0", g_iniFileName.c_str());
}

bool InCell(Point c, int rx, int ry) {
    return c.x >= 0 && rx >= c.x && rx <= c.x + kCell && ry >= c.y && ry <= c.y + kCell;
}

}  // namespace

MenuSetting::MenuSetting(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/setting.dat");
    PackScope share("menu/share.dat");
    back.Load("menu/setting/back.tcb");
    SizeFromFrame(back, 420, 385);
    tick.Load("menu/setting/yes.tcb");
    struct Spec {
        std::unique_ptr<MenuButton>* slot;
        const char* image;
        int x, y, caption, tip;
        std::function<void()> click;
    };
    const char* wide = "menu/share/share_button2.tca";
    const char* toggle = "menu/setting/down.tca";
    Spec specs[kButtonCount] = {
        {&quit_button, wide, 310, 352, 219, 0,
         [] {
             if (!g_game || !g_game->windows) return;
             if (HideableWindow* quit = g_game->windows->QuitDialog()) quit->Show(true);
         }},
        {&apply_button, wide, 21, 352, 429, 0,
         [this] {
             ApplySettings();
             changed = 0;
         }},
        {&cancel_button, wide, 221, 352, 380, 0, [this] { Show(false); }},
        {&default_button, wide, 121, 352, 430, 0, [this] { RestoreDefaults(); }},
        // The screen size's plate switches the mode as the arrow beside it does.
        {&mode_label_button, "menu/share/share_button3.tca", 280, 233, 431, 0,
         [this] {
             full_screen = !full_screen;
             changed = 1;
         }},
        {&mouse_button, toggle, 210, 212, 0, 0,
         [this] {
             mouse = !mouse;
             changed = 1;
         }},
        {&mode_button, toggle, 254, 233, 0, 0,
         [this] {
             full_screen = !full_screen;
             changed = 1;
         }},
        {&skin_button, toggle, 395, 212, 0, 0,
         [this] {
             skin = !skin;
             changed = 1;
         }},
        {&close_button, "menu/share/close.tca", 380, 7, 0, 42, [this] { Show(false); }},
        {&help_button, "menu/share/help.tca", 19, 7, 0, 1484,
         [] { ShowHelpTopic("help\\0032.dat", DisplayText("系统设置")); }},
    };
    for (int i = 0; i < kButtonCount; ++i) {
        *specs[i].slot = MakeButton(this, specs[i].x, specs[i].y, specs[i].image, specs[i].caption, specs[i].tip,
                                    std::move(specs[i].click));
        buttons[i] = specs[i].slot->get();
    }
    Open(0);
}

MenuSetting::~MenuSetting() { ForgetWindow(this, buttons, kButtonCount); }

int MenuSetting::SavedOption(int index) const {
    if (index == kStrangerOption) return mail_from_strangers;
    if (index == kFriendOption) return mail_from_friends;
    return index >= 0 && index < kOptions ? saved_[index] : 0;
}

void MenuSetting::SetSaved(int index, int value) {
    if (index == kStrangerOption)
        mail_from_strangers = uint8_t(value);
    else if (index == kFriendOption)
        mail_from_friends = uint8_t(value);
    else if (index >= 0 && index < kOptions)
        saved_[index] = value;
}

void MenuSetting::SetOption(int index, int value) {
    index = index < 0 ? 0 : (index >= kOptions ? kOptions - 1 : index);
    const int v = value == 0 ? 1 : 0;
    option[index] = v;
    SetSaved(index, v);
    redraw = 1;
}

int MenuSetting::Open(int) {
    SetShownFlag(false);
    SetPos((kScreenW - w) / 2, (kAreaH - h) / 2);
    for (int i = 0; i < kOptions; ++i) SetSaved(i, 1);
    saved_attack = 0;
    music_option = ReadKey("music", "1");
    sound_option = ReadKey("sound", "1");
    mic_option = ReadKey("mic", "1");
    // The local keys say "on" with 1: the shortcut bar's column and row shown
    // (by default), the chat line in front of the shortcut keys (not by
    // default). The game copies these options; this is their one reader.
    SetSaved(8, !ReadKey("shortcut_right", "1"));
    SetSaved(9, !ReadKey("shortcut_down", "1"));
    SetSaved(10, !ReadKey("chat_first", "0"));
    skin = ReadKey("skin", "0");
    if (music_option == 0) SetMapMusic(false);
    LoadCurrent();
    changed = 0;
    return 0;
}

void MenuSetting::LoadCurrent() {
    attack = saved_attack;
    for (int i = 0; i < kOptions; ++i) option[i] = SavedOption(i);
    music = music_option;
    sound = sound_option;
    mic = mic_option;
    full_screen = app_full_screen;
    mouse = g_mouseSetting ? 1 : 0;
    if (g_game) skin = g_game->skin != 0 ? 1 : 0;
}

void MenuSetting::Show(bool flag) {
    if (flag) {
        changed = 0;
        LoadCurrent();
    }
    GameWindow::Show(flag);
    redraw = 1;
}

void MenuSetting::RestoreDefaults() {
    attack = 0;
    for (int& o : option) o = 1;
    // The shortcut bar's column and row are shown by default: ticked.
    option[kRightBarOption] = option[kBottomBarOption] = 0;
    music = sound = mic = 1;
    full_screen = mouse = skin = 0;
    changed = 1;
    redraw = 1;
}

void MenuSetting::ApplySettings() {
    if (attack != saved_attack) SendFormatted("set attack %d%c%c", attack + 1, 13, 10);
    if (option[1] != SavedOption(1)) SendFormatted("set fly %d%c%c", option[1], 13, 10);
    if (option[0] != SavedOption(0)) SendFormatted("set give %d%c%c", option[0], 13, 10);
    if (option[7] != SavedOption(7)) SendFormatted("set trade %d%c%c", option[7], 13, 10);
    for (int i : {kStrangerOption, kFriendOption})
        if (option[i] != SavedOption(i)) SetSaved(i, option[i]);
    if (option[3] != SavedOption(3)) SendFormatted("set team %d%c%c", option[3], 13, 10);

    // Local options: the ini keeps the negation of the option.
    if (option[8] != SavedOption(8)) {
        SetSaved(8, option[8]);
        WriteKey("shortcut_right", !option[8]);
        if (g_game) g_game->shortcut_bar.right_column_on = uint8_t(!option[8]);
    }
    if (option[9] != SavedOption(9)) {
        SetSaved(9, option[9]);
        const int value = !option[9];
        WriteKey("shortcut_down", value);
        if (g_game) {
            g_game->shortcut_bar.bottom_row_on = uint8_t(value);
            // The pet command bar moves down into the room the bottom row
            // leaves, and up again above it, as MenuPetCmd::Open places it.
            if (MenuPetCmd* pet = g_game->windows ? g_game->windows->pet_cmd.get() : nullptr) {
                const int shift = value ? -kPetBarShift : kPetBarShift;
                pet->y += shift;
                if (pet->home_y != kHomeUnset) pet->home_y += shift;
            }
        }
    }
    if (option[10] != SavedOption(10)) {
        SetSaved(10, option[10]);
        WriteKey("chat_first", !option[10]);
        // the same reading as at start-up: the chat line keeps the keyboard when the key is 1
        if (g_game) g_game->chat_first = uint8_t(option[10] == 0);
        // The chat line takes the keyboard at once (or gives it back), as when
        // an edit box lets it go: typing goes straight into it from the next key.
        ClearEditFocus();
    }
    if (g_game && (skin != 0) != (g_game->skin != 0)) {
        g_game->skin = skin ? 1 : 0;
        WriteKey("skin", skin);
        g_game->BuildMainBarIfControlled();
        g_game->force_redraw = 1;
    }
    if (music != music_option) {
        music_option = music;
        SetMapMusic(music != 0);
        WriteKey("music", music);
    }
    if (sound != sound_option) {
        sound_option = sound;
        WriteKey("sound", sound);
    }
    if (mic != mic_option) {
        mic_option = mic;
        WriteKey("mic", mic);
    }
    if ((full_screen != 0) != (app_full_screen != 0)) SendFormatted("set mode %d%c%c", full_screen ? 1 : 0, 13, 10);
    if ((mouse != 0) != (g_mouseSetting != 0)) SendFormatted("set mouse %d%c%c", mouse ? 1 : 0, 13, 10);
    changed = 0;
    redraw = 1;
}

int MenuSetting::CellAt(int rx, int ry) const {
    if (InCell(kAttackAt, rx, ry)) return kAttackCell;
    for (int i = 0; i < kOptions; ++i)
        if (InCell(kOptionCells[i], rx, ry)) return i;
    if (InCell(kMusicAt, rx, ry)) return kMusicCell;
    if (InCell(kSoundAt, rx, ry)) return kSoundCell;
    return -1;
}

// ---- input ----

int MenuSetting::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (MenuButton* b = ButtonAt(buttons, kButtonCount, rx, ry)) {
        if (b != apply_button.get() || changed) b->Press(wParam, lParam);
        return 1;
    }
    const int cell = CellAt(rx, ry);
    if (cell < 0) {
        g_dragWindow = this;
        return 0;
    }
    if (cell == kAttackCell)
        attack = 0;
    else if (cell == kMusicCell)
        music = !music;
    else if (cell == kSoundCell)
        sound = !sound;
    else
        option[cell] = !option[cell];
    changed = 1;
    redraw = 1;
    return 1;
}

int MenuSetting::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y)) {
        b->OnLButtonUp(wParam, lParam);
        return 1;
    }
    return 0;
}

int MenuSetting::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    return HoverButtons(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam) ? 1 : 0;
}

int MenuSetting::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (!ButtonAt(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y)) Show(false);
    return 1;
}

// ---- drawing (front to back) ----

void MenuSetting::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    for (const Label& l : kLabels) DrawLabel(canvas, ox + l.x, oy + l.y, GetTextLine(l.line), 0x000000);
    DrawLabel(canvas, ox + 133, oy + 235, GetTextLine(full_screen ? 2231 : 2230), 0x000000);
    DrawLabel(canvas, ox + 133, oy + 212, GetTextLine(mouse ? 2232 : 2233), 0x000000);
    DrawLabel(canvas, ox + 337, oy + 212, GetTextLine(skin ? 2235 : 2234), 0x000000);
    auto tickAt = [&](Point c) {
        if (c.x >= 0) DrawPicture(canvas, tick, ox + c.x + kTickInset, oy + c.y + kTickInset);
    };
    tickAt(kAttackAt);
    for (int i = 0; i < kOptions; ++i)
        if (option[i] == 0) tickAt(kOptionCells[i]);
    if (music) tickAt(kMusicAt);
    if (sound) tickAt(kSoundAt);
    apply_button->state = changed ? (apply_button->state == 0 ? 1 : apply_button->state) : 0;
    DrawButtons(canvas, buttons, kButtonCount, ox, oy);
    DrawPicture(canvas, back, ox, oy);
    redraw = 0;
}
