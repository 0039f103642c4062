// WApplication: the application base and its main loop; WWindow: the main
// window; WSurface: the full-screen surface.
//
// The loop (Excute) creates the main window through CreateMainWindow, calls
// AfterCreate once, then each frame: takes the window messages the back end
// produced (SDL events turned into WM_* messages, or those posted by the program)
// and hands each to the handler of the message map, then calls Idle. Frames are
// paced at a fixed 30 per second (kFrameRate). The loop returns when the main
// window has closed (a WM_CLOSE whose handler returns 0, PostQuitMessage, or the
// frame limit of a headless run).
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "engine/WTypes.h"

class WCanvas;
class WApplication;

// A handler takes the message's two parameters and returns 0 to let the engine's
// default handling run (for WM_CLOSE: close the window).
using WMsgHandler = int (WApplication::*)(WPARAM wParam, LPARAM lParam);

struct WMessageEntry {
    uint32_t msg;        // 0 closes a map
    WMsgHandler handler;
};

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
    bool SetDisplay(int w, int h);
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
    // Queues a message for the next frame (thread-safe).
    void PostMessage(uint32_t msg, WPARAM wParam, LPARAM lParam);
    // Ends the loop after the current frame.
    void Quit();
    bool IsQuitting() const;

    // Headless runs: stop after n frames (0 = no limit).
    void SetFrameLimit(uint64_t n);
    uint64_t FrameCount() const;
    // Run frames without waiting (tests, benchmarks, headless demo runs).
    void SetUnpaced(bool unpaced);

    WWindow& MainWindow() { return window_; }
    HWND GetMainWindow() const { return window_.GetHandle(); }
    // Cursor position in client coordinates, as last reported by the back end.
    int CursorX() const;
    int CursorY() const;

protected:
    WWindow window_;

private:
    struct Impl;
    Impl* impl_;
};

// The one application object the loop runs (set by the WApplication constructor).
WApplication* WGetApplication();
// Ends the main loop of the running application (PostQuitMessage).
void PostQuitMessage(int code);
