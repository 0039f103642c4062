#include "windows/info/MenuCompete.h"

#include <algorithm>
#include <cstdio>

#include "core/Charset.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextLine.h"
#include "core/TextTable.h"
#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "scene/Person.h"
#include "scene/WinGame.h"
#include "ui/ListCtrl.h"
#include "ui/MemoEdit.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/ScrollBar.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {

constexpr uint32_t kStatementColour = 0x29AA31;
constexpr const char* kSharedButton = "menu/share/sharebutton.tca";

int OwnId() { return g_hero ? g_hero->real_id : -1; }

}  // namespace

MenuCompete::MenuCompete(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/compete.dat");
    PackScope share("menu/share.dat");
    back.Load("menu/compete/back.tcb");
    SizeFromFrame(back, 220, 340);
    help_button = MakeButton(this, 19, 7, "menu/share/help.tca", 0, 0, [this] { OnHelpClick(); });
    close_button = MakeButton(this, 194, 7, "menu/share/close.tca", 0, 0, [this] { OnCloseClick(); });
    edit_button = MakeButton(this, 120, 194, kSharedButton, 58, 0, [this] { OnEditClick(); });
    ok_button = MakeButton(this, 170, 194, kSharedButton, 1, 0, [this] { OnOkClick(); });
    vote_button = MakeButton(this, 95, 312, kSharedButton, 59, 0, [this] { OnVoteClick(); });
    list = std::make_unique<ListCtrl>(this, 16, 54, 190, 134);
    list->text_color = 0x000000;
    list->SetColumnCount(3);
    list->SetColumnWidth(0, 74);
    list->SetColumnWidth(1, 76);
    list->SetColumnWidth(2, 190 - 150);
    list->SetColumnAlign(2, 1);
    list->SetColumnAlign(2, 2);
    list_bar = std::make_unique<ScrollBar>(this, 210, 55, 10, 137, "menu/share/scroll.tca", ScrollBar::kStyleVertical);
    list_bar->page = std::max(list->visible_rows, 1);
    list_bar->SetChangeCallback([this](int line, int) {
        list->ScrollTo(line);
        redraw = 1;
    });
    statement = std::make_unique<MemoEdit>(this, 20, 224, 190, 76);
    statement->colour = kStatementColour;
    statement->server_width_limit = kStatementMax;
    statement->on_full = [] {
        if (g_game && g_game->notice_banner)
            g_game->notice_banner->Show(GetTextLineOr(kStatementFullLine, kStatementFullDefault));
    };
    statement_bar =
        std::make_unique<ScrollBar>(this, 213, 224, 10, 76, "menu/share/scroll.tca", ScrollBar::kStyleVertical);
    statement->ScrollsWith(*statement_bar);
    SetOwnEntryButtons(false);
    Open(0);
}

MenuCompete::~MenuCompete() {
    if (statement && statement->focused) ClearEditFocus();
    ForgetWindow(this, active, 5);
    MenuButton* all[] = {help_button.get(), close_button.get(), vote_button.get(), edit_button.get(), ok_button.get()};
    ForgetWindow(this, all, 5);
}

void MenuCompete::SetOwnEntryButtons(bool own) {
    active[0] = help_button.get();
    active[1] = close_button.get();
    active[2] = vote_button.get();
    active[3] = own ? edit_button.get() : nullptr;
    active[4] = own ? ok_button.get() : nullptr;
    active_count = own ? 5 : 3;
}

int MenuCompete::Open(int) {
    SetShownFlag(false);
    owner_id = 0;
    ClearEntries();
    list_bar->SetLineCount(0);
    list_bar->SetLine(0);
    SetPos(0, 0);
    return 0;
}

void MenuCompete::Show(bool flag) {
    GameWindow::Show(flag);
    redraw = 1;
    if (flag) return;
    if (statement->focused) ClearEditFocus();
    statement->focused = 0;
    ClearEntries();
}

void MenuCompete::ClearEntries() {
    entries.clear();
    list->Clear();
    statement->Clear();
    SetOwnEntryButtons(false);
}

const MenuCompete::Entry* MenuCompete::Selected() const {
    const int row = list->selected_row;
    return row >= 0 && row < int(entries.size()) ? &entries[size_t(row)] : nullptr;
}

void MenuCompete::RebuildList() {
    list->Clear();
    for (const Entry& e : entries) {
        const int row = list->AddRow(e.name.c_str()) - 1;
        char number[16];
        std::snprintf(number, sizeof number, "%d", e.first);
        list->SetCell(number, row, 1);
        std::snprintf(number, sizeof number, "%d", e.second);
        list->SetCell(number, row, 2);
    }
    list_bar->SetLineCount(int(entries.size()) - list->visible_rows + 1);
    redraw = 1;
}

void MenuCompete::UpdateEntry(RecordView record) {
    const uint8_t sub = record.U8(2);
    if (sub == 1) {
        if (!record.Has(3, 12)) return;
        Show(true);
        owner_id = record.I32(7);
        const int32_t id = record.I32(3);
        const int32_t first = record.U16(11), second = record.U16(13);
        auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it != entries.end()) {
            it->first = first;
            it->second = second;
        } else if (int(entries.size()) < kMaxEntries) {
            Entry e{id, first, second, {}};
            char name[kNameSize] = {};
            record.CopyText(15, name);
            CutHalfGbkChar(name);
            GbkToDisplayInPlace(name);
            e.name = name;
            entries.push_back(std::move(e));
        }
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.second > b.second; });
        RebuildList();
    } else if (sub == 2) {
        if (!record.Has(3, 4)) return;
        const Entry* e = Selected();
        if (!e || e->id != record.I32(3)) return;
        char text[sizeof statement->text] = {};
        record.CopyText(11, text);
        CutHalfGbkChar(text);
        GbkToDisplayInPlace(text);
        statement->Clear();
        statement->SetText(text);
        statement->first_line = 0;  // a statement is read from its start
        redraw = 1;
    }
}

void MenuCompete::OnEditClick() {
    SetEditFocus(statement.get(), 1);
    statement->focused = 1;
}

void MenuCompete::OnOkClick() {
    ClearEditFocus();
    statement->focused = 0;
    // The statement goes out on one command line: its line breaks become blanks.
    std::string text = DisplayToGbk(statement->text);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    SendFormatted("talk %x# info.2.%d.%s%c%c", unsigned(owner_id), OwnId(), text.c_str(), 13, 10);
}

void MenuCompete::OnVoteClick() {
    if (const Entry* e = Selected()) SendFormatted("talk %x# vote.%d%c%c", unsigned(owner_id), e->id, 13, 10);
}

// ---- input ----

int MenuCompete::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (MenuButton* b = ButtonAt(active, active_count, rx, ry)) {
        b->Press(wParam, lParam);
        return 1;
    }
    // The player's own statement takes a press as every text field does: it
    // gets the keyboard and the caret goes where the press falls.
    if (const Entry* own = Selected();
        own && own->id == OwnId() && statement->OnLButtonDown(PointX(lParam), PointY(lParam))) {
        if (g_focusEdit != statement.get()) ClearEditFocus();
        SetEditFocus(statement.get(), 1);
        statement->focused = 1;
        return 1;
    }
    if (statement_bar->OnLButtonDown(wParam, lParam)) return 1;
    if (!list->ClickAt(wParam, lParam)) {
        if (!list_bar->OnLButtonDown(wParam, lParam)) g_dragWindow = this;
        return 1;
    }
    const Entry* e = Selected();
    if (!e) return 1;
    SendFormatted("talk %x# info.1.%d%c%c", unsigned(owner_id), e->id, 13, 10);
    statement->Clear();
    const bool own = e->id == OwnId();
    SetOwnEntryButtons(own);
    if (!own) {
        ClearEditFocus();
        statement->focused = 0;
    }
    redraw = 1;
    return 1;
}

int MenuCompete::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(active, active_count, PointX(lParam) - x, PointY(lParam) - y))
        b->OnLButtonUp(wParam, lParam);
    else if (!list->OnLButtonUp(wParam, lParam) && !list_bar->OnLButtonUp(wParam, lParam))
        statement_bar->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuCompete::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    if (!HoverButtons(active, active_count, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam) &&
        !list->OnMouseMove(wParam, lParam) && !list_bar->OnMouseMove(wParam, lParam))
        statement_bar->OnMouseMove(wParam, lParam);
    return 1;
}

int MenuCompete::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

int MenuCompete::OnKeyDown(int, LPARAM) { return 1; }

// ---- drawing (front to back) ----

void MenuCompete::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const ViewOrigin o = CurrentViewOrigin();  // menus and boxes placed on the screen
    const int ox = x, oy = y;                  // the game screen draws the window at its place (DrawOffset)
    list->Render(canvas, 0, 255);
    list_bar->Draw(canvas);
    statement->FollowWith(*statement_bar);
    statement_bar->Draw(canvas);
    statement->Draw(canvas, o.x, o.y);
    DrawLabel(canvas, ox + 27, oy + 36, GetTextLine(54), 0x000000);
    DrawLabel(canvas, ox + 100, oy + 36, GetTextLine(55), 0x000000);
    DrawLabel(canvas, ox + 177, oy + 36, GetTextLine(56), 0x000000);
    DrawLabel(canvas, ox + 30, oy + 200, GetTextLine(57), 0x000000);
    DrawButtons(canvas, active, active_count, ox, oy);
    DrawPicture(canvas, back, ox, oy);
    redraw = 1;
}
