// The client's own start-up on a copy of the demo data, headless on the fake
// clock, with a scripted server (tools/lib/TestServer) on loopback listed in
// its server list: the fixture of the tables that play one server's misdeed or
// one session's end per row. The plain rows log in over a link without a
// cipher, so the settings carry the player's consent to that.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "DemoTexts.h"
#include "ScriptedRecords.h"
#include "TestServer.h"
#include "app/MainApp.h"
#include "app/Startup.h"
#include "engine/WApplication.h"
#include "engine/WBackend.h"
#include "engine/WEngine.h"
#include "engine/WTypes.h"
#include "net/NetLink.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "scene/ScreenShell.h"
#include "support/DemoSet.h"
#include "support/FakeClock.h"
#include "support/GlobalsFixture.h"
#include "ui/NoticeBanner.h"

class ScriptedClientFixture : public GlobalsFixture {
public:
    // How long the server's side waits for one step of the client.
    static constexpr int kWaitMs = 20000;

    // The server's plain greeting, once the client took it as one (false when
    // it did not in time); the server then reads the client's lines.
    static bool PlainGreeting(TestServer& s) {
        if (!s.SendGreeting(0)) return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (g_net->State() != HandshakePlain) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        s.StartReader();
        return true;
    }
    // The plain greeting, then the session greeting and the login line it brings.
    static bool PlainLogin(TestServer& s) {
        return PlainGreeting(s) && s.SendRecords(scripted::SessionGreeting()) && s.WaitLines(1, kWaitMs) &&
               s.TakeLines()[0].rfind("LOGIN ", 0) == 0;
    }

protected:
    // `server_name`: the scripted server's line in the server list.
    // `settings`: changes the demo's settings (vd.ini, without its recent
    // servers) so that the player may log in over a plain link.
    template <class Settings>
    void StartClientWith(const char* server_name, Settings&& settings) {
        namespace fs = std::filesystem;
        GlobalsFixture::SetUp();
        ASSERT_TRUE(fs::exists(kDemoDir + "/menu/share.dat")) << "the demo data is missing: build the 'demo' target";
        fs::copy(kDemoDir, dir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ASSERT_TRUE(server_.Listen());
        WriteFile("server.lst", "[Demo]\r\n127.0.0.1\r\n" + std::string(server_name) + " 127.0.0.1 " +
                                    std::to_string(server_.Port()) + " 0 1\r\n[END]\r\n");
        std::string ini = demo_text::WithoutRecentServers(ReadFile("vd.ini"));
        ASSERT_NO_FATAL_FAILURE(settings(ini));
        WriteFile("vd.ini", ini);
        WEngine_SetHeadless(true);
        SetMessageBoxHeadless(true);
        WResetBackend();
        InstallFakeClock(100000);
        SRand(7);
        int exitCode = 0;
        ASSERT_TRUE(StartClient(nullptr, "", &exitCode)) << "the start-up ended with " << exitCode;
        started_ = true;
        ASSERT_TRUE(g_app->AfterCreate());
    }
    // A plain link carries the login (the player's consent), and the
    // agreement was read on an earlier run.
    void StartReturningPlayer(const char* server_name) {
        StartClientWith(server_name, [](std::string& ini) {
            const size_t first = ini.find("FirstLogin=1");
            ASSERT_NE(first, std::string::npos);
            ini.replace(first, 12, "FirstLogin=0\r\nAllowPlainPassword=1");
        });
    }
    void TearDown() override {
        if (g_net) g_net->Close();
        server_.CloseClient();
        if (started_) EndClient();
        RemoveFakeClock();
        GlobalsFixture::TearDown();
        WResetBackend();
    }

    // One frame of the main loop on the fake clock (a table may watch its frames).
    virtual void Frame() {
        g_app->Idle();
        g_fakeNow += 1000 / WApplication::kFrameRate;
    }
    // A key as the window delivers it, then a frame.
    void Key(int vkey, int ch) {
        g_app->SendMessage(WM_KEYDOWN, WPARAM(vkey), 1);
        if (ch) g_app->SendMessage(WM_CHAR, WPARAM(ch), 1);
        g_app->SendMessage(WM_KEYUP, WPARAM(vkey), LPARAM(0xC0000001u));
        Frame();
    }
    // Typed text: each character as its key (letters by their upper-case code).
    void Type(const std::string& text) {
        for (char c : text) Key((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : uint8_t(c), uint8_t(c));
    }

    // The notice banner the screens before the world and the world share.
    static NoticeBanner* Banner() { return g_screenShell ? g_screenShell->notice_banner.get() : nullptr; }

    TestServer server_;
    bool started_ = false;
};
