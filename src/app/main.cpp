// vdclient [--headless] [--frames N] [--screenshot FILE] [--data DIR] [ticket]
//
// The data folder is the program folder: packs, tables, ini files and the
// optional cipher module and launcher live there. It is the folder of the
// executable (or, for an installed client, share/vdclient/demo beside its bin
// folder) unless --data names another; the working folder is never taken
// implicitly, so starting the client from an arbitrary folder loads no code
// from it. What the client writes goes there too, unless the folder cannot be
// written: then to the user's folders (platform/WritableDir.h).
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Startup.h"
#include "core/Config.h"
#include "engine/WBackend.h"
#include "engine/WEngine.h"
#include "engine/WFile.h"
#include "engine/sdl/SdlBackend.h"
#include "frontend/FrontEndHooks.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/ProgramDir.h"
#include "platform/WebLink.h"

namespace {

void Usage() {
    std::fprintf(stderr, "usage: vdclient [--headless] [--frames N] [--screenshot FILE] [--data DIR] [ticket]\n");
}

// The display went away under the window: what the player set is written
// before the program ends.
void OnDisplayLost() {
    FlushProfiles();
    WriteLogAlways("vdclient: the connection to the display was lost, ending");
}

}  // namespace

int main(int argc, char** argv) {
    WUseSdlBackend();
    bool headless = false;
    std::string dataDir;
    std::string ticket;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(a, "--frames") == 0 && i + 1 < argc) {
            // A count of 1 or more; "-1" or a number too large for the counter is refused.
            const char* text = argv[++i];
            char* end = nullptr;
            errno = 0;
            const long long n = std::strtoll(text, &end, 10);
            if (!end || end == text || *end || errno == ERANGE || n < 1) {
                std::fprintf(stderr, "vdclient: --frames takes a count of 1 or more, not %s\n", text);
                Usage();
                return 2;
            }
            g_runOptions.frames = uint64_t(n);
        } else if (std::strcmp(a, "--screenshot") == 0 && i + 1 < argc) {
            g_runOptions.screenshot = argv[++i];
        } else if (std::strcmp(a, "--data") == 0 && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            Usage();
            return 0;
        } else if (a[0] == '-' && a[1] == '-') {
            Usage();
            return 2;
        } else if (ticket.empty()) {
            ticket = a;
        } else {
            Usage();
            return 2;
        }
    }
    if (headless) {
        WEngine_SetHeadless(true);
        SetMessageBoxHeadless(true);
        g_runOptions.unpaced = true;
    }
    if (dataDir.empty()) {
        // The executable's folder; an installed client (bin/vdclient) finds
        // its demo data in share/vdclient/demo beside bin.
        dataDir = ProgramDir();
        const std::string installed = dataDir + "/../share/vdclient/demo";
        if (!FileExists((dataDir + "/vd.ini").c_str()) && FileExists((installed + "/vd.ini").c_str()))
            dataDir = installed;
    }
    // The data folder is kept as a full path: the start-up makes it the working folder.
    char full[4096];
    if (!realpath(dataDir.c_str(), full)) {
        std::fprintf(stderr, "vdclient: no data folder %s\n", dataDir.c_str());
        return 1;
    }
    dataDir = full;
    if (!g_runOptions.screenshot.empty() && g_runOptions.screenshot[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) g_runOptions.screenshot = std::string(cwd) + "/" + g_runOptions.screenshot;
    }
    SetProgramDir(dataDir);
    WFile::SetBaseDir(ProgramDir());
    if (!headless) {
        // A window needs a display: without one the client ends at once and says
        // so, rather than running on unseen (also when SDL found only a driver
        // that draws where no player sees it).
        if (WGetBackend().IsHeadless() || !WSdlShowsWindows()) {
            std::fprintf(stderr,
                         "vdclient: no display to open the window on (is DISPLAY set?); "
                         "--headless runs without one\n");
            WriteLogAlways("vdclient: no display to open the window on; ended");
            return 1;
        }
        WSetDisplayLostHook(&OnDisplayLost);
    }
#if !defined(__SANITIZE_ADDRESS__)
    g_runOptions.install_crash_handler = true;
#endif
    UseSystemLauncherOps();
    g_frontEndHooks.open_web_link = OpenWebLinkWithDesktop;
    return WinMain(nullptr, nullptr, ticket.c_str(), 1);
}
