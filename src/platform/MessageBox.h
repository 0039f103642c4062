// Message boxes (MessageBoxA): a box of the display the program set (the SDL back
// end's) when a display is there and the program does not run headless; otherwise the caption and text go to standard
// error and the default button is taken at once, so nothing ever waits in tests
// or on a machine without a display.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Buttons (low four bits of the flags).
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;
constexpr uint32_t MB_YESNOCANCEL = 0x3;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_RETRYCANCEL = 0x5;
// Icons.
constexpr uint32_t MB_ICONERROR = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONWARNING = 0x30;
constexpr uint32_t MB_ICONINFORMATION = 0x40;
// Default button (the first one unless given).
constexpr uint32_t MB_DEFBUTTON2 = 0x100;
constexpr uint32_t MB_DEFBUTTON3 = 0x200;

// Results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a message box and returns the chosen button (IDOK, IDYES, ...). `owner`
// is the main window handle or nullptr; texts are UTF-8.
int MessageBoxA(void* owner, const char* text, const char* caption, uint32_t flags);

// Forces the standard-error form (true) or lets the display decide (false).
// Without a call the environment variable VD_HEADLESS (set and not "0") decides.
void SetMessageBoxHeadless(bool headless);

// A button of a box as the display shows it.
struct MessageBoxButton {
    int id;             // IDOK, IDYES, ...
    const char* label;  // "OK", "Yes", ...
};
// Shows a box with these buttons (the one at `default_index` answers Enter) and
// returns the chosen id, -1 when the box was closed without a button, or -2 when
// it could not be shown.
using MessageBoxDisplay = std::function<int(const char* text, const char* caption, uint32_t flags,
                                            const std::vector<MessageBoxButton>& buttons, size_t default_index)>;
// Sets the display of message boxes (none: standard error).
void SetMessageBoxDisplay(MessageBoxDisplay display);
