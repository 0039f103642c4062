// WApplication: the application base and its main loop; WWindow: the main
// window; WSurface: the full-screen surface.
//
// The loop (Excute) creates the main window through CreateMainWindow, calls
// AfterCreate once, then each frame: takes the window messages the back end
// produced (SDL events turned into WM_* messages, or those posted by the program)
// and hands each to the handler of the message map, then calls Idle. Frames are
// paced at a fixed 30 per second (kFrameRate) on the clock of platform/Clock.h.
// The loop returns when the main window has closed (a WM_CLOSE whose handler
// returns 0, PostQuitMessage, SIGTERM or SIGINT, or the frame limit of a
// headless run).
//
// Messages from the window (SDL back end): mouse messages carry x | y << 16 in
// lParam (game-area coordinates) and the held buttons in wParam (MK_LBUTTON,
// MK_RBUTTON); WM_MOUSEWHEEL carries the signed delta (120 a notch) in the high
// word of wParam; key messages carry Windows virtual-key codes in wParam and, in
// lParam, the repeat count 1, the scan code, bit 29 while Alt is held and bits 30
// and 31 on key-up; WM_SYSKEYDOWN/UP replace WM_KEYDOWN/UP while Alt is held;
// WM_CHAR carries one byte of typed UTF-8 text, or the control codes 13 (Enter),
// 8 (Backspace), 27 (Esc), 1, 3 and 22 (Ctrl+A, C, V); WM_WINDOWPOSCHANGED
// carries a pointer to a WWindowPos valid during the handler.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/WTypes.h"

class WCanvas;
class WApplication;

// Position and size of the main window (lParam of WM_WINDOWPOSCHANGED).
struct WWindowPos {
    HWND hwnd;
    HWND insertAfter;
    int x, y, cx, cy;
    unsigned flags;
};

// A handler takes the message's two parameters and returns 0 to let the engine's
// default handling run (for WM_CLOSE: close the window).
using WMsgHandler = int (WApplication::*)(WPARAM wParam, LPARAM lParam);

struct WMessageEntry {
    uint32_t msg;  // 0 closes a map
    WMsgHandler handler;
};

// A handler of a derived application class as a map entry's handler:
//   {WM_CLOSE, WHandler(&MainApp::OnClose)}
template <class T>
constexpr WMsgHandler WHandler(int (T::*f)(WPARAM, LPARAM)) {
    return static_cast<WMsgHandler>(f);
}

// A message map: the base map, then the entries, closed by an entry with msg 0.
struct WMessageMap {
    const WMessageMap* base;
    const WMessageEntry* entries;
};

class WWindow {
public:
    // Creates the main window (a real window in the SDL back end; nothing in the
    // headless one) with a client area of w x h. true on success.
    bool Create(const char* title, int w, int h);
    void Destroy();
    HWND GetHandle() const { return handle_; }
    HDC GetDC() const { return handle_; }
    bool IsCreated() const { return created_; }
    void SetTitle(const char* utf8);
    const std::string& Title() const { return title_; }
    void Minimize();

private:
    HWND handle_ = nullptr;
    bool created_ = false;
    std::string title_;
};

// Full screen: Create switches the main window to full screen showing the
// canvas; Release and RestoreDesktop return to the window.
class WSurface {
public:
    bool Create(HWND wnd, WCanvas* canvas);
    // The canvas Blit2Screen presents.
    void SetCanvas(WCanvas* canvas) { canvas_ = canvas; }
    WCanvas* GetCanvas() const { return canvas_; }
    bool SetDisplay(int w, int h);
    // Presents the canvas's 800 x 600 region at its origin; (x, y) is where the
    // region goes on the screen, always (0, 0) here.
    void Blit2Screen(int x = 0, int y = 0);
    void RestoreDesktop();
    void Release();
    bool IsActive() const { return active_; }

private:
    HWND wnd_ = nullptr;
    WCanvas* canvas_ = nullptr;
    bool active_ = false;
};

class WApplication {
public:
    static constexpr int kFrameRate = 30;
    static const WMessageMap messageEntries;  // the base map: no entries

    WApplication();
    virtual ~WApplication();
    virtual const WMessageMap* GetMessageEntries() const { return &messageEntries; }
    virtual bool AfterCreate() { return true; }
    virtual void BeforeExit() {}
    virtual void Idle() {}
    // Creates the main window; true = created. The default makes an 800 x 600
    // window titled with the program name.
    virtual bool CreateMainWindow();

    // The main loop; returns the exit code.
    int Excute();

    // Dispatches one message to the message map now. Returns the handler's result
    // (0 when none handled it); applies the default handling for WM_CLOSE.
    int SendMessage(uint32_t msg, WPARAM wParam, LPARAM lParam);
    // Messages dispatched so far, by every application (input changes what
    // windows show).
    static uint64_t MessagesSent() { return messages_sent_; }
    // Queues a message for the next frame (thread-safe).
    void PostMessage(uint32_t msg, WPARAM wParam, LPARAM lParam);
    // Ends the loop after the current frame; Excute returns `exitCode`.
    void Quit(int exitCode = 0);
    bool IsQuitting() const;

    // Headless runs: stop after n frames (0 = no limit).
    void SetFrameLimit(uint64_t n);
    uint64_t FrameCount() const;
    // Run frames without waiting (tests, benchmarks, headless demo runs).
    void SetUnpaced(bool unpaced);

    // Replaces the sleep of the frame pacing (tests with a fake clock; nullptr
    // restores the real one).
    static void SetSleepFunction(void (*sleep)(uint32_t ms));

    WWindow& MainWindow() { return window_; }
    HWND GetMainWindow() const { return window_.GetHandle(); }
    // The pointer in client coordinates as the message being handled has it:
    // the place of the last mouse message dispatched so far (between frames,
    // the last of the frame), never that of a later message of the same frame
    // that the back end already took in. Before any mouse message, and after
    // the program moved the pointer (WSetCursorPos), the back end's position.
    int CursorX() const;
    int CursorY() const;

protected:
    WWindow window_;

private:
    friend void WSetCursorPos(int x, int y);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    static inline uint64_t messages_sent_ = 0;
};

// Frame pacing: frame n is due at start + n * 1000 / rate milliseconds. A loop
// that fell more than kMaxLag behind starts counting again from now instead of
// running the missed frames back to back.
class WFramePacer {
public:
    static constexpr uint32_t kMaxLag = 250;
    explicit WFramePacer(int rate = WApplication::kFrameRate) : rate_(rate > 0 ? rate : 1) {}
    void Start(uint32_t now) {
        start_ = now;
        frame_ = 0;
    }
    // Milliseconds until the next frame is due (0 = due now).
    uint32_t WaitTime(uint32_t now) const;
    // The frame was run; `now` is the time after it.
    void FrameDone(uint32_t now);
    uint32_t NextDue() const;

private:
    int rate_;
    uint32_t start_ = 0;
    uint64_t frame_ = 0;
};

// Cursor position in game-area coordinates (the running application's
// CursorX and CursorY), and moving it (headless: just set).
void WGetCursorPos(int& x, int& y);
void WSetCursorPos(int x, int y);
void WShowCursor(bool show);

// The one application object the loop runs (set by the WApplication constructor).
WApplication* WGetApplication();
// Ends the main loop of the running application (PostQuitMessage).
void PostQuitMessage(int code);
