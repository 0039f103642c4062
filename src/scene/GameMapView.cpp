// The view of the map: where the view origin lies for the player's cell, and the
// request for a new pre-rendered ground when the view leaves its margin.
#include "scene/GameMap.h"
#include "scene/MapRenderThread.h"

namespace {

// floor(n / 64) for any sign.
int FloorDiv64(long long n) { return int(n >= 0 ? n / 64 : -((-n + 63) / 64)); }

}  // namespace

void GameMap::SetViewCenter(int x, int y) {
    // The view origin in map pixels: the player's cell sits at (430, 302) of it.
    const long long px = 48LL * x - 486;
    const long long py = 32LL * (y + 10);
    view_tx = FloorDiv64(px + 32LL * tile_w - 2 * py);
    view_ty = FloorDiv64(px - 32LL * tile_w + 2 * py);
    SetViewCell(int(px / 48), y + 10);
    origin_px = int(32LL * (view_tx + view_ty) - px);
    origin_py = int(16LL * (view_ty - view_tx + tile_w) - py);
    if (tile_w % 2 != 0) origin_py += 16;
    if (ground) ground->ViewMoved(view_tx, view_ty);
}
