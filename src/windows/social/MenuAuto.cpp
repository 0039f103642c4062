#include "windows/social/MenuAuto.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "platform/ProgramDir.h"
#include "platform/WritableDir.h"
#include "scene/RoleAttr.h"
#include "ui/GameScreen.h"
#include "ui/ListCtrl.h"
#include "ui/MemoEdit.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {

constexpr int kAreaH = 450;
constexpr const char* kSection = "AUTO";
constexpr int kTitleLine = 6, kLabelLine = 7;
// The label row in front of the switch: a press there opens the answer list.
constexpr int kLabelLeft = 26, kLabelRight = 96, kLabelTop = 33, kLabelBottom = 49;
// The answer list's bar beside it: the track, and its arrows just beyond its
// ends (the track picture shows both).
constexpr int kAnswerBarX = 132, kAnswerBarY = 58, kAnswerBarW = 6, kAnswerBarH = 32,
              kAnswerTrackY = kAnswerBarY - kAnswerBarW - 1;

void AnswerKey(int i, char (&key)[16]) { std::snprintf(key, sizeof key, "ANSWER%d", i + 1); }

}  // namespace

MenuAuto::MenuAuto(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/Auto.dat");
    PackScope share("menu/share.dat");
    back.Load("menu/Auto/back.tcb");
    SizeFromFrame(back, 160, 115);
    save_button = MakeButton(this, 12, 85, "menu/share/sharebutton.tca", 1380, 0, [this] { OnSave(); });
    reset_button = MakeButton(this, 60, 85, "menu/share/sharebutton.tca", 8, 0, [this] { OnReset(); });
    close_button = MakeButton(this, 108, 85, "menu/share/sharebutton.tca", 42, 0, [this] { Show(false); });
    switch_button = MakeButton(this, 98, 33, "menu/Auto/dropdown.tca", 0, 0, [this] { OnSwitch(); });
    MenuButton* list[kButtonCount] = {save_button.get(), reset_button.get(), close_button.get(), switch_button.get()};
    std::copy(list, list + kButtonCount, buttons);
    editor = std::make_unique<MemoEdit>(this, 46, 57, 80, 20);
    editor->byte_limit = int(kAnswerSize) - 1;  // a save keeps every byte typed
    answer_list = std::make_unique<ListCtrl>(this, 93, 51, 36, 45);
    answer_list->LoadBackground("menu/auto/list.tcb");
    answer_list->text_color = 0xFEFAA4;
    for (int i = 1; i <= kAnswers; ++i) {
        char row[16];
        std::snprintf(row, sizeof row, "% 4d", i);
        answer_list->AddRow(row);
    }
    answer_bar = std::make_unique<ScrollBar>(this, kAnswerBarX, kAnswerBarY, kAnswerBarW, kAnswerBarH,
                                             "menu/auto/bar.tca", ScrollBar::kStyleVertical);
    answer_bar->SetChangeCallback([this](int line, int) { answer_list->ScrollTo(std::max(line, 0)); });
    answer_bar->page = std::max(answer_list->visible_rows, 1);
    answer_track.Load("menu/auto/track.tcb");
    Open(0);
}

MenuAuto::~MenuAuto() {
    if (g_focusEdit == editor.get()) ClearEditFocus();
    ForgetWindow(this, buttons, kButtonCount);
}

int MenuAuto::Open(int) {
    SetShownFlag(false);
    SetPos((kScreenW - w) / 2, (kAreaH - h) / 2);
    load_pending = 1;
    for (auto& a : answers) CopyText(GbkToDisplay(kDefaultAnswer), a);
    reply_on = 0;
    replied.clear();
    selected = 0;
    editor->SetText(answers[0]);
    // One bar line per row a page can start at: the end shows a full page.
    answer_bar->SetLineCount(kAnswers - answer_list->visible_rows + 1);
    answer_bar->SetLine(0);
    answer_list->ScrollTo(0);
    ShowAnswerList(false);
    save_button->state = StateButton::kDisabled;
    return 0;
}

void MenuAuto::Show(bool flag) {
    GameWindow::Show(flag);
    dirty = 1;
    if (flag && load_pending) LoadAnswers();
    if (!flag) {
        ShowAnswerList(false);
        save_button->state = StateButton::kDisabled;
    }
}

std::string MenuAuto::AnswerFilePath(int32_t roleNumber) {
    return WritableFile(WritableKind::Settings, "txt/" + std::to_string(roleNumber) + "_re.txt");
}

static int32_t RoleNumber() { return g_roleAttr ? g_roleAttr->role_number : 0; }

void MenuAuto::LoadAnswers() {
    const std::string path = AnswerFilePath(RoleNumber());
    load_pending = 0;
    if (CheckRegularFile(path.c_str(), kMaxTableFileBytes) != FileReadStatus::Ok) return;
    for (int i = 0; i < kAnswers; ++i) {
        char key[16];
        AnswerKey(i, key);
        GetPrivateProfileStringA(kSection, key, "", answers[i], kAnswerSize, path.c_str());
    }
    // The editor shows the stored answer, so that a save keeps it rather than the default.
    if (selected >= 0 && selected < kAnswers) editor->SetText(answers[selected]);
}

void MenuAuto::OnSave() {
    if (selected >= 0 && selected < kAnswers) CopyText(editor->text, answers[selected]);
    const std::string path = AnswerFilePath(RoleNumber());
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    for (int i = 0; i < kAnswers; ++i) {
        char key[16];
        AnswerKey(i, key);
        WritePrivateProfileStringA(kSection, key, answers[i], path.c_str());
    }
    save_button->state = StateButton::kDisabled;
    ClearEditFocus();
}

void MenuAuto::OnReset() {
    if (selected < 0) return;
    if (selected < kAnswers) answers[selected][0] = 0;
    editor->Clear();
    editor->SetText(GbkToDisplay(kDefaultAnswer));
}

const char* MenuAuto::ReplyText() const {
    if (!reply_on || selected < 0 || selected >= kAnswers) return nullptr;
    return answers[selected];
}

const char* MenuAuto::TakeReply(int32_t partner) {
    const char* text = ReplyText();
    if (!text) return nullptr;
    const uint32_t now = timeGetTime();
    std::erase_if(replied, [now](const auto& r) { return TimeDiff(now, r.second) >= int32_t(kReplyGapMs); });
    for (const auto& r : replied)
        if (r.first == partner) return nullptr;
    replied.emplace_back(partner, now);
    return text;
}

// ---- input ----

int MenuAuto::OnKeyDown(int, LPARAM) {
    if (g_focusEdit == editor.get()) save_button->state = StateButton::kNormal;
    return 1;  // not consumed: the key still reaches the editor
}

void MenuAuto::ShowAnswerList(bool on) {
    answer_list->SetShown(on);
    answer_bar->visible = on ? 1 : 0;
}

int MenuAuto::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (answer_list->IsShown() && answer_bar->OnLButtonDown(wParam, lParam)) return 1;
    if (answer_list->IsShown() && answer_list->ClickAt(wParam, lParam)) {
        const int row = answer_list->selected_row;
        if (row >= 0 && row < kAnswers) {
            selected = row;
            editor->SetText(answers[row]);
        }
        ClearEditFocus();
        ShowAnswerList(false);
        return 1;
    }
    ShowAnswerList(false);
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    const ControlGeom& g = editor->geom;
    if (rx >= g.x && rx <= g.x + g.w && ry >= g.y && ry <= g.y + g.h) {
        SetEditFocus(editor.get(), kEditKindMemo);
        editor->OnLButtonDown(PointX(lParam), PointY(lParam));
        return 1;
    }
    if (MenuButton* b = ButtonAt(buttons, kButtonCount, rx, ry)) {
        if (b->state != StateButton::kDisabled) b->Press(wParam, lParam);
        return 1;
    }
    if (rx > kLabelLeft && rx < kLabelRight && ry > kLabelTop && ry < kLabelBottom) {
        ShowAnswerList(true);
        return 1;
    }
    g_dragWindow = this;
    return 0;
}

int MenuAuto::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (answer_bar->OnLButtonUp(wParam, lParam)) return 1;
    MenuButton* b = ButtonAt(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y);
    if (!b) return 0;
    b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuAuto::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    if (answer_list->IsShown()) {
        if (answer_bar->OnMouseMove(wParam, lParam)) return 1;
        answer_list->HoverAt(wParam, lParam);
    }
    return HoverButtons(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam) ? 1 : 0;
}

int MenuAuto::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (ButtonAt(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y)) return 1;
    Show(false);
    ClearEditFocus();
    return 0;
}

// ---- drawing (front to back) ----

void MenuAuto::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    // The dropped list first: it lies in front of the buttons it reaches over.
    if (answer_list->IsShown()) {
        answer_bar->Render(canvas, 0, 255);
        DrawPicture(canvas, answer_track, ox + kAnswerBarX, oy + kAnswerTrackY);
        answer_list->Render(canvas, 0, 255);
    }
    DrawLabel(canvas, ox + 50, oy + 9, GetTextLine(kTitleLine), 0x000000);
    DrawLabel(canvas, ox + 26, oy + 35, GetTextLine(kLabelLine), 0x000000);
    DrawLabel(canvas, ox + 112, oy + 35, DisplayText(reply_on ? "回复" : "不回复"), 0x000000);
    DrawButtons(canvas, buttons, kButtonCount, ox, oy);
    editor->Draw(canvas, ox, oy);  // in the window, as its labels are
    DrawPicture(canvas, back, ox, oy);
    dirty = 0;
    redraw = 0;
}
