// WinGame: the game object. It owns the game screen's always-present controls
// (chat line, chat box, text box, cursor, notice banner), the window slots (each
// window made on first need and kept until the game goes), the window stack and
// the state of the running game.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/WObject.h"
#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/AreaSelect.h"
#include "scene/GameResources.h"
#include "scene/HudCommon.h"
#include "scene/HudPanels.h"
#include "scene/ShortcutBar.h"
#include "scene/WhisperHistory.h"
#include "ui/HideableWindow.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"

class ChatBox;
struct SkillBook;
struct ViewOrigin;
class TextBox;
class DescPopup;
class GameCursor;
class NoticeBanner;
class GameMap;
class GroundTiles;
class SceneryCache;
struct MapSceneRows;
class MapRenderThread;
class WPictureFileJob;
namespace minimap {
enum class Loaded;
}
class ItemBag;
class ChatInput;
class PerformCache;
class CharOrderTable;
class Marquee;
struct ViewOrigin;
class ParticleSystem;
class Person;
class BanStrFilter;
class MenuButton;
class PictureButton;
class PopupMenu;
class RandomTable;
class WFont;
struct GameWindows;
struct GameWindowSet;

// First-time hints already seen ([TUTORIAL] of vd.ini), in the file's key order.
struct TutorialFlags {
    int show = 1;
    int first_move = 0;
    int first_lock = 0;
    int first_click_player = 0;
    int first_see_bugbear = 0;
    int skill_window = 0;
    int person_window = 0;
};

// One line of the chat channel selection list.
struct ChannelEntry {
    std::function<void()> select;
    char label[50] = {};
};

class WinGame : public HideableWindow {
public:
    static constexpr int kWindowStackSize = 50;

    // Made while a screen shell exists (g_screenShell): it borrows its pointer
    // and banner.
    WinGame(HINSTANCE instance, int x, int y, int w, int h);
    ~WinGame() override;

    void Draw(WCanvas* canvas) override;
    // The game screen keeps the plain window reset: it does not hide.
    int Open(int arg) override;

    // Input of the game screen (non-zero = consumed): handed to the controls
    // through g_gameHooks; the controls' own handlers (control/WinGameInput.cpp)
    // are InputLButtonDown, InputMouseMove, RightButtonDown and InputKeyDown.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int key, LPARAM lParam) override;
    int InputLButtonDown(WPARAM wParam, LPARAM lParam);
    int InputMouseMove(WPARAM wParam, LPARAM lParam);
    int InputKeyDown(int key, LPARAM lParam);
    // A wheel notch at (px, py) for what the frame draws over the scene, in
    // front of every window of the stack: the quit dialog, the world map, the
    // sect map with the dialogue over it. true when one of them is open: then
    // it had the notch, and nothing behind it may have it.
    bool WheelOverScene(int px, int py, int delta);
    int HandleLButtonUp(WPARAM wParam, LPARAM lParam);
    int HandleRButtonUp(WPARAM wParam, LPARAM lParam);
    int HandleSysKeyDown(int key, LPARAM lParam);
    int HandleSysChar(int ch, LPARAM lParam);
    int HandleKeyUp(int key, LPARAM lParam);
    int HandleChar(int ch, LPARAM lParam);  // -1 = consumed
    // The chat box's scrolling (ChatChannels.cpp): kind 0 one line newer, 1 one
    // line older (the box stops following the newest line), 2 back to the
    // newest. Always 1.
    int ScrollChat(int mode);
    // Sends one or two walk steps toward a screen point.
    void StepTowardScreenPoint(int x, int y);
    // Advances play_time by the whole tenths of a second since the last update.
    void AddElapsedPlayTime();
    // Handles a stored private message (its fields start at `mail`).
    void ReceiveMail(RecordView mail);

    // Ends play on the game side: every window reset, chat and text emptied,
    // window stack emptied.
    void Reset();
    // Queues a server announcement and echoes it to the chat box.
    void AddAnnouncement(const char* text);

    // The scene of the map: actors and standing scenery in depth order.
    void DrawMap(WCanvas* canvas);
    // Renders the ground for the current view now, on this thread (after a jump).
    void RebuildGroundNow();
    // Takes the pictures whose workers are done (the late pictures of windows,
    // ground sheets, the minimap's) so that they show from this frame on.
    // Called between frames, before the frame starts: a worker that finishes
    // while a frame is drawn must change nothing that frame draws, or the
    // check's copy of the process (made as the frame starts, without the
    // workers) would draw another frame than the player's.
    void TakeFinishedPictures();

    // Makes channel `entry` the current one (its entry's select) and names it
    // on the channel button. The list keeps its order: every channel has its
    // own row, so a row always picks the channel it shows.
    void SelectChannelEntry(int entry);
    // --- chat channels (control/ChatChannels.cpp) ---
    // The current channel 0..8, as the quit dialog keeps it in vd.ini.
    int GetChannelIndex() const;
    // --- end chat channels ---
    // The command word of the current channel ("say", "chat", ... "vipchat").
    const char* ChannelWord() const { return channel_words[ClampChannel(channel)]; }

    static constexpr int kChannelCount = 9;
    static constexpr int kChannelNameSize = 20;
    static int ClampChannel(int c) { return c < 0 ? 0 : (c >= kChannelCount ? kChannelCount - 1 : c); }
    static constexpr int kMinMaxchar = 10;
    static constexpr int kMaxMaxchar = 200;
    static constexpr int kChatInputLimit = 200;

    // --- item icons and HUD texts: HUD tooltip, marquee, debug lines, particle
    // systems (HudTooltip.cpp, WinGameHudText.cpp) ---
    // Sets the description popup's text when (x, y) (game-area pixels) lies on
    // the experience bar, the HP or second gauge or the VIP insignia (returns 1),
    // or on a pet's gauges (text set, returns 0); 0 and the popup untouched
    // otherwise.
    int UpdateHudTooltip(int x, int y);
    // One frame of the announcement marquee, its strip at the game-area point
    // (x, y).
    void DrawMarquee(WCanvas* canvas, int x, int y);
    // The debug lines of the console switches (drawn early, on top) and of the
    // ini switches and the blocking warning (drawn after the main bar).
    void DrawConsoleDebugLines(WCanvas* canvas);
    void DrawFrameDebugLines(WCanvas* canvas);
    // Every particle system, in list order.
    void DrawParticleSystems(WCanvas* canvas);
    std::unique_ptr<Marquee> marquee;
    // Made and configured by the chat line's particle test commands.
    std::vector<std::unique_ptr<ParticleSystem>> particle_systems;
    // Set when a map-test edit changed the map's blocking; the console's "save"
    // clears it. While set, a warning line is shown.
    uint8_t click_walk_flag = 0;
    // The character sheet's HP and MP percentages of a pet (by id) for the pet
    // tooltips; empty or false: the sheet has none and those regions show nothing.
    std::function<bool(int32_t pet_id, int* hp_percent, int* mp_percent)> pet_sheet_percent;

protected:
    // Showing or hiding the game screen closes the chat line (kept open while
    // chat_first is set) and ends held walks.
    void OnShownChanged() override;

public:
    // Always-present controls.
    // The chat line at the bottom of the screen; Enter submits to OnChatInputEnter.
    // The game screen's key handling passes keys to it while typing.
    std::unique_ptr<ChatInput> chat_input;
    std::unique_ptr<ChatBox> chat_box;
    std::unique_ptr<TextBox> text_box;  // the system-line box
    // The pointer and the notice banner belong to the screen shell
    // (g_screenShell, made before the game object and outliving it).
    std::unique_ptr<GameCursor>& cursor;
    std::unique_ptr<NoticeBanner>& notice_banner;
    std::unique_ptr<DescPopup> desc_popup;  // the game's tooltip

    // The player's items, and the window set: the screen state the server's
    // records set, the party table and the quit dialog (GameWindowSet); with the
    // windows rank it is the game's windows, every window slot of the game, and
    // `windows` names it as such (null for a bare set).
    std::unique_ptr<ItemBag> item_bag;
    std::unique_ptr<GameWindowSet> window_set;
    GameWindows* windows = nullptr;

    // Open windows, topmost first.
    MenuWindow* window_stack[kWindowStackSize] = {};
    int window_count = 0;

    uint8_t chat_typing = 0;  // the chat line's typing flag: 1 = keys go to the chat line
    uint8_t chat_first = 0;   // the chat-line-open flag

    int maxchar = 23;  // LOGIN/maxchar: width of the chat and text boxes in characters
    int cmd = 0;       // LOGIN/cmd: the chat command line's debug commands
    TutorialFlags tutorial;

    // Chat channels: command word, display name and the selection list, indexed
    // by channel; `channel` is always 0..8.
    int channel = 0;
    const char* channel_words[kChannelCount] = {};
    char channel_names[kChannelCount][kChannelNameSize] = {};
    ChannelEntry channel_entries[kChannelCount];
    int channel_entry_count = kChannelCount;
    uint8_t channel_list_open = 0;
    int chat_shown_rows = 7;    // the chat box's lines, as the tool bar's height button sets them
    int chat_rows_growing = 1;  // 1 = the height button's next steps grow the chat box

    // Frame state kept by the frame loop.
    uint32_t frame_counter = 4;  // the frame stamp, one more per frame
    uint32_t frame_last_time = 0;
    uint32_t frame_longest = 0;
    uint32_t frame_sum = 0;
    int frame_count_zero = 0;
    uint8_t force_redraw = 1;  // every window drawn this frame redraws in full; cleared after presenting
    uint32_t walk_sent_at = 0;
    uint32_t walk_round_trip = 300;  // ms from the last walk line to the server's answer
    int ground_origin_x = 0;
    int ground_origin_y = 0;

    // The map render thread's stop flag.
    uint8_t map_stop = 0;

    // The last pointer position the game screen saw (a press or a move); a
    // dragged window moves by the difference to the next move.
    int mouse_x = 0;
    int mouse_y = 0;

    // The session's clocks, kept in step by the record dispatcher (the login
    // key and the account name are the screen shell's).
    uint32_t server_time = 0;       // seconds, as the server counts them
    int64_t server_time_local = 0;  // wall-clock seconds when server_time arrived
    uint32_t action_tick = 0;       // millisecond tick of the last player action
    int play_time = 0;              // tenths of a second
    uint32_t play_time_tick = 0;    // millisecond tick when play_time was last set

    // The map and what draws it. The render thread is declared last: it is
    // stopped and joined before its canvases, the map and the caches go.
    std::unique_ptr<GroundTiles> ground_tiles;
    std::unique_ptr<SceneryCache> scenery;
    // The scene's rows kept from frame to frame.
    std::unique_ptr<MapSceneRows> scene_rows;
    std::unique_ptr<GameMap> map;
    std::unique_ptr<MapRenderThread> ground;
    int scene_mode = 0;  // 0 normal, 1 blocking markers in depth order, 2 markers on top
    int no_draw = 0;     // LOGIN/NoDraw: the ground drawn straight, without pre-rendering

    // Tick of the last line sent; a frame sends an empty line (CR LF) after
    // kKeepAliveMs without one, so that the server keeps the connection.
    static constexpr uint32_t kKeepAliveMs = 150000;
    static bool KeepAliveDue(uint32_t now, uint32_t last) { return now - last > kKeepAliveMs; }
    uint32_t idle_send_time = 0;

    // The figures' layer order and the effect animations the scene draws.
    std::unique_ptr<CharOrderTable> char_order;
    std::unique_ptr<PerformCache> perform;

    // Pictures of the game screen. A picture that is missing stays empty and is
    // skipped when drawn; only the item pictures have replacements.
    WAlphaBitmap bar_images[6];  // hero hp, hero mp, team hp, team mp, locked hp, hero exp
    WAlphaBitmap bar_work[6];    // hero hp, team hp, locked hp, hero mp, team mp, hero exp
    WAlphaBitmap pet_bars[8];
    WAlphaBitmap mask_round;
    WAlphaBitmap yuanqi_back[2];
    WAlphaBitmap item_image;
    WAlphaBitmap block_image;
    WAlphaBitmap block2_image;
    // Pictures of windows made in the frame loop too large to decode within a
    // frame, until they are ready (polled by TakeFinishedPictures; a window that goes before
    // its picture came drops it: LatePictures::Drop).
    LatePictures late_pictures;
    MouseTrail mouse_trail;
    TcaAnimation mouse_trail_anim;

    // --- HUD: shared drawing and character panels (WinGameHud.cpp, HudPanels.cpp) ---
    // The person's level insignia (27, 9, 3, 1 greedy, 15 pixels apart) from the
    // game-area point (x, y); nothing for a null person or a level of 0 or less.
    void DrawLevelIcons(WCanvas* canvas, const Person* person, int x, int y);
    // The level of the person's insignia row, its width (15 x icons) written to
    // `width`; 0, `width` untouched, for a null person or a level of 0 or less.
    int MeasureLevelIcons(const Person* person, int* width) const;
    // A filled rectangle at the absolute canvas point (x, y), colour 0xRRGGBB.
    static void FillRect(WCanvas* canvas, int x, int y, int width, int height, uint32_t rgb);
    // Visible bytes of a text up to its first line feed (colour escapes skipped).
    static int VisibleTextLength(const char* text) { return ::VisibleTextLength(text); }
    // Cached portraits (model 99: the NPC portrait `npcId`), or null.
    TcbImage* GetBigPortrait(int model, int npcId) { return portrait_big.Get(model, npcId); }
    TcbImage* GetSmallPortrait(int model, int npcId) { return portrait_small.Get(model, npcId); }
    // The blind-area fog: only cells near the player show, inside an open box.
    void DrawBlindFog(WCanvas* canvas);
    // Loads the insignia and fog pictures (the main pack open); the panels'
    // skin pictures come with the main bar.
    void LoadHudPictures();
    // The HUD steps of the frame: clock, status row, target and team panels;
    // the role and pet panels; the role panel's frame.
    void DrawCharacterPanels(WCanvas* canvas);
    void DrawRolePanels(WCanvas* canvas);
    void DrawRoleFrame(WCanvas* canvas);
    // Recuts the hero's life, energy or experience bar after role attribute `code`.
    void UpdateRoleBars(int code);
    // A HUD picture decoded off the frame loop came (or failed): the bars'
    // work copies and the orb's wipe, made from it, are made again.
    void HudPictureLanded();

    TcbImage level_icons[4];  // worth 1, 3, 9, 27
    int insignia_dirty = 0;   // a shown level changed: the next insignia row redraws
    PortraitCache portrait_big{PortraitCache::Size::kBig};
    PortraitCache portrait_small{PortraitCache::Size::kSmall};
    TcbImage blind_area;
    WBitmap hud_bitmaps[2];  // 48 x 32 black (the fog's cell), 16 x 16
    uint8_t blind_mode = 0;  // the server hides what lies beyond the player's reach
    TcbImage leader_mark;
    TcbImage target_frame;
    TcbImage team_frame;
    TcbImage pet_slot_marks[2];
    TcbImage role_frames[2];
    int orb_mode = 0;                 // 1: the vigour orb shows (and role frame 1)
    int orb_target = 0;               // wipe angle the orb moves toward
    uint8_t in_team = 0;              // the panel of team members is open
    uint8_t chat_follows_newest = 1;  // the chat box shows its newest line
    uint8_t mp_bar_shows_vigour = 0;  // the role has a vigour maximum
    HudPanelState hud_state;

    // ---- Bars and chat area (WinGameBars.cpp): the main bar with its pop-up
    // part and lowering slide, the hotkey bar with its cooldown clocks, the chat
    // area with the channel list, and the chat tool bar's panels. ----
    static constexpr int kPopupButtons = 6;      // the last buttons of the bar order
    static constexpr int kPopupFirstDrawn = 10;  // bar-order index from which buttons show only with the pop-up
    static constexpr int kPopupHidden = 250;     // pop-up offset when hidden
    static constexpr int kPopupStep = 10;        // pixels per frame
    static constexpr int kBarDropMax = 56;       // main bar fully lowered
    static constexpr int kBarDropStep = 4;       // pixels per frame
    static constexpr int kBarFollowerStep = 3;   // shortcut and pet bars, per frame
    static constexpr int kBarSmallButtons = 8;
    static constexpr int kHotkeyPages = 4;
    static constexpr int kHotkeysPerPage = 10;

    // One step of each slide (once per frame).
    void StepBarSlides();
    // Ends every bar slide at its start: pop-up hidden, bar raised.
    void StopBarSlides();
    // Loads the pictures of the bars and the chat area for `skin` ("blue", "pink").
    void LoadBarPictures(const char* skin);
    // The drawing steps of the frame, top-most first.
    void PlaceChatToolbar();
    void DrawChatToolbarPanel(WCanvas* canvas);
    void DrawMainBar(WCanvas* canvas);
    void DrawChannelList(WCanvas* canvas);
    void DrawChatArea(WCanvas* canvas);
    void DrawHotkeyBar(WCanvas* canvas);
    // The bar's keys, page number and cooldown clocks (the part DrawHotkeyBar keeps).
    void DrawHotkeyKeys(WCanvas* canvas, const ViewOrigin& v, int page, SkillBook* skills);
    KeptDrawMemo hotkey_bar_memo;
    // Toggles the channel list (the channel button) and picks entry `i` of it.
    void ToggleChannelList();
    void PickChannelEntry(int i);
    // The channel list's rows: one a channel, in channel order, from y 388.
    static constexpr int kChannelRowTop = 388, kChannelRowHeight = 15, kChannelListLeft = 15;
    // Whether (x, y) lies on the open list (its frame included), and the row
    // there (-1 for none).
    bool OnChannelList(int x, int y) const;
    int ChannelRowAt(int x, int y) const;
    bool BarSlideRuns() const { return bar_lowering || bar_raising; }

    // The main bar's buttons (main_bar_order, main_bar_buttons_b, ...) are the
    // builder's, declared with the game object's members.
    uint8_t popup_showing = 0;
    uint8_t popup_hiding = 0;
    uint8_t popup_open = 0;
    int popup_offset = kPopupHidden;
    uint8_t bar_lowering = 0;
    uint8_t bar_raising = 0;
    uint8_t bar_lowered = 0;
    int bar_drop = 0;
    MenuButton* bar_small_buttons[kBarSmallButtons] = {};
    int bar_small_count = 0;
    int bar_small_home_y[kBarSmallButtons] = {};
    MenuButton* chat_toggle_button = nullptr;
    int chat_toggle_home_y = 0;
    uint8_t chat_notice = 0;

    TcbImage moon_picture;
    TcbImage hotkey_bar_picture;
    TcbImage chat_picture;
    TcbImage channel_frame;
    TcbImage channel_sel_image;
    TcbImage select_ring2;  // also the hovered cell of the item grids
    TcbImage forbid_icon;   // a cell of an item grid that takes no item
    TcaAnimation freeze_anim;
    TcaAnimation magic_sel_anim;
    // Corner pieces of the translucent backings.
    TcbImage minimap_corners[4];  // the square of the backings is hud_bitmaps[1]
    // The picture of skill icon n (0-based); the skill window sets it.
    std::function<TcbImage*(int n)> skill_icon_picture;

    uint8_t channel_list_dirty = 0;
    char channel_label[50] = {};  // the current channel's name, under the chat box
    int channel_selected = -1;    // the entry under the pointer, lit
    int others_base_y = 398;      // home y of the chat tool bar
    int chat_box_home_y = 156;
    int chat_input_home_y = 543;
    int hotkey_selected = 0;  // slot + 1 carrying the selection ring, 0 none
    uint8_t casting_shown = 0;
    int casting_slot = -1;
    uint8_t casting_ready = 0;
    // Colour letter of VIP chat lines (R G Y B M C W) picked on the tool bar's
    // text panel; 0 none. The chat line's sender marks VIP lines with it.
    char vip_letter = 0;
    // ---- end of the bars and chat area ----

    // --- Offered quantities (src/windows/trade/OfferedCounts.cpp) ---
    // Once a frame, before the windows draw: the give and trade windows' typed
    // quantities, walked from the back window to the front, are lowered to what
    // the bag still holds.
    void ClampOfferedCounts();

    // --- Minimap and location panel (top-right corner; WinGameMinimap.cpp) ---
    // The map's name, the player's goal cell, the round minimap with its marks
    // and the map-title lines; one frame step of Draw.
    void DrawLocationPanel(WCanvas* canvas);
    // Forgets the minimap picture (and a failed load) so that the next frame
    // loads the current map's one; the map loader calls it on a map change.
    void ReleaseMinimap();
    int panel_toggle_a = 1;   // 1 = the minimap and the coordinates are shown
    int panel_toggle_b = 0;   // 1 = the minimap is translucent
    TcbImage minimap_tcb;     // the current map's minimap when it is a TCB picture
    WBitmap minimap_picture;  // else its BMP or JPG picture, or the grey stand-in
    WBitmap minimap_canvas;   // work bitmap: the picture and its marks
    TcbImage map_circle;      // ring over the minimap
    TcbImage map_frame;       // frame of the corner
    TcbImage minimap_jump;
    TcbImage minimap_npc_kinds[10];
    TcbImage minimap_org1, minimap_org2;
    TcbImage minimap_dot_pink, minimap_dot_yellow;
    TcbImage minimap_mate;
    TcaAnimation minimap_hero;
    // The shift that put the player's mark in the middle of mask_round in the
    // last frame (a click on the minimap maps back to a cell with it).
    int minimap_offset_x = 0, minimap_offset_y = 0;
    // The map whose minimap is loaded, or whose minimap is missing (reported
    // once, not retried until the map changes); -1 = none yet.
    int minimap_map = -1;
    bool minimap_missing = false;
    int minimap_tick = 0;                 // the minimap counts as changed every tenth frame
    int hero_mark_frame = 0;              // frame of minimap_hero
    int hero_mark_shown = 0;              // the frame the minimap shows (taken when it counts as changed)
    bool minimap_window_painted = false;  // mask_round holds the minimap's last picture
    uint64_t minimap_window_paints = 0;   // mask_round painted (the kept window's key counts them)
    KeptDrawMemo minimap_memo, map_title_memo, role_panels_memo, chat_bar_memo, chat_backing_memo;
    // The signature of all the role and pet panels draw from; `animates` when
    // they change from frame to frame by themselves (a pulse, the orb's turn).
    uint64_t RolePanelsKey(bool* animates);
    // Paints the round window (mask_round) from minimap_canvas at the last offset.
    void PaintMinimapWindow();
    int minimap_load_count = 0;  // minimap pictures loaded (the load log counts them)
    // A large minimap picture being decoded on a worker (shown once ready).
    std::unique_ptr<WPictureFileJob> minimap_job;
    // A mark on minimap_canvas: its picture and the point it is anchored at.
    struct MinimapMark {
        const WSprite* sprite = nullptr;
        int x = 0, y = 0;
        bool operator==(const MinimapMark&) const = default;
    };
    // The marks minimap_canvas holds, in painting order, and whether it holds the
    // current picture under them: a frame repaints only the boxes of the marks
    // that moved, came or went (false: the whole canvas is painted anew).
    std::vector<MinimapMark> minimap_marks;
    bool minimap_painted = false;

    // --- gameobj: members of the game object and its lifecycle ---
    // (Start values here and in the constructor; WinGame::Reset gives back those
    // the next login must find as at start.)
    // A recent private-chat partner (id 0 = unused).
    using WhisperEntry = WhisperHistory::Entry;
    struct MeleeState {  // the pending melee action of map clicks and shortcuts
        uint8_t pending = 0;
        int32_t values[5] = {-1, -1, -1, -1, 0};
    };
    struct HintBox {  // the hover-description box: shown flag, anchor, close point
        uint8_t shown = 0;
        int32_t anchor_x = 0, anchor_y = 0, close_x = 0, close_y = 0, extra = 0;
    };
    static constexpr int kWhisperHistory = 20;
    static constexpr size_t kSystemTextSize = 2048;
    static constexpr int kMainBarButtons = 16;
    static constexpr int kPopupMenus = 6;
    static constexpr int kMinimapW = 500, kMinimapH = 300, kMinimapPicture = 160;
    static constexpr int kOverlayW = 992, kOverlayH = 728;
    static constexpr int kHoverTitleLine = 1845;

    // Fills the actors' shared pictures (g_personPaint) from the open packs, and
    // empties them again when the game object goes.
    void FillPersonPaint();
    void ClearPersonPaint();
    // One frame's ambient-creature spawn chance, and the scene's layers around
    // the map: upper effects and creatures, DrawMap, bodies and ground effects.
    void StepAmbientSpawn();
    void DrawSceneLayers(WCanvas* canvas);
    // The dimming picture over everything drawn after it (alpha 0 = nothing);
    // the dying hero above a dimming that deepens with its death; the trail of
    // points the held mouse button leaves while walking.
    // The held walking button's keep-moving switch (after 500 ms held).
    void UpdateKeepMoving(uint32_t now);
    void DrawScreenOverlay(WCanvas* canvas, int alpha);
    void DrawDyingHero(WCanvas* canvas, Person& hero);
    void DrawMouseTrail(WCanvas* canvas, const Person& hero, const ViewOrigin& view);
    // Frame steps over the windows (scene/FrameSteps.cpp): the quit dialog on
    // top of everything; the centre banner of the banner record, fading in and
    // out over 192 frames; the mail button blinking while a private chat waits
    // and the friend button jumping for a friend's message (EndFriendJump puts
    // it back at the end of the frame); the link description box with its close
    // square; the OnHover of the front window under a pointer resting 200 ms.
    void DrawQuitDialog(WCanvas* canvas);
    void DrawCentreBanner(WCanvas* canvas);
    void StepNoticeButtons();
    void EndFriendJump();
    void DrawHintBox(WCanvas* canvas);
    void RouteHover(uint32_t now);
    static constexpr int kBannerTitleSize = 50, kBannerSubSize = 30;  // the banner fonts' heights
    static constexpr int kFriendButton = 7;                           // main_bar_buttons entry of the friend window
    static constexpr int32_t kNoCloseSquare = -1000;                  // hint_box close point while no box is drawn
    uint32_t last_mouse_move_at = 0;  // timeGetTime of the last mouse move on the game screen
    struct HoverRouted {
        const MenuWindow* window = nullptr;
        int x = 0, y = 0;
    } hover_routed;  // the last hover RouteHover handed on
    int mail_blink_tick = 0, friend_jump_tick = 0;
    uint8_t mail_lit = 0;       // the blinking left the mail button lit
    uint8_t friend_jumped = 0;  // the friend button stands 2 pixels up and left this frame
    static constexpr int kMaxAmbientCreatures = 4;

    // Main-bar button i back to its home place: y = min(920 - 40 i, 560).
    static int MainBarHomeY(int i) { return 920 - 40 * i < 560 ? 920 - 40 * i : 560; }

    // ---- main bar and auto-hunt (control/MainBar.cpp, control/AutoFight.cpp) ----
    // Makes the main bar's controls on first use (places, tips, presses) and
    // loads the pictures of the current skin into them and into the HUD; a
    // later call (a skin change) only reloads the pictures.
    void BuildMainBar();
    // The skin's pictures of the HUD panels and of the minimap's ring and frame.
    void LoadHudSkinPictures();
    void LoadMinimapSkinPictures();
    // True while the column or the bar slides.
    bool AnyMainBarSlideRuns() const;
    // The key-slot strip's page, one back or on (wrapping over the four pages).
    void PrevKeyPage();
    void NextKeyPage();
    // Alt+C and the bar's hide and show buttons: slide the whole bar out of
    // sight (an open column closes first) and back. Refused while a slide runs.
    void HideMainBar();
    void ShowMainBar();
    // The minimap button that takes presses in the minimap's state.
    MenuButton* MinimapLiveButton() const;
    // The attack-mode menu's pick (command values 59..62): the server is told
    // "set !attack %d", attack_mode changes, the menu closes and the bar shows
    // the mode's button.
    void ChooseAttackMode(int command);
    // The auto-hunt's switch (the bar's start and stop buttons).
    void SetAutoHunt(bool on);
    // When play ends: the auto-hunt off, the hide button live again.
    void ResetMainBar();
    // The game object's calls of the two above (through g_gameHooks: the main
    // bar is the controls').
    void BuildMainBarIfControlled();
    void ResetMainBarIfControlled();
    // Frame steps: the button of the current attack mode, the level book's notice.
    void DrawAttackModeButton(WCanvas* canvas);
    void DrawBookNotice(WCanvas* canvas);
    // The small buttons beside the chat (hide and show share a place; the live
    // one is in bar_small_buttons), the chat box's newest-line button.
    std::unique_ptr<MenuButton> bar_hide_button, bar_show_button, channel_button, key_up_button, key_down_button,
        mail_button, chat_newest_button;
    // The level book's notice: shown while set, a press on it opens the book.
    uint8_t book_notice = 0;
    std::unique_ptr<TcaAnimation> book_notice_anim;
    int book_notice_x = 720, book_notice_y = 276;
    int book_notice_frame = 0, book_notice_tick = 0;
    // ---- end of the main bar and auto-hunt ----

    uint8_t channel_state_flag = 1;          // chat channel window state for the attribute records
    char system_text[kSystemTextSize] = {};  // the server's system text, moved to the chat box by the frame
    // Recent whisper partners: read by the chat line's Up/Down and its mail by name;
    // the game defines no step that adds to it, so it starts and stays empty.
    WhisperEntry whisper_history[kWhisperHistory];
    int whisper_history_head = 1;
    int whisper_history_cursor = 1;
    uint8_t mail_fetch_pending = 1;  // the mail button first fetches the stored mail ("mail")
    uint8_t map_debug_flag = 0;      // the map's cell grid
    uint8_t chat_toolbar_flag = 0;
    int skin = 0;  // main-bar skin: 0 blue, 1 pink
    // The skin's picture folder under "menu/main".
    const char* SkinFolder() const { return skin ? "pink" : "blue"; }
    int status_value = 0;
    uint32_t walk_ready_at = 0;  // no walk line before this tick
    int skill_counter = 0;
    int skill_counter_reload = 2;
    int overlay_frame = 0;  // alpha of screen_overlay over the scene
    int step_time_left = 0;
    int bound_number = 0;  // hotkey page 0..3
    uint8_t team_list_shown = 0;
    uint8_t team_list_dirty = 0;
    uint8_t panel_toggle_dirty = 1;
    int drop_item_id = 0;
    int auto_fight_state[3] = {};  // cleared by the reset; nothing else reads it
    int auto_fight_button_state = 0;
    uint8_t popup_flag = 0;
    int popup_state = 0;
    int record_counters[3] = {};
    char hover_title[99] = {};
    char skin_label[49] = {};
    HintBox hint_box;
    MeleeState melee_state;    // start values only; the melee follow-up needs no pending state
    ShortcutBar shortcut_bar;  // the 20-slot shortcut bar (control/ShortcutBar.h)
    AreaSelect area_select;    // the area skill's box selection (scene/AreaSelect)

    // Pictures the game screen draws into (minimap composition, the map's
    // minimap picture, the dimming overlay, the marquee line, work bitmaps).
    WBitmap screen_overlay;

    // The main bar's controls, made by BuildMainBar; main_bar_order lists the
    // sixteen buttons in bar order with the y each returns to.
    std::unique_ptr<PictureButton> main_bar_buttons[kMainBarButtons];
    PictureButton* main_bar_order[kMainBarButtons] = {};
    int main_bar_count = kMainBarButtons;
    int main_bar_home_y[kMainBarButtons] = {};
    std::unique_ptr<MenuButton> main_bar_small_buttons[3];
    MenuButton* main_bar_extra_button = nullptr;  // entry 1 or 2 of main_bar_small_buttons
    std::unique_ptr<MenuButton> main_bar_buttons_b[4];
    std::unique_ptr<MenuButton> main_bar_buttons_c[4];

    // Popup menus of the game screen, made on first use (control/PopupMenus);
    // the reset deletes them.
    std::unique_ptr<MenuWindow> popup_host;
    std::unique_ptr<PopupMenu> popup_menus[kPopupMenus];
    std::unique_ptr<PopupMenu> main_popup;

    // The chat filter of received and typed texts ("menu/chatwnd/banstr.dat").
    std::unique_ptr<BanStrFilter> ban_str_filter;
    // The game's pre-drawn random numbers, -32768..32767 (g_randomTable).
    std::unique_ptr<RandomTable> random_table;
    // --- end gameobj ---

    // ---- skills: skill, key-slot and item use (control/SkillUse.cpp) ----
    // Sends the line of skill `skill_id` by its target kind (1/11 none, 3/13 a
    // character, 4/14 and 6 a map cell), or arms the cursor to pick the target.
    void UseSkill(int skill_id, int target_kind);
    // Uses key slot 0..39 of the skill window (nothing without the window).
    void UseKeySlot(int slot);
    // Uses the best bag stack of that name: the highest slot below 30 items,
    // else the lowest slot holding it.
    void UseItemByName(const char* name);
    void UseKeySlotItem(int slot);
    // The key slot used automatically on right clicks (key number 100).
    uint8_t auto_slot_on = 0;
    int auto_slot = -1;
    uint8_t auto_slot_mark = 0;
    // The key slot the player used last, and that one was used (-1, 0 none).
    int slot_in_use = -1;
    uint8_t slot_used = 0;
    // The shortcut-bar skill last used: id and target kind (-1, -1 after a key
    // slot use).
    struct ShortcutSkill {
        int id = -1;
        int kind = -1;
    };
    ShortcutSkill shortcut_skill;
    // ---- end skills ----

    // --- popup: the right button and the popup command menus
    // (control/PopupMenus.cpp); the in-team flag and the auto-fight settings
    // button (control/Companions.cpp) ---
    // The popup_menus slots: the selected player's, a team member's, the own
    // portrait's with the leader's two submenus, and a chat link's player's.
    static constexpr int kTargetMenu = 0, kMemberMenu = 1, kSelfMenu = 2, kLootModeMenu = 3, kLootTypeMenu = 4,
                         kLinkMenu = 5;
    // The right press on the game screen (OnRButtonDown hands it here).
    int RightButtonDown(WPARAM wParam, LPARAM lParam);
    // Runs the command of a chosen menu item (also the main bar's attack-mode menu).
    void OnPopupCommand(int command);
    // Each clears its menu (made with popup_host on first use) and fills it.
    void BuildTargetMenu(int32_t playerId);
    void BuildMemberMenu(int32_t memberId);
    void BuildSelfMenu();
    void BuildLootModeMenu();
    void BuildLootTypeMenu();
    void BuildLinkMenu(int32_t playerId);
    // The menu of a popup_menus slot, made on first use (null for a bad slot).
    PopupMenu* PopupMenuAt(int slot);
    // The open menus, submenus before the menus they hang from (the canvas keeps
    // the first paint on top).
    void DrawPopupMenus(WCanvas* canvas);
    // The in-team flag of the team panel; joining plays the team sound.
    void SetInTeam(int flag);
    // The player follows the team's leader (the team's follow state).
    bool FollowsLeader() const;

    int32_t link_id = 0;  // the player of the last chat link right-clicked
    char link_name[21] = {};
    // The team member the member menu was opened for.
    int32_t menu_target_id = 0;
    char menu_target_name[20] = {};
    // The target menu's player: its Person's id and real id when the menu was
    // built; its commands act only while the target is still that player.
    int32_t target_menu_id = -1;
    int32_t target_menu_real_id = 0;
    // Captions of the team's loot mode and loot type (the team records set them).
    char loot_mode_text[50] = {};
    char loot_type_text[50] = {};
    // (The automatic key slot, the last used key slot and shortcut skill are the
    // skill-use block's.)
    // The actor a right press locked as target, with the id it had then.
    Person* locked_person = nullptr;
    int32_t locked_id = -1;
    uint8_t target_locked = 0;
    // 0..3, chosen in the attack-mode menu: peaceful, spare my team, spare my
    // guild, attack all.
    static constexpr int kPeacefulAttackMode = 0;
    static constexpr int kAttackModes = 4;
    int attack_mode = kPeacefulAttackMode;
    uint8_t attack_mode_sent = 0;
    uint8_t team_hover = 0;  // the pointer is over the team panel
    // --- end popup ---

    // --- game screen input: entry, left press, keys (WinGameInput.cpp, GameKeys.cpp) ---
    // Hands a button release to the small buttons and the windows; always 1.
    int RouteButtonUp(WPARAM wParam, LPARAM lParam);
    // Up (0, older) and Down (1, newer) in a chat line that starts with '/':
    // the next whisper target in front of the text after the first blank; 0.
    int CycleWhisperTarget(int direction);
    // Selects the next actor of the Tab list (built anew after a turn or once
    // walked through).
    void TabTarget();
    // F1..F10 on the current key page: the key slot's item or skill; 1 when used.
    int UseFunctionKey(int key);
    // The game screen's own keys, after the modal screens and the windows.
    int GameKeyDown(int key, LPARAM lParam);
    // A left press on key slot s of the strip: 1 or 0 ends the press with that
    // result, -1 lets it go on.
    int PressKeySlot(int s);
    // A press in a cursor mode that waits for a character (give, invite, the
    // commands), on the person under the pointer; 1 = taken.
    int PressCursorCommandOn(Person* p);
    // A press on the map itself (walk, select, cell commands); the result of
    // the press.
    int PressMap(int x, int y);
    // The application's "drop the next character" switch (set by the app).
    std::function<void()> swallow_next_char;

    struct TabEntry {
        Person* person = nullptr;
        int distance = 0;  // squared distance in cells
    };
    static constexpr int kTabEntries = 400;
    TabEntry tab_list[kTabEntries];
    int tab_count = 0;
    int tab_next = 0;
    int tab_dir = -1;  // the facing the list was built for; -1 forces a rebuild
    uint32_t last_act_time = 0;
    bool act_sent = false;      // last_act_time holds a real time
    uint8_t key_drag_done = 0;  // a key slot was just moved on the strip
    // The developers' test keys (debug console modes): cloth index 0..17,
    // weapon 0..6 and its level 1..14, two animation counters.
    int test_cloth = 0, test_weapon = 0, test_weapon_level = 1;
    int test_anim_a = 1, test_anim_b = 1;
    // Map test (F2): each tile's ground and scenery numbers at its item position.
    uint8_t item_positions_shown = 0;
    // (The locked target, the automatic key slot, the chat link's player and the
    // described item are the popup, skill-use and hover blocks'.)
    // --- end game screen input ---

    // --- map drawing: overlays over the actors (DrawMap) ---
    // The translucent box behind a ground item's hovered name (made on first use).
    WBitmap item_name_box;
    // --- end map drawing ---

    // --- map actions, target tests and hover (control/MapActions.cpp,
    // control/TargetTests.cpp, control/Hover.cpp) ---
    // A press on the map at the game-area point (px, py): closes the NPC
    // dialogue, finishes a cursor command waiting for a target, picks up,
    // attacks, talks, looks, invites or gives. False only for a plain press on
    // empty ground: the caller walks there.
    bool ClickMap(int px, int py);
    // Whether the point lies on the shown progress bar: it is on no window
    // stack and takes no input, but a press on it must not reach the ground.
    bool OnProgressBar(int px, int py) const;
    // The actor or ground item under the point, or null.
    Person* PersonAtPoint(int px, int py);
    // Picks up every ground item in the six by six cells around the player;
    // true when a line was sent.
    bool PickUpAround();
    // Whether a click or hover may take the actor as a target: not an NPC and
    // not the player's own figure or a team member (is_player 2).
    static bool IsSelectable(const Person* p);
    // Whether the attack mode spares the actor: another player while the mode
    // is peaceful (0). The cursor shows no sword over him and a click on him
    // selects and looks instead of walking up to strike.
    bool SparedByAttackMode(const Person& p) const;
    // The team panel's member slot (0..11) under the point, or -1.
    int TeamRowAt(int x, int y) const;
    // The id of the pet whose HUD icon lies under the point, or -1.
    int PetAt(int x, int y) const;
    // The hover steps of a move that no window or HUD button took: chat-box
    // links, team and pet icons, status icons, the key slots and the actor
    // under the pointer with its cursor shape. 1 when the move was taken.
    int HoverGameScreen(int x, int y);
    // The map's part of the hover: the actor or ground item under the point
    // (as the figures stand now) and the cursor shape it gives. A press on the
    // map runs it first, so that the press acts on what lies under it, and a
    // pointer resting on the map runs it each frame (FollowRestingPointer), so
    // that its shape follows a figure walking under it.
    void HoverMapPoint(int x, int y);
    void FollowRestingPointer();
    uint8_t pointer_on_map = 0;     // the last move of the pointer reached the map's hover
    int32_t desc_item = 0;          // the item last asked for through a chat-box item link
    uint32_t status_desc_time = 0;  // the last status description request
    bool status_desc_asked = false;
    int hovered_key_slot = 0;  // key slot + 1 under the pointer, 0 none
    // --- end map actions ---

private:
    void LoadMinimapPictures();  // the minimap's part of the screen's pictures
    void EnsureMinimapPicture();
    // Hands a finished large minimap picture over (between frames).
    void TakeMinimapJob();
    // What a minimap picture's load gave: logged and counted, or said missing.
    void MinimapLoaded(minimap::Loaded got, const char* file);
    // Gathers the marks and paints minimap_canvas where they differ; with
    // `refresh` (the minimap counts as changed) the player's mark shows the
    // pulse's current frame. True when what the round window shows changed.
    bool PaintMinimapMarks(bool refresh);
    // Paints the rectangle [x0, x1) x [y0, y1) of minimap_canvas anew: cleared,
    // the picture, then `marks` in order, each clipped to the rectangle.
    void RepaintMinimapRect(int x0, int y0, int x1, int y1, const std::vector<MinimapMark>& marks);
    std::vector<MinimapMark> minimap_marks_next;  // this frame's marks, gathered
    WBitmap minimap_patch;                        // work bitmap of a repainted rectangle
    void DrawMapTitle(WCanvas* canvas, int right);
    // --- end of the minimap and location panel ---

private:
    int ambient_tick_ = 0;  // frames since the last ambient spawn chance, 0..32
    bool share_pack_open_ = false;
    bool item_pack_open_ = false;
    void ReadSettings();
    // Hands what the reset leaves alone to the screen shell for the next game
    // object, and takes it up from there: the settings after the ini's, the
    // chat line and the chat box's height once the chat area is built.
    void KeepForNextPlay();
    void TakeUpKeptPlay();
    void TakeUpKeptChat();
    void BuildChannels();
    void LoadPictures();
    void HookPersonScene();
};

extern WinGame* g_game;
// The game object's random table (null without a game object).
extern RandomTable* g_randomTable;
