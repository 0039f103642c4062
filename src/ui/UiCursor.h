// What the toolkit's windows need of the game's mouse cursor: where the pointer
// was drawn and its mode (dragging an item, a skill target, ...), and ending
// that mode. The game's cursor implements it.
#pragma once

class UiCursor {
public:
    virtual ~UiCursor() = default;
    virtual int PointerX() const = 0;
    virtual int PointerY() const = 0;
    virtual int CursorMode() const = 0;
    virtual void LeaveCursorMode() = 0;
};
