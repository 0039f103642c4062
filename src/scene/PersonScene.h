// PersonScene: what the actors reach of the game around them. The game screen
// fills it: the map whose cell lists hold the actors, the view scroll, the
// frame stamp, and hooks for what lives above the scene (the back canvas, the
// notice banner, the chat box, flying effects). Unset hooks do nothing, so
// actors also run in tests and in windows that show a figure.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

class CharOrderTable;
class GameMap;
class PerformCache;
class Person;
class TcbImage;

// A flying effect launched by an actor (darts, thrown weapons).
struct RushLaunch {
    int32_t owner_id = 0;
    int from_x = 0, from_y = 0, to_x = 0, to_y = 0;
    int perform = 0, perform2 = 0;   // flight perform, arrival perform (0 none)
    int a = 0, b = 0, c = 0, d = 0;  // arrival play mode, ticks per frame, layer; arched flight
};

struct PersonScene {
    // The back canvases are 192 x 128 larger than the screen; the view base
    // stays inside that margin and is centred at (96, 64).
    static constexpr int kViewCentreX = 96, kViewCentreY = 64;
    static constexpr int kViewMaxX = 192, kViewMaxY = 128;

    // The game object's map, perform cache and layer-order tables (null without one).
    GameMap* map = nullptr;
    PerformCache* perform = nullptr;
    const CharOrderTable* char_order = nullptr;
    int32_t frame_stamp = 0;  // used while no game object exists (tests, tools)
    int speed_factor = 1;
    int view_x = kViewCentreX, view_y = kViewCentreY;
    int view_base_x = kViewCentreX, view_base_y = kViewCentreY;
    uint8_t redraw = 0;  // the game screen repaints everything
    int pending_hits = 0;
    // Player control: a mouse button held on the map; the walk driver keeps the
    // other two in step: an automatic walk set up, and whether it still has
    // digits to send.
    uint8_t hold_to_walk = 0;
    uint8_t auto_walk_active = 0;
    uint8_t auto_walk_pending = 0;
    // Debug console: a forced ticks-per-frame value (0 = off).
    int frame_count_override = 0;
    uint8_t show_players = 1;
    Person* hover_person = nullptr;
    // Server walk records move the player's figure while set (attribute 240).
    uint8_t walk_enabled = 1;
    // Actors taken from the pool since the scene started (the debug console).
    int persons_made = 0;
    // Makes pool entry `index` (with its sound) and returns it; set by the owner
    // of the client's objects, which frees the entries.
    std::function<Person*(int index)> make_person;

    // The back canvas origin moves to the view; `clear_back` empties it before
    // the view recentres; `show_game` shows the game screen again after a rush.
    std::function<void(int x, int y)> move_origin;
    std::function<void()> clear_back;
    std::function<void()> show_game;
    // The map view recentres on a walking cell (the game object's map).
    std::function<void(int x, int y)> set_view_center;
    // Banner notice and message-box line (defaults: the game object's).
    std::function<void(const char*)> notice;
    std::function<void(const char*)> message;
    // A protocol line (default: SendLine).
    std::function<int(char* line, int length)> send_line;
    // Flying effects and the bodies left on the map (defaults: FlyingEffects
    // and the map effect list).
    std::function<void(const RushLaunch&)> launch_rush;
    std::function<void(Person*)> leave_body;
    // Companions (default: the role record's pet list).
    std::function<bool(int32_t id)> is_companion;
    // The level requirement of the worn weapon (bag slot 98).
    std::function<int()> worn_weapon_level;
    // Whether action sounds are wanted (the settings window's sound option).
    std::function<bool()> action_sounds;

    // The life-bar pictures "menu/share/blood1.tcb".."blood4.tcb" (entry k holds
    // number k + 1): bar and empty column of team members, then of companions.
    // The game object loads them while "menu/share.dat" is open.
    std::unique_ptr<TcbImage> bar_pictures[4];
    void LoadBarPictures();

    PersonScene();
    ~PersonScene();
    PersonScene(PersonScene&&) noexcept;
    PersonScene& operator=(PersonScene&&) noexcept;

    // The frame stamp of the game object, or `frame_stamp` without one.
    int32_t FrameStamp() const;
    void Notice(const char* text) const;
    void Message(const char* text) const;
    int SendLine(char* line, int length) const;
    // Whether the actor is one of the player's own pets out in the world.
    bool IsCompanion(int32_t id) const;
    void LaunchRush(const RushLaunch& r) const;
    void LeaveBody(Person* body) const;
};

extern PersonScene g_personScene;
