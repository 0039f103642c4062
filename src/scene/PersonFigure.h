// Figures drawn outside the map: windows that show a character (creation,
// selection, inspect and character windows) own a private Person and call
// Person::DrawAt once per frame. The figure animates by itself according to its
// figure_mode:
//   0     only a dead figure (action 3) is drawn, lying on its last frame
//   1     idle figure; with is_trans -1 it plays a random action now and then,
//         otherwise it stands still
//   2..4  showcase: it stands, then plays the next action of a cycle that every
//         showcase figure shares
// Other modes draw nothing.
#pragma once
#include <cstdint>

// The cycle shared by every showcase figure (modes 2 to 4).
struct FigureShowcase {
    static constexpr int kStandFrames = 32;  // frames stood before the next action
    int32_t stand_counter = 0;
    int32_t next_action = 0;
};
extern FigureShowcase g_figureShowcase;

// The showcase action after `action`: 3 and 4 are skipped, the cycle wraps
// after 10; with the new layer-order tables it only alternates 1 and 2.
int NextShowcaseAction(int action, bool newModels);
