// MenuGourdChannel: the gourd channels the server lists; the player picks one
// and joins it ("hulu 4 <id>"), which asks for the list again.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class MenuButton;
class ScrollBar;

// One channel of the gourd's channel list.
struct GourdChannel {
    int32_t id = 0;
    int32_t count_a = 0, count_b = 0;
    char name[20] = {};
};

class MenuGourdChannel : public GameWindow {
public:
    static constexpr int kRows = 6, kRowH = 25;
    static constexpr size_t kMaxEntries = 500;  // a longer list keeps its first entries

    MenuGourdChannel(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuGourdChannel() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    int Open(int arg) override;

    // One channel record from its payload: a known id is updated in place,
    // a new one appended.
    void UpdateEntry(RecordView record);
    // Empties the list (a new one is asked for).
    void ClearEntries();
    void OnJoin();
    // The selected entry, or null when the selection lies outside the list.
    const GourdChannel* Selected() const;

    TcbImage back, sel_image;
    std::unique_ptr<MenuButton> join_button;
    MenuButton* buttons[1] = {};
    int selected = -1;
    int first = 0;
    std::unique_ptr<ScrollBar> scroll;
    std::vector<GourdChannel> entries;
};
