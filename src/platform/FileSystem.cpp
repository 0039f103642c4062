#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

std::string NativePath(const char* path) {
    std::string s = path ? path : "";
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

bool PathAccess(const char* path, int mode) {
    if (!path || !*path) return false;
    int how = F_OK;
    if (mode & 2) how |= W_OK;
    if (mode & 4) how |= R_OK;
    return access(NativePath(path).c_str(), how) == 0;
}

bool FileExists(const char* path) { return PathAccess(path, 0); }

bool IsDirectory(const char* path) {
    if (!path || !*path) return false;
    struct stat st;
    return stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectory(const char* path) {
    if (!path || !*path) return false;
    std::string p = NativePath(path);
    if (mkdir(p.c_str(), 0755) == 0) return true;
    return errno == EEXIST && IsDirectory(p.c_str());
}

bool RemoveFile(const char* path) {
    if (!path || !*path) return false;
    return unlink(NativePath(path).c_str()) == 0;
}

bool RenameFile(const char* from, const char* to) {
    if (!from || !*from || !to || !*to) return false;
    return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

namespace {
// Listing of one folder: lower-cased name -> the names stored with it.
struct Listing {
    struct timespec mtime {};
    std::unordered_map<std::string, std::vector<std::string>> names;
};

constexpr size_t kMaxCachedFolders = 4096;
constexpr size_t kMaxParts = 256;

std::mutex g_listingMutex;
std::unordered_map<std::string, Listing>* g_listings = new std::unordered_map<std::string, Listing>();

std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The entries of `folder` whose names match `part` without case, as stored.
std::vector<std::string> MatchInFolder(const std::string& folder, const std::string& part) {
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    std::lock_guard<std::mutex> lock(g_listingMutex);
    auto it = g_listings->find(folder);
    if (it == g_listings->end() || !SameTime(it->second.mtime, st.st_mtim)) {
        Listing listing;
        listing.mtime = st.st_mtim;
        DIR* dir = opendir(folder.c_str());
        if (!dir) return {};
        while (struct dirent* ent = readdir(dir)) {
            std::string name = ent->d_name;
            if (name == "." || name == "..") continue;
            listing.names[Lower(name)].push_back(name);
        }
        closedir(dir);
        if (g_listings->size() >= kMaxCachedFolders) g_listings->clear();
        it = g_listings->insert_or_assign(folder, std::move(listing)).first;
    }
    auto hit = it->second.names.find(Lower(part));
    return hit == it->second.names.end() ? std::vector<std::string>() : hit->second;
}

// Resolves parts[i..] below `path`, trying the spelling as written first and then
// every other spelling of the folder (two folders may differ only in case).
std::string Resolve(const std::string& path, const std::vector<std::string>& parts, size_t i) {
    if (i == parts.size()) return path;
    const std::string& part = parts[i];
    std::string exact = path + "/" + part;
    struct stat st;
    bool exactExists = stat(exact.c_str(), &st) == 0;
    if (exactExists) {
        std::string found = Resolve(exact, parts, i + 1);
        if (!found.empty()) return found;
    }
    for (const std::string& name : MatchInFolder(path, part)) {
        if (exactExists && name == part) continue;
        std::string found = Resolve(path + "/" + name, parts, i + 1);
        if (!found.empty()) return found;
    }
    return std::string();
}
}  // namespace

void ForgetFolderListings() {
    std::lock_guard<std::mutex> lock(g_listingMutex);
    std::unordered_map<std::string, Listing>().swap(*g_listings);
}

std::string FindPathNoCase(const std::string& base, const std::string& relative) {
    std::string rel = NativePath(relative.c_str());
    std::string path = base.empty() ? std::string(".") : NativePath(base.c_str());
    while (path.size() > 1 && path.back() == '/') path.pop_back();

    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string::npos) end = rel.size();
        std::string part = rel.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") return std::string();
        parts.push_back(std::move(part));
    }
    if (parts.empty() || parts.size() > kMaxParts) return std::string();

    // The common case: the path exists as written.
    std::string direct = path;
    for (const std::string& p : parts) direct += "/" + p;
    struct stat st;
    if (stat(direct.c_str(), &st) == 0) return direct;
    return Resolve(path, parts, 0);
}

const char* FileReadStatusText(FileReadStatus status) {
    switch (status) {
        case FileReadStatus::Ok: return "read";
        case FileReadStatus::Missing: return "missing";
        case FileReadStatus::NotRegular: return "not a regular file";
        case FileReadStatus::TooLarge: return "too large";
        case FileReadStatus::Unreadable: return "unreadable";
    }
    return "unreadable";
}

namespace {

void ReportFailure(const char* path, FileReadStatus status, int64_t size = -1, uint64_t cap = 0) {
    if (status == FileReadStatus::Ok || status == FileReadStatus::Missing) return;
    if (status == FileReadStatus::TooLarge && size >= 0)
        std::fprintf(stderr, "vdclient: %s: too large (%lld bytes, at most %llu)\n", path ? path : "",
                     static_cast<long long>(size), static_cast<unsigned long long>(cap));
    else
        std::fprintf(stderr, "vdclient: %s: %s\n", path ? path : "", FileReadStatusText(status));
}

// A file that cannot be written is told once, not on every write.
void ReportWriteFailure(const char* path, const char* what) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    const int error = errno;
    std::lock_guard<std::mutex> lock(mutex);
    if (!reported.insert(path).second) return;
    std::fprintf(stderr, "vdclient: cannot write the %s %s: %s\n", what ? what : "file", path, std::strerror(error));
}

// Opens without blocking (a FIFO without a writer returns at once) and takes
// only a regular file; the descriptor is left blocking again. -1 on failure.
int OpenRegularFd(const char* path, FileReadStatus& st, struct stat& info) {
    st = FileReadStatus::Missing;
    if (!path || !*path) return -1;
    const int fd = open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        st = errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Unreadable;
        return -1;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        st = FileReadStatus::NotRegular;
        close(fd);
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    st = FileReadStatus::Ok;
    return fd;
}

template <typename Buffer>
FileReadStatus ReadWhole(const char* path, size_t cap, Buffer& out) {
    out.clear();
    FileReadStatus st;
    struct stat info;
    const int fd = OpenRegularFd(path, st, info);
    if (fd >= 0 && (info.st_size < 0 || uint64_t(info.st_size) > cap)) st = FileReadStatus::TooLarge;
    if (fd >= 0 && st == FileReadStatus::Ok) {
        out.resize(size_t(info.st_size));
        size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) st = FileReadStatus::Unreadable;
            if (n <= 0) break;
            done += size_t(n);
        }
        // A file that says it is empty is asked for one byte: a file of the
        // kernel's (a link to /proc/self/mem) fails the read or has bytes after
        // all, and is not a data file to be taken as empty.
        if (info.st_size == 0 && st == FileReadStatus::Ok) {
            char probe;
            ssize_t n;
            do n = read(fd, &probe, 1);
            while (n < 0 && errno == EINTR);
            if (n != 0) st = FileReadStatus::Unreadable;
        }
        // A file that shrank gives what is there; what it grew by is not read.
        out.resize(st == FileReadStatus::Ok ? done : 0);
    }
    if (fd >= 0) close(fd);
    ReportFailure(path, st, fd >= 0 ? int64_t(info.st_size) : -1, cap);
    return st;
}

}  // namespace

FILE* OpenRegularFile(const char* path, FileReadStatus* status) {
    FileReadStatus dummy;
    FileReadStatus& st = status ? *status : dummy;
    struct stat info;
    const int fd = OpenRegularFd(path, st, info);
    FILE* f = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    if (fd >= 0 && !f) {
        st = FileReadStatus::Unreadable;
        close(fd);
    }
    ReportFailure(path, st);
    return f;
}

FileReadStatus ReadRegularFile(const char* path, size_t cap, std::string& out) { return ReadWhole(path, cap, out); }

FileReadStatus ReadRegularFile(const char* path, size_t cap, std::vector<uint8_t>& out) {
    return ReadWhole(path, cap, out);
}

FileReadStatus ReadRegularFile(const char* path, size_t cap, UnfilledVector<uint8_t>& out) {
    return ReadWhole(path, cap, out);
}

int OpenCheckedFile(const char* path, size_t cap, uint64_t* size, FileReadStatus* status) {
    FileReadStatus dummy;
    FileReadStatus& st = status ? *status : dummy;
    struct stat info;
    int fd = OpenRegularFd(path, st, info);
    const int64_t seen = fd >= 0 ? int64_t(info.st_size) : -1;
    if (fd >= 0 && (info.st_size < 0 || uint64_t(info.st_size) > cap)) {
        st = FileReadStatus::TooLarge;
        close(fd);
        fd = -1;
    }
    ReportFailure(path, st, seen, cap);
    if (size) *size = fd >= 0 ? uint64_t(info.st_size) : 0;
    return fd;
}

FileReadStatus CheckRegularFile(const char* path, size_t cap) {
    FileReadStatus st;
    const int fd = OpenCheckedFile(path, cap, nullptr, &st);
    if (fd >= 0) close(fd);
    return st;
}

bool WriteFileAtomically(const char* path, std::string_view content, int mode, const char* what) {
    if (!path || !*path) return false;
    const std::string target = NativePath(path);
    // A fresh, unpredictable name made with O_EXCL: nobody can have placed a
    // file or link there beforehand.
    std::string tmp = target + ".XXXXXX";
    const int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        ReportWriteFailure(target.c_str(), what);
        return false;
    }
    (void)fchmod(fd, mode_t(mode) & 07777);
    size_t done = 0;
    bool ok = true;
    while (done < content.size()) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += size_t(n);
    }
    if (ok) ok = fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), target.c_str()) == 0;
    if (!ok) {
        const int error = errno;
        unlink(tmp.c_str());
        errno = error;
        ReportWriteFailure(target.c_str(), what);
    }
    return ok;
}

FILE* OpenAppendFile(const char* path, const char* what) {
    if (!path || !*path) return nullptr;
    const std::string target = NativePath(path);
    const int fd =
        open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    struct stat info;
    if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        close(fd);
        errno = EINVAL;
        ReportWriteFailure(target.c_str(), what);
        return nullptr;
    }
    if (fd < 0) {
        ReportWriteFailure(target.c_str(), what);
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "ab");
    if (!f) close(fd);
    return f;
}
