// AreaSelect: the box of walking cells an area skill shows while it waits for
// its target area. It is anchored at the cell where the skill started it, its
// opposite corner follows the pointer within the skill's reach, and it marks
// the actors standing inside it. Embedded in the game object.
#pragma once
#include <cstdint>

class WCanvas;

struct AreaSelect {
    static constexpr uint16_t kLineColour = 0x7E54;  // RGB565

    uint8_t active = 0;  // shown, and follows the pointer
    int anchor_x = 0, anchor_y = 0;
    int corner_x = 0, corner_y = 0;
    // Most cells the box may span from the anchor each way, the anchor counted.
    int span_x = 0, span_y = 0;

    // Turning it off clears the selection mark of every pooled actor except the
    // selected and the hovered one, which keep theirs.
    void SetActive(bool on);
    // Moves the corner to the cell under the pointer (game-area pixels), kept
    // within the spans; nothing while inactive.
    void Follow(int px, int py);
    // The box over the map and the marks of the actors inside it; nothing
    // while inactive or without the player's figure.
    void Draw(WCanvas* canvas);
};
