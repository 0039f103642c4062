#include "app/Startup.h"

#include "app/ClientHooks.h"
#include "app/ClientObjects.h"

#include <dirent.h>
#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "app/MainApp.h"
#include "control/AutoFight.h"
#include "control/Walking.h"
#include "core/Audio.h"
#include "core/Charset.h"
#include "core/Config.h"
#include "core/DisplayText.h"
#include "core/InputState.h"
#include "core/MissingData.h"
#include "core/TextTable.h"
#include "engine/WFile.h"
#include "engine/WFont.h"
#include "engine/WPictureFileJob.h"
#include "engine/WScreenshot.h"
#include "engine/WSound.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "frontend/MenuStaff.h"
#include "net/BanFilter.h"
#include "net/NetLink.h"
#include "platform/Clock.h"
#include "platform/CrashHandler.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/ProgramDir.h"
#include "platform/Random.h"
#include "platform/ThreadReaper.h"
#include "platform/WritableDir.h"
#include "records/HandleServerMsg.h"
#include "scene/AmbientCreatures.h"
#include "scene/MapEffectList.h"
#include "scene/Person.h"
#include "scene/PersonPaint.h"
#include "scene/PersonScene.h"
#include "scene/PictureCaches.h"
#include "scene/RoleAttr.h"
#include "scene/SceneryCache.h"
#include "scene/ScreenShell.h"
#include "scene/TargetState.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "ui/EmoteIconSet.h"
#include "ui/FontCache.h"
#include "ui/KeptGlyphs.h"
#include "windows/GameWindows.h"
#include "windows/info/MenuSetting.h"
#include "windows/social/MenuOthers.h"

extern char** environ;

HINSTANCE g_hInstance = nullptr;
WSound* g_consoleSound = nullptr;
char g_launchToken[kLaunchTokenSize] = {};
RunOptions g_runOptions;
LauncherOps g_launcherOps;

namespace {

void Message(const char* text, const char* caption) {
    MessageBoxA(g_app ? g_app->hwnd : nullptr, GbkToDisplay(text), GbkToDisplay(caption), MB_OK);
}

std::string LauncherPath() { return ProgramFile("play.exe"); }

// ------------------------------------------------ the launcher on this machine

pid_t g_launcherPid = 0;

bool SysCanListProcesses() {
    DIR* d = opendir("/proc");
    if (!d) return false;
    closedir(d);
    return true;
}

bool SysLauncherRunning() {
    g_launcherPid = 0;
    char want[PATH_MAX];
    if (!realpath(LauncherPath().c_str(), want)) return false;
    DIR* d = opendir("/proc");
    if (!d) return false;
    while (dirent* e = readdir(d)) {
        char* end = nullptr;
        long pid = std::strtol(e->d_name, &end, 10);
        if (pid <= 0 || !end || *end) continue;
        char link[64], exe[PATH_MAX];
        std::snprintf(link, sizeof link, "/proc/%ld/exe", pid);
        ssize_t n = readlink(link, exe, sizeof exe - 1);
        if (n <= 0) continue;
        exe[n] = '\0';
        if (std::strcmp(exe, want) == 0) {
            g_launcherPid = pid_t(pid);
            break;
        }
    }
    closedir(d);
    return g_launcherPid > 0;
}

bool SysTerminateLauncher() {
    if (g_launcherPid <= 0) return false;
    return kill(g_launcherPid, SIGTERM) == 0;
}

bool SysStartLauncher(const char* commandLine) {
    std::string path = LauncherPath();
    char arg0[] = "play.exe";
    std::string arg1 = commandLine ? commandLine : "";
    char* argv[3] = {arg0, arg1.empty() ? nullptr : arg1.data(), nullptr};
    pid_t pid = 0;
    // The launcher is started by its full path, without a shell.
    return posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) == 0;
}

bool Call(bool (*op)(), bool fallback) { return op ? op() : fallback; }

// The actors' texts use the application's fonts.
void LendActorFonts() {
    if (!g_app) return;
    g_personPaint.text_font13 = g_app->font_13;
    g_personPaint.text_font14 = g_app->font_14;
    g_personPaint.name_font = g_app->font_13_c;
    g_personPaint.name_outline_font = g_app->font_13_d;
    g_personPaint.label_font = g_app->font_13;
}

}  // namespace

void UseSystemLauncherOps() {
    g_launcherOps.can_list_processes = SysCanListProcesses;
    g_launcherOps.launcher_running = SysLauncherRunning;
    g_launcherOps.terminate_launcher = SysTerminateLauncher;
    g_launcherOps.start_launcher = SysStartLauncher;
}

bool PassesLauncherRule(const char* commandLine, int noUpdate) {
    const char* c = commandLine ? commandLine : "";
    size_t len = std::strlen(c);
    if (!(noUpdate != 0 || len > 0)) return false;
    if (len <= 3) return true;
    return c[0] == 'r' || c[1] == 'a' || c[2] == 'n';
}

int LaunchModeOf(const char* commandLine, char* token, size_t tokenSize) {
    if (token && tokenSize) std::memset(token, 0, tokenSize);
    const char* c = commandLine ? commandLine : "";
    size_t len = std::strlen(c);
    if (len < 4 || len > 255) return 0;
    const char* t = c + 4;
    if (token && tokenSize) std::snprintf(token, tokenSize, "%s", t);
    if (std::strlen(t) > 2 && t[0] == '/' && (t[1] == 'V' || t[1] == 'N') && t[2] == ':') return 1;
    return 2;
}

bool CopyLauncherUpdate() {
    const std::string tmp = ProgramFile("play.tmp");
    const std::string exe = LauncherPath();
    // Only plain files take part: a link named play.tmp or play.exe could make
    // the update read or overwrite (and change the mode of) a file elsewhere.
    struct stat st;
    if (lstat(tmp.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    mode_t mode = 0755;
    if (lstat(exe.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return false;
        mode = st.st_mode & 07777;  // the launcher keeps its mode
    }
    const int in = open(tmp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return false;
    // Written beside the launcher under a fresh name, then put in its place in one step.
    std::string staging = exe + ".XXXXXX";
    const int out = mkostemp(staging.data(), O_CLOEXEC);
    if (out < 0) {
        close(in);
        return false;
    }
    static char block[65536];
    bool ok = fchmod(out, mode) == 0;
    for (ssize_t n; ok && (n = read(in, block, sizeof block)) != 0;) {
        if (n < 0) {
            ok = errno == EINTR;
            continue;
        }
        ok = write(out, block, size_t(n)) == n;
    }
    close(in);
    if (close(out) != 0) ok = false;
    if (!ok || rename(staging.c_str(), exe.c_str()) != 0) {
        unlink(staging.c_str());
        return false;
    }
    RemoveFile(tmp.c_str());
    return true;
}

bool ShutdownNetLink(uint32_t timeoutMs) { return Objects().ShutdownNet(timeoutMs); }

void FreeGlobalObjects() { FreeClientObjects(); }

void ResetStartupState() {
    ForgetEndedPlay();
    g_hInstance = nullptr;
    std::memset(g_launchToken, 0, sizeof g_launchToken);
    g_runOptions = RunOptions{};
}

bool DumpWriter::Write() {
    // Written beside the name in a file created exclusively, then renamed into
    // place: a link planted at the name is replaced, never written through.
    const std::string path = ProgramFile(FileName());
    std::string tmp = path + ".XXXXXX";
    const int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    (void)fchmod(fd, 0644);
    void* frames[64];
    int n = backtrace(frames, 64);
    backtrace_symbols_fd(frames, n, fd);
    const bool ok = close(fd) == 0 && std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) unlink(tmp.c_str());
    return ok;
}

bool StampedDumpWriter::Write() { return DumpWriter::Write(); }

std::string StampedDumpWriter::FileName() const {
    std::string program = ProgramPath();
    size_t slash = program.find_last_of('/');
    if (slash != std::string::npos) program = program.substr(slash + 1);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CrashDumpName(program.c_str(), local);
}

namespace {
// Far larger than any settings file the client writes.
}  // namespace

namespace {

// The one-client-per-folder mark: an advisory lock on a file in the data folder,
// held from start-up until the client ends (or the process does).
int g_instanceLockFd = -1;

void ReleaseInstanceLock() {
    if (g_instanceLockFd >= 0) close(g_instanceLockFd);
    g_instanceLockFd = -1;
}

// False when another client holds the lock; the start goes on either way.
bool AcquireInstanceLock() {
    ReleaseInstanceLock();
    g_instanceLockFd =
        open(WritableFile(WritableKind::State, kInstanceLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (g_instanceLockFd < 0) return true;  // a read-only folder: nothing to share
    if (flock(g_instanceLockFd, LOCK_EX | LOCK_NB) == 0) return true;
    ReleaseInstanceLock();
    return false;
}

}  // namespace

bool StartClient(HINSTANCE instance, const char* commandLine, int* exitCode) {
    const char* cmd = commandLine ? commandLine : "";

#if defined(__GLIBC__)
    // Large blocks (canvases, maps, decoded pictures) always come as fresh pages
    // and go back to the system when freed. Left to itself the allocator raises
    // this bound each time such a block is freed, and from then on serves them
    // from its heap: a canvas's zeroed memory is then written out in full (the
    // game object made on entering the world again took a frame of 40-100 ms)
    // and the freed blocks stay in the process.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif

    // Where this run writes: the program folder, or the user's folders when
    // the program folder cannot be written (an installed game).
    // Without a home folder an installed game has nowhere to keep its settings:
    // it says what is missing and ends, never writing at the root.
    if (ChooseWritableFolders(ProgramDir(), kUserFolderName)) {
        if (const std::string missing = MissingUserFolders(); !missing.empty()) {
            std::fprintf(
                stderr,
                "vdclient: the program folder cannot be written and %s is not set: nowhere to keep the settings\n",
                missing.c_str());
            *exitCode = 1;
            return false;
        }
    }

    // 1. The crash handler writes stamped dumps into the state folder.
    if (g_runOptions.install_crash_handler) {
        DisableCoreFiles();  // the handler's own dump serves; a core file would hold secrets
        InstallCrashHandler(WritableFolder(WritableKind::State));
    }

    // The program folder is the working folder before any file is touched.
    if (chdir(ProgramDir().c_str()) != 0) {
        Message(DisplayText("请在游戏目录或者用快捷方式执行游戏"), DisplayText("提示"));
        *exitCode = 1;
        return false;
    }

    // 2. One client per data folder is expected; a second one is told why its
    // settings and logs may be changed under it, and starts all the same.
    if (!AcquireInstanceLock())
        std::fprintf(stderr, "vdclient: another client is already running from this folder (%s is held)\n",
                     kInstanceLockFile);

    // 3. Display texts.
    g_hInstance = instance;
    LoadTextTable();

    // 4. Old logs go.
    RemoveFile(WritableFile(WritableKind::State, "opendat.txt").c_str());
    RemoveFile(WritableFile(WritableKind::State, "log.txt").c_str());

    // 5. Settings path and the log switch.
    g_iniFileName = SettingsFile("vd.ini");
    // The settings are read here once and held: a file refused (too large, not
    // a regular file) is named once, with its reason and size.
    const FileReadStatus settingsRead = LoadProfile(g_iniFileName.c_str());
    ReadLogSettings();
    WriteLog("program start !");

    // 7.
    WriteLog("start scan process");
    WriteLog("end scan process");
    WriteLog("check version");

    // 8. Data-version probe.
    {
        std::string pack = ProgramFile("menu/quit.dat");
        WFile::OpenDataFile(pack.c_str());
        WFile probe;
        std::string member = ProgramDir() + "/menu/quit/back.tcb";
        // A member that is there but cannot be read back is a damaged pack,
        // not an old data set: named, and the start fails as for any damaged
        // start pack.
        const bool opened = probe.Open(member.c_str()) == 0;
        const bool damaged = !opened && WFile::Exists(member.c_str());
        if (opened)
            probe.Close();
        else if (!damaged)
            Message(DisplayText("请下载游戏最新版本"), DisplayText("提示"));
        WFile::CloseDataFile(pack.c_str());
        if (damaged) {
            std::fprintf(stderr,
                         "vdclient: menu/quit.dat is damaged or cut short: menu/quit/back.tcb cannot be read\n");
            ReportMissingData("menu/quit/back.tcb", "damaged: there, but its bytes cannot be read back");
            char text[512];
            std::snprintf(text, sizeof text, DisplayText("数据文件%s损坏,程序无法初始化,请重新更新!"), "menu/quit.dat");
            Message(text, "");
            FreeTextTable();
            *exitCode = 1;
            return false;
        }
    }

    // 9. Launcher self-update.
    WriteLog("check update for play.exe");
    if (CheckRegularFile(ProgramFile("play.tmp").c_str(), kMaxModuleFileBytes) == FileReadStatus::Ok) {
        if (!Call(g_launcherOps.can_list_processes, true)) {
            Message(DisplayText("快照调用失败！"), DisplayText("警告"));
            FreeTextTable();
            *exitCode = -1;
            return false;
        }
        if (Call(g_launcherOps.launcher_running, false)) {
            if (g_launcherOps.terminate_launcher) g_launcherOps.terminate_launcher();
            Message("Please open Client again", "Tips");
            FreeTextTable();
            *exitCode = 0;
            return false;
        }
        if (CopyLauncherUpdate()) WriteLog("update play.exe succeed");
    }

    // 10.
    MakeDirectory(WritableFile(WritableKind::Settings, "txt").c_str());
    WriteLog("read ini setting");

    // 11. Without vd.ini the launcher rule fails and the hand-off message asks
    // for the updater: say first what is really missing.
    if (settingsRead == FileReadStatus::Missing)
        std::fprintf(stderr, "vdclient: the settings file %s is missing\n", g_iniFileName.c_str());
    int noUpdate = ReadStartSettings();

    // 12. Launcher hand-off.
    if (!PassesLauncherRule(cmd, noUpdate)) {
        bool started = g_launcherOps.start_launcher && g_launcherOps.start_launcher(cmd);
        if (!started) {
            char text[512];
            std::snprintf(
                text, sizeof text, DisplayText("请下载自动更新程序%s至本游戏目录"),
                g_systemCodePage == 1 ? "http://www.example.com.tw/update/" : "http://www.example.com/update/");
            Message(text, DisplayText("提示"));
            WriteLog("execute play.exe error !");
        }
        WriteLog("run play.exe and execute vd.exe !");
        FreeTextTable();
        *exitCode = 1;
        return false;
    }

    // 13.
    if (PathAccess(ProgramFile("play.tmp").c_str(), 6)) {
        RemoveFile(LauncherPath().c_str());
        RenameFile(ProgramFile("play.tmp").c_str(), LauncherPath().c_str());
    }
    WriteCharsetSettings();

    // 14. Launch token and mode.
    int launchMode = LaunchModeOf(cmd, g_launchToken, sizeof g_launchToken);

    // 15.
    ClearSpriteSetIndex();

    // The lower layers reach the game through hooks.
    InstallClientHooks();

    // 16. The application object.
    WriteLog("new main object");
    ClientObjects& objects = Objects();
    objects.app.Make(instance, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
    g_app->launch_mode = launchMode;
    g_app->focus_min = ReadFocusAndRecordSettings();

    // 17. The front-end screens, and what every screen shares (the pointer
    // and the notice banner).
    WFile::OpenDataFile("menu/share.dat");
    objects.shell.Make();
    WriteLog("new 4 window");
    // Only the server list is drawn first; the login, creation and staff
    // screens are made when they are opened.
    objects.menu_server.Make(instance, 0, 0, 0, 0);
    g_menuServer->Show(true);

    // 18.
    SRand(uint32_t(std::time(nullptr)));
    g_app->cursor_shown = 0;
    WShowCursor(false);

    // 19. The game object is made when the world is entered (EnsureGameObject).
    LendActorFonts();
    // The scenery check file, when the settings ask for it.
    if (g_checkObj && !SceneryCache().WriteCheckFile()) WriteLog("check file not written");

    // 20.
    objects.role_attr.Make();
    InstallObjectHooks();

    // 21. The main window (the loop keeps the one made here).
    bool created = g_app->CreateMainWindow();
    WriteLog(created ? "CreateMainWindow succeed !" : "CreateMainWindow error !");

    // 22. The connection.
    objects.net.Make();
    g_net->window = g_app->hwnd;

    // 23. Sound objects.
    objects.sound.Make(g_app->hwnd, 1000000);
    objects.console_sound.Make(g_app->hwnd, 1000000);
    LoadMusicTable();
    SetMapMusic(true);
    // From here on a changed setting is written by the write-behind thread.
    StartProfileWriter();
    return true;
}

int WinMain(HINSTANCE instance, HINSTANCE, const char* commandLine, int) {
    int exitCode = 0;
    if (!StartClient(instance, commandLine, &exitCode)) return exitCode;

    // 24. The loop.
    WriteLog("Execute");
    if (g_runOptions.frames) g_app->SetFrameLimit(g_runOptions.frames);
    g_app->SetUnpaced(g_runOptions.unpaced);
    g_app->Excute();
    // A start that failed (a broken data set) or a screenshot that was asked for
    // and not written ends the program with a failure status.
    int status = g_app->start_failed ? 1 : 0;
    if (!g_runOptions.screenshot.empty() && !WSaveScreenshot(g_runOptions.screenshot.c_str())) {
        std::fprintf(stderr, "vdclient: could not write the screenshot %s\n", g_runOptions.screenshot.c_str());
        status = 1;
    }
    EndClient();
    return status;
}

namespace {
// Set when play ended; the next frame frees the game object.
bool g_worldLeft = false;
// The heap's trim, on a thread of its own: after play it hands thousands of
// free pieces back to the system, each a call that waits on every processor the
// program ran on, for longer than a frame may take. The last one started is
// joined at the end; one before it, by the reaper.
std::thread g_trimmer;
std::atomic<int> g_trimming{0};  // trims running
// The trim waits for the end of the first frame after play (which frees what
// the screens it shows decode and lay out), so that those pieces go back too.
bool g_trimAtNextFrame = false;

// glibc keeps up to 7 freed chunks of each small size per thread (its tcache)
// for the thread's next requests. After the world is freed they lie all over
// its heap: each keeps its page, nothing joins them to the free space around
// them, and the next requests (the screens drawn after play) are placed in
// them. Each size's chunks are taken out and given back once the cache holds
// others, so that they go to the heap's bins and join their free neighbours.
void DrainThreadCache() {
#if defined(__GLIBC__)
    constexpr int kPerSize = 7;        // glibc's default count
    constexpr size_t kLargest = 1032;  // its largest request kept (64 sizes of 16 bytes)
    for (size_t n = 24; n <= kLargest; n += 16) {
        void* held[kPerSize];
        void* others[kPerSize];
        for (void*& p : held) p = std::malloc(n);
        for (void*& p : others) p = std::malloc(n);
        for (void* p : others) std::free(p);
        for (void* p : held) std::free(p);
    }
#endif
}

void TrimHeapAside() {
#if defined(__GLIBC__)
    // A trim still running ends by itself: the frame does not wait for it.
    ReapThread(std::move(g_trimmer));
    g_trimming.fetch_add(1);
    g_trimmer = std::thread([] {
        malloc_trim(0);  // the world's and the game's pages go back to the system
        g_trimming.fetch_sub(1);
    });
#endif
}

void JoinTrimmer() {
    if (g_trimmer.joinable()) g_trimmer.join();
}

// The glyphs' serial when the game object was made: the shared fonts' records
// filled since are given back when play ends (the screens make again those
// they draw).
uint32_t g_playGlyphMark = 0;

// The pooled Persons of the world go with it (the next world's records make
// them again): first every pointer that names one, outside the game object.
void ReleasePersonsOfPlay() {
    g_mapEffects.Clear();
    g_ambient.Reset();
    ResetTargetState();
    g_personScene.hover_person = nullptr;
    g_personPaint.actor_target = nullptr;
    g_walkDriver.follow_person = nullptr;
    if (g_roleAttr) g_roleAttr->target_person = nullptr;
    g_autoHunt.Reset();
    Objects().persons.ResetAll();
}

// The figures' layer order goes too, unless the character list (which draws
// figures) is there: the next list or world reads it again.
void ReleaseCharOrderOfPlay() {
    if (g_screenShell && !g_menuSelPerson) g_screenShell->ReleaseCharOrder();
}

// The glyphs the screens of the session (login, agreement, characters) filled
// go too: those screens went when the world was entered.
void ReleaseGlyphsOfPlay() {
    SharedKeptTexts().Release();  // their pictures hold what play drew
    const uint32_t mark = std::min(g_playGlyphMark, SessionGlyphMark());
    if (g_app)
        for (const std::unique_ptr<WFont>& f : g_app->font_store)
            if (f) f->ReleaseGlyphsSince(mark);
    for (const std::unique_ptr<WFont>& f : g_fontCache.fonts)
        if (f) f->ReleaseGlyphsSince(mark);
}
}  // namespace

WinGame* EnsureGameObject() {
    g_worldLeft = false;
    if (g_game) return g_game;
    WriteLog("new wingame");
    ClientObjects& objects = Objects();
    // The chat's emote icons (made before the first connection; a replay or
    // the map test has none).
    if (!g_emoteIcons) objects.emote_icons.Make()->Load();
    g_playGlyphMark = WFont::GlyphMark();
    objects.game.Make(g_hInstance, 0, 0, 800, 600);
    if (g_game->windows->others) g_game->windows->others->Show(true);
    // The game's teardown lets go of the actors' borrowed fonts: they are lent again.
    LendActorFonts();
    if (g_app && g_game->windows->setting) g_game->windows->setting->SetFullScreen(g_app->windowed ? 0 : 1);
    InstallObjectHooks();
    MirrorLoginSessionIntoGame();
    return g_game;
}

void ReleaseGameObjectAfterPlay() { g_worldLeft = true; }

void ForgetEndedPlay() {
    g_worldLeft = false;
    g_trimAtNextFrame = false;
}

void FreeGameObjectIfLeft() {
    if (g_trimAtNextFrame) {
        g_trimAtNextFrame = false;
        // The frame since the release (the screens after play made and drawn)
        // filled the thread cache again with pieces from all over the heap.
        DrainThreadCache();
        TrimHeapAside();
    }
    // A stopped link gives back the room of its records once its receive
    // thread has ended, whether or not the session reached the world (a login
    // that failed or was given up made them too); a connection attempt under
    // way is not waited for.
    if (g_net) g_net->ReleaseIdleBuffersOnceEnded();
    if (!g_worldLeft) return;
    // A game still shown waits for the frame that hides it (an entry into the
    // world in between clears the mark).
    if (g_game && g_game->IsShown()) return;
    g_worldLeft = false;
    if (!g_game) return;
    WriteLog("delete wingame");
    Objects().game.Reset();
    // The chat's emote icons go with the world (made again at the next
    // connection or entry) unless the agreement, a screen before it, shows them.
    if (!g_menuAgreement) Objects().emote_icons.Reset();
    // The item, skill and status pictures and the effects the world loaded are
    // loaded again by the next world's records.
    ClearPictureCaches();
    ReleaseGlyphsOfPlay();
    ReleasePersonsOfPlay();
    ReleaseCharOrderOfPlay();
    g_walker.ReleaseFinder();
    ForgetFolderListings();
    // The world blends all over the back canvases; the screens before it, little.
    if (g_app)
        for (const std::unique_ptr<WCanvas>& c : g_app->canvases)
            if (c) c->ReleaseShares();
    DrainThreadCache();
    g_trimAtNextFrame = true;
}

bool HeapTrimRunning() { return g_trimAtNextFrame || g_trimming.load() > 0; }

namespace {
// The picture workers and the threads handed to the reaper end with the
// client (after the objects they worked for).
void EndThreadsLeft() {
    WPictureFileJob::StopWorkers();
    JoinReapedThreads();
}
}  // namespace

void EndClient() {
    JoinTrimmer();
    if (!g_app) {
        EndThreadsLeft();
        return;
    }
    WShowCursor(true);
    g_app->cursor_shown = 1;
    FreeGlobalObjects();
    FreeTextTable();
    WFile::CloseDataFile("menu/share.dat");
    RemoveClientHooks();
    StopProfileWriter();
    ReleaseInstanceLock();
    EndThreadsLeft();
}
