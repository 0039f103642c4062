// Start-up and shutdown of the client: the whole order from the first settings
// to the engine's loop, and the teardown once the loop has ended.
#pragma once

class WinGame;
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/WTypes.h"

class WSound;

extern HINSTANCE g_hInstance;
// The sound objects of the effects and of the debug console.
extern WSound* g_consoleSound;
constexpr size_t kLaunchTokenSize = 300;
extern char g_launchToken[kLaunchTokenSize];

// How this run was started (the command line's options besides the ticket).
struct RunOptions {
    uint64_t frames = 0;     // 0 = until the window closes
    bool unpaced = false;    // run frames without waiting (headless runs)
    std::string screenshot;  // written from the last frame when set
    bool install_crash_handler = false;
};
extern RunOptions g_runOptions;

// What the start-up does to the launcher program. Only the launcher in the
// program folder is touched, and it is started without a shell. The default
// operations touch nothing (tests); the program installs the real ones.
struct LauncherOps {
    // The process list can be read.
    bool (*can_list_processes)() = nullptr;
    // A launcher from the program folder runs.
    bool (*launcher_running)() = nullptr;
    // Ends the running launcher; true when it was ended.
    bool (*terminate_launcher)() = nullptr;
    // Starts the launcher with the client's command line; true when it started.
    bool (*start_launcher)(const char* commandLine) = nullptr;
};
extern LauncherOps g_launcherOps;
// The operations that act on the machine (the program's own).
void UseSystemLauncherOps();

// The launcher hand-off rule: true when the client goes on, false when it must
// hand over to the launcher and quit.
bool PassesLauncherRule(const char* commandLine, int noUpdate);
// Launch mode of a command line (0, 1 or 2); fills the token (the command line
// from its fifth character on) when 4 <= length <= 255.
int LaunchModeOf(const char* commandLine, char* token, size_t tokenSize);

// Copies "play.tmp" over "play.exe" in the program folder (blocks of 64 KiB) and
// deletes "play.tmp". false (nothing written) when a file does not open.
bool CopyLauncherUpdate();

// The whole run: start-up, the engine's loop, shutdown. Returns the exit code.
int WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int show);
// WinMain's parts (the end-to-end test runs the loop's frames itself): the
// start-up up to the loop, true when the client goes on (false: the run ends
// there with *exitCode); EndClient is the shutdown after the loop.
bool StartClient(HINSTANCE instance, const char* commandLine, int* exitCode);
// The file in the program folder whose advisory lock marks a running client.
inline constexpr const char* kInstanceLockFile = "vdclient.lock";
// The name of the client's own folders among the user's (settings, state, pictures).
inline constexpr const char* kUserFolderName = "vdclient";
void EndClient();

// The game object, made when the world is entered (with its hooks, the actors'
// fonts and the chat tool bar shown) unless it exists; the world's records and
// the game screen need it.
WinGame* EnsureGameObject();
// The session has ended: the game object goes at the start of the next frame
// it is hidden in (never from inside the game's own code), with what only the
// world held.
void ReleaseGameObjectAfterPlay();
// The start of a frame: frees the game object when a session ended since it
// was made and the game screen is hidden. The heap's freed pages then go
// back to the system on a thread of its own (on a large heap that takes longer
// than a frame may), started at the next frame's start (after the first frame
// past play), joined off the frame loop (ThreadReaper.h) and by EndClient.
void FreeGameObjectIfLeft();
// Whether that trim is still to come or running (tests that read the resident
// size wait for its end).
bool HeapTrimRunning();

// Shutdown of the connection: waits for the receive thread to go idle (at most
// 2,000 ms, polling every 15 ms), then stops and frees the link. Returns true
// when it went idle in time.
bool ShutdownNetLink(uint32_t timeoutMs = 2000);
// Frees the client's objects in reverse start-up order (ClientObjects); the
// program's shutdown and the test fixture both end through here.
void FreeGlobalObjects();
// Forgets a play that ended and the game object its next frame would free (the
// objects were freed or made afresh since).
void ForgetEndedPlay();
// Forgets the start-up's own state (tests).
void ResetStartupState();

// Crash-dump writers: the one installed names its dumps after the program file
// and the local time.
class DumpWriter {
public:
    virtual ~DumpWriter() = default;
    // true when the dump was written.
    virtual bool Write();
    // The dump's file name.
    virtual std::string FileName() const { return "dumper.dmp"; }
};

class StampedDumpWriter : public DumpWriter {
public:
    bool Write() override;
    std::string FileName() const override;
};
