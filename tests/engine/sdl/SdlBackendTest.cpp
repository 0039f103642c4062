// The SDL back end on SDL's dummy video driver: SDL events in, window messages
// out, packed as the handlers read them.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/WBackend.h"
#include "engine/sdl/SdlBackend.h"

namespace {

class SdlMessages : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        backend = WCreateSdlBackend();
        if (!backend) GTEST_SKIP() << "no SDL video";
        if (!backend->OpenWindow("test", 800, 600)) GTEST_SKIP() << "no window";
        Poll();  // drop what opening the window queued
    }
    void TearDown() override { backend.reset(); }

    // Queues a key event as the window system would.
    static void key(uint32_t type, SDL_Keycode k, uint16_t mod) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    std::vector<WMsg> Poll() {
        std::vector<WMsg> out;
        backend->PollMessages(out);
        return out;
    }
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }

    std::unique_ptr<WBackend> backend;
};

TEST_F(SdlMessages, MouseIsPackedAsTheHandlersReadIt) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    Push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 300;
    e.motion.y = 200;
    e.motion.state = SDL_BUTTON_LMASK;
    Push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -1;
    Push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 300;
    e.button.y = 200;
    Push(e);
    auto m = Poll();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].msg, WM_LBUTTONDOWN);
    EXPECT_EQ(m[0].wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(LParamX(m[0].lParam), 10);
    EXPECT_EQ(LParamY(m[0].lParam), 20);
    EXPECT_EQ(m[1].msg, WM_MOUSEMOVE);
    EXPECT_EQ(m[1].lParam, MakeMouseLParam(300, 200));
    EXPECT_EQ(m[1].wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(m[2].msg, WM_MOUSEWHEEL);
    EXPECT_EQ(int16_t(uint16_t(m[2].wParam >> 16)), -120);
    EXPECT_EQ(m[3].msg, WM_LBUTTONUP);
    EXPECT_EQ(m[3].wParam & MK_LBUTTON, 0u);
    int x = 0, y = 0;
    backend->GetCursorPos(x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
}

TEST_F(SdlMessages, KeysTextAndControlCharacters) {
    key(SDL_KEYDOWN, SDLK_RETURN, 0);
    key(SDL_KEYDOWN, SDLK_a, KMOD_LCTRL);
    key(SDL_KEYDOWN, SDLK_F4, KMOD_LALT);
    key(SDL_KEYDOWN, SDLK_RETURN, KMOD_RALT);
    key(SDL_KEYUP, SDLK_UP, 0);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, "\xC3\xA9", sizeof t.text.text);
    SDL_PushEvent(&t);
    auto m = Poll();
    std::vector<WMsg> want = {
        {WM_KEYDOWN, VK_RETURN, 0}, {WM_CHAR, 13, 0},
        {WM_KEYDOWN, 'A', 0},       {WM_CHAR, 1, 0},
        {WM_SYSKEYDOWN, 0x73, 0},   {WM_SYSKEYDOWN, VK_RETURN, 0},
        {WM_SYSCHAR, 13, 0},        {WM_KEYUP, VK_UP, 0},
        {WM_CHAR, 0xC3, 0},         {WM_CHAR, 0xA9, 0},
    };
    ASSERT_EQ(m.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(m[i].msg, want[i].msg) << i;
        EXPECT_EQ(m[i].wParam, want[i].wParam) << i;
    }
    EXPECT_NE(m[4].lParam & KF_ALTDOWN_LPARAM, 0);
    EXPECT_EQ(m[0].lParam & KF_ALTDOWN_LPARAM, 0);
    EXPECT_NE(m[6].lParam & KF_ALTDOWN_LPARAM, 0);
    EXPECT_NE(m[7].lParam & (LPARAM(1) << 31), 0);  // key-up transition bit
}

// An Alt combination's character comes once, as WM_SYSCHAR, even where the
// system also types it (Alt+M would otherwise open the map and, typed, close it).
TEST_F(SdlMessages, AnAltCombinationIsNotTypedAgain) {
    auto text = [](const char* s) {
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        SDL_strlcpy(t.text.text, s, sizeof t.text.text);
        SDL_PushEvent(&t);
    };
    key(SDL_KEYDOWN, SDLK_m, KMOD_LALT);
    text("m");
    key(SDL_KEYUP, SDLK_m, KMOD_LALT);
    key(SDL_KEYDOWN, SDLK_m, 0);  // the plain key types as before
    text("m");
    key(SDL_KEYDOWN, SDLK_d, KMOD_LALT);
    text("x");  // another character (a keyboard's Alt layer) is typed
    auto m = Poll();
    std::vector<WMsg> want = {
        {WM_SYSKEYDOWN, 'M', 0}, {WM_SYSCHAR, 'm', 0},    {WM_SYSKEYUP, 'M', 0}, {WM_KEYDOWN, 'M', 0},
        {WM_CHAR, 'm', 0},       {WM_SYSKEYDOWN, 'D', 0}, {WM_SYSCHAR, 'd', 0},  {WM_CHAR, 'x', 0},
    };
    ASSERT_EQ(m.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(m[i].msg, want[i].msg) << i;
        EXPECT_EQ(m[i].wParam, want[i].wParam) << i;
    }
}

TEST_F(SdlMessages, QuitBecomesCloseAndPresentRuns) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
    auto m = Poll();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].msg, WM_CLOSE);
    std::vector<uint16_t> frame(800 * 600, 0xF800);
    backend->Present(frame.data(), 800, 800, 600);
    EXPECT_FALSE(backend->IsHeadless());
}

// A window manager focuses the window on the player's press and hands the press
// on: SDL (X11) drops a press that comes within moments of the focus unless told
// to keep it, and the player's first click on a button or row went nowhere.
TEST(SdlFocus, TheClickThatFocusesTheWindowIsKept) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "0");
    auto backend = WCreateSdlBackend();
    if (!backend) GTEST_SKIP() << "no SDL video";
    EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));
}

// The window's picture, as SDL's software renderer left it in the window's
// surface (the dummy driver's window is the only one).
std::vector<uint32_t> WindowPicture() {
    std::vector<uint32_t> out;
    for (uint32_t id = 1; id < 64; ++id) {
        SDL_Window* w = SDL_GetWindowFromID(id);
        SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
        if (!s || s->format->BytesPerPixel != 4) continue;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            out.insert(out.end(), row, row + s->w);
        }
        break;
    }
    return out;
}

// The drivers SDL may fall back on without a display draw where no player sees:
// the program refuses them (it ends and says so unless it runs headless).
TEST(SdlDrivers, DriversThatShowNothingAreNotTakenForADisplay) {
    EXPECT_FALSE(WSdlShowsWindows()) << "before the video started";
    int tried = 0;
    for (const char* unseen : {"dummy", "offscreen"}) {
        setenv("SDL_VIDEODRIVER", unseen, 1);
        auto backend = WCreateSdlBackend();
        if (!backend) continue;  // not built into this SDL
        ++tried;
        EXPECT_FALSE(WSdlShowsWindows()) << unseen;
        backend.reset();
        EXPECT_FALSE(WSdlShowsWindows()) << "after the video of " << unseen << " ended";
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (tried == 0) GTEST_SKIP() << "no SDL video";
}

// A frame handed over in parts leaves the window as the whole frame does, at
// the window's size and twice it (each part scaled where the area lies); the
// window read back shows the frame presented, and a part left out of the
// present shows in it.
TEST(SdlPresent, AFrameInPartsShowsAsTheWholeFrame) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        auto backend = WCreateSdlBackend();
        if (!backend) GTEST_SKIP() << "no SDL video";
        if (!backend->OpenWindow("test", 800 * scale + 6, 600 * scale + 4)) GTEST_SKIP() << "no window";
        std::vector<uint16_t> before(800 * 600), after;
        for (size_t i = 0; i < before.size(); ++i) before[i] = uint16_t(i * 2654435761u >> 16);
        after = before;
        const WArea parts[] = {{0, 0, 5, 3}, {300, 200, 48, 96}, {790, 592, 10, 8}};
        for (const WArea& a : parts)
            for (int y = a.y; y < a.y + a.h; ++y)
                for (int x = a.x; x < a.x + a.w; ++x) after[size_t(y) * 800 + size_t(x)] = uint16_t(0xF800 | x);
        backend->Present(before.data(), 800, 800, 600);
        const std::vector<uint32_t> shown_before = WindowPicture();
        if (shown_before.empty()) GTEST_SKIP() << "no window surface";
        backend->PresentParts(after.data(), 800, 800, 600, parts, 3);
        const std::vector<uint32_t> in_parts = WindowPicture();
        std::vector<uint16_t> read(800 * 600);
        ASSERT_TRUE(backend->ReadShown(read.data(), 800, 800, 600)) << "the window is not read back";
        EXPECT_TRUE(read == after) << "the window read back after the parts";
        backend->Present(after.data(), 800, 800, 600);
        const std::vector<uint32_t> whole = WindowPicture();
        EXPECT_NE(shown_before, whole) << "scale " << scale;
        EXPECT_TRUE(in_parts == whole) << "scale " << scale << ": the parts left another picture";

        backend->Present(before.data(), 800, 800, 600);
        backend->PresentParts(after.data(), 800, 800, 600, parts, 2);  // the last part left out
        ASSERT_TRUE(backend->ReadShown(read.data(), 800, 800, 600));
        EXPECT_FALSE(read == after) << "a part left out of the present does not show";
        EXPECT_EQ(read[size_t(592) * 800 + 790], before[size_t(592) * 800 + 790]);
    }
}

}  // namespace

// What the back end hands the window system: these take the place of SDL's
// own for the program's calls (SDL's calls among its own functions do not come
// here) and pass each call on.
namespace shown {
int presents = 0;               // the renderer's presents: the whole window each
std::vector<SDL_Rect> updates;  // the rectangles of the window updated alone
}  // namespace shown

extern "C" {
void SDL_RenderPresent(SDL_Renderer* renderer) {
    ++shown::presents;
    static const auto real = reinterpret_cast<void (*)(SDL_Renderer*)>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    real(renderer);
}
int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int n) {
    shown::updates.insert(shown::updates.end(), rects, rects + std::max(n, 0));
    static const auto real =
        reinterpret_cast<int (*)(SDL_Window*, const SDL_Rect*, int)>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
    return real(window, rects, n);
}
}

namespace {

// A frame handed over in parts updates those parts of the window (where the
// area lies, at its scale), never the whole window: on X11 the whole window
// is 1.9 MB through shared memory and a round trip each frame.
TEST(SdlPresent, AFrameInPartsUpdatesOnlyThosePartsOfTheWindow) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        auto backend = WCreateSdlBackend();
        if (!backend) GTEST_SKIP() << "no SDL video";
        if (!backend->OpenWindow("test", 800 * scale + 6, 600 * scale + 4)) GTEST_SKIP() << "no window";
        std::vector<uint16_t> frame(800 * 600, 0x1234);
        backend->Present(frame.data(), 800, 800, 600);
        if (WindowPicture().empty()) GTEST_SKIP() << "no window surface";
        const WArea parts[] = {{0, 0, 5, 3}, {300, 200, 48, 96}, {790, 592, 10, 8}};
        for (const WArea& a : parts) frame[size_t(a.y) * 800 + size_t(a.x)] = 0xF800;
        shown::presents = 0;
        shown::updates.clear();
        backend->PresentParts(frame.data(), 800, 800, 600, parts, 3);
        EXPECT_EQ(shown::presents, 0) << "the whole window was presented";
        ASSERT_EQ(shown::updates.size(), std::size(parts));
        for (size_t i = 0; i < std::size(parts); ++i) {
            const SDL_Rect& r = shown::updates[i];
            EXPECT_EQ(r.x, 3 + parts[i].x * scale);
            EXPECT_EQ(r.y, 2 + parts[i].y * scale);
            EXPECT_EQ(r.w, parts[i].w * scale);
            EXPECT_EQ(r.h, parts[i].h * scale);
        }
    }
}

}  // namespace

namespace {

// The display going away runs the program's hook (it writes the settings) only
// while the back end lives: the video's end in the program's last destructors,
// the objects the hook writes with gone by then, runs none (a session ending
// took the display with it there, and the log line went to a file named with
// what a freed path held).
TEST(SdlDisplayLost, TheHookRunsOnlyWhileTheBackEndLives) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!WCreateSdlBackend()) GTEST_SKIP() << "no SDL video";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        bool backend_gone;
        const char* output;  // what the child writes on its error output
    };
    const Case cases[] = {
        {"the back end alive", false, "^hook ran\nengine: the connection to the display was lost"},
        {"the back end gone", true, "^engine: the connection to the display was lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                std::unique_ptr<WBackend> backend = WCreateSdlBackend();
                WSetDisplayLostHook(+[] {
                    static const char kText[] = "hook ran\n";
                    [[maybe_unused]] ssize_t w = write(2, kText, sizeof kText - 1);
                });
                if (c.backend_gone) backend.reset();
                WSdlEndForLostDisplay();
            },
            ::testing::ExitedWithCode(kDisplayLostExitCode), c.output);
    }
}

// Where the game area goes: the largest whole factor, centred, in what the
// window really is. Without a window manager a full-screen request grows the
// renderer's output to the screen while the window keeps its size: the area
// goes whole into the window, not centred on a screen that is not shown.
TEST(SdlPlacement, TheAreaGoesWholeAndCentredIntoTheWindowAsItIs) {
    struct Case {
        const char* name;
        int out_w, out_h, real_w, real_h;
        WAreaPlacement expected;
    };
    const Case cases[] = {
        {"the window's own size", 800, 600, 800, 600, {0, 0, 800, 600}},
        {"full screen", 1024, 768, 1024, 768, {112, 84, 800, 600}},
        {"twice the area", 1700, 1250, 1700, 1250, {50, 25, 1600, 1200}},
        {"the real size unknown", 1024, 768, 0, 0, {112, 84, 800, 600}},
        {"output grown, the window not", 1024, 768, 800, 600, {0, 0, 800, 600}},
        {"the window grown, the output not yet", 800, 600, 1024, 768, {0, 0, 800, 600}},
        {"smaller than the area: its shape kept", 640, 600, 640, 600, {0, 60, 640, 480}},
        {"nothing to draw into", 0, 0, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WPlaceGameArea(c.out_w, c.out_h, c.real_w, c.real_h, 800, 600), c.expected);
    }
}

}  // namespace
