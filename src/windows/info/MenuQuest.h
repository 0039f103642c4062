// MenuQuest: the quest log. Two pages (general and story quests), each a list
// of quest titles with the steps of a quest indented below it, and beside it
// the description of the selected entry. Descriptions carry location links
// that walk the player there by the world map's route, and timed descriptions
// count down the minutes left. The server fills the log entry by entry.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class ListCtrl;
class MenuButton;
class ScrollBar;
class TextBox;

class MenuQuest : public GameWindow {
public:
    static constexpr int kPages = 2;
    static constexpr int kPlacesPerPage = 250;
    static constexpr int kPlaces = kPages * kPlacesPerPage;
    static constexpr int kNames = 1000;
    static constexpr int kNameSize = 100;
    static constexpr int kLinks = 1000;
    static constexpr size_t kLinkMarkupMax = 1000;
    static constexpr size_t kTimedTextMax = 2000;
    static constexpr uint32_t kRefreshMs = 60000;
    static constexpr int kButtons = 4;
    static constexpr int kLinkCursorMode = 43;
    static constexpr uint32_t kLinkColour = 16515072;  // 0xFC0000
    enum Kind { kClear = 0, kMainTitle = 1, kStepTitle = 2, kDescription = 3, kTimedDescription = 4, kSelect = 5 };

    struct Entry {
        int16_t quest = 0;
        int16_t step = 0;  // 0 = the quest's main entry
        std::string title;
        std::string desc;
        uint32_t deadline = 0;  // timeGetTime milliseconds; 0 = none
        bool Free() const { return quest == 0 && step == 0; }
    };
    struct Link {
        int16_t quest = 0, step = 0, name = 0, map = 0, x = 0, y = 0;
    };

    // The quest name file's names (2 bytes skipped, lines at LF, the byte
    // before each LF dropped, at most 99 bytes each); false when a line with
    // nothing before its LF stopped the reading.
    static bool ParseNames(std::string_view bytes, char (*names)[kNameSize], int count);
    // Link lines "quest,step,name,map,x,y"; reading stops at the first line
    // without six numbers. Returns the records read.
    static int ParseLinks(std::string_view text, Link* links, int count);

    MenuQuest(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuQuest() override;

    // One quest record's payload: list, kind, quest, step, text.
    void UpdateQuest(RecordView payload);
    void ClearLog();
    void ShowEntry();
    void RemoveMainEntry(int quest);
    void SelectGeneralPage();
    void SelectStoryPage();
    void OnListScroll(int line);
    void OnTextScroll(int line);
    void OnHelpClick();
    void OnCloseClick();
    void OnGiveUpClick();

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;

    // The place of the current page's selected row, or -1.
    int SelectedPlace() const;
    // The place of (quest, step) on page 1 or 2, or -1.
    int FindPlace(int page, int quest, int step) const;

    int current_page = 1;
    Entry entries[kPlaces];
    char names[kNames][kNameSize] = {};
    Link links[kLinks] = {};
    uint32_t last_refresh = 0;
    bool refresh_started = false;

    std::unique_ptr<ListCtrl> lists[kPages];
    std::unique_ptr<ScrollBar> list_bars[kPages];
    std::unique_ptr<ScrollBar> text_bars[kPages];
    std::unique_ptr<TextBox> desc_box;
    std::unique_ptr<MenuButton> help_button, close_button, close_bottom, give_up_button;
    MenuButton* buttons[kButtons] = {};
    TcbImage general_back, story_back;

private:
    static int First(int page) { return (page - 1) * kPlacesPerPage; }
    ListCtrl& List(int page) { return *lists[page - 1]; }
    void UpdateListBar(int page);
    void UpdateTextBar();
    // The description as shown: a timed one with its minutes left.
    std::string ShownText(const Entry& e, uint32_t now) const;
    void FillBox(const std::string& text);
    void SendIntro(const Entry& e);
    // Takes a free place for (quest, step) on the page; -1 when none is left.
    int TakePlace(int page, int quest, int step);
    void RemovePlace(int place);
    std::string LinkMarkup(int quest, int step) const;
};
