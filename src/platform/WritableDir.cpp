#include "platform/WritableDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/FileSystem.h"
#include "platform/ProgramDir.h"

namespace {

std::mutex g_writableMutex;
bool g_useUserFolders = false;
UserFolders g_userFolders;

std::string AbsoluteOrEmpty(const char* path) {
    if (!path || path[0] != '/') return std::string();
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string AppFolder(const std::string& base, const char* app) { return base.empty() ? base : base + "/" + app; }

// mkdir -p; true when the folder exists afterwards.
bool MakeFolderPath(const std::string& path) {
    if (path.empty()) return false;
    for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string part = at == std::string::npos ? path : path.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) break;
    }
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder that is not known (no home folder) joins to nothing, never to a
// path at the file system's root.
std::string JoinedPath(const std::string& folder, const std::string& relative) {
    if (folder.empty()) return std::string();
    std::string rel = relative;
    for (char& c : rel)
        if (c == '\\') c = '/';
    size_t start = 0;
    while (start < rel.size() && rel[start] == '/') ++start;
    return folder + "/" + rel.substr(start);
}

}  // namespace

UserFolders XdgUserFolders(const char* app, const std::function<const char*(const char*)>& env) {
    const std::string home = AbsoluteOrEmpty(env("HOME"));
    const auto pick = [&](const char* variable, const char* fallback) {
        std::string base = AbsoluteOrEmpty(env(variable));
        if (base.empty() && !home.empty()) base = home + fallback;
        return AppFolder(base, app);
    };
    return UserFolders{pick("XDG_CONFIG_HOME", "/.config"), pick("XDG_STATE_HOME", "/.local/state"),
                       pick("XDG_PICTURES_DIR", "/Pictures")};
}

bool ChooseWritableFolders(const std::string& programDir, const char* app) {
    if (access(programDir.c_str(), W_OK) == 0 && !FileExists((programDir + "/" + kInstalledMarker).c_str())) {
        UseProgramFolder();
        return false;
    }
    UserFolders folders = XdgUserFolders(app, [](const char* name) { return std::getenv(name); });
    // Without a home folder there is nowhere of the user's to write: the
    // working folder's temporary space is not guessed at (MissingUserFolders
    // names what is missing; start-up ends there).
    MakeFolderPath(folders.settings);
    MakeFolderPath(folders.state);
    UseUserFolders(folders);
    return true;
}

void UseUserFolders(const UserFolders& folders) {
    std::lock_guard<std::mutex> lock(g_writableMutex);
    g_userFolders = folders;
    g_useUserFolders = true;
}

void UseProgramFolder() {
    std::lock_guard<std::mutex> lock(g_writableMutex);
    g_userFolders = UserFolders{};
    g_useUserFolders = false;
}

std::string MissingUserFolders() {
    std::lock_guard<std::mutex> lock(g_writableMutex);
    if (!g_useUserFolders) return std::string();
    const bool settings = g_userFolders.settings.empty(), state = g_userFolders.state.empty();
    if (settings && state) return "HOME (or XDG_CONFIG_HOME and XDG_STATE_HOME)";
    if (settings) return "HOME (or XDG_CONFIG_HOME)";
    if (state) return "HOME (or XDG_STATE_HOME)";
    return std::string();
}

bool UsingUserFolders() {
    std::lock_guard<std::mutex> lock(g_writableMutex);
    return g_useUserFolders;
}

std::string WritableFolder(WritableKind kind) {
    {
        std::lock_guard<std::mutex> lock(g_writableMutex);
        if (g_useUserFolders) {
            switch (kind) {
                case WritableKind::Settings: return g_userFolders.settings;
                case WritableKind::State: return g_userFolders.state;
                case WritableKind::Pictures: return g_userFolders.pictures;
            }
        }
    }
    return kind == WritableKind::Pictures ? ProgramFile("bmp") : ProgramDir();
}

std::string MakeWritableFolder(WritableKind kind) {
    const std::string folder = WritableFolder(kind);
    return MakeFolderPath(folder) ? folder : std::string();
}

std::string WritableFile(WritableKind kind, const std::string& relative) {
    return JoinedPath(WritableFolder(kind), relative);
}

std::string SettingsFile(const std::string& name) {
    if (!UsingUserFolders()) return ProgramFile(name);
    const std::string mine = WritableFile(WritableKind::Settings, name);
    if (!mine.empty() && !FileExists(mine.c_str())) {
        std::string shipped;
        if (ReadRegularFile(ProgramFile(name).c_str(), kMaxTableFileBytes, shipped) == FileReadStatus::Ok)
            WriteFileAtomically(mine.c_str(), shipped, 0600, "settings");
    }
    return mine;
}

std::string UserOrShippedFile(const std::string& name) {
    if (!UsingUserFolders()) return ProgramFile(name);
    const std::string mine = WritableFile(WritableKind::Settings, name);
    return !mine.empty() && FileExists(mine.c_str()) ? mine : ProgramFile(name);
}
