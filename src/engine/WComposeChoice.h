// WComposeChoice: whether a deferring canvas should go on composing only its
// changed tiles. That pays where few tiles change; in a crowd most of them
// change every frame and recording the draws costs more than it saves, so such
// a view is composed directly for a while (every frame whole, as the canvas
// does without deferring), then tried again.
#pragma once
#include "engine/WCanvas.h"

class WComposeChoice {
public:
    // A frame that redraws at least 1/kBusyShare of the tiles is busy; after
    // kBusyFrames busy frames in a row the canvas composes directly for
    // kDirectFrames frames (a second at 30 frames a second).
    static constexpr int kBusyShare = 4;
    static constexpr int kBusyFrames = 3;
    static constexpr int kDirectFrames = 30;

    // Called after each presented frame of `canvas`, which the owner made
    // deferring.
    void AfterFrame(WCanvas& canvas) {
        if (!canvas.Deferred()) {
            if (direct_left_ > 0 && --direct_left_ == 0) canvas.SetDeferred(true);
            return;
        }
        const WCanvas::ChangedTiles t = canvas.LastChanged();
        const int n = t.tiles_x * t.tiles_y;
        int redrawn = n;  // a frame composed whole
        if (t.known && t.dirty) {
            redrawn = 0;
            for (int k = 0; k < n; ++k) redrawn += t.dirty[k] != 0;
        }
        busy_ = redrawn * kBusyShare >= n ? busy_ + 1 : 0;
        if (busy_ < kBusyFrames) return;
        busy_ = 0;
        direct_left_ = kDirectFrames;
        canvas.SetDeferred(false);
    }

private:
    int busy_ = 0;
    int direct_left_ = 0;
};
