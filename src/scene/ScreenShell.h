// ScreenShell: what every screen shares, from the server list through the world
// and back: the game's mouse pointer, the notice banner, and the login state the
// screens before the world send and the world's records read (the connection's
// login key, the account name, the new-character mark), and the figures' layer
// order, which the character screens draw with too. It is made at start-up,
// before the first screen, and kept to the end; the game object, made when the
// world is entered and freed when play ends, borrows the pointer, the banner and
// the layer order. The layer order is read when figures are first needed (the
// character screens, the world), not for the server list.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ChatInput;
class CharOrderTable;
class GameCursor;
class MenuMessageWnd;
class MenuWindow;
class NoticeBanner;
class ParticleSystem;
class WinGame;

class ScreenShell {
public:
    static constexpr int kLoginKeySize = 32;
    static constexpr int kAccountNameSize = 21;

    ScreenShell();
    ScreenShell(const ScreenShell&) = delete;
    ScreenShell& operator=(const ScreenShell&) = delete;
    ~ScreenShell();

    // Wipes the login key (a secret: it serves one login line).
    void WipeLoginKey();

    // Reads the figures' layer order from the program folder's tables the first
    // time figures need it (this sets g_newModels) and hooks it into the scene.
    // Nothing is read again while the shell holds the table or has lent it.
    // Missing tables take the table's own fallbacks (the older table, then
    // none), as when read at start-up.
    void EnsureCharOrder();
    // The game holds the layer order while it exists (read first if need be)
    // and gives it back when it goes.
    std::unique_ptr<CharOrderTable> LendCharOrder();
    void TakeBackCharOrder(std::unique_ptr<CharOrderTable> table);
    // Gives the layer order's memory back (unless it is lent): the next
    // EnsureCharOrder reads it again.
    void ReleaseCharOrder();

    std::unique_ptr<GameCursor> cursor;
    std::unique_ptr<NoticeBanner> notice_banner;
    // The server's message box over the screens before the world (its answer
    // to a login or a creation: a wrong password, a name taken), made when
    // the first one comes; the world has its own.
    std::unique_ptr<MenuMessageWnd> message_box;
    // The figures' layer order (the scene's g_personScene.char_order while the
    // shell exists), null until EnsureCharOrder and while the game holds it.
    std::unique_ptr<CharOrderTable> char_order;

    // The login session, kept in step by the record dispatcher.
    uint8_t login_key[kLoginKeySize] = {};
    char account_name[kAccountNameSize] = {};  // the account the login screen sent
    // Set by character creation; the next map change clears it (a new
    // character's first entry).
    uint8_t login_flag = 0;

    // What the game's reset leaves alone for the next login: the game object
    // goes after each play and the next one is made at the next entry, so the
    // one going keeps it here and the next takes it up (once `kept`).
    struct PlayKept {
        PlayKept();
        PlayKept(PlayKept&&) noexcept;
        PlayKept& operator=(PlayKept&&) noexcept;  // `= {}`: nothing kept
        ~PlayKept();

        bool kept = false;
        int channel = 0;
        int skin = 0;
        // The game object's other values the reset leaves alone (the frame
        // stamp and the timing, the flags, the ini values, the screen state
        // the records set...): each step writes one of them into the next game
        // object once it is built.
        std::vector<std::function<void(WinGame&)>> game_values;
        // Windows the reset only hides, kept whole: the pet command bar (its
        // auto-cast slot, place and layout) and the sect map.
        std::unique_ptr<MenuWindow> pet_cmd;
        std::unique_ptr<MenuWindow> dak;
        // The chat line whole: its text and caret and its remembered lines.
        std::unique_ptr<ChatInput> chat_input;
        // The chat box's height as the tool bar's button left it: the lines
        // shown, the box's and the newest-line button's places, and whether
        // the next press grows or shrinks it.
        int chat_shown_rows = 7;
        int chat_box_home_y = 156;
        int chat_toggle_home_y = 0;
        bool chat_toggle_kept = false;
        int chat_rows_growing = 1;
        // The chat line's particle effects, still running.
        std::vector<std::unique_ptr<ParticleSystem>> particle_systems;
        // The automatic replies' switch, the answer chosen and the partners
        // answered within the last minute (the answers themselves are the
        // character's, read from its file).
        bool auto_reply_kept = false;
        uint8_t auto_reply_on = 0;
        int auto_reply_selected = 0;
        std::vector<std::pair<int32_t, uint32_t>> auto_replied;
    } play_kept;

private:
    bool char_order_lent_ = false;
};

// The shell (owned by the client's owner); null before start-up and after the end.
extern ScreenShell* g_screenShell;

// The shell's pointer and banner, or null without a shell.
GameCursor* ShellCursor();
NoticeBanner* ShellBanner();
// The shell's EnsureCharOrder, where there is a shell.
void EnsureShellCharOrder();
