// UiElement and UiControl: the base of the virtual control hierarchy (panels,
// row lists, scroll bars, buttons, combo and spin boxes, text fields, labels,
// list and tree controls).
//
// Positions: `geom`.x and .y are relative to the parent control, or to the owner
// window for a control placed directly on a window. GetX/GetY add up the offsets
// of all ancestors (window-relative); GetScreenX/GetScreenY add the owner
// window's position at the top of the chain.
//
// Input slots take the window message's wParam and lParam (x in the low 16 bits,
// y in the high 16 bits, unsigned screen coordinates) and return non-zero when
// they consumed the event. A control that is not `visible` is neither drawn nor
// given input; one that is not `enabled` takes no input and never hovers but is
// still drawn.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/ControlGeom.h"
#include "ui/ControlHolders.h"

class MenuWindow;
class WCanvas;

class UiElement {
public:
    explicit UiElement(UiElement* parentElement = nullptr) : parent(parentElement) {}
    virtual ~UiElement() = default;
    UiElement(const UiElement&) = delete;
    UiElement& operator=(const UiElement&) = delete;

    virtual int GetX() const = 0;
    virtual int GetY() const = 0;
    virtual int GetScreenX() const = 0;
    virtual int GetScreenY() const = 0;
    // A null parent is ignored (the old parent stays).
    virtual void SetParent(UiElement* p) {
        if (p) parent = p;
    }
    UiElement* GetParent() const { return parent; }

    UiElement* parent = nullptr;
};

class UiControl : public UiElement {
public:
    // ModifyStyle operations.
    static constexpr int kStyleSet = 1;
    static constexpr int kStyleAdd = 2;
    static constexpr int kStyleMask = 4;

    // A width or height of 0 or less becomes 1.
    UiControl(MenuWindow* owner, int x, int y, int w, int h, uint32_t style = 0, UiElement* parent = nullptr);
    ~UiControl() override;

    int GetX() const override;
    int GetY() const override;
    int GetScreenX() const override;
    int GetScreenY() const override;

    // op 1: style = bits; op 2: style |= bits; op 4: style &= bits; any other op
    // changes nothing. Returns the new style for op 2, `bits` otherwise.
    virtual uint32_t ModifyStyle(uint32_t bits, int op);
    // An empty callback is ignored (the old one stays).
    virtual void SetCallback(ControlCallback fn);
    // Hit test of the pointer when enabled and visible; otherwise 0.
    virtual int OnMouseMove(WPARAM wParam, LPARAM lParam);
    // Clears `pressed` when enabled and visible. Returns 0.
    virtual int OnLButtonUp(WPARAM wParam, LPARAM lParam);
    virtual int OnLButtonDown(WPARAM wParam, LPARAM lParam);
    virtual int OnChar(WPARAM wParam, LPARAM lParam);     // wParam: the character
    virtual int OnKeyDown(WPARAM wParam, LPARAM lParam);  // wParam: the virtual key
    // Derived controls call Render (canvas, draw_mode, alpha) here.
    virtual int Draw(WCanvas* canvas);
    virtual int Render(WCanvas* canvas, int mode, int alpha) = 0;
    // (x, y) in control coordinates: clears `hover`; 0 when not enabled or
    // outside 0 <= x <= w, 0 <= y <= h (edges included); otherwise marks the
    // control dirty, sets `hover` and returns 1.
    virtual int HitLocal(int x, int y);
    // HitLocal of the message's point, without the visible test.
    virtual int HitScreen(WPARAM wParam, LPARAM lParam);

    uint32_t GetStyle() const { return style; }
    bool IsPressed() const { return pressed != 0; }
    bool IsHover() const { return hover != 0; }
    void SetHover(bool on) { hover = on ? 1 : 0; }
    bool IsVisible() const { return visible != 0; }
    void SetVisible(bool on) { visible = on ? 1 : 0; }
    bool IsEnabled() const { return enabled != 0; }
    void SetEnabled(bool on) { enabled = on ? 1 : 0; }
    const ControlCallback& GetCallback() const { return callback; }
    int GetDrawMode() const { return draw_mode; }
    void SetDrawMode(int mode) {
        draw_mode = mode;
        geom.dirty = 1;
    }
    int GetAlpha() const { return alpha; }
    // 0..255 is kept; anything else is reduced modulo 255 into 0..254 (-1 gives
    // 254, 256 gives 1, 510 gives 0).
    void SetAlpha(int a);
    MenuWindow* GetOwner() const { return geom.owner; }

    // The point of a mouse message, unsigned 16-bit screen coordinates.
    static int PointX(LPARAM lParam) { return int(uint32_t(lParam) & 0xFFFF); }
    static int PointY(LPARAM lParam) { return int((uint32_t(lParam) >> 16) & 0xFFFF); }

    ControlGeom geom;
    uint8_t pressed = 0;
    uint32_t style = 0;
    uint8_t hover = 0;
    uint8_t visible = 1;
    int draw_mode = 0;
    int alpha = 255;
    ControlCallback callback;
    uint8_t enabled = 1;
};
