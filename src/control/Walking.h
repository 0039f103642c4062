// Walking: the player's walk lines. A click (or a held button) on the ground
// becomes "go x,y digits" for the server and the same steps queued on the hero
// at once, so it starts moving in the next frame. The throttle (no line within
// 500 ms of the last), the step limit per line with the pending rest of a path,
// the mirrored walk and the direct steps of a held button live here.
//
// Times are timeGetTime values compared by signed difference, so they survive
// the clock's wrap.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "core/InputState.h"

class GameCursor;
class GameMap;
class PathFinder;
class Person;
class RoleAttr;

// The rest of a walk still to be sent: the digits from g_pendingPathIndex on
// (0 = nothing pending).
constexpr int kPendingPathSize = 100;
extern char g_pendingPath[kPendingPathSize];
extern int g_pendingPathIndex;

// The point of the last left press (-1 after a release). The buttons held for
// walking are core/InputState.h's g_leftHeld and g_rightHeld.
extern int g_rightDown;
extern int g_pressX, g_pressY;

class Walker {
public:
    static constexpr int kHeroScreenX = 432, kHeroScreenY = 304;  // the hero's cell centre
    static constexpr int kCellW = 48, kCellH = 32;
    static constexpr uint32_t kWalkInterval = 500;  // no new walk line before this
    static constexpr uint32_t kQuietTime = 250;     // clicks ignored this long after a line
    static constexpr uint32_t kTurnInterval = 100;
    static constexpr int32_t kPendingTimeout = 3000;
    static constexpr uint32_t kHoldDirect = 200;
    static constexpr uint32_t kFollowHold =
        500;  // then hold_walk: the hero follows the pointer  // a held button steps directly after this

    // What walking reaches outside the scene. Unset: lines go through
    // SendLineTimed / SendLine, echoes to the scene's message hook.
    struct Hooks {
        std::function<int(const char* line)> send_timed;
        std::function<int(char* line, int length)> send_line;
        std::function<void(const char* text)> echo;
        std::function<bool()> echo_traffic;  // print every walk line (console switch)
        // Stops an automatic route when one runs; true when it did (the stop
        // notice is printed by the route's owner).
        std::function<bool()> stop_route;
        std::function<bool()> ctrl_held;  // unset: the key state's Ctrl
        // The driver has just sent the last part of the pending walk (the
        // automatic route plans its next step).
        std::function<void()> pending_walk_sent;
    };

    Walker();
    ~Walker();

    // The click-to-walk of a press and of a held button; 1 when the walk
    // became the pending walk.
    int WalkToScreenPoint(int sx, int sy, int single);
    // A short walk to a cell: two digits now, the rest pending.
    void WalkToCell(int x, int y);
    // The walk toward an attack target along `digits` (a path from the hero's
    // goal cell): once next_walk_time has passed, its first walk_step_limit
    // digits go out and are queued; false when nothing was sent.
    bool WalkTowardTarget(const char* digits, int count);
    // One or two direct steps toward a screen point (the followed character).
    int StepTowardScreenPoint(int sx, int sy);
    // The walking part of the per-step driver: sends the pending rest and keeps
    // a held button walking toward (pointerX, pointerY).
    void Drive(int pointerX, int pointerY);
    // A walking press: the button's hold flag with the press time, then a
    // walk; false (nothing done) while there is no hero on a map.
    bool PressToWalk(int button, int sx, int sy);
    void ReleaseButtons();

    // The cell under a screen point (row numbers grow upward on the screen).
    void ScreenToCell(int sx, int sy, int* x, int* y) const;
    // The direction digit toward a screen point from the hero's cell centre.
    static char DirectionToward(int sx, int sy);

    // A path's direction digits sent from the hero's end cell as a click's path
    // walk: at most walk_step_limit now (one with `single` 1), the rest pending.
    void SendPathWalk(const char* digits, int n, int single);
    // The pending walk and the follow-up actions a new walk cancels, cleared.
    void ClearPendingWalk() { ClearFollowUps(); }
    // Digits (at most 98) become the pending walk from index 1.
    void SetPendingWalk(const char* digits, int count) { SetPending(digits, count > 98 ? 98 : count, 1); }

    // The finder shared by the main thread's searches, made on first use.
    PathFinder& Finder();
    // Frees the finder and its work tables (play has ended; made again by the
    // next search).
    void ReleaseFinder();
    // Sends "go end_x,end_y digits" (at most `limit` digits) and queues the steps
    // (map actions walk toward their targets through it).
    void SendWalk(const char* digits, int count, int limit, bool alwaysPending, const char* echoFormat);
    // A walk path read back from a replay: the hero takes its steps as if it had
    // sent them (nothing goes out). A text that is not all direction digits (a
    // recorded server address) walks nowhere.
    void ReplayWalk(const char* steps, int length);
    // Whether a new walk line may go now (the 500 ms after the last have passed).
    bool WalkDue(uint32_t now) const { return !walked || int32_t(now - next_walk_time) > 0; }
    // Drops the follow-ups a new walk cancels: attack, follow, pick-up, the
    // pending rest of a path.
    void ClearFollowUps();

    // What walking acts on (tests set them). Unset: the hero, the role record,
    // the game's cursor and the scene's map (the game screen hooks its own map
    // into the scene); without them every walk is refused.
    Person* hero = nullptr;
    RoleAttr* role = nullptr;
    GameCursor* cursor = nullptr;
    GameMap* map = nullptr;
    Hooks hooks;

    // Walking state of the game.
    uint32_t next_walk_time = 0;
    uint32_t last_walk_time = 0;
    uint32_t last_move_time = 0;
    bool walked = false;  // next_walk_time holds a real time
    int walk_step_limit = 2;
    uint8_t walk_search_failed = 0;
    int hold_walk = 0;
    int mouse_swap = 0;   // 0: the left button walks, 1: the right
    int block_brush = 0;  // map test mode: Ctrl+click clears blocking
    uint8_t blocks_edited = 0;
    // A map-test edit of the blocking: notes it, and raises the game's unsaved
    // mark (its warning shows, and no other map is opened over the edit) until
    // the console saves it.
    void NoteBlockingEdited();
    // Pending follow-up actions a new walk cancels, set by map clicks beside the
    // per-step driver's copies (g_walkDriver), which carry them out.
    int attack_repeat = 0, attack_target_id = 0, walk_target = 0, follow_id = 0;
    int pickup_x = 0, pickup_y = 0;

private:
    GameMap* Map() const;
    Person* Hero() const;
    RoleAttr* Role() const;
    GameCursor* Cursor() const;
    bool Ready() const;  // hero, role and map are set
    bool InGrid(int x, int y) const;
    bool Occupied(int x, int y) const;
    // A walk echo: `format` is one of this file's own texts with two numbers.
    void Echo(const char* format, int a, int b);
    void EchoText(const char* text);
    void SetPending(const char* digits, int count, int from);
    int DirectSteps(int sx, int sy, int goalX, int goalY, int single, bool setMarker);

    std::unique_ptr<PathFinder> finder_;
    unsigned lines_sent_ = 0;  // walk and turn lines sent (or stored in map test mode)
};

extern Walker g_walker;

// The player follows `person` (its real id `realId`): the walk driver walks
// after it; the role record keeps the same pair.
void FollowPerson(Person* person, int32_t realId);
