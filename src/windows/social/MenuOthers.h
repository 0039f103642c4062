// MenuOthers: the column of six buttons beside the chat box (add a friend, the
// two emote panels, the channel switches, the chat box height, the message
// log), and the text emotes of "emote.txt" that the game screen's emote panel
// shows and inserts.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuButton;

class MenuOthers : public GameWindow {
public:
    static constexpr int kButtons = 6;
    static constexpr int kX = 0, kY = 398, kW = 20, kH = 132;
    static constexpr int kAddMode = 55;  // the cursor waits for a player to befriend

    // The text emotes: 200 entries, entry k at panel_texts[k / 10][k % 10].
    static constexpr int kTextRows = 20;
    static constexpr int kTextColumns = 10;
    static constexpr int kTextEntries = kTextRows * kTextColumns;
    static constexpr int kTextSize = 16;
    struct PanelText {
        char text[kTextSize] = {};  // shown in the panel
        char code[kTextSize] = {};  // a pick inserts "*<code>" into the chat line
        uint8_t shown = 0;          // 1 = the entry has a code and is listed
    };

    MenuOthers(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuOthers() override;

    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;

    // Makes the missing buttons and loads every button's picture of the skin
    // (0 "blue", 1 "pink").
    void LoadSkin(int skin);
    // Fills the text emotes from the bytes of "emote.txt".
    void ParseEmotes(std::string_view data);
    // The cells of the text emote grid that list an entry, as the smallest
    // block of rows and columns holding them all; cell (0, 0) alone when none
    // is listed.
    struct TextBlock {
        int first_row = 0, last_row = 0, first_column = 0, last_column = 0;
    };
    TextBlock ListedTextBlock() const;

    // The buttons' actions.
    void OnAdd();
    void OnEmote();
    void OnEmote2();
    void OnChannel();
    void OnHeight();
    void OnLog();

    std::unique_ptr<MenuButton> emote_button, emote2_button, channel_button, height_button, log_button, add_button;
    MenuButton* buttons[kButtons] = {};  // add, emote, emote2, channel, height, log
    int height_growing = 1;              // 1 = the next steps grow the chat box
    // The panel the game screen shows: 0 none, 1 the icon emotes, 2 the text emotes.
    int panel_mode = 0;
    PanelText panel_texts[kTextRows][kTextColumns];
    int blink_count = 0;  // 0..19: the log button's frame while mail waits
};
