// The set-up of the front-end tests that talk to a scripted server over a real
// local socket: the game object, the network link (no pause before a resync)
// and the server listening; the launch mode and ticket set as a launcher would;
// and a scripted server that the screens connect to themselves.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "TestServer.h"
#include "app/ClientObjects.h"
#include "core/Config.h"
#include "engine/WEngine.h"
#include "frontend/FrontEndHooks.h"
#include "net/NetLink.h"
#include "records/HandleServerMsg.h"
#include "support/GlobalsFixture.h"

class ScriptedServerTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        WEngine_SetHeadless(true);
        ASSERT_TRUE(server_.Listen());
        Objects().game.Make(nullptr, 0, 0, 800, 600);
        Objects().net.Make();
        g_net->resync_pause_ms = 0;
    }
    // The launch mode both the front end and the record handlers see, and the
    // launcher's ticket.
    void SetLaunch(int mode, const std::string& token) {
        token_ = token;
        g_frontEndHooks.launch_mode = [mode] { return mode; };
        g_frontEndHooks.launch_token = [this] { return token_.c_str(); };
        g_recordHooks.launch_mode = [mode] { return mode; };
    }

    TestServer server_;
    std::string token_;
};

namespace frontend_test {

// The login greeting (record 73: a 1, two bytes, the 32-byte login key and the
// server's time, `time_low` its low byte) sent by `server` after its
// handshake; the client takes every record up to it through the dispatcher.
inline void SendLoginGreeting(TestServer& server, const uint8_t* key, uint8_t b1 = 0, uint8_t b2 = 0,
                              uint8_t time_low = 0) {
    std::vector<uint8_t> payload(3 + 32 + 4, 0);
    payload[0] = 1;
    payload[1] = b1;
    payload[2] = b2;
    std::memcpy(payload.data() + 3, key, 32);
    payload[35] = time_low;
    ASSERT_TRUE(server.SendRecords(TestServer::ShortRecord(73, payload)));
    std::vector<uint8_t> buf(NetLink::kMaxRecord);
    for (int tries = 0; tries < 50; ++tries) {
        g_net->WaitIncoming(200);
        const int n = g_net->Receive(buf.data());
        if (n <= 0) continue;
        const bool greeting = n > 2 && buf[1] == 73;
        HandleServerMsg(buf.data(), buf.size());
        if (greeting) return;
    }
    FAIL() << "no greeting";
}

// The lines the server took, once it has `count` of them (or its wait ended).
inline std::vector<std::string> LinesSent(TestServer& server, size_t count, int wait_ms = 5000) {
    EXPECT_TRUE(server.WaitLines(count, wait_ms));
    return server.Lines();
}

// A connection to the scripted server that the screens open themselves: the
// chosen server is the test server, and Greet plays its greeting (with the
// login key) to the client, which answers with the screen's login line.
class ScriptedServer {
public:
    static constexpr int kWait = 5000;

    bool Start() {
        if (!server.Listen()) return false;
        const std::string address = server.Address();
        const size_t colon = address.rfind(':');
        std::snprintf(g_serverHost, sizeof g_serverHost, "%s", address.substr(0, colon).c_str());
        g_serverPort = std::atoi(address.substr(colon + 1).c_str());
        return true;
    }
    // After the screen connected: the key exchange and the greeting; the client
    // takes every record up to it.
    void Greet() {
        ASSERT_TRUE(server.Accept(kWait));
        ASSERT_TRUE(server.Handshake(1));
        server.StartReader();
        uint8_t key[32];
        for (size_t i = 0; i < 32; ++i) key[i] = uint8_t(0xA0 + i);
        SendLoginGreeting(server, key);
    }
    std::vector<std::string> Lines(size_t count) { return LinesSent(server, count); }

    TestServer server;
};

// Launch mode 2 with a token: the login lines carry no password.
inline void UseLauncherToken(const char* token) {
    g_frontEndHooks.launch_mode = [] { return 2; };
    g_frontEndHooks.launch_token = [token] { return token; };
    g_recordHooks.launch_mode = [] { return 2; };
}

}  // namespace frontend_test
