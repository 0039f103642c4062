// The set-up of the front-end tests that talk to a scripted server over a real
// local socket: the game object, the network link (no pause before a resync)
// and the server listening; the launch mode and ticket set as a launcher would.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "TestServer.h"
#include "app/ClientObjects.h"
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
