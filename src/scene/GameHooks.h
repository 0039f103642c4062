// What the game screen and the windows ask of the ranks above them: the
// chat line's Enter, the walking button, a key slot's binding, the skill
// tables, the chat tool bar and the pet command bar; the game screen's input,
// its main bar and the skill window's use of a skill, which the controls
// handle (InstallGameControls in control/GameControls.h). The app fills
// these at start-up (app/ClientHooks.cpp); an empty hook does nothing.
#pragma once
#include <functional>

#include "engine/WTypes.h"

class MenuWindow;
class WinGame;
struct EmotePanel;
struct SkillBook;

struct GameHooks {
    // Enter on the chat line: the chat commands take the line.
    std::function<void(const char* line)> chat_line_entered;
    // The right button walks (the player swapped the buttons).
    std::function<bool()> right_button_walks;
    // The walking button is held long enough that the hero walks straight
    // toward the pointer; end_walk_hold ends that hold.
    std::function<bool()> walk_held;
    std::function<void()> end_walk_hold;
    // Applies a binding to a key slot (1..40 the skill window's, 41..60 the
    // shortcut bar's); "0" unbinds.
    std::function<void(int key, const char* text)> set_key_binding;

    // The chat tool bar beside the chat box, which the game screen places, and
    // its emote panel, which the game screen draws; null while not made.
    std::function<MenuWindow*()> chat_toolbar;
    std::function<const EmotePanel*()> emote_panel;
    // The skill window's tables and key slots (the key strip and the cursor
    // read them); null while the window is not made.
    std::function<SkillBook*()> skill_book;
    // The pet command bar follows the main bar's slide by dy pixels.
    std::function<void(int dy)> shift_pet_bar;

    // The game screen's input (WinGame's OnLButtonDown, OnMouseMove,
    // OnRButtonDown and OnKeyDown hand it here): non-zero = consumed; without
    // the controls the game screen takes none.
    std::function<int(WinGame& game, WPARAM wParam, LPARAM lParam)> l_button_down;
    std::function<int(WinGame& game, WPARAM wParam, LPARAM lParam)> mouse_move;
    std::function<int(WinGame& game, WPARAM wParam, LPARAM lParam)> r_button_down;
    std::function<int(WinGame& game, int key, LPARAM lParam)> key_down;
    // Once a frame: the pointer resting on the map takes the shape of what
    // walks under it.
    std::function<void(WinGame& game)> pointer_at_rest;
    // The game screen was hidden: held buttons and the rest of a walk end.
    std::function<void()> release_walk;
    // The main bar: built with the game object (and again for a skin change),
    // back at its start when play ends (the auto-hunt off).
    std::function<void(WinGame& game)> build_main_bar;
    std::function<void(WinGame& game)> reset_main_bar;
    // Uses skill `skill_id` by its target kind (WinGame::UseSkill).
    std::function<void(int skill_id, int target_kind)> use_skill;

    void SetKeyBinding(int key, const char* text) const {
        if (set_key_binding) set_key_binding(key, text);
    }
};
extern GameHooks g_gameHooks;
