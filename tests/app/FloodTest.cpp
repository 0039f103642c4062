// A server that floods small records must not stall the frame loop: each frame
// takes a bounded share of the incoming work and the rest waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "TestServer.h"
#include "app/ClientObjects.h"
#include "app/MainApp.h"
#include "engine/WEngine.h"
#include "net/NetLink.h"
#include "platform/MessageBox.h"
#include "support/FrameTimeScale.h"
#include "support/GlobalsFixture.h"

namespace {

// Sanitized builds run several times slower (six at most here); the bound only
// has to tell a bounded frame from the seconds an unbounded drain took.
constexpr double kWorstFrameMs = 500.0 * std::min(FrameTimeScale(), 6.0);

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

class FloodTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        WEngine_SetHeadless(true);
        SetMessageBoxHeadless(true);
    }
};

TEST_F(FloodTest, FramesKeepTheirRateUnderAFloodOfSmallRecords) {
    TestServer server;
    ASSERT_TRUE(server.Listen());
    Objects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
    Objects().net.Make();
    g_net->Connect(server.Address().c_str());
    ASSERT_TRUE(server.Accept(5000));
    ASSERT_TRUE(server.SendGreeting(0));

    // A type the dispatcher drops: only the framing and the dispatch are timed.
    TestServer::Bytes batch;
    for (int i = 0; i < 4096; ++i) {
        TestServer::Bytes r = TestServer::ShortRecord(200, {1, 2, 3});
        batch.insert(batch.end(), r.begin(), r.end());
    }
    std::atomic<bool> stop{false};
    std::atomic<long> batches{0};
    std::thread flood([&] {
        while (!stop.load() && server.SendRaw(batch)) ++batches;
    });
    while (batches.load() < 4) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const long before = ResidentKiB();
    double worst_ms = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const auto t0 = std::chrono::steady_clock::now();
        g_app->Idle();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        worst_ms = std::max(worst_ms, ms);
    }
    const long after = ResidentKiB();
    // The link's end makes the server's sends fail, which ends the flood; the
    // server's client socket is closed only once its sending thread is gone.
    stop = true;
    g_net->Close();
    flood.join();
    server.CloseClient();

    // A generous bound: an unbounded drain took seconds per frame.
    EXPECT_LT(worst_ms, kWorstFrameMs);
    EXPECT_GT(batches.load(), 4);
    EXPECT_LT(after - before, 128 * 1024) << "resident memory grew by " << (after - before) << " KiB";
}

}  // namespace
