// Drawings kept from the last frame while nothing they read changed (see
// WCanvas::Part). What a kept drawing reads is taken to change with the input
// (every message the application dispatched), the server's records, a window
// made, and whatever calls NoteShownStateChanged, besides the caller's own
// key; a drawing that read the clock is drawn again the next frame (it may
// look different at another time), as is one that asks never to be kept.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/WCanvas.h"

class TcbImage;
class WBitmap;
class WFont;

// Something any kept drawing may read changed (a record was handled).
void NoteShownStateChanged();
// Counts the notes, the messages dispatched and the windows made.
uint64_t ShownStateVersion();
// The drawing under way moves by itself from frame to frame (a caret's blink,
// a pulse counted in frames): it is drawn again the next frame, as one that
// read the clock is.
void NoteDrawAnimates();

// What a kept drawing remembers from frame to frame.
struct KeptDrawMemo {
    uint64_t draws = 0;  // drawings made (not kept)
    bool timed = true;   // the last drawing read the clock or animates (or was never made)
};

class KeptDraw {
public:
    // What the key signs: what the drawing reads besides the shown state, or
    // all it reads (then it is kept across input and records that leave it as
    // it was: the HUD's parts, drawn every frame while the world moves on).
    enum class Signs { kBesidesShownState, kAll };
    // `id` names the drawing in the frame; `key` signs what it reads; `keep`
    // false draws it every frame.
    KeptDraw(WCanvas* canvas, const void* id, uint64_t key, KeptDrawMemo& memo, bool keep = true,
             Signs signs = Signs::kBesidesShownState);
    ~KeptDraw();
    KeptDraw(const KeptDraw&) = delete;
    KeptDraw& operator=(const KeptDraw&) = delete;
    // The last frame's drawing is kept: the caller draws nothing.
    bool Skip() const { return part_.Skip(); }
    // Mixes v into a key.
    static uint64_t Mix(uint64_t key, uint64_t v) {
        key = (key ^ v) * 0x9FB21C651E98DF25ull;
        return key ^ (key >> 29);
    }
    // Mixes what a drawing draws with into a key: a font (its generation
    // changes with its glyphs), a picture with its load state, a bitmap's
    // pixels (their place, size and signature: a bitmap written in place
    // changes the key too).
    static uint64_t MixFont(uint64_t key, const WFont* font);
    static uint64_t MixPicture(uint64_t key, const TcbImage& picture);
    static uint64_t MixBitmap(uint64_t key, const WBitmap& bitmap);
    // Mixes a text up to its terminator or `size` bytes.
    static uint64_t MixText(uint64_t key, const char* text, size_t size);

private:
    static uint64_t KeyOf(uint64_t key, const KeptDrawMemo& memo, bool keep, Signs signs);
    KeptDrawMemo& memo_;
    uint64_t reads0_;
    WCanvas::Part part_;
};
