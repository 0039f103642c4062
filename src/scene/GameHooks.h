// What the game screen and the windows ask of the ranks above them: the
// chat line's Enter, the walking button, a key slot's binding, the skill
// tables, the chat tool bar and the pet command bar. The app fills
// these at start-up (app/ClientHooks.cpp); an empty hook does nothing.
#pragma once
#include <functional>

class MenuWindow;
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

    void SetKeyBinding(int key, const char* text) const {
        if (set_key_binding) set_key_binding(key, text);
    }
};
extern GameHooks g_gameHooks;
