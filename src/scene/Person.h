// Person: the actor record of players, NPCs, monsters, ground items and flying
// effects. g_hero is the player's own figure; the others live in the pool
// g_persons (a null entry has never been used, an id of -1 marks a free one).
//
// Each actor carries a ring of 100 queued steps and actions (at most 99 pending;
// every writer tests for room), nine sprite layers taken from the shared
// SpriteSetCache with a private tinted palette each, and the state of the
// running animation that Process advances once per frame. What an actor needs
// of the game around it (the map, the view, the notice banner, the send path)
// it reaches through g_personScene.
#pragma once
#include <cstdint>
#include <memory>

#include "scene/ActionEntry.h"
#include "ui/TextLayout.h"

class TcpSpriteSet;
class WCanvas;
class WMusic;
class WSound;

constexpr int kPersonPoolSize = 400;
// The kind (Person::cType) of a non-player character.
constexpr uint8_t kNpcType = 128;

// One active status of an actor (icon slot, time and text).
struct PersonStatus {
    int32_t status_slot = 0;
    uint8_t top_row = 0;
    uint8_t in_minutes = 0;
    int32_t duration = 0;
    uint32_t end_time = 0;
    char text[300] = {};
};

// One NPC task record: the lowest role level it counts for and its task codes.
struct NpcTaskRecord {
    int32_t level = 0;
    int32_t codes[30] = {};
};

class Person {
public:
    static constexpr int kLayers = 9;
    static constexpr int kRingSize = 100;
    static constexpr int kMagicSlots = 10;
    static constexpr int kFloatSlots = 10;
    static constexpr int kTrailCopies = 10;
    static constexpr int kStatusSlots = 20;
    static constexpr int kTaskRecords = 30;
    static constexpr int kSpeechSize = 256;
    static constexpr int kFrameBase = 8;
    static constexpr const char* kDefaultName = "测试名字";
    static constexpr const char* kNotFound = "找不到角色。";

    // With `withSound` the actor gets its own sound object (for action sounds).
    explicit Person(bool withSound = false);
    virtual ~Person();
    Person(const Person&) = delete;
    Person& operator=(const Person&) = delete;

    // --- record ---
    // Every field back to its idle state (id -1); the goal cell, palettes and
    // sound stay.
    void Reset();
    void SetHidden(uint8_t hidden);
    // Clears the effect slots, the one-shot effects and the stall and busy state.
    void ClearMagic();
    // The status list entry whose icon slot holds `statusId`, or -1. `iconIds`
    // are the status ids of the icon slots, `iconCount` of them.
    int FindStatus(int32_t statusId, const int* iconIds, int iconCount) const;
    // Removes entry `index` (0..status_count-1): later entries move down and the
    // freed last entry is cleared.
    void RemoveStatus(int index);
    // Applies a server walk record: `path` holds direction digits '1'..'8' and is
    // cut in place after the digit that reaches the goal.
    void WalkFrom(int startX, int startY, int goalX, int goalY, int unused, char* path, int32_t stepArg);
    // Lays out `speech` for the bubble (lines, width, tall lines).
    void LayoutSpeech();

    // --- entry points of the record handlers ---
    // The actor with a server id: g_hero first, then the pool in index order.
    static Person* Find(int32_t id);
    // The first pool entry that is null (constructed with sound) or free
    // (Reset); null when all 400 are in use.
    static Person* TakeFreeSlot();
    // Puts the actor on cell (x, y): position, goal, walking cell and draw cell.
    void PlaceAt(int x, int y);
    // Takes the actor out of its cells and frees it (id -1).
    void Leave();

    // --- action ring and walking ---
    int QueuedCount() const { return (end - begin + kRingSize) % kRingSize; }
    bool RingEmpty() const { return begin == end; }
    bool RingFull() const { return (end + 1) % kRingSize == begin; }
    const ActionEntry& Entry(int i) const { return ring[((i % kRingSize) + kRingSize) % kRingSize]; }
    void QueueAction(int8_t code, int32_t arg);
    void QueueActionToward(int8_t code, int32_t targetId, int32_t arg);
    void QueueAttack(int kind, int param2, int param3, int light, int unarmed, int32_t arg, int32_t targetId);
    void PushAction(int8_t code, int8_t mode, int32_t arg, int fromX, int fromY, int toX, int toY);
    // A rush record (charge): kind 0 slides with the walk animation, kinds 1-3,
    // 5-7 and 9 slide into an attack of that kind; other kinds are ignored.
    void QueueRush(int direction, int kind, int fromX, int fromY, int toX, int toY);
    // Appends one step per digit (`count` above 0: that many characters).
    void QueueSteps(const char* digits, int count);
    void StartNextAction();
    void SetFrameTiming();
    void UpdateDrawCell();

    // --- appearance ---
    void LoadImages();
    void AttachLayer(int layer, const char* name, int32_t stamp);
    void SetTints(int32_t t1, int32_t t2, int32_t t3, int32_t t4, int32_t t5, int32_t t6);
    void TintLayer(int layer, int32_t tintValue);
    // The layer's sprite set while it is still the one attached, else null.
    const TcpSpriteSet* LayerSet(int layer) const;
    bool LayerValid(int layer) const;
    void UpdateLayerOrder();

    // --- per frame ---
    // One frame of the actor; with a canvas the life bar is drawn too.
    // `frameMs` 0 selects the fixed step of 10 ticks.
    void Process(WCanvas* canvas, int frameMs);
    // Advances a window's figure by one frame and draws it with its drawing
    // origin at (x, y); see scene/PersonFigure.h.
    void DrawAt(WCanvas* canvas, int x, int y);

    // Flying effect (iFlag 4): one frame of flight; on arrival the target cell
    // gets the arrival effect and the pool entry is freed.
    void FlyStep();
    // Special models of the pool (cloth 100, model 50 and up): falling objects
    // and drifting models move once per frame. The canvas is not used.
    void StepSpecialModel(WCanvas* canvas);
    // A map walker's frame: slides along its facing and, at each cell, turns
    // toward a neighbour inside its group's area (kept in the rush fields).
    void WanderStep();
    bool InWalkArea(int cellX, int cellY) const;
    // The player's walk driver for g_hero, once per frame from the map drawing.
    void DriveHero(WCanvas* canvas);
    // Drift vector v (0..15) in pixels; any other index gives (0, 0).
    static void DriftVector(int v, int* dx, int* dy);
    // Carries a pixel offset into a walking cell: whole cells move (x, y), the
    // remainders stay in (ox, oy).
    static void CarryOffset(int* cellX, int* cellY, int* ox, int* oy);

    // Debug listing of the actor with `id` (or real_id) into the message hook.
    static void DumpPerson(int32_t id);

    // --- painting (PersonDraw.cpp, PersonOverhead.cpp, PersonStatus.cpp) ---
    // Draws everything of the actor onto the scene canvas at its place in the
    // view (g_personScene's scroll), topmost piece first: labels, overhead
    // texts, front effects, body, shadow, rings, effects behind.
    void Draw(WCanvas* canvas);
    // Floating numbers, speech bubble, stall sign, name, title and bars.
    void DrawOverhead(WCanvas* canvas);
    void DrawStallSign(WCanvas* canvas);
    // Small status icons in two rows from (x, y): entries of the first row, then
    // those of the second `rowGap` lower, `step` apart.
    void DrawStatusIcons(WCanvas* canvas, int x, int y, int step, int rowGap) const;
    // Width of a UTF-8 text in the name label font (spaces count 8 more).
    static int TextWidth(const char* text);
    // The title, or null when it is empty.
    const char* GetTitle() const;
    // Screen anchor of the actor with vertical base `base`.
    void Anchor(int base, int* sx, int* sy) const;

    // --- statuses, effect slots and NPC marks ---
    // Adds (mode > 0), restarts or removes (mode 0) the effect slot of a perform.
    void SetMagic(int32_t performId, int ticksPerFrame, int mode, int layer);
    // One frame of the effect slots (Process runs it).
    void TickMagic();
    void UpdateNpcMark();
    void UpdateNpcMarkFromTable(int32_t npcId);
    void RaiseNpcTask(int32_t code);
    void AddFloatingNumber(int32_t value, int32_t kind, int32_t flag);
    void ShowDodge();

    // --- fields (names as the debug dump prints them) ---
    int32_t x = 0, y = 0;            // walking cell
    int32_t cur_x = 0, cur_y = 0;    // walking cell whose list holds the actor
    int32_t cur_x2 = 0, cur_y2 = 0;  // draw cell whose list holds it
    int32_t end_x = 0, end_y = 0;    // goal after every queued step
    int32_t id = -1;
    int32_t real_id = 0;
    int8_t is_player = 0;  // 0 not a player, 1 other player, 2 own figure or team member
    uint8_t cType = 0;     // 128 NPC (kNpcType), 64 after-image
    const TcpSpriteSet* tcp[kLayers] = {};
    int16_t tcp_slot[kLayers] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t order[kLayers] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    uint16_t palette[kLayers][256] = {};
    int32_t tint[kLayers] = {};
    int32_t counts[kLayers] = {};
    int32_t CountChar = 0;
    int32_t RunCountChar = 0;
    int32_t CountDir = -1;  // -1 idle, 0..7 stepping, -2 an action or rush runs
    int32_t LastDir = 0;
    int32_t iFlag = 0;  // 1 own figure, 2 other actor, 3 ground item, 4 flying effect
    int32_t deltax = 0, deltay = 0;
    int32_t moved = 0;
    ActionEntry ring[kRingSize];
    int32_t begin = 0;
    int32_t end = 0;
    int32_t if_blit = 2;
    char charname[100] = {};
    char shopname[20] = {};
    int32_t shopflag = 0;
    uint8_t shoptrans = 0;
    int32_t name_width = 0;
    int32_t title_width = 0;
    char title[60] = {};
    // The name's and the title's outlined text as last drawn (made anew when
    // the text, its colour or the font changes).
    OutlinedTextRun name_run, title_run;
    uint8_t single_layer = 0;
    int32_t cloth = 0;
    int32_t action = 1;
    int32_t hair = 0;
    int32_t weapon = 0;
    int32_t weaponlevel = 0;
    int32_t weaponlight = 0, weaponlight2 = 0, weaponlight3 = 0;
    int32_t statuslight = 0;
    int32_t mount = 0;
    int32_t extra_part = 0, extra_part2 = 0;
    int32_t body_model = 0, hair_model = 0, weapon_image = 0;
    int32_t face = 0;
    int32_t iLife = 0;
    int32_t status = 1;  // 1 normal, 3 dead, 11 fighting stance
    uint32_t status_time = 0;
    int32_t marker_tick = 0;
    int32_t float_value[kFloatSlots] = {};
    int32_t float_kind[kFloatSlots] = {};
    int32_t float_age[kFloatSlots] = {};
    int32_t float_flag[kFloatSlots] = {};
    int32_t dodge_age[kFloatSlots] = {};
    int32_t item_icon = 0;
    int32_t is_trans = 0;
    int32_t last_frame = -1;
    int32_t last_marker_frame = -1;
    int32_t magic[kMagicSlots] = {};
    int32_t magic_tick[kMagicSlots] = {};
    int32_t magic_shown[kMagicSlots] = {};
    int32_t mcount[kMagicSlots] = {};
    int32_t mflag[kMagicSlots] = {};
    int32_t magic_layer[kMagicSlots] = {};
    int32_t pre_magic[2] = {}, pre_tick[2] = {}, pre_mcount[2] = {}, pre_type[2] = {};
    int32_t next_magic[2] = {}, next_tick[2] = {}, next_mcount[2] = {}, next_type[2] = {};
    int32_t cur_dir = 0;
    int32_t cur_frame = 0;
    int32_t act_param3 = 0, act_param2 = 0;
    int32_t act_kind = 0;
    int32_t alpha = -1;
    int32_t life_bar = 50;
    int32_t maxframe = 1;
    int32_t maxdir = 8;
    uint8_t if_die = 0;
    int32_t hold = 0;
    char speech[kSpeechSize] = {};
    // The speech bubble as last drawn: its text and what drew it, and the
    // bubble composed as one picture once drawn again unchanged (see
    // DrawSpeech); made when the actor first speaks.
    struct KeptSpeech {
        static constexpr int kParts = 2 + 2 * 9;  // the two fonts, each frame piece and its bytes
        char text[kSpeechSize + 1] = {};
        const void* parts[kParts] = {};
        uint64_t generations[2] = {};
        int text_w = 0, text_h = 0;
        bool composed = false;  // the picture was made (it may have come out empty)
        ComposedPicture picture;
    };
    std::unique_ptr<KeptSpeech> kept_speech;
    int32_t speech_timer = 0;
    int32_t speech_lines = 0;
    int32_t speech_width = 0;
    int32_t sparkle_tick = 0;
    int32_t move_speed = 0;
    uint8_t speech_line_tall[20] = {};
    int32_t framecount = 2 * kFrameBase;
    int32_t frame_step = 0;
    int32_t iBusy = 0;
    int32_t figure_mode = 0;
    int32_t rush = 0;  // 3 sliding, 2 end attack, 1 waiting for the trail to fade
    int32_t rush_bx = 0, rush_by = 0, rush_ex = 0, rush_ey = 0;
    int32_t rush_dx = 0, rush_dy = 0;
    int32_t rush_x[kTrailCopies] = {}, rush_y[kTrailCopies] = {};
    int32_t rush_frame[kTrailCopies] = {};
    int32_t rush_index = 0;
    int32_t rush_alpha[kTrailCopies] = {};
    uint8_t hidden1 = 0, hidden2 = 0;
    int32_t dart_ex = 0, dart_ey = 0;
    PersonStatus statuses[kStatusSlots];
    int32_t status_count = 0;
    NpcTaskRecord tasks[kTaskRecords];
    int32_t task_count = 0;
    int32_t icon_level = 0;
    int32_t hunt_mark = 0;
    std::unique_ptr<WSound> sound;
    std::unique_ptr<WMusic> action_music;
    uint8_t name_colored = 0;
    int32_t name_color = 0;
    uint8_t selected = 0;
    int32_t frame_base = kFrameBase;
    uint8_t changed = 1;
    int32_t target_id = 0;    // the player's selected target (player control)
    int32_t look_extra = 0;   // the full look form's extra value
    int32_t raise_count = 0;  // raise actions started and not yet ended
    uint8_t turned = 0;       // the server turned the figure outside its ring

private:
    // Ring writers.
    ActionEntry* BeginAppend();  // the zeroed entry at `end`, or null when full
    void CommitAppend() { end = (end + 1) % kRingSize; }
    void AppendDie(int8_t code, int32_t arg, int32_t targetSlot);
    void StartStep(const ActionEntry& e, bool chained);
    bool StartAction(const ActionEntry& e, bool chained);
    void StartRush(const ActionEntry& e, bool attack, bool chained);
    void ConsumeFacings();
    void SetActionReload(int newAction);
    void StepMotion(int t);
    void CompleteStep();
    void StepOffset(int dir, int c, int total, int* dx, int* dy) const;
    void ApplyStepOffset(int dx, int dy);
    void UpdateFrameAndDir();
    void ReturnToRest();
    void FallingObjectTiming();
    // Appearance.
    void LoadWholeBody();
    void LoadPlain();
    void LoadLayered();
    void AttachFirstKnown(int layer, const char* pattern, int model, int anim, int classA, int classF);
    void OpenActionSound(const char* path);
    // Per frame.
    bool ProcessRush(int t0);
    bool ProcessAfterImage(int t0);
    bool ProcessCycleEnd();
    bool ProcessDeparture();
    bool ProcessArrival();
    void DrawLifeBar(WCanvas* canvas);
    void DrawGroundItem(WCanvas* canvas);
    void FadeTrail();
    void LeaveCells();
};

extern Person* g_hero;
extern Person* g_persons[kPersonPoolSize];

// The animation number of a whole-body model for an action.
int NpcAnimIndex(int action);
// Shared step counter of models whose walk has a single frame.
extern int32_t g_singleFrameStep;
