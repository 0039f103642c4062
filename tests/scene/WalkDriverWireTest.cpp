// The walk driver against the test server: a clicked path goes over the
// encrypted link as timed "go" lines in chunks.
#include <gtest/gtest.h>

#include <string>

#include "MotionFixtures.h"
#include "TestServer.h"
#include "net/NetLink.h"

using namespace motion_test;

namespace {

constexpr int kWait = 5000;

class WalkDriverWireTest : public MotionFixture {
protected:
    void SetUp() override {
        MotionFixture::SetUp();
        MakeGameObjects();
        ASSERT_TRUE(server.Listen());
    }
    void TearDown() override {
        server.CloseClient();
        MotionFixture::TearDown();
    }
    TestServer server;
};

TEST_F(WalkDriverWireTest, HeroWalksAPathAndTheServerReceivesItsLines) {
    g_net->Connect(server.Address().c_str());
    ASSERT_TRUE(server.Accept(kWait));
    ASSERT_TRUE(server.Handshake(1));
    server.StartReader();
    for (int i = 0; i < 250 && g_net->State() != HandshakeKeyed; ++i) Sleep(20);
    ASSERT_EQ(g_net->State(), HandshakeKeyed);

    Person& hero = *g_hero;
    hero.id = 1;
    hero.iFlag = 1;
    hero.PlaceAt(30, 30);
    g_walkDriver.StartAutoWalk("33333");
    std::vector<std::string> prefixes;
    for (int i = 0; i < 3; ++i) {
        prefixes.push_back("go " + std::to_string(hero.end_x) + "," + std::to_string(hero.end_y) + " ");
        hero.DriveHero(nullptr);
        hero.begin = hero.end;  // the steps were walked
        g_now += 501;
    }
    ASSERT_TRUE(server.WaitLines(3, kWait));
    const std::vector<std::string> lines = server.Lines();
    ASSERT_EQ(lines.size(), 3u);
    const char* digits[] = {"33 ", "33 ", "3 "};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i]);
        // The line, then the server time and CR LF.
        EXPECT_EQ(lines[i].rfind(prefixes[i] + digits[i], 0), 0u);
        EXPECT_EQ(lines[i].substr(lines[i].size() - 2), "\r\n");
    }
}

}  // namespace
