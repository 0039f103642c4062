// Helpers the record handlers share: bounded, display-converted copies of server
// texts, the windows made on first need, and lines sent to the server.
#pragma once
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "core/Charset.h"
#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/WinGame.h"
#include "windows/GameWindows.h"

namespace records {

// Copies at most cap - 1 bytes of `text` into `dst` (always terminated), never
// cutting a UTF-8 character, then converts it for display. Returns the length.
inline size_t CopyDisplay(std::string_view text, char* dst, size_t cap) {
    if (!dst || cap == 0) return 0;
    size_t n = text.size() < cap - 1 ? text.size() : cap - 1;
    if (n < text.size())
        while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
    if (n) std::memcpy(dst, text.data(), n);
    std::memset(dst + n, 0, cap - n);
    GbkToDisplayInPlace(dst);
    return n;
}
template <size_t Cap>
size_t CopyDisplay(std::string_view text, char (&dst)[Cap]) {
    return CopyDisplay(text, dst, Cap);
}

// Converts the record's own text at `off` for display, in place, when the view is
// writable and the text ends inside the record (the conversion keeps its length).
inline void ConvertInPlace(RecordView rec, size_t off) {
    std::span<char> t = rec.MutableText(off);
    if (t.empty() || !rec.Has(off + t.size()) || rec.U8(off + t.size()) != 0) return;
    GbkToDisplayInPlace(t.data());
}

// N of a short record, also for a long one with its address moved by 3 (whose
// byte 0 is not N): the bytes before the record's terminating 0.
inline size_t LengthOf(RecordView rec) { return rec.Size() ? rec.Size() - 1 : 0; }

inline GameWindows* Windows() { return g_game ? g_game->windows : nullptr; }

// The window of a slot, made when missing.
template <class W>
W* Ensure(std::unique_ptr<W>& slot) {
    if (!slot) {
        if constexpr (std::is_constructible_v<W, HINSTANCE, int, int, int, int>)
            slot = std::make_unique<W>(nullptr, 0, 0, 0, 0);
        else if constexpr (std::is_constructible_v<W, MenuWindow*, int, int, int, int>)
            slot = std::make_unique<W>(g_game, 0, 0, 0, 0);
        else
            slot = std::make_unique<W>();
    }
    return slot.get();
}

template <class W>
bool IsShown(const std::unique_ptr<W>& slot) {
    return slot && slot->IsShown();
}

// Sends a line built by the caller (never a server text as format).
void SendText(std::string_view line);

// The server's message box, made when missing, its replies sent on the link and
// its showing kept in the window stack.
MenuMessageWnd* EnsureMessageBox(GameWindows& w);
// The box of the screens before the world (the screen shell's), made on first
// use; null without a shell.
MenuMessageWnd* EnsureScreensMessageBox();

}  // namespace records
