// WComposeChoice: whether a deferring canvas should go on composing only its
// changed tiles. That pays where few tiles change; in a crowd most of them
// change every frame and recording the draws costs more than it saves, so such
// a view is composed directly for a while (every frame whole, as the canvas
// does without deferring), then tried again. A try costs a few frames dearer
// than direct ones, so while the view stays busy the tries come further apart.
#pragma once
#include <algorithm>

#include "engine/WCanvas.h"

class WComposeChoice {
public:
    // A frame that redraws at least 1/kBusyShare of the tiles is busy; after
    // kBusyFrames busy frames in a row the canvas composes directly for
    // kDirectFrames frames (a second at 30 frames a second), or, when no calm
    // frame came since the last such stretch, twice that stretch, up to
    // kMostDirectFrames (eight seconds).
    static constexpr int kBusyShare = 4;
    static constexpr int kBusyFrames = 3;
    static constexpr int kDirectFrames = 30;
    static constexpr int kMostDirectFrames = 8 * kDirectFrames;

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
        if (busy_ == 0) direct_last_ = 0;
        if (busy_ < kBusyFrames) return;
        busy_ = 0;
        direct_left_ = direct_last_ > 0 ? std::min(2 * direct_last_, kMostDirectFrames) : kDirectFrames;
        direct_last_ = direct_left_;
        canvas.SetDeferred(false);
    }

private:
    int busy_ = 0;
    int direct_left_ = 0;
    int direct_last_ = 0;  // the last direct stretch, while no calm frame came since
};
