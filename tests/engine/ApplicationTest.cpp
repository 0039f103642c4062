#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/WApplication.h"
#include "engine/WBackend.h"
#include "engine/WCanvas.h"
#include "engine/WEngine.h"
#include "engine/WObject.h"
#include "engine/WScreenshot.h"
#include "platform/Clock.h"
#include "support/FakeClock.h"

namespace {

class TestApp : public WApplication {
public:
    static const WMessageMap messageEntries;
    const WMessageMap* GetMessageEntries() const override { return &messageEntries; }

    std::vector<std::string> log;
    int close_result = 0;
    uint64_t quit_at_idle = 0;
    int idles = 0;

    bool AfterCreate() override {
        log.push_back("after");
        return true;
    }
    void BeforeExit() override { log.push_back("exit"); }
    void Idle() override {
        ++idles;
        log.push_back("idle");
        if (quit_at_idle && uint64_t(idles) == quit_at_idle) PostQuitMessage(3);
    }

    int OnClose(WPARAM, LPARAM) {
        log.push_back("close");
        return close_result;
    }
    int OnKeyDown(WPARAM w, LPARAM) {
        log.push_back("key " + std::to_string(w));
        return 1;
    }
    int OnBase(WPARAM, LPARAM) {
        log.push_back("base");
        return 7;
    }
};

// A base map below the test map, as a derived application chains its own.
const WMessageEntry kBaseEntries[] = {
    {WM_KEYDOWN, WHandler(&TestApp::OnBase)},
    {WM_PAINT, WHandler(&TestApp::OnBase)},
    {0, nullptr},
};
const WMessageMap kBaseMap = {&WApplication::messageEntries, kBaseEntries};
const WMessageEntry kEntries[] = {
    {WM_CLOSE, WHandler(&TestApp::OnClose)},
    {WM_KEYDOWN, WHandler(&TestApp::OnKeyDown)},
    {0, nullptr},
};
const WMessageMap TestApp::messageEntries = {&kBaseMap, kEntries};

class Application : public ::testing::Test {
protected:
    void SetUp() override {
        WEngine_SetHeadless(true);
        WResetBackend();
    }
    void TearDown() override {
        SetClockSource(nullptr);
        WApplication::SetSleepFunction(nullptr);
        WResetBackend();
    }
};

TEST_F(Application, MessageMapDispatchesThroughTheChain) {
    TestApp app;
    EXPECT_EQ(WGetApplication(), &app);
    EXPECT_EQ(app.SendMessage(WM_KEYDOWN, 65, 0), 1);   // derived entry wins
    EXPECT_EQ(app.SendMessage(WM_PAINT, 0, 0), 7);      // found in the base map
    EXPECT_EQ(app.SendMessage(WM_MOUSEMOVE, 0, 0), 0);  // nobody
    EXPECT_EQ(app.log, (std::vector<std::string>{"key 65", "base"}));
    EXPECT_FALSE(app.IsQuitting());
}

TEST_F(Application, CloseHandlerDecides) {
    TestApp app;
    app.close_result = -1;
    EXPECT_EQ(app.SendMessage(WM_CLOSE, 0, 0), -1);
    EXPECT_FALSE(app.IsQuitting());  // the window stays
    app.close_result = 0;
    EXPECT_EQ(app.SendMessage(WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(app.IsQuitting());  // default handling closes it
}

TEST_F(Application, HeadlessLoopRunsTheFrameLimit) {
    TestApp app;
    app.SetUnpaced(true);
    app.SetFrameLimit(5);
    EXPECT_EQ(app.Excute(), 0);
    EXPECT_EQ(app.idles, 5);
    EXPECT_EQ(app.FrameCount(), 5u);
    ASSERT_GE(app.log.size(), 2u);
    EXPECT_EQ(app.log.front(), "after");
    EXPECT_EQ(app.log.back(), "exit");
    EXPECT_FALSE(app.MainWindow().IsCreated());
}

TEST_F(Application, PostedMessagesArriveBeforeTheNextIdle) {
    TestApp app;
    app.SetUnpaced(true);
    app.SetFrameLimit(3);
    app.PostMessage(WM_KEYDOWN, 13, 0);
    app.Excute();
    EXPECT_EQ(app.log, (std::vector<std::string>{"after", "key 13", "idle", "idle", "idle", "exit"}));
}

TEST_F(Application, PostedCloseEndsTheLoop) {
    TestApp app;
    app.SetUnpaced(true);
    app.SetFrameLimit(100);
    app.close_result = 0;
    app.PostMessage(WM_CLOSE, 0, 0);
    app.Excute();
    EXPECT_EQ(app.idles, 0);
    EXPECT_EQ(app.log, (std::vector<std::string>{"after", "close", "exit"}));
}

TEST_F(Application, QuitMessageEndsAfterTheFrame) {
    TestApp app;
    app.SetUnpaced(true);
    app.SetFrameLimit(100);
    app.quit_at_idle = 4;
    EXPECT_EQ(app.Excute(), 3);
    EXPECT_EQ(app.idles, 4);
}

// SIGTERM or SIGINT during a frame ends the loop the way a quit does: the frame
// finishes, no further frame runs, BeforeExit runs, and the handlers found
// before the loop are back afterwards.
TEST_F(Application, StopSignalEndsTheLoopThroughTheQuitPath) {
    class SignalledApp : public TestApp {
    public:
        int sig = 0;
        void Idle() override {
            TestApp::Idle();
            if (idles == 2) std::raise(sig);
        }
    };
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        struct sigaction before {};
        sigaction(sig, nullptr, &before);
        SignalledApp app;
        app.sig = sig;
        app.SetUnpaced(true);
        app.SetFrameLimit(100);
        EXPECT_EQ(app.Excute(), 0);
        EXPECT_EQ(app.idles, 2);
        EXPECT_EQ(app.log, (std::vector<std::string>{"after", "idle", "idle", "exit"}));
        EXPECT_FALSE(app.MainWindow().IsCreated());
        struct sigaction after {};
        sigaction(sig, nullptr, &after);
        EXPECT_EQ(after.sa_handler, before.sa_handler);
    }
}

// Fake clock: Sleep advances it.

class PacedApp : public TestApp {
public:
    std::vector<uint32_t> times;
    uint32_t work = 0;  // ms each Idle takes
    void Idle() override {
        times.push_back(g_fakeNow);
        g_fakeNow += work;
    }
};

TEST_F(Application, LoopPacesThirtyFramesPerSecond) {
    struct Case {
        uint32_t start, work;
    } cases[] = {{1000, 0}, {1000, 20}, {0xFFFFFF00u, 5}};  // the last wraps the clock
    for (auto cs : cases) {
        g_fakeNow = cs.start;
        SetClockSource(&FakeClock);
        WApplication::SetSleepFunction(&FakeSleep);
        PacedApp app;
        app.work = cs.work;
        app.SetFrameLimit(31);
        app.Excute();
        ASSERT_EQ(app.times.size(), 31u);
        EXPECT_EQ(app.times.back() - app.times.front(), 1000u) << cs.work;
        for (size_t i = 1; i < app.times.size(); ++i) {
            uint32_t d = app.times[i] - app.times[i - 1];
            EXPECT_TRUE(d == 33 || d == 34) << d;
        }
    }
}

TEST(FramePacer, DueTimesAndCatchingUp) {
    WFramePacer p(30);
    p.Start(100);
    EXPECT_EQ(p.WaitTime(100), 0u);
    p.FrameDone(110);
    EXPECT_EQ(p.NextDue(), 133u);
    EXPECT_EQ(p.WaitTime(110), 23u);
    EXPECT_EQ(p.WaitTime(140), 0u);
    p.FrameDone(140);  // a little late: the next one stays on the grid
    EXPECT_EQ(p.NextDue(), 166u);
    p.FrameDone(2000);  // far behind: start again from now
    EXPECT_EQ(p.WaitTime(2000), 0u);
    p.FrameDone(2000);
    EXPECT_EQ(p.NextDue(), 2033u);
}

TEST_F(Application, PresentKeepsTheOriginRegionAndScreenshotWritesIt) {
    WCanvas c(992, 728);
    WBitmap red(10, 10);
    red.Clear(0xF800);
    c.SetPos(96, 64);
    c.Draw(red);
    c.Clear(0x001F);
    c.MoveTo(96, 64);
    c.SetPos(0, 0);
    c.Blit2DC(nullptr);
    std::vector<uint16_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(WGetLastFrame(frame, w, h));
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);
    EXPECT_EQ(frame[0], 0xF800);
    EXPECT_EQ(frame[10], 0x001F);

    c.MoveTo(0, 0);  // another whole frame: the next is made where the first one was
    c.Blit2DC(nullptr);
    ASSERT_TRUE(WGetLastFrame(frame, w, h));
    EXPECT_EQ(frame[0], 0x001F);
    EXPECT_EQ(frame[size_t(100)], 0x001F);
    c.MoveTo(900, 700);  // partly outside the canvas: black there
    c.Blit2DC(nullptr);
    ASSERT_TRUE(WGetLastFrame(frame, w, h));
    EXPECT_EQ(frame[0], 0x001F);
    EXPECT_EQ(frame[size_t(100)], 0);

    std::string path = std::string(VD_BINARY_DIR) + "/engine_shot_test.bmp";
    ASSERT_TRUE(WSaveScreenshot(path.c_str()));
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 54u + 800u * 3u * 600u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[28], 24);
    // bottom-up: the last row in the file is the top row; pixel (0,0) is blue
    size_t top_left = 54 + size_t(599) * 2400;
    EXPECT_EQ(bytes[top_left], 0xFF);      // blue
    EXPECT_EQ(bytes[top_left + 2], 0x00);  // red
    std::remove(path.c_str());

    EXPECT_FALSE(WSaveBmp(nullptr, frame.data(), 800, 800, 600));
    EXPECT_FALSE(WSaveBmp("/nonexistent-dir/x.bmp", frame.data(), 800, 800, 600));
}

TEST_F(Application, HeadlessCursorAndFullScreen) {
    TestApp app;
    WSetCursorPos(123, 45);
    EXPECT_EQ(app.CursorX(), 123);
    EXPECT_EQ(app.CursorY(), 45);
    WCanvas c(992, 728);
    WSurface s;
    EXPECT_TRUE(s.Create(app.GetMainWindow(), &c));
    EXPECT_TRUE(s.SetDisplay(800, 600));
    EXPECT_TRUE(s.IsActive());
    EXPECT_TRUE(WGetBackend().IsFullScreen());
    s.Blit2Screen(0, 0);
    s.Release();
    EXPECT_FALSE(WGetBackend().IsFullScreen());
    EXPECT_TRUE(WGetBackend().IsHeadless());
}

}  // namespace

// A window back end that counts the frames it is handed and can lose its
// picture (uncovered, resized) on demand.
class CountingBackend : public WBackend {
public:
    int* presents;
    bool* lost;
    CountingBackend(int* p, bool* l) : presents(p), lost(l) {}
    bool IsHeadless() const override { return false; }
    bool OpenWindow(const char*, int, int) override { return true; }
    void CloseWindow() override {}
    void SetTitle(const char*) override {}
    void Minimize() override {}
    bool SetFullScreen(bool) override { return false; }
    bool IsFullScreen() const override { return false; }
    void Present(const uint16_t*, int, int, int) override { ++*presents; }
    bool TakeRepaint() override { return std::exchange(*lost, false); }
    void PollMessages(std::vector<WMsg>&) override {}
    void GetCursorPos(int& x, int& y) const override { x = y = 0; }
    void SetCursorPos(int, int) override {}
};

TEST_F(Application, AFrameEqualToTheShownOneIsPresentedOnlyWhenTheWindowLostItsPicture) {
    int presents = 0;
    bool lost = false;
    WEngine_SetHeadless(false);
    WSetWindowBackendFactory([&] { return std::make_unique<CountingBackend>(&presents, &lost); });
    WResetBackend();
    WCanvas c(800, 600);
    struct Step {
        uint16_t colour;
        bool lose;
        int presented;  // presents so far after the step
        uint16_t shown;
    };
    const Step steps[] = {
        {0x001F, false, 1, 0x001F},  // the first frame
        {0x001F, false, 1, 0x001F},  // the same frame again: nothing handed over
        {0x07E0, false, 2, 0x07E0},  // a changed frame
        {0x07E0, true, 3, 0x07E0},   // the same frame, but the window was uncovered
        {0x07E0, false, 3, 0x07E0},
    };
    for (const Step& s : steps) {
        lost = s.lose;
        c.Clear(s.colour);
        c.Blit2DC(nullptr);
        EXPECT_EQ(presents, s.presented) << "colour " << s.colour << (s.lose ? " after a lost picture" : "");
        std::vector<uint16_t> frame;
        int w = 0, h = 0;
        ASSERT_TRUE(WGetLastFrame(frame, w, h));
        EXPECT_EQ(frame[size_t(w) * h - 1], s.shown);  // the screenshot keeps the frame on screen
    }
    WSetWindowBackendFactory(nullptr);
    WEngine_SetHeadless(true);
}

// A window that keeps what it shows, as the window's own surface does: a whole
// frame is copied in, a frame in parts only where the parts lie.
class KeepingBackend : public CountingBackend {
public:
    std::vector<uint16_t> screen = std::vector<uint16_t>(size_t(kGameAreaW) * kGameAreaH, 0x1234);
    std::vector<WArea> parts;  // of the last present; empty when it was whole
    KeepingBackend(int* p, bool* l) : CountingBackend(p, l) {}
    void Present(const uint16_t* pixels, int pitch, int w, int h) override {
        CountingBackend::Present(pixels, pitch, w, h);
        parts.clear();
        for (int y = 0; y < h; ++y) std::copy_n(pixels + size_t(y) * size_t(pitch), w, screen.data() + size_t(y) * w);
    }
    void PresentParts(const uint16_t* pixels, int pitch, int w, int, const WArea* p, int count) override {
        ++*presents;
        parts.assign(p, p + count);
        for (const WArea& a : parts) {
            ASSERT_TRUE(a.x >= 0 && a.y >= 0 && a.w > 0 && a.h > 0 && a.x + a.w <= w && a.y + a.h <= kGameAreaH);
            for (int y = a.y; y < a.y + a.h; ++y)
                std::copy_n(pixels + size_t(y) * size_t(pitch) + size_t(a.x), a.w,
                            screen.data() + size_t(y) * size_t(w) + size_t(a.x));
        }
    }
};

// A frame that changed in places is handed over as the rectangles that changed;
// a window drawing only those shows the frame as drawn whole.
TEST_F(Application, AFrameThatChangedInPlacesIsPresentedAsTheRectanglesThatChanged) {
    int presents = 0;
    bool lost = false;
    KeepingBackend* backend = nullptr;
    WEngine_SetHeadless(false);
    WSetWindowBackendFactory([&] {
        auto b = std::make_unique<KeepingBackend>(&presents, &lost);
        backend = b.get();
        return b;
    });
    WResetBackend();
    WGetBackend();
    WCanvas c(992, 728);
    struct Square {
        int x, y, w, h;  // in the game area
    };
    struct Step {
        const char* what;
        std::vector<Square> squares;
        int origin_x, origin_y;
        bool lose;
        int presented;             // presents so far after the step
        std::vector<WArea> parts;  // handed over; none: not checked
        bool whole = false;        // handed over whole
    };
    const Step steps[] = {
        {"the first frame", {{100, 200, 10, 10}}, 96, 64, false, 1, {}, true},
        {"the same frame", {{100, 200, 10, 10}}, 96, 64, false, 1, {}},
        {"a square moved by a pixel", {{101, 200, 10, 10}}, 96, 64, false, 2, {{100, 200, 11, 10}}},
        {"a square at the top, one at the bottom",
         {{101, 200, 10, 10}, {0, 0, 4, 3}, {790, 590, 10, 10}},
         96,
         64,
         false,
         3,
         {{0, 0, 4, 3}, {790, 590, 10, 10}}},
        {"two squares on one band's rows",
         {{101, 200, 10, 10}, {700, 204, 5, 2}},
         96,
         64,
         false,
         4,
         {{0, 0, 4, 3}, {700, 204, 5, 2}, {790, 590, 10, 10}}},
        {"the canvas short of the area's right and bottom",
         {{101, 200, 10, 10}, {700, 204, 5, 2}},
         292,
         228,
         false,
         5,
         {}},
        {"the window lost its picture", {{101, 200, 10, 10}, {700, 204, 5, 2}}, 292, 228, true, 6, {}, true},
    };
    for (const Step& s : steps) {
        for (const Square& q : s.squares) {
            WBitmap red(q.w, q.h);
            red.Clear(0xF800);
            c.SetPos(s.origin_x + q.x, s.origin_y + q.y);
            c.Draw(red);
        }
        c.Clear(0x001F);
        c.MoveTo(s.origin_x, s.origin_y);
        lost = s.lose;
        c.Blit2DC(nullptr);
        ASSERT_NE(backend, nullptr);
        if (s.whole) {
            EXPECT_TRUE(backend->parts.empty()) << s.what << ": not handed over whole";
        }
        EXPECT_EQ(presents, s.presented) << s.what;
        std::vector<uint16_t> frame;
        int w = 0, h = 0;
        ASSERT_TRUE(WGetLastFrame(frame, w, h));
        EXPECT_TRUE(frame == backend->screen) << s.what << ": the window shows another picture";
        if (s.parts.empty()) continue;
        ASSERT_EQ(backend->parts.size(), s.parts.size()) << s.what;
        for (size_t i = 0; i < s.parts.size(); ++i) {
            const WArea &got = backend->parts[i], &want = s.parts[i];
            EXPECT_TRUE(got.x == want.x && got.y == want.y && got.w == want.w && got.h == want.h)
                << s.what << ": part " << i << " " << got.x << "," << got.y << " " << got.w << "x" << got.h;
        }
    }
    // the area the canvas left black
    std::vector<uint16_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(WGetLastFrame(frame, w, h));
    EXPECT_EQ(frame[size_t(599) * 800 + 799], 0);
    WSetWindowBackendFactory(nullptr);
    WEngine_SetHeadless(true);
}

// A window back end that takes in a frame's mouse messages at once, as a real
// one polls them: its cursor is where the last of them left it before the
// first is handled.
class HandBackend : public CountingBackend {
public:
    std::vector<std::vector<WMsg>> frames;  // what each poll takes in, in turn
    size_t next = 0;
    int x = 0, y = 0;
    HandBackend(int* p, bool* l) : CountingBackend(p, l) {}
    void PollMessages(std::vector<WMsg>& out) override {
        if (next >= frames.size()) return;
        for (const WMsg& m : frames[next]) {
            x = LParamX(m.lParam);
            y = LParamY(m.lParam);
            out.push_back(m);
        }
        ++next;
    }
    void GetCursorPos(int& cx, int& cy) const override {
        cx = x;
        cy = y;
    }
    void SetCursorPos(int cx, int cy) override {
        x = cx;
        y = cy;
    }
};

// Notes the cursor each mouse handler and each frame read.
class PointerApp : public WApplication {
public:
    static const WMessageMap messageEntries;
    const WMessageMap* GetMessageEntries() const override { return &messageEntries; }
    std::vector<std::string> seen;
    int Note(WPARAM, LPARAM l) {
        seen.push_back("message at " + Place(LParamX(l), LParamY(l)) + " reads " + Place(CursorX(), CursorY()));
        return 0;
    }
    void Idle() override { seen.push_back("frame reads " + Place(CursorX(), CursorY())); }
    static std::string Place(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
};
const WMessageEntry kPointerEntries[] = {
    {WM_MOUSEMOVE, WHandler(&PointerApp::Note)},  {WM_LBUTTONDOWN, WHandler(&PointerApp::Note)},
    {WM_LBUTTONUP, WHandler(&PointerApp::Note)},  {WM_RBUTTONDOWN, WHandler(&PointerApp::Note)},
    {WM_MOUSEWHEEL, WHandler(&PointerApp::Note)}, {0, nullptr},
};
const WMessageMap PointerApp::messageEntries = {&WApplication::messageEntries, kPointerEntries};

// A mouse handler reads the pointer where its own message puts it, never where
// a later message of the same frame does; the frame reads the last place.
TEST_F(Application, TheCursorIsWhereTheMessageBeingHandledPutsIt) {
    int presents = 0;
    bool lost = false;
    HandBackend* backend = nullptr;
    WEngine_SetHeadless(false);
    WSetWindowBackendFactory([&] {
        auto b = std::make_unique<HandBackend>(&presents, &lost);
        backend = b.get();
        return b;
    });
    WResetBackend();
    WGetBackend();
    ASSERT_NE(backend, nullptr);
    auto at = [](uint32_t msg, int x, int y) { return WMsg{msg, 0, MakeMouseLParam(x, y)}; };
    backend->frames = {
        {at(WM_MOUSEMOVE, 300, 200), at(WM_MOUSEMOVE, 400, 300)},
        {at(WM_MOUSEMOVE, 410, 305), at(WM_LBUTTONDOWN, 410, 305), at(WM_MOUSEMOVE, 430, 315)},
        {},
        {at(WM_MOUSEMOVE, 20, 300), at(WM_MOUSEMOVE, -15, 290), at(WM_LBUTTONUP, -15, 290)},
        {at(WM_MOUSEMOVE, 5, 280), at(WM_MOUSEWHEEL, 40, 270)},
    };
    PointerApp app;
    app.SetUnpaced(true);
    app.SetFrameLimit(backend->frames.size());
    app.Excute();
    const std::vector<std::string> expected = {
        "message at 300,200 reads 300,200",
        "message at 400,300 reads 400,300",
        "frame reads 400,300",
        "message at 410,305 reads 410,305",
        "message at 410,305 reads 410,305",
        "message at 430,315 reads 430,315",
        "frame reads 430,315",
        "frame reads 430,315",
        "message at 20,300 reads 20,300",
        "message at -15,290 reads -15,290",
        "message at -15,290 reads -15,290",
        "frame reads -15,290",
        "message at 5,280 reads 5,280",
        "message at 40,270 reads 40,270",
        "frame reads 40,270",
    };
    EXPECT_EQ(app.seen, expected);
    // The program moving the pointer: the back end's place until the next message.
    WSetCursorPos(123, 45);
    EXPECT_EQ(PointerApp::Place(app.CursorX(), app.CursorY()), "123,45");
    WSetWindowBackendFactory(nullptr);
    WEngine_SetHeadless(true);
}
