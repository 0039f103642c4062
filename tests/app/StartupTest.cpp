#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ClientObjects.h"
#include "app/MainApp.h"
#include "app/Startup.h"
#include "core/Config.h"
#include "engine/WEngine.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuSelPerson.h"
#include "net/NetLink.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/ProgramDir.h"
#include "platform/WritableDir.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"

namespace {

// A stored word list (every byte inverted) long enough to count as present.
std::string InvertedWordList() {
    std::string list;
    for (int i = 0; list.size() < 1200; ++i) list += "word" + std::to_string(i) + "\r\n";
    for (char& c : list) c = char(~static_cast<unsigned char>(c));
    return list;
}

// The demo's terms tell the player where his settings are kept as the client
// keeps them: vd.ini, in the program folder or (an installed game) in the
// user's folders named after the client, and no window places.
TEST(DemoTermsTest, TheySayWhereTheSettingsAreKept) {
    std::ifstream in(std::string(VD_SOURCE_DIR) + "/data/demo/art/licence.txt");
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    std::string terms = text.str();
    // The text wraps: one line, one blank between words.
    for (char& ch : terms)
        if (ch == '\n') ch = ' ';
    while (terms.find("  ") != std::string::npos) terms.erase(terms.find("  "), 1);
    EXPECT_NE(terms.find("vd.ini"), std::string::npos);
    EXPECT_NE(terms.find(std::string("~/.config/") + kUserFolderName), std::string::npos);
    EXPECT_NE(terms.find(std::string("~/.local/state/") + kUserFolderName), std::string::npos);
    EXPECT_EQ(terms.find("window places) are saved"), std::string::npos);
    EXPECT_EQ(terms.find("shortcut"), std::string::npos) << "the client saves no shortcut bars";
}

TEST(LaunchRuleTest, HandOffAndModes) {
    struct Case {
        std::string cmd;
        int noUpdate;
        bool goesOn;
        int mode;
        const char* token;
    } cases[] = {
        {"", 0, false, 0, ""},  // no ticket, updates on: the launcher runs
        {"", 1, true, 0, ""},   // NoUpdate: the client runs in mode 0
        {"x", 0, true, 0, ""},  // one to three characters are accepted
        {"xyz", 0, true, 0, ""},
        {"r123/N:account", 0, true, 1, "/N:account"},  // accepted by its first character
        {"xa23/V:name", 0, true, 1, "/V:name"},        // ... or its second
        {"xyn3", 0, true, 2, ""},                      // third character n, nothing after four
        {"ran3ticket", 0, true, 2, "ticket"},          // a plain ticket
        {"r123/X:abc", 0, true, 2, "/X:abc"},
        {"r123/N", 0, true, 2, "/N"},  // too short for a name field
        {"abcd", 0, false, 2, ""},     // none of r, a, n: the launcher runs
        {"Rxyz", 1, false, 2, ""},     // NoUpdate does not pass a long line
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PassesLauncherRule(c.cmd.c_str(), c.noUpdate), c.goesOn) << c.cmd;
        if (!c.goesOn) continue;
        char token[kLaunchTokenSize];
        EXPECT_EQ(LaunchModeOf(c.cmd.c_str(), token, sizeof token), c.mode) << c.cmd;
        EXPECT_STREQ(token, c.token) << c.cmd;
    }
    std::string longLine = "r" + std::string(255, 'x');  // 256 characters
    char token[kLaunchTokenSize] = "junk";
    EXPECT_TRUE(PassesLauncherRule(longLine.c_str(), 0));
    EXPECT_EQ(LaunchModeOf(longLine.c_str(), token, sizeof token), 0);
    EXPECT_STREQ(token, "");
    std::string edge = "r" + std::string(254, 'x');  // 255 characters: still a token
    EXPECT_EQ(LaunchModeOf(edge.c_str(), token, sizeof token), 2);
    EXPECT_EQ(std::string(token).size(), 251u);
}

// Launcher operations that record what the start-up asked for.
struct FakeLauncher {
    static inline bool list_ok = true;
    static inline bool running = false;
    static inline bool start_ok = true;
    static inline int terminated = 0;
    static inline std::vector<std::string> started;
    static void Install() {
        list_ok = true;
        running = false;
        start_ok = true;
        terminated = 0;
        started.clear();
        g_launcherOps.can_list_processes = [] { return list_ok; };
        g_launcherOps.launcher_running = [] { return running; };
        g_launcherOps.terminate_launcher = [] {
            ++terminated;
            return true;
        };
        g_launcherOps.start_launcher = [](const char* cmd) {
            started.push_back(cmd);
            return start_ok;
        };
    }
};

class StartupTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        WEngine_SetHeadless(true);
        SetMessageBoxHeadless(true);
        saved_ops_ = g_launcherOps;
        FakeLauncher::Install();
        g_runOptions.frames = 2;
        g_runOptions.unpaced = true;
    }
    void TearDown() override {
        g_launcherOps = saved_ops_;
        GlobalsFixture::TearDown();
    }
    // The files a start needs: settings, texts, the word list and the quit picture.
    void WriteDataSet(const std::string& ini = "[LOGIN]\nWriteLog=1\nNoUpdate=1\n") {
        WriteFile("vd.ini", ini);
        WriteFile("menu/vl.dat", "VLfirst\r\nsecond\r\n");
        WriteFile("menu/share/newmap.txt", InvertedWordList());
        WriteFile("menu/quit/back.tcb", "TCB ");
    }
    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        std::string log = WithoutMissingDataLines(ReadFile("log.txt")), line;
        for (char c : log) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return lines;
    }

    LauncherOps saved_ops_;
};

TEST_F(StartupTest, LogsTheStartInOrderAndShutsDown) {
    WriteDataSet();
    WriteFile("log.txt", "old run\n");
    WriteFile("opendat.txt", "old");
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    const std::vector<std::string> expected = {
        "program start !",
        "start scan process",
        "end scan process",
        "check version",
        "check update for play.exe",
        "read ini setting",
        "new main object",
        "new 4 window",
        "CreateMainWindow succeed !",
        "Execute",
        "in Idle",
        "menuserver draw",
        "in Idle",
        "menuserver draw",
    };
    EXPECT_EQ(LogLines(), expected);
    EXPECT_FALSE(Exists("opendat.txt"));
    EXPECT_TRUE(Exists("txt"));
    EXPECT_NE(ReadFile("vd.ini").find("ACP=0"), std::string::npos);
    EXPECT_TRUE(FakeLauncher::started.empty());
    // Everything is freed again.
    EXPECT_EQ(g_app, nullptr);
    EXPECT_EQ(g_net, nullptr);
    EXPECT_EQ(g_game, nullptr);
    EXPECT_EQ(g_netBusy.load(), 0);
}

TEST_F(StartupTest, CheckObjWritesTheSceneryCheckFile) {
    WriteDataSet("[LOGIN]\nNoUpdate=1\nCheckObj=1\n");
    WriteFile("object/keep.txt", "");
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    // One record of four numbers for each of 256 x 64 pictures.
    EXPECT_EQ(ReadFile("object/checkobject.dat").size(), 256u * 64u * 16u);
}

TEST_F(StartupTest, ASecondClientInTheFolderIsToldAndStillStarts) {
    WriteDataSet();
    // Another client holds the folder's lock.
    const int other = open(ProgramFile(kInstanceLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("another client is already running"), std::string::npos);
    close(other);
    // Alone in the folder: no word, and the lock is free again after the end.
    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("another client"), std::string::npos);
    const int after = open(ProgramFile(kInstanceLockFile).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(after, 0);
    EXPECT_EQ(flock(after, LOCK_EX | LOCK_NB), 0);
    close(after);
}

TEST_F(StartupTest, MissingFilesGiveMessagesNotCrashes) {
    // No texts, no quit picture: the start goes on.
    WriteFile("vd.ini", "[LOGIN]\nWriteLog=1\nNoUpdate=1\n");
    WriteFile("menu/share/newmap.txt", InvertedWordList());
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 13u);
    EXPECT_EQ(lines.back(), "menuserver draw");

    // No word list: the loop ends before the first frame.
    ResetClientGlobals();
    WriteDataSet();
    WriteFile("menu/share/newmap.txt", "");
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 1);  // a failed start
    lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Execute");
    EXPECT_EQ(g_app, nullptr);

    // No ini file at all: defaults, so an empty command line hands over.
    ResetClientGlobals();
    std::remove((dir() + "/vd.ini").c_str());
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 1);
    ASSERT_EQ(FakeLauncher::started.size(), 1u);
}

TEST_F(StartupTest, HandOffToTheLauncher) {
    WriteDataSet("[LOGIN]\nWriteLog=1\n");
    EXPECT_EQ(WinMain(nullptr, nullptr, "abcd1234", 1), 1);
    ASSERT_EQ(FakeLauncher::started.size(), 1u);
    EXPECT_EQ(FakeLauncher::started[0], "abcd1234");
    std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "run play.exe and execute vd.exe !");
    EXPECT_EQ(g_app, nullptr);

    // The launcher does not start: a message, and the failure is logged.
    ResetClientGlobals();
    FakeLauncher::start_ok = false;
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 1);
    lines = LogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "execute play.exe error !");
}

TEST_F(StartupTest, LauncherSelfUpdate) {
    WriteDataSet();
    WriteFile("play.tmp", std::string(200000, 'u'));
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    EXPECT_FALSE(Exists("play.tmp"));
    EXPECT_EQ(ReadFile("play.exe"), std::string(200000, 'u'));
    std::vector<std::string> lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "update play.exe succeed"), lines.end());

    // A running launcher is ended and the client asks to be started again.
    ResetClientGlobals();
    WriteFile("play.tmp", "new");
    FakeLauncher::running = true;
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    EXPECT_EQ(FakeLauncher::terminated, 1);
    EXPECT_TRUE(Exists("play.tmp"));
    EXPECT_EQ(g_app, nullptr);

    // The process list cannot be read.
    ResetClientGlobals();
    FakeLauncher::running = false;
    FakeLauncher::list_ok = false;
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), -1);
}

TEST_F(StartupTest, LauncherSelfUpdateKeepsTheModeAndRefusesLinks) {
    WriteFile("play.exe", "old");
    ASSERT_EQ(chmod((dir() + "/play.exe").c_str(), 0700), 0);
    WriteFile("play.tmp", "new");
    ASSERT_TRUE(CopyLauncherUpdate());
    EXPECT_EQ(ReadFile("play.exe"), "new");
    struct stat st;
    ASSERT_EQ(stat((dir() + "/play.exe").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    // play.exe a link to a file elsewhere: neither written through nor changed.
    WriteFile("elsewhere/target", "target");
    ASSERT_EQ(chmod((dir() + "/elsewhere/target").c_str(), 0600), 0);
    RemoveFile((dir() + "/play.exe").c_str());
    ASSERT_EQ(symlink((dir() + "/elsewhere/target").c_str(), (dir() + "/play.exe").c_str()), 0);
    WriteFile("play.tmp", "new");
    EXPECT_FALSE(CopyLauncherUpdate());
    EXPECT_EQ(ReadFile("elsewhere/target"), "target");
    ASSERT_EQ(stat((dir() + "/elsewhere/target").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(Exists("play.tmp"));

    // play.tmp a link: its target is not taken as the update.
    RemoveFile((dir() + "/play.exe").c_str());
    RemoveFile((dir() + "/play.tmp").c_str());
    ASSERT_EQ(symlink((dir() + "/elsewhere/target").c_str(), (dir() + "/play.tmp").c_str()), 0);
    EXPECT_FALSE(CopyLauncherUpdate());
    EXPECT_FALSE(Exists("play.exe"));
}

// A broken data set or a screenshot that cannot be written ends the program with
// a failure status and a line that names what is wrong.
TEST_F(StartupTest, FailedStartsExitNonZeroAndNameTheCause) {
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        std::string screenshot;
        int status;
        const char* message;
    } cases[] = {
        {"whole data set", [] {}, "", 0, ""},
        {"no word list", [this] { RemoveFile((dir() + "/menu/share/newmap.txt").c_str()); }, "", 1,
         "menu/share.dat is missing"},
        {"short word list", [this] { WriteFile("menu/share/newmap.txt", "x"); }, "", 1,
         "menu/share/newmap.txt is missing or too short"},
        {"no settings file", [this] { RemoveFile((dir() + "/vd.ini").c_str()); }, "", 1, "vd.ini is missing"},
        // A pack of the start-up other than share.dat: one whose end was cut off
        // (no directory), one that is no archive at all.
        {"cut tile pack", [this] { WriteFile("surface/tile.dat", "PK\x03\x04" + std::string(60, '\x14')); }, "", 1,
         "surface/tile.dat is damaged"},
        {"damaged picture pack", [this] { WriteFile("menu/pic.dat", std::string(4096, '\x5a')); }, "", 1,
         "menu/pic.dat is damaged"},
        {"unwritable screenshot", [] {}, "/nonexistent-folder/shot.bmp", 1, "could not write the screenshot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetClientGlobals();
        WriteDataSet();
        c.breakIt();
        g_runOptions.frames = 1;
        g_runOptions.screenshot = c.screenshot;
        testing::internal::CaptureStderr();
        const int status = WinMain(nullptr, nullptr, "", 1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        for (const char* pack : {"/surface/tile.dat", "/menu/pic.dat"}) RemoveFile((dir() + pack).c_str());
    }
    g_runOptions.screenshot.clear();
}

// What a start that cannot go on says, in the data's language and once: the
// updater's line when the settings say nothing of updates (an empty vd.ini),
// a settings file too large to read, and an installed game without a home
// folder, which ends at once without writing at the root.
TEST_F(StartupTest, AStartThatCannotGoOnSaysWhyOnceAndInTheDataLanguage) {
    const std::string texts =
        "VLfirst\r\nsecond\r\n\n"
        "请下载自动更新程序%s至本游戏目录\tGet the updater from %s.\r\n";
    FakeLauncher::start_ok = false;
    {
        SCOPED_TRACE("an empty vd.ini");
        ResetClientGlobals();
        WriteDataSet("");
        WriteFile("menu/vl.dat", texts);
        testing::internal::CaptureStderr();
        EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("Get the updater from http://www.example.com/update/."), std::string::npos) << err;
    }
    {
        SCOPED_TRACE("a settings file too large to read");
        ResetClientGlobals();
        ForgetProfiles();
        WriteDataSet();
        WriteFile("vd.ini", "[LOGIN]\nNoUpdate=1\n" + std::string(kMaxProfileBytes, ';'));
        testing::internal::CaptureStderr();
        WinMain(nullptr, nullptr, "", 1);
        const std::string err = testing::internal::GetCapturedStderr();
        const size_t first = err.find("too large");
        ASSERT_NE(first, std::string::npos) << err;
        EXPECT_EQ(err.find("too large", first + 1), std::string::npos) << "told more than once:\n" << err;
    }
    {
        SCOPED_TRACE("an installed game without a home folder");
        ResetClientGlobals();
        ForgetProfiles();
        WriteDataSet();
        WriteFile(kInstalledMarker, "");
        std::vector<std::pair<std::string, std::string>> saved;
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_PICTURES_DIR"}) {
            if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
            unsetenv(name);
        }
        testing::internal::CaptureStderr();
        const int status = WinMain(nullptr, nullptr, "", 1);
        const std::string err = testing::internal::GetCapturedStderr();
        for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.find("HOME"), std::string::npos) << err;
        EXPECT_EQ(err.find("/vd.ini"), std::string::npos) << err;
        EXPECT_EQ(g_app, nullptr);
        RemoveFile((dir() + "/" + kInstalledMarker).c_str());
        UseProgramFolder();
    }
}

TEST_F(StartupTest, TicketBecomesTheLaunchToken) {
    WriteDataSet();
    g_runOptions.frames = 1;
    EXPECT_EQ(WinMain(nullptr, nullptr, "r123/N:player", 1), 0);
    EXPECT_STREQ(g_launchToken, "/N:player");
    EXPECT_TRUE(FakeLauncher::started.empty());
}

// Shutdown while the receive thread does not finish: the wait gives up after
// about two seconds, the link is stopped and freed, nothing is left running.
TEST_F(StartupTest, ShutdownWithAStuckReceiveThread) {
    g_gmMode = 1;
    Objects().net.Make();
    std::atomic<bool> release{false};
    g_netBusy.fetch_add(1);  // a thread that never lowers the counter by itself
    std::thread stuck([&] {
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        g_netBusy.fetch_sub(1);
    });
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(ShutdownNetLink());
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    release.store(true);
    stuck.join();
    EXPECT_GE(ms, 2000);
    EXPECT_LT(ms, 4000);
    EXPECT_EQ(g_net, nullptr);
    EXPECT_EQ(ReadFile("_Free.txt"), "net while\n");
    EXPECT_EQ(g_netBusy.load(), 0);
}

TEST_F(StartupTest, ShutdownOfALiveConnection) {
    // A server that accepts and never speaks: the receive thread waits for its greeting.
    int server = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(server, 1), 0);
    socklen_t len = sizeof addr;
    getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len);

    Objects().net.Make();
    std::string target = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    g_net->Connect(target.c_str());
    int client = accept(server, nullptr, nullptr);
    EXPECT_GE(client, 0);
    EXPECT_NE(g_netBusy.load(), 0);
    g_net->stop.store(1);  // as the application's destructor does
    auto t0 = std::chrono::steady_clock::now();
    ShutdownNetLink();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(ms, 3000);
    EXPECT_EQ(g_net, nullptr);
    EXPECT_EQ(g_netBusy.load(), 0);
    if (client >= 0) close(client);
    close(server);
}

// The shutdown frees every front-end screen, also those made on demand: the
// character selection (by the first character list) and the agreement.
TEST_F(StartupTest, ShutdownFreesTheScreensMadeOnDemand) {
    Objects().menu_sel_person.Make(nullptr, 0, 0, 0, 0);
    Objects().menu_agreement.Make(nullptr, 0, 0, 0, 0);
    FreeGlobalObjects();
    EXPECT_EQ(g_menuSelPerson, nullptr);
    EXPECT_EQ(g_menuAgreement, nullptr);
}

TEST(DumpWriterTest, StampedName) {
    StampedDumpWriter w;
    std::string name = w.FileName();
    ASSERT_GT(name.size(), 4u);
    EXPECT_EQ(name.substr(name.size() - 4), ".dmp");
    EXPECT_EQ(DumpWriter().FileName(), "dumper.dmp");
}

}  // namespace
