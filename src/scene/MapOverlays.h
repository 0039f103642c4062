// What the map drawing does each frame besides the depth-ordered scene: the
// per-frame step of every pooled actor, and what floats over the actors (the
// label of the actor under the pointer, the selected target's life bar, every
// name while Alt is held, the debug cell grid and tile labels).
//
// The canvas is front to back: the overlays are drawn before the scene, so they
// stay on top of the actors they float over.
#pragma once
#include <cstdint>
#include <functional>

class GameMap;
class GroundTiles;
class Person;
class WCanvas;
class WObject;

// The per-frame step of the pooled actors. Every live entry (id 0 or more)
// that has a draw cell gets the frame stamp and one step: a special model
// (cloth 100, not a flying effect) only its own movement, and that only for
// model numbers of 50 and up; any other actor its full processing.
struct ActorStep {
    int stamp = 0;                 // the game's frame stamp
    int frame_ms = 0;              // the average frame time (0: the fixed step)
    const Person* hero = nullptr;  // processed by the frame loop, never here
    // The two steps; unset, Person::Process and Person::StepSpecialModel run.
    std::function<void(Person&, WCanvas*, int frameMs)> process;
    std::function<void(Person&, WCanvas*)> special;

    void Run(Person* const* pool, int count, WCanvas* canvas) const;
};

// The average frame time of the frame loop's samples (0 without any). With 20
// samples or more one average is taken off the sum and one sample dropped, so
// the average follows the recent frames.
int TakeFrameTime(uint32_t& sum, int& samples);

struct MapOverlays {
    static constexpr int kCellsX = 10, kCellsY = 15;  // the cells around the player
    static constexpr int kOffScreen = -1000;

    GameMap& map;
    Person* hero = nullptr;
    int view_x = 96, view_y = 64;            // the scroll (the player's own place)
    int view_base_x = 96, view_base_y = 64;  // the scroll at the player's last whole cell
    Person* hover = nullptr;                 // the actor under the pointer
    const Person* target = nullptr;          // the selected target and its id then
    int32_t target_id = -1;
    bool alt = false;          // Alt held: every name shows
    bool grid = false;         // the green cell grid
    bool tile_labels = false;  // ground and scenery numbers of each tile
    GroundTiles* tiles = nullptr;
    const WObject* item_image = nullptr;  // the tile labels' marker
    // The box behind a ground item's name, drawn translucent once per 8 pixels
    // of the name; nothing without it.
    WObject* name_box = nullptr;

    void Draw(WCanvas& canvas);

    // Where an actor's name line and bar go: the player's fixed place, else its
    // cell and step offset. The hover label of an actor that is no player is
    // placed off the screen.
    void Anchor(const Person& p, int* x, int* y) const;
    void DrawHoverLabel(WCanvas& canvas);
    void DrawTargetBar(WCanvas& canvas);
    void DrawAllNames(WCanvas& canvas);
    void DrawGrid(WCanvas& canvas) const;
    void DrawTileLabels(WCanvas& canvas) const;

private:
    // Name and title, then the life bar, of an actor at its anchor.
    // The name and title `lift` pixels up from their place, the bar in its place.
    void DrawLabel(WCanvas& canvas, Person& p, int x, int y, int lift, bool bar);
    // A ground item's name centred on x.
    void DrawItemName(WCanvas& canvas, Person& p, int x, int y);
    template <typename Fn>
    void ForCellsAroundHero(Fn fn);
};
