#include "ui/KeptDraw.h"

#include <cstring>
#include <functional>
#include <string_view>

#include "engine/WApplication.h"
#include "engine/WFont.h"
#include "engine/WObject.h"
#include "platform/Clock.h"
#include "ui/MenuWindow.h"
#include "ui/TcbImage.h"

namespace {
uint64_t g_notes = 0;
constinit thread_local uint64_t g_animates = 0;

uint64_t Moved() { return ClockReadsHere() + g_animates; }
}  // namespace

void NoteShownStateChanged() { ++g_notes; }
void NoteDrawAnimates() { ++g_animates; }

uint64_t ShownStateVersion() {
    return KeptDraw::Mix(KeptDraw::Mix(g_notes, WApplication::MessagesSent()), MenuWindow::MadeCount());
}

uint64_t KeptDraw::KeyOf(uint64_t key, const KeptDrawMemo& memo, bool keep, Signs signs) {
    if (signs == Signs::kBesidesShownState) key = Mix(key, ShownStateVersion());
    // Never the last frame's key: the count of drawings made moves with each.
    if (memo.timed || !keep) key = Mix(Mix(key, 0x71AED), memo.draws);
    return key;
}

KeptDraw::KeptDraw(WCanvas* canvas, const void* id, uint64_t key, KeptDrawMemo& memo, bool keep, Signs signs)
    : memo_(memo),
      reads0_(Moved()),
      part_(canvas, uint64_t(reinterpret_cast<uintptr_t>(id)), KeyOf(key, memo, keep, signs)) {}

KeptDraw::~KeptDraw() {
    if (part_.Skip()) return;
    if (part_.Kept()) {
        // Drawn for the compare alone: the player's frame kept it, leaving the
        // memo as it was. A drawing that moved by itself there is one whose
        // key misses what moves it.
        if (Moved() != reads0_) part_.NoteMoved();
        return;
    }
    ++memo_.draws;
    memo_.timed = Moved() != reads0_;
}

uint64_t KeptDraw::MixFont(uint64_t key, const WFont* font) {
    return Mix(Mix(key, uint64_t(reinterpret_cast<uintptr_t>(font))), font ? font->Generation() : 0);
}

uint64_t KeptDraw::MixPicture(uint64_t key, const TcbImage& picture) {
    return Mix(Mix(key, picture.Generation()), picture.HasPicture() ? 1 : 0);
}

uint64_t KeptDraw::MixBitmap(uint64_t key, const WBitmap& bitmap) {
    key = Mix(key, uint64_t(reinterpret_cast<uintptr_t>(bitmap.Pixels())));
    key = Mix(key, uint64_t(uint32_t(bitmap.GetW())) << 32 | uint32_t(bitmap.GetH()));
    // its pixels as they are (a bitmap written in place keeps its address)
    return Mix(key, bitmap.PixelsSignature());
}

uint64_t KeptDraw::MixText(uint64_t key, const char* text, size_t size) {
    if (!text) return Mix(key, 0);
    return Mix(key, std::hash<std::string_view>{}(std::string_view(text, strnlen(text, size))));
}
