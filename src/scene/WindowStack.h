// The game's window stack: its open windows in z-order, topmost first, at most
// WinGame::kWindowStackSize of them. Every game window (GameWindow) calls
// UpdateWindowStack from its Show after its shown flag changed.
#pragma once

class MenuWindow;

// A shown window moves to the front (or enters at the front while there is room);
// a hidden window leaves the stack and the gap closes. A shown window that finds
// the stack full stays out of it. Without a game nothing happens.
void UpdateWindowStack(MenuWindow* window);
// Takes a window out of the stack whatever its shown flag (a window that is
// going away must not stay listed).
void RemoveFromWindowStack(MenuWindow* window);
// A window that shows by itself (the pet bar when a pet comes out, a notice)
// goes behind the windows the player has open: it never covers what the
// player is working in. A window not in the stack is left out of it.
void SendWindowToBack(MenuWindow* window);
// Whether the window came into the stack by itself (SendWindowToBack) and the
// player has not brought it forward since.
bool ShownByItself(const MenuWindow* window);
