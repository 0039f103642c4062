#include "windows/info/MenuQuest.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/MissingData.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDir.h"
#include "scene/GameCursor.h"
#include "scene/WinGame.h"
#include "scene/WindowStack.h"
#include "ui/GameScreen.h"
#include "ui/ListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/MenuMessageWnd.h"
#include "ui/ScrollBar.h"
#include "ui/TextBox.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"
#include "windows/info/HelpTopic.h"
#include "windows/info/MenuAnswer.h"
#include "windows/info/WorldMap.h"

using namespace winparts;

namespace {

constexpr int kAreaH = 450;
constexpr int kTitleLine = 376, kGeneralLine = 377, kStoryLine = 378, kGiveUpLine = 380, kCloseLine = 42,
              kHelpTip = 1484, kGiveUpQuestion = 2212;
constexpr int kBoxX = 192, kBoxY = 64, kBoxW = 170, kBoxH = 240;
constexpr char kNameFile[] = "menu/quest/questname.txt";
constexpr char kLinkFile[] = "menu/quest/questlink.txt";

// A file from the open data packs, or else from the program folder.
bool ReadDataFile(const char* path, std::string& out) {
    std::vector<uint8_t> bytes;
    if (WFile::Load(path, bytes)) {
        out.assign(bytes.begin(), bytes.end());
        return true;
    }
    if (ReadRegularFile(ProgramFile(path).c_str(), kMaxTableFileBytes, out) == FileReadStatus::Ok) return true;
    ReportMissingData(path);
    return false;
}

bool InArea(int px, int py, int x0, int y0, int x1, int y1) { return px >= x0 && px <= x1 && py >= y0 && py <= y1; }

}  // namespace

bool MenuQuest::ParseNames(std::string_view bytes, char (*out)[kNameSize], int count) {
    if (bytes.size() < 2) return false;
    bytes.remove_prefix(2);
    for (int n = 0; n < count; ++n) {
        const size_t lf = bytes.find('\n');
        if (lf == std::string_view::npos) return true;  // bytes after the last LF are not a line
        if (lf == 0) return false;
        std::string_view line = bytes.substr(0, lf - 1);  // without the CR
        CopyText(line, out[n], kNameSize);
        bytes.remove_prefix(lf + 1);
    }
    return true;
}

int MenuQuest::ParseLinks(std::string_view text, Link* out, int count) {
    int n = 0;
    while (n < count && !text.empty()) {
        const size_t lf = text.find('\n');
        const std::string line(text.substr(0, lf));
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        int v[6];
        if (std::sscanf(line.c_str(), "%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6) break;
        out[n++] = {int16_t(v[0]), int16_t(v[1]), int16_t(v[2]), int16_t(v[3]), int16_t(v[4]), int16_t(v[5])};
    }
    return n;
}

MenuQuest::MenuQuest(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/quest.dat");
    PackScope share("menu/share.dat");
    general_back.Load("menu/quest/genback.tcb");
    story_back.Load("menu/quest/gutback.tcb");
    SizeFromFrame(general_back, 380, 345);
    for (int p = 0; p < kPages; ++p) {
        lists[p] = std::make_unique<ListCtrl>(this, 13, 63, 154, 246);
        lists[p]->text_color = 0x333333;
        list_bars[p] =
            std::make_unique<ScrollBar>(this, 173, 75, 11, 220, "menu/share/scroll.tca", ScrollBar::kStyleVertical);
        list_bars[p]->SetChangeCallback([this](int line, int) { OnListScroll(line); });
        list_bars[p]->page = std::max(lists[p]->visible_rows, 1);
        text_bars[p] =
            std::make_unique<ScrollBar>(this, 365, 75, 11, 220, "menu/share/scroll.tca", ScrollBar::kStyleVertical);
        text_bars[p]->SetChangeCallback([this](int line, int) { OnTextScroll(line); });
    }
    desc_box = std::make_unique<TextBox>(this, kBoxX, kBoxY, kBoxW, kBoxH, nullptr);
    desc_box->default_colour = 0x000000;
    for (auto& bar : text_bars) bar->page = std::max(desc_box->page_rows, 1);
    desc_box->SetCapacity(42, 100);
    help_button = MakeButton(this, 18, 8, "menu/share/help.tca", 0, kHelpTip, [this] { OnHelpClick(); });
    close_button = MakeButton(this, 357, 8, "menu/share/close.tca", 0, kCloseLine, [this] { OnCloseClick(); });
    close_bottom = MakeButton(this, 313, 318, "menu/share/sharebutton.tca", kCloseLine, 0, [this] { OnCloseClick(); });
    give_up_button =
        MakeButton(this, 27, 318, "menu/share/sharebutton.tca", kGiveUpLine, kGiveUpLine, [this] { OnGiveUpClick(); });
    buttons[0] = help_button.get();
    buttons[1] = close_button.get();
    buttons[2] = close_bottom.get();
    buttons[3] = give_up_button.get();
    // The log works without its names and links: a missing or broken name file
    // leaves the links out.
    std::string text;
    if (ReadDataFile(kNameFile, text) && ParseNames(text, names, kNames) && ReadDataFile(kLinkFile, text))
        ParseLinks(text, links, kLinks);
    Open(0);
}

MenuQuest::~MenuQuest() { ForgetWindow(this, buttons, kButtons); }

int MenuQuest::Open(int) {
    SetShownFlag(false);
    SetPos((kScreenW - w) / 2, (kAreaH - h) / 2);
    current_page = 1;
    ClearLog();
    return 0;
}

void MenuQuest::ClearLog() {
    for (Entry& e : entries) e = Entry{};
    for (int p = 0; p < kPages; ++p) {
        lists[p]->Clear();
        list_bars[p]->SetLineCount(0);
        text_bars[p]->SetLineCount(0);
    }
    desc_box->Clear();
}

void MenuQuest::Show(bool flag) {
    GameWindow::Show(flag);
    ShowEntry();
}

int MenuQuest::SelectedPlace() const {
    const ListCtrl& l = *lists[current_page == 2 ? 1 : 0];
    if (l.selected_row < 0 || l.selected_row >= kPlacesPerPage) return -1;
    return First(current_page == 2 ? 2 : 1) + l.selected_row;
}

int MenuQuest::FindPlace(int page, int quest, int step) const {
    for (int p = First(page); p < First(page) + kPlacesPerPage; ++p)
        if (!entries[p].Free() && entries[p].quest == quest && entries[p].step == step) return p;
    return -1;
}

void MenuQuest::UpdateListBar(int page) {
    const ListCtrl& l = List(page);
    const int n = l.GetRowCount() - l.visible_rows + 1;
    list_bars[page - 1]->SetLineCount(n > 0 ? n : 0);
}

void MenuQuest::UpdateTextBar() {
    const int n = desc_box->GetLineCount() - desc_box->GetShownLineCount() + 1;
    ScrollBar& bar = *text_bars[current_page == 2 ? 1 : 0];
    bar.SetLineCount(n > 0 ? n : 0);
    bar.SetLine(0);
}

void MenuQuest::SendIntro(const Entry& e) {
    char line[64];
    const int n =
        std::snprintf(line, sizeof line, "quest intro %d %d %d%c%c", current_page, int(e.quest), int(e.step), 13, 10);
    if (n > 0 && n < int(sizeof line)) SendLine(line, n);
}

std::string MenuQuest::ShownText(const Entry& e, uint32_t now) const {
    if (!e.deadline) return e.desc;
    const int32_t left = int32_t(e.deadline - now);
    const std::string minutes = std::to_string(left > 0 ? left / 60000 : 0);
    return MenuAnswer::FillFormat(e.desc, 'd', minutes, kTimedTextMax);
}

void MenuQuest::FillBox(const std::string& text) {
    desc_box->Clear();
    desc_box->AddText(text.c_str());
    desc_box->ScrollToTop();
}

void MenuQuest::ShowEntry() {
    desc_box->Clear();
    const int place = SelectedPlace();
    if (place < 0) return;
    const Entry& e = entries[place];
    if (e.desc.empty()) {
        SendIntro(e);
        return;
    }
    const uint32_t now = timeGetTime();
    if (e.deadline && int32_t(e.deadline - now) <= 0) {
        SendIntro(e);
    } else {
        FillBox(ShownText(e, now));
    }
    desc_box->ScrollToTop();
    UpdateTextBar();
}

int MenuQuest::TakePlace(int page, int quest, int step) {
    const int first = First(page), last = first + kPlacesPerPage - 1;
    int place = -1;
    const int main = step != 0 ? FindPlace(page, quest, 0) : -1;
    ListCtrl& l = List(page);
    if (main >= 0 && main != last) {
        place = main + 1;
        // The later entries move down one place; the last one is dropped.
        if (!entries[last].Free()) l.DeleteRow(last - first);
        for (int p = last; p > place; --p) entries[p] = std::move(entries[p - 1]);
    } else {
        for (int p = first; p <= last && place < 0; ++p)
            if (entries[p].Free()) place = p;
        if (place < 0) return -1;  // a full page takes no new entry
    }
    entries[place] = Entry{};
    entries[place].quest = int16_t(quest);
    entries[place].step = int16_t(step);
    // Every entry holds a row (empty until it has a title), so that rows and
    // places stay in step.
    l.InsertRow("", place - first);
    return place;
}

void MenuQuest::RemovePlace(int place) {
    const int page = place < kPlacesPerPage ? 1 : 2;
    const int first = First(page), last = first + kPlacesPerPage - 1;
    List(page).DeleteRow(place - first);
    for (int p = place; p < last; ++p) entries[p] = std::move(entries[p + 1]);
    entries[last] = Entry{};
    UpdateListBar(page);
}

void MenuQuest::RemoveMainEntry(int quest) {
    if (quest == 0) return;
    for (int p = 0; p + 1 < kPlaces; ++p)
        if (entries[p].quest == quest && entries[p].step == 0 && entries[p + 1].quest != quest) RemovePlace(p);
}

std::string MenuQuest::LinkMarkup(int quest, int step) const {
    std::string out;
    for (const Link& k : links) {
        if (k.quest != quest || k.step != step || (k.quest == 0 && k.step == 0)) continue;
        if (k.name < 0 || k.name >= kNames) continue;  // names no quest name
        char one[kNameSize + 64];
        std::snprintf(one, sizeof one, "\t#%u,%s=%d,%d,%d\t$\n", unsigned(kLinkColour), names[k.name], int(k.map),
                      int(k.x), int(k.y));
        if (out.size() + std::strlen(one) >= kLinkMarkupMax) break;
        out += one;
    }
    return out;
}

void MenuQuest::UpdateQuest(RecordView payload) {
    const int page = payload.I8(0);
    const int kind = payload.I8(1);
    current_page = page;
    if (kind == kClear) {
        ClearLog();
        return;
    }
    if (page != 1 && page != 2) {
        current_page = 1;  // no such list: nothing to change
        return;
    }
    if (kind < kMainTitle || kind > kSelect) return;
    const int quest = payload.I16(2);
    const int step = kind == kMainTitle ? 0 : payload.I16(4);
    const size_t textAt = kind == kMainTitle ? 4 : kind == kTimedDescription ? 10 : 6;
    std::string text(payload.Text(textAt));
    GbkToDisplayInPlace(text.data());
    text.resize(std::strlen(text.c_str()));
    const int first = First(page);
    int place = FindPlace(page, quest, step);
    const bool title = kind == kMainTitle || kind == kStepTitle;
    if (kind == kSelect && place >= 0) {
        List(page).selected_row = place - first;
        ShowEntry();
        Show(true);
        return;
    }
    if (place < 0) {
        if (text.empty()) return;
        place = TakePlace(page, quest, step);
        if (place < 0) return;
    }
    Entry& e = entries[place];
    if (title && text.empty()) {
        if (step != 0) {
            desc_box->Clear();
            RemovePlace(place);
        }
        RemoveMainEntry(quest);
        return;
    }
    if (title) {
        e.title = step != 0 ? "  " + text : text;
        List(page).SetCell(e.title.c_str(), place - first, 0);
        UpdateListBar(page);
        desc_box->Clear();
    } else if (kind == kTimedDescription) {
        e.desc = text;
        e.deadline = timeGetTime() + uint32_t(payload.I32(6)) * 1000u;
    } else {
        e.desc = LinkMarkup(quest, step) + text;
    }
    const int selected = SelectedPlace();
    if (selected >= 0 && !entries[selected].desc.empty()) {
        FillBox(ShownText(entries[selected], timeGetTime()));
        UpdateTextBar();
    }
}

void MenuQuest::SelectGeneralPage() {
    current_page = 1;
    ShowEntry();
}

void MenuQuest::SelectStoryPage() {
    current_page = 2;
    ShowEntry();
}

void MenuQuest::OnListScroll(int line) { List(current_page == 2 ? 2 : 1).ScrollTo(line); }

void MenuQuest::OnTextScroll(int line) {
    if (SelectedPlace() < 0) return;
    const int count = text_bars[current_page == 2 ? 1 : 0]->GetLineCount();
    desc_box->ScrollToTop();
    if (count <= 0) return;
    const int span = desc_box->GetLineCount() - desc_box->GetShownLineCount() + 1;
    for (int i = line * span / count; i > 0; --i) desc_box->ScrollDown();
}

void MenuQuest::OnHelpClick() {
    if (current_page == 2)
        ShowHelpTopic("help\\0024.dat", DisplayText("剧情任务"));
    else
        ShowHelpTopic("help\\0023.dat", DisplayText("一般任务"));
}

void MenuQuest::OnCloseClick() { Show(false); }

void MenuQuest::OnGiveUpClick() {
    const int place = SelectedPlace();
    if (place < 0 || !g_game) return;
    const Entry& e = entries[place];
    auto& slot = g_game->windows->message_box;
    if (!slot) slot = std::make_unique<MenuMessageWnd>(g_game, 0, 0, 0, 0);
    MenuMessageWnd& box = *slot;
    if (!box.send_line)
        box.send_line = [](const char* line) {
            if (line) SendFormatted("%s", line);
        };
    if (!box.on_show) box.on_show = [](MenuWindow* window) { UpdateWindowStack(window); };
    box.SetText(GbkToDisplay(GetTextLine(kGiveUpQuestion)));
    char line[64];
    std::snprintf(line, sizeof line, "quest giveup %d %d %d%c%c", current_page, int(e.quest), int(e.step), 13, 10);
    box.SetReplyLine(line);
    box.Show(true);
}

int MenuQuest::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int i = current_page == 2 ? 1 : 0;
    if (list_bars[i]->OnLButtonDown(wParam, lParam) || text_bars[i]->OnLButtonDown(wParam, lParam)) return 1;
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (InArea(rx, ry, 30, 43, 70, 57)) {
        SelectGeneralPage();
        return 1;
    }
    if (InArea(rx, ry, 76, 43, 116, 57)) {
        SelectStoryPage();
        return 1;
    }
    if (MenuButton* b = ButtonAt(buttons, kButtons, rx, ry)) return b->Press(wParam, lParam);
    int map = 0, cx = 0, cy = 0;
    if (InArea(rx, ry, kBoxX, kBoxY, kBoxX + kBoxW, kBoxY + kBoxH) &&
        desc_box->HitTestQuestLink(rx, ry, &map, &cx, &cy)) {
        if (g_game) {
            auto& wm = g_game->windows->world_map;
            if (!wm) wm = std::make_unique<WorldMap>();
            wm->AskRoute(map, cx, cy);
        }
        return 1;
    }
    ListCtrl& l = *lists[i];
    if (l.ClickAt(wParam, lParam) && l.selected_row >= 0) {
        ShowEntry();
        return 1;
    }
    g_dragWindow = this;
    return 0;
}

int MenuQuest::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    const int i = current_page == 2 ? 1 : 0;
    if (list_bars[i]->OnLButtonUp(wParam, lParam) || text_bars[i]->OnLButtonUp(wParam, lParam)) return 1;
    if (MenuButton* b = ButtonAt(buttons, kButtons, PointX(lParam) - x, PointY(lParam) - y)) {
        b->OnLButtonUp(wParam, lParam);
        return 1;
    }
    return 0;
}

int MenuQuest::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int i = current_page == 2 ? 1 : 0;
    if (list_bars[i]->OnMouseMove(wParam, lParam) || text_bars[i]->OnMouseMove(wParam, lParam)) return 1;
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (HoverButtons(buttons, kButtons, rx, ry, wParam, lParam)) return 1;
    int a = 0, b = 0, c = 0;
    if (InArea(rx, ry, kBoxX, kBoxY, kBoxX + kBoxW, kBoxY + kBoxH) && desc_box->HitTestQuestLink(rx, ry, &a, &b, &c)) {
        if (GameCursor* cur = Cursor()) cur->SetMode(kLinkCursorMode);
        return 1;
    }
    LeaveCursorUnlessBusy();
    return 0;
}

int MenuQuest::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (ButtonAt(buttons, kButtons, PointX(lParam) - x, PointY(lParam) - y)) return 1;
    Show(false);
    return 0;
}

void MenuQuest::Draw(WCanvas* canvas) {
    if (current_page != 1 && current_page != 2) current_page = 1;
    const int i = current_page - 1;
    const uint32_t now = timeGetTime();
    if (!refresh_started) {
        refresh_started = true;
        last_refresh = now;
    }
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    DrawLabel(canvas, ox + 130, oy + 10, GbkToDisplay(GetTextLine(kTitleLine)), 0);
    DrawLabel(canvas, ox + 27, oy + 42, GbkToDisplay(GetTextLine(kGeneralLine)), 0);
    DrawLabel(canvas, ox + 78, oy + 42, GbkToDisplay(GetTextLine(kStoryLine)), 0);
    lists[i]->Draw(canvas);
    list_bars[i]->Draw(canvas);
    text_bars[i]->Draw(canvas);
    const int place = SelectedPlace();
    if (place >= 0 && entries[place].deadline && !entries[place].desc.empty() && now - last_refresh >= kRefreshMs) {
        // Once the deadline passed, the server is asked again every minute.
        if (int32_t(entries[place].deadline - now) <= 0) SendIntro(entries[place]);
        FillBox(ShownText(entries[place], now));
        last_refresh = now;
    }
    desc_box->Draw(canvas, ox, oy);
    DrawButtons(canvas, buttons, kButtons, ox, oy);
    DrawPicture(canvas, current_page == 2 ? story_back : general_back, ox, oy);
    canvas->SetPos(ox + 11, oy + 57);
    canvas->SetOvlRect(364, 252);
    redraw = 0;
}
