// WalkDriver: keeps the player's own figure moving once a walk was asked for.
// Every frame (Person::DriveHero from the map drawing) it sends the rest of a
// long path as "go" lines of at most `walk_chunk` steps, walks on while the walk
// button is held, approaches a followed or attacked actor and sends the attack
// line once close enough, walks to an item and picks it up, and draws the hero's
// life bar and second bar.
//
// A walking line goes out only when the hero walked every step sent before and
// at least 500 ms after the previous line. The path search is player control's:
// the driver takes routes as direction digits ('1'..'8').
//
// Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Person;
class TcbImage;
class WCanvas;

class WalkDriver {
public:
    static constexpr int kPathSize = 100;
    static constexpr uint32_t kLineGapMs = 500;
    static constexpr uint32_t kPendingMs = 3000;
    static constexpr int kFollowReach = 3;
    static constexpr int kAttackReach = 2;
    static constexpr int kFollowCutOff = 10;
    static constexpr int kPickupReach = 3;
    static constexpr int kLifeBarWidth = 35;
    static constexpr int kSecondBarWidth = 33;
    static constexpr int kBarAlpha = 77;
    static constexpr int kPickupCursorMode = 46;

    struct Hooks {
        // A walking line ending in CR LF (default: SendLineTimed).
        std::function<int(const char* line)> send_timed;
        // Other lines (default: the scene's send path).
        std::function<int(char* line, int length)> send_line;
        // The route between two walking cells as direction digits (at most 99);
        // empty when there is none. Unset: no route is ever found.
        std::function<std::string(int fromX, int fromY, int toX, int toY)> find_path;
        // Whether the walk button is held on the map (besides the scene's
        // hold_to_walk), and one step toward the mouse while it is.
        std::function<bool()> walk_button_held;
        std::function<void()> walk_toward_mouse;
        // Runs once per frame while the automatic fight is on (unset: off).
        std::function<void()> auto_fight;
        // The skill armed by player control, used just before an attack line.
        std::function<void(Person& target)> use_armed_skill;
        // True while a progress window locks the player.
        std::function<bool()> progress_locked;
        // The game cursor returns to its normal mode after a pick-up.
        std::function<void(int mode)> set_cursor_mode;
        // The world map's automatic route, once per frame before the walk.
        std::function<void()> route_step;
    };

    WalkDriver();
    virtual ~WalkDriver();
    WalkDriver(const WalkDriver&) = delete;
    WalkDriver& operator=(const WalkDriver&) = delete;

    // Back to the state of a new game: no walk, follow, attack or pick-up,
    // chunk 2, the client walks the hero. The hooks stay.
    void Reset();
    // The most steps of one line, from the role attribute record; values below 1
    // would send empty lines forever and become 1.
    void SetWalkChunk(int32_t chunk);
    // Starts an automatic walk along a route of direction digits (at most 99).
    void StartAutoWalk(const char* digits);
    // One frame of the driver for the hero.
    void Drive(Person& hero, WCanvas* canvas);
    // Sends the first min(n, walk_chunk) digits as a "go" line from the hero's
    // goal cell and, unless the server walks the hero, queues the steps.
    // Returns the count sent.
    int SendChunk(Person& hero, const char* digits, int n);
    // Loads the second bar's pictures ("menu/share/magic.tcb", "magic2.tcb").
    void LoadBarPictures();

    // Whether an automatic walk is set up, and whether it still has digits.
    bool AutoWalkActive() const { return auto_walk_pos != 0; }
    bool AutoWalkPending() const;

    Hooks hooks;

    // Automatic walk: digits from index 1 (byte 0 stays 0); the next digit to
    // send is at auto_walk_pos, 0 = none.
    char auto_walk_path[kPathSize] = {};
    int auto_walk_pos = 0;
    // Player control's requests.
    int32_t attack_on = 0;
    int32_t attack_stage = 0;  // 0 once; 1 repeated, ready; 2 repeated, struck
    int32_t follow_id = 0;
    Person* follow_person = nullptr;
    int32_t pickup_x = 0, pickup_y = 0;
    uint8_t walk_stop = 0;
    int32_t walk_chunk = 2;
    // The hero's ring end and goal saved before the driver queues steps itself.
    int32_t walk_undo_end = 0, walk_undo_x = 0, walk_undo_y = 0;
    // The server walks the hero itself (role attribute). Map test mode
    // (g_checkMap) sends nothing; g_walkMessage echoes each line in the chat box.
    uint8_t server_walk = 0;
    // Times of the last line: its send, the earliest next one.
    uint32_t walk_cmd_at = 0, walk_line_at = 0, walk_sent_at = 0;
    uint8_t walk_pending = 0;  // a line was sent and the hero's walk record has not come
    int second_bar_mode = 0;   // 1: vigour, else energy

private:
    bool Due(uint32_t now) const;
    void FollowOrAttack(Person& hero, bool* drawBars);
    void SendAttack(Person& hero, Person& target);
    void PickUpOrContinue(Person& hero);
    bool ChunkToward(Person& hero, int toX, int toY, bool beside = false);
    void SyncSceneFlags();
    void DrawBars(Person& hero, WCanvas* canvas);
    int SendRaw(const char* text);

    std::unique_ptr<TcbImage> magic_bar_, magic_empty_;
};

extern WalkDriver g_walkDriver;
