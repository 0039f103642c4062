// WorldMap: the full-screen map of the game world and the owner of the automatic
// route across maps.
//
// Two views: the world view (every place as a castle picture with its name on one
// background) and the area view (one place's map with the player, the points of
// interest, the tips panel and two coordinate inputs). A click in the area view
// routes the player to the clicked cell, uses a teleport item on it or picks one
// of the places the server marked. It is no window of the stack: the game keeps it
// in a slot, draws it while shown and hands it every input event first.
//
// The route (AutoRoute.cpp) walks a far goal in coarse steps, map by map through
// the jump points of the map graph (MapGraph); when the quick coarse search finds
// no way, one route thread runs the slow search on a copy of the map's blocking
// values and hands its digits back under a lock; the main thread takes them in the
// per-step driver (DriveRoute). Everything else is main thread only.
//
// Every data file (place list, points, tips, jump points, map graph) is untrusted:
// bounded reads, checked counts, a missing file leaves its part empty.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/WCanvasCopy.h"
#include "net/RecordView.h"
#include "scene/MapGraph.h"
#include "scene/PathFinder.h"

class EditBox;
class GameMap;
class MenuButton;
class MenuWindow;
class Person;
class RoleAttr;
class TcaAnimation;
class TcbImage;
class TeamModel;
class UiComboBox;
class WCanvas;

// The slow coarse search of a route on its own thread. The thread works on its
// own copy of the map's blocking values (a map change cannot pull them away) and
// leaves its outcome under the lock; the main thread takes it with Take. At most
// one thread runs: a new start cancels and joins the one before.
class RouteSearch {
public:
    RouteSearch() = default;
    ~RouteSearch();
    RouteSearch(const RouteSearch&) = delete;
    RouteSearch& operator=(const RouteSearch&) = delete;

    // Starts the linked coarse search on `map`'s blocking values from coarse
    // cell (sx, sy) to (gx, gy). The values are copied here (a map change
    // cannot pull them away); the thread's map is made on the thread, once.
    void Start(const GameMap& map, int sx, int sy, int gx, int gy);
    // The search gives up at its next step; its outcome is "not delivered".
    void Cancel();
    // Waits for the thread (no-op without one).
    void Join();
    // A finished search's outcome, once: true with `delivered` (still wanted when
    // it ended) and its digits; false while it runs or when there is none.
    bool Take(bool* delivered, std::string* digits);
    // True from Start until the outcome was taken.
    bool Busy() const;

    // Runs on the thread before it searches (tests hold a search there).
    std::function<void()> on_thread_start;

private:
    void Run(int sx, int sy, int gx, int gy);

    std::thread thread_;
    // The blocking values taken at the start (column-major, walk_h a column)
    // and the thread's own map they are put into; both kept for the next
    // search, touched by the main thread only while no thread runs.
    std::vector<uint8_t> snapshot_;
    int snapshot_w_ = 0, snapshot_h_ = 0;
    std::unique_ptr<GameMap> blocks_;
    std::atomic<uint8_t> wanted_{0};
    mutable std::mutex mutex_;
    // The check's copy of the process is made with it held (the map's drawing asks Busy).
    WCanvasCopyLock held_{mutex_, WCanvasCopyLock::kRouteSearch};
    bool started_ = false;   // guarded by mutex_
    bool finished_ = false;  // guarded by mutex_
    bool delivered_ = false;
    std::string digits_;
};

class WorldMap {
public:
    static constexpr int kMaxPlaces = 200;
    static constexpr int kMaxMarks = 16;
    static constexpr int kMaxPoints = 100;
    static constexpr int kTipsSize = 2048;
    static constexpr int kPathSize = 100;
    static constexpr int kNameSize = 100;
    static constexpr int kPlaceNameChars = 39;
    static constexpr int kLabelChars = 19;
    static constexpr size_t kPlaceFileMax = 65535;
    static constexpr int kScreenW = 800, kScreenH = 600;
    // Display texts.
    static constexpr int kTextGo = 27, kTextNames = 499, kTextBadCoords = 2260, kTextClose = 42;
    static constexpr int kTextRouteStart = 2292, kTextRouteEnd = 2293, kTextRouteStop = 2294;
    // Places on the screen.
    static constexpr int kChangeMapX = 711, kChangeMapY = 506, kChangeMapRadius = 43;
    static constexpr int kMarkReach = 5, kPlaceReach = 5, kPointReach = 3;
    static constexpr int kTipsX = 12, kTipsGap = 4;  // the tips' left edge; their gap after the arrow

    struct Mark {
        int x = 0, y = 0;  // walking cells
        int entry = 0;     // 1..16
    };
    struct PlaceRecord {
        PlaceRecord();
        ~PlaceRecord();
        PlaceRecord(PlaceRecord&&) noexcept;
        PlaceRecord& operator=(PlaceRecord&&) noexcept;
        int map = 0;
        int width = 0, height = 0;  // walking cells
        int label_x = 0, label_y = 0;
        int picture_x = 0, picture_y = 0;
        Mark marks[kMaxMarks];
        int mark_count = 0;
        char name[kNameSize] = {};
        std::unique_ptr<TcbImage> castle;
        uint8_t brightened = 0;
        uint8_t greyed = 0;
        std::array<uint16_t, 256> saved_palette{};
        std::vector<uint8_t> cover;  // per pixel of the castle: drawn (1) or not
    };
    struct MapPoint {
        int kind = 0;  // 0..10
        int x = 0, y = 0;
        char name[kNameSize] = {};
    };
    // What the world map reaches outside player control. Unset: the game's chat
    // box, notice banner and send path; the game's auto-hunt.
    struct Hooks {
        std::function<void(const char* text)> chat;
        std::function<void(const char* text)> notice;
        std::function<int(char* line, int length)> send_line;
        std::function<bool()> auto_hunt_on;
    };
    // What the route asks of the player's walking and of the auto-hunt, which
    // are the controls' (InstallGameControls fills it: the walker's hero, role
    // record and map, the auto-hunt's switch, and the route's planning and
    // walking in control/AutoRoute.cpp). Unset: the hero, the role record, the
    // scene's map, no auto-hunt, and a route is neither started nor walked.
    struct RouteControls {
        std::function<Person*()> hero;
        std::function<RoleAttr*()> role;
        std::function<GameMap*()> map;
        std::function<bool()> auto_hunt_on;
        std::function<void(WorldMap& world_map, int map, int x, int y)> start_route;
        std::function<int(WorldMap& world_map, int x, int y, int one_step)> walk_to_point;
    };
    static RouteControls route_controls;
    static constexpr const char* kRouteStopLiteral = "%cYAuto Finding Stop";

    WorldMap();
    virtual ~WorldMap();
    WorldMap(const WorldMap&) = delete;
    WorldMap& operator=(const WorldMap&) = delete;

    // --- the screen ---
    bool IsShown() const { return shown != 0; }
    void Reset();
    void SetWorldView(int marks);
    void OpenForTeleport(int itemId);
    void Close();
    void SetPlaceMarks(RecordView payload);
    void SetCurrentMap(int map);
    void ShowArea(int map);
    void OpenPlace(int place);
    void ShowWorld();
    bool LoadPlace(int place);
    void LoadTips(int place);
    int PlaceAt(int x, int y) const;
    int FindPlace(int map) const;
    void Draw(WCanvas* canvas);
    // Input while shown; each returns 1 (handled).
    int OnClick(int x, int y);
    int OnMouseMove(int x, int y);
    int OnLButtonUp(int x, int y);
    int OnRButtonDown(int x, int y);
    // Tab, Esc, and PageUp and PageDown, which page the open place list.
    int OnKeyDown(int key);
    int OnKeyUp(int key);
    // A wheel notch at (x, y): over the open place list it scrolls the places;
    // anywhere else on the map it moves nothing (and nothing behind the map).
    int OnWheel(int x, int y, int delta);
    int OnChar(int ch);
    void OnGoButton();
    // Area view transform of the current place: cell to pixel, pixel to cell
    // (false above or below the picture).
    bool CellToScreen(int cx, int cy, int* px, int* py) const;
    bool ScreenToCell(int px, int py, int* cx, int* cy) const;

    // The companions marked on the player's own map, in drawing order: the
    // role record's pets (kind kPetMarker, at their fields 12 and 13), then the
    // team (kMemberMarker): the role's position entries with an id, and the
    // team's members up to the first empty slot whose x + y is above 0.
    enum MarkerKind : int { kPetMarker = 0, kMemberMarker = 1 };
    struct CompanionMarker {
        int kind = 0, x = 0, y = 0;
    };
    static constexpr int kMaxCompanionMarkers = 26;  // 4 pets, 10 positions, 12 members
    struct CompanionMarkers {
        CompanionMarker items[kMaxCompanionMarkers];
        int count = 0;
    };
    static CompanionMarkers ListCompanionMarkers(const RoleAttr* role, const TeamModel* team);

    // --- the route (control/AutoRoute.cpp; what the window keeps of it in
    // WorldMapRoute.cpp) ---
    void StartRoute(int map, int x, int y);
    int WalkToPoint(int x, int y, int oneStep);
    // The window's own calls of the two above (through route_controls).
    void AskRoute(int map, int x, int y);
    int AskWalk(int x, int y, int oneStep);
    int AutoRouteStep(char* buffer, int maxLength);
    // Cuts `coarse` (in place) at the first coarse step that cannot be walked;
    // `out` (101 bytes) takes the fine digits of the part that can.
    void ExpandCoarsePath(int x, int y, int targetX, int targetY, char* coarse, char* out);
    bool FindJumpPoint(int index, int* x, int* y);
    void BuildCoarseCounts();
    // The per-step driver's duties before the walk of a frame, and after it sent
    // the last part of the pending walk.
    void DriveRoute();
    void OnPendingWalkSent();
    // A click on the game's map stops the route: true when one was running.
    bool StopRoute();
    // The end of play drops a pending route without a word.
    void ClearRoute();
    // Takes a finished route thread's outcome (the driver does it every frame).
    void PollRouteThread();
    bool RouteThreadBusy() const { return route_search_.Busy(); }
    void JoinRouteThread() { route_search_.Join(); }
    RouteSearch& RouteThread() { return route_search_; }

    Hooks hooks;

    // Screen state.
    uint8_t shown = 0;
    uint8_t redraw = 0;
    std::vector<PlaceRecord> places;  // at most kMaxPlaces, file order
    int hovered_place = -1;
    int marks_header = 0;
    uint8_t marks_view = 0;
    uint8_t area_view = 0;
    int current_place = -1;
    std::vector<MapPoint> points;
    int label_x = 0, label_y = 0;
    int hovered_x = -1, hovered_y = -1;
    char label_text[20] = {};
    char tips_text[kTipsSize] = {};
    uint8_t teleport_mode = 0;
    int teleport_item = 0;
    uint8_t names_on = 1;        // the places' names show from the start; the names button hides them
    uint8_t tips_direction = 0;  // 0 up (folding), 1 down (unfolding)
    int tips_shown_lines = 0;
    int tips_width = 0;
    int goal_marker_x = -1, goal_marker_y = -1;
    int typed_x = 0, typed_y = 0;
    int flag_frame = 0, charpos_frame = 0;
    int draw_count = 0;
    int ox_ = 0, oy_ = 0;  // where the game area lies on the canvas being drawn
    int mouse_x = 0, mouse_y = 0;

    // Route state.
    int route_x = 0, route_y = 0;
    int walk_target_x = 0, walk_target_y = 0;
    char coarse_path[kPathSize] = {};
    char search_result[kPathSize] = {};
    int search_start_x = 0, search_start_y = 0, search_goal_x = 0, search_goal_y = 0;
    int step_index = 0;
    uint8_t search_pending = 0;
    uint8_t waiting_notice = 0;
    uint8_t route_active = 0;
    uint8_t route_told = 0;  // the start line of the route to the goal was shown
    int route_length = 0;
    int goal_x = -1, goal_y = -1;
    int route_maps[MapGraph::kMaxMaps] = {};
    int goal_map = -1;
    MapGraph graph;
    std::vector<int> coarse_counts;  // 101 x 101, entry cx * 101 + cy

    // Buttons, inputs and the place list.
    std::unique_ptr<MenuButton> go_button, names_button, change_map_button, return_button, down_button, up_button;
    MenuButton* arrow = nullptr;
    MenuButton* third_button = nullptr;
    std::unique_ptr<EditBox> edit_x, edit_y;
    std::unique_ptr<MenuWindow> list_panel;
    std::unique_ptr<UiComboBox> place_list;

private:
    // Screen helpers.
    void LoadPlaceList();
    // Whether the place list is open and (x, y) lies on its rows or its bar.
    bool OverOpenList(int x, int y) const;
    // The hover taken where the pointer is now (a move the map did not see).
    void TakePointer();
    void ReadPoints(int map);
    void LeaveArea();
    void EnterArea(bool goButton);
    void Brighten(PlaceRecord& p);
    void Grey(PlaceRecord& p);
    void Restore(PlaceRecord& p);
    void GreyBackground();
    void RestoreBackground();
    void PlaceGoalMarker(int map, int x, int y);
    void ReadTyped(EditBox& box, int* value);
    // Gives a coordinate box the keyboard; the start "0" it shows is selected,
    // so that what the player types replaces it.
    void FocusCoordinate(EditBox& box);
    void DrawArea(WCanvas* canvas);
    void DrawWorld(WCanvas* canvas);
    // The first `lines` lines of the tips, from game-area x `left`.
    void DrawTips(WCanvas* canvas, int lines, int left);
    void DrawLabel(WCanvas* canvas, const char* text, int x, int y);
    // A label's text alone, and the plate it stands on (drawn after what
    // shows between the two, such as the player's marker at a place's name).
    void DrawLabelText(WCanvas* canvas, const char* text, int x, int y);
    void DrawLabelPlate(WCanvas* canvas, const char* text, int x, int y);
    void DrawFrame(WCanvas* canvas, const TcaAnimation* anim, int frame, int x, int y);
    int Send(const char* line);
    // Route helpers.
    void Say(int textLine, const char* literal, bool notice = false);
    void SayLiteral(const char* text);
    void Notice(const char* text);
    bool AutoHunt() const;
    // Ends the route: its goal, its coarse path, a running search and a
    // delivered result not yet walked (left, the step driver would walk it).
    void DropRoute();
    void ClearSearchPending();
    Person* Hero() const;
    RoleAttr* Role() const;
    GameMap* Map() const;
    int CurrentMap() const;
    void SetPendingWalk(const char* digits);

    std::unique_ptr<TcbImage> background_, input_back_, area_picture_;
    std::array<uint16_t, 256> background_palette_{};
    uint8_t background_greyed_ = 0;
    std::unique_ptr<TcaAnimation> flag_, charpos_;
    std::unique_ptr<TcbImage> point_pictures_[11];
    std::unique_ptr<TcbImage> marker_pictures_[2];  // by MarkerKind
    bool packs_open_[3] = {};
    RouteSearch route_search_;
};
