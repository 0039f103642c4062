// MainApp: the application object (g_app). The engine's loop calls its overrides:
// CreateMainWindow, AfterCreate once, Idle every frame, and the handlers of its
// message map. It owns the two back canvases every screen draws on, the fixed
// fonts of the text drawing, the charset table and the window flags.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WApplication.h"
#include "engine/WCanvas.h"
#include "engine/WComposeChoice.h"
#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "ui/MenuWindow.h"

class CharsetTable;
class WFont;
struct GdiFont;

class MainApp : public WApplication, public MenuWindow {
public:
    static constexpr int kCanvasW = 992;
    static constexpr int kCanvasH = 728;
    static constexpr int kFontCount = 15;
    static constexpr int kGdiFontCount = 13;
    // The most incoming records (and their bytes) one frame dispatches.
    static constexpr int kRecordsPerFrame = 2000;
    static constexpr size_t kRecordBytesPerFrame = 512 * 1024;

    MainApp(HINSTANCE instance, int x, int y, int canvasW, int canvasH);
    ~MainApp() override;

    // --- the engine's operations ---
    const WMessageMap* GetMessageEntries() const override;
    bool AfterCreate() override;
    // Names every pack opened at start-up that is there but cannot be read and
    // fails the start (a message, start_failed, the loop asked to end); true
    // when all could be read. Run by AfterCreate and after the first frame,
    // which opens the first screens' packs.
    bool StartPacksReadable();
    // AfterCreate went through: the first frame checks the start's packs again.
    bool packs_checked_at_create = false;
    void BeforeExit() override {}
    void Idle() override;
    bool CreateMainWindow() override;

    // The canvas the screens draw on.
    WCanvas* CurrentCanvas() { return canvases[cur_canvas & 1].get(); }
    // Sets the main window's title from the role number and patch.ini.
    void SetTitle();
    // Writes the presented region of the current canvas as a 24-bit BMP file
    // (a relative name is taken below the program folder); true when written.
    bool SaveScreenshot(const char* fileName);
    // Switches between windowed and full-screen display as `windowed` says.
    void ApplyDisplayMode();

    // --- text drawing on the current canvas with the application's fonts ---
    // Texts are UTF-8; colours 0xRRGGBB, the default of the colour escapes.
    // Labels in font_14 (bold: font_14_bold), 16-pixel lines; wrapWidth > 0 wraps.
    void DrawText(int x, int y, const char* text, uint32_t colour, int wrapWidth, int bold);
    // Paragraphs in font_13 (bold: font_13_bold) with word wrap; gap 0 means 10.
    void DrawWrappedText(int x, int y, const char* text, uint32_t colour, int wrapWidth, int bold, int gap);
    // Lines in font_13 (bold: font_13_bold) clipped, or broken with `multiline`,
    // at the width.
    void DrawClippedText(int x, int y, const char* text, uint32_t colour, int width, int multiline, int bold);
    // One line of at most 99 bytes in font_16, no escapes.
    void DrawPlainText(int x, int y, const char* text, uint32_t colour);
    // Names and numbers above actors: font_13_c with a black outline kept in
    // font_13_d; `pixel` (RGB565) is the default colour.
    void DrawOutlinedText(WCanvas* canvas, const char* text, int x, int y, uint16_t pixel);

    // --- window messages (0 = the engine's default handling runs) ---
    int OnPaint(WPARAM wParam, LPARAM lParam);
    int OnSysKeyUp(WPARAM wParam, LPARAM lParam);
    int OnSysKeyDown(WPARAM wParam, LPARAM lParam);
    int OnSysChar(WPARAM wParam, LPARAM lParam);
    int OnKeyUp(WPARAM wParam, LPARAM lParam);
    int OnKeyDown(WPARAM wParam, LPARAM lParam);
    // The window base's key operation stays visible beside the message handler.
    using MenuWindow::OnKeyDown;
    int OnChar(WPARAM wParam, LPARAM lParam);
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonUp(WPARAM wParam, LPARAM lParam);
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseWheel(WPARAM wParam, LPARAM lParam);
    int OnMButtonUp(WPARAM wParam, LPARAM lParam);
    int OnWindowPosChanged(WPARAM wParam, LPARAM lParam);
    int OnSetFocus(WPARAM wParam, LPARAM lParam);
    int OnKillFocus(WPARAM wParam, LPARAM lParam);
    int OnUser1001(WPARAM wParam, LPARAM lParam);
    int OnClose(WPARAM wParam, LPARAM lParam);

    // Fields, in the order other parts of the client know them.
    WSurface surface;
    std::unique_ptr<WCanvas> canvases[2];
    int game_x = 0;
    int game_y = 0;
    int game_x_copy = 0;
    int game_y_copy = 0;
    int cur_canvas = 0;
    WComposeChoice compose_choice;  // of the current canvas: changed tiles only, or whole
    std::unique_ptr<CharsetTable> charset_table;
    uint8_t windowed = 1;

    // Fonts: GDI descriptions and the engine fonts made over them.
    GdiFont* gdi_fonts[kGdiFontCount] = {};
    WFont* font_14 = nullptr;
    WFont* font_9 = nullptr;
    WFont* font_13 = nullptr;
    WFont* font_18 = nullptr;
    WFont* font_14_bold = nullptr;
    WFont* font_9_bold = nullptr;
    WFont* font_13_bold = nullptr;
    WFont* font_18_bold = nullptr;
    WFont* font_16 = nullptr;
    WFont* font_50 = nullptr;
    WFont* font_50_b = nullptr;
    WFont* font_30 = nullptr;
    WFont* font_30_b = nullptr;
    WFont* font_13_c = nullptr;
    WFont* font_13_d = nullptr;
    // The engine fonts above are views into these, in the same order.
    std::unique_ptr<WFont> font_store[kFontCount];

    uint8_t suppress_char = 0;
    // The pointer's latest place in the game area (the scrolling keys act beside it).
    int pointer_x = 0, pointer_y = 0;
    uint8_t cursor_shown = 1;

    // Frame statistics.
    int frame_count = 0;
    uint32_t frame_interval = 0;
    uint32_t frame_interval_sum = 0;
    uint32_t frame_start = 0;
    uint32_t stage_times[4] = {};
    uint32_t present_start = 0;
    uint32_t present_longest = 0;
    uint32_t present_last = 0;

    HWND hwnd = nullptr;
    uint8_t has_focus = 1;
    uint8_t left_down = 0;
    int focus_min = 0;
    int launch_mode = 0;

    // True once AfterCreate has asked the loop to end (a failed start).
    bool start_failed = false;

    // The debug console's "play": an open replay file is closed and the next
    // replay frame starts from the beginning.
    static void RestartReplay();
    // The server's message box while it is shown over a screen before the
    // world: the frame draws it on top and it takes the pointer and the keys
    // until it is closed. Null otherwise.
    static MenuWindow* BoxOverScreens();

private:
    // A press the box over the screens took, or held back: its release is
    // not the screens' either (the left and the right button).
    bool left_press_held_ = false, right_press_held_ = false;
    // When the pointer last closed that box: the second press of a double
    // press on its button comes right after and must not reach the screen.
    bool box_closed_by_pointer_ = false;
    uint32_t box_closed_at_ = 0;
    void NoteBoxClosed(MenuWindow& box);
    bool SecondPressOnAClosedBox();

    // The screenshot key: the next numbered file in the "bmp" folder.
    void TakeScreenshot();
    void CreateFonts();
    void DestroyFonts();
    void EnterMapTestMode();
    void TakeRecords();
    void DrawScreens(WCanvas* canvas);
    void Present(WCanvas* canvas);
};

extern MainApp* g_app;
