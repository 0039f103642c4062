// MenuOthers: the column of six buttons beside the chat box (add a friend, the
// two emote panels, the channel switches, the chat box height, the message
// log), and the text emotes of "emote.txt" that the game screen's emote panel
// shows and inserts (the panel's model, EmotePanel, is the scene's).
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/WTypes.h"
#include "scene/EmotePanel.h"
#include "scene/GameWindow.h"

class MenuButton;

class MenuOthers : public GameWindow, public EmotePanel {
public:
    static constexpr int kButtons = 6;
    static constexpr int kX = 0, kY = 398, kW = 20, kH = 132;
    static constexpr int kAddMode = 55;       // the cursor waits for a player to befriend
    static constexpr int kAddSteadyMode = 8;  // the mode kAddMode's entry animation ends in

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
    // Fills the text emotes from the bytes of "emote.txt". Gives why the
    // bytes are damaged (no emote at all, cut inside the last line), or null.
    const char* ParseEmotes(std::string_view data);

    // The buttons' actions.
    void OnAdd();
    void OnEmote();
    void OnEmote2();
    void OnChannel();
    void OnHeight();
    void OnLog();

    std::unique_ptr<MenuButton> emote_button, emote2_button, channel_button, height_button, log_button, add_button;
    MenuButton* buttons[kButtons] = {};  // add, emote, emote2, channel, height, log
    int blink_count = 0;                 // 0..19: the log button's frame while mail waits
};
