#include "ui/KeptDraw.h"

#include "engine/WApplication.h"
#include "platform/Clock.h"
#include "ui/MenuWindow.h"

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

uint64_t KeptDraw::KeyOf(uint64_t key, const KeptDrawMemo& memo, bool keep) {
    key = Mix(key, ShownStateVersion());
    // Never the last frame's key: the count of drawings made moves with each.
    if (memo.timed || !keep) key = Mix(Mix(key, 0x71AED), memo.draws);
    return key;
}

KeptDraw::KeptDraw(WCanvas* canvas, const void* id, uint64_t key, KeptDrawMemo& memo, bool keep)
    : memo_(memo), reads0_(Moved()), part_(canvas, uint64_t(reinterpret_cast<uintptr_t>(id)), KeyOf(key, memo, keep)) {}

KeptDraw::~KeptDraw() {
    if (part_.Skip()) return;
    ++memo_.draws;
    memo_.timed = Moved() != reads0_;
}
