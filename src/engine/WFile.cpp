#include "engine/WFile.h"

#include "engine/WorkCancel.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDir.h"

#include <physfs.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace {

constexpr size_t kDefaultMaxMember = size_t(256) << 20;
// A pack with more members than this is refused (a damaged or hostile archive).
constexpr size_t kMaxMembersPerPack = 1u << 20;
// All members of one pack together, as they inflate: a pack of many members
// each under the member cap could otherwise make the client hold gigabytes. The
// largest pack of the demo inflates to 1.7 MiB: 256 MiB leaves a wide margin for
// the larger packs of a full game.
constexpr uint64_t kDefaultMaxPackTotal = uint64_t(256) << 20;
std::atomic<uint64_t> g_maxPackTotal{kDefaultMaxPackTotal};
// Longest member path (below the pack) that is indexed.
constexpr size_t kMaxMemberPath = 1024;

struct Pack {
    std::string key;         // normalised, lower-cased pack name
    std::string stem;        // the key without its extension: the folder the members sit in
    std::string mountName;   // what PHYSFS_unmount takes
    std::string mountPoint;  // where the pack sits in the PhysicsFS tree
    int refs = 0;
    std::shared_ptr<const std::vector<uint8_t>> memory;  // archive bytes of a memory mount
    std::vector<std::string> members;                    // lower-cased member keys put in the index
};

struct Hit {
    Pack* pack;
    std::string stored;  // member path as PhysicsFS spells it, below the mount point
};

struct PackTable {
    std::mutex mutex;
    bool ready = false;
    uint64_t nextId = 1;
    std::vector<std::unique_ptr<Pack>> packs;  // in the order they were opened
    std::unordered_map<std::string, std::vector<Hit>> index;
    // Packs PhysicsFS would not let go of (kept, never expected to happen).
    std::vector<std::unique_ptr<Pack>> stuck;
    // Packs there on disk that could not be mounted, as opened, each once.
    std::vector<std::string> unreadable;
};

void NoteUnreadablePack(PackTable& t, const char* name) {
    for (const std::string& u : t.unreadable)
        if (u == name) return;
    t.unreadable.emplace_back(name);
}

// Never destroyed: PhysicsFS may still refer to mounted memory at exit.
PackTable& Table() {
    static PackTable* table = new PackTable();
    return *table;
}

std::mutex g_baseMutex;
std::string* g_baseDir = new std::string();
bool g_baseSet = false;
std::atomic<size_t> g_maxMember{kDefaultMaxMember};

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// "menu/share.dat" -> "menu/share".
std::string StemOf(const std::string& key) {
    size_t slash = key.find_last_of('/');
    size_t dot = key.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == 0 ||
        (slash != std::string::npos && dot == slash + 1))
        return key;
    return key.substr(0, dot);
}

bool StartsWithFolder(const std::string& s, const std::string& folder) {
    if (folder.empty() || folder == "." || s.size() <= folder.size()) return false;
    if (s.compare(0, folder.size(), folder) != 0) return false;
    return folder.back() == '/' || s[folder.size()] == '/';
}

// A PhysicsFS stream over archive bytes held in memory. Every duplicate shares
// the bytes, so they stay alive as long as PhysicsFS holds any stream on them.
struct MemoryStream {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    uint64_t pos = 0;
};

PHYSFS_Io* NewMemoryIo(std::shared_ptr<const std::vector<uint8_t>> bytes);

PHYSFS_sint64 MemRead(PHYSFS_Io* io, void* buf, PHYSFS_uint64 len) {
    auto* m = static_cast<MemoryStream*>(io->opaque);
    const uint64_t size = m->bytes->size();
    const uint64_t n = m->pos >= size ? 0 : std::min<uint64_t>(len, size - m->pos);
    if (n) std::memcpy(buf, m->bytes->data() + m->pos, size_t(n));
    m->pos += n;
    return PHYSFS_sint64(n);
}
PHYSFS_sint64 MemWrite(PHYSFS_Io*, const void*, PHYSFS_uint64) { return -1; }
int MemSeek(PHYSFS_Io* io, PHYSFS_uint64 offset) {
    auto* m = static_cast<MemoryStream*>(io->opaque);
    if (offset > m->bytes->size()) return 0;
    m->pos = offset;
    return 1;
}
PHYSFS_sint64 MemTell(PHYSFS_Io* io) { return PHYSFS_sint64(static_cast<MemoryStream*>(io->opaque)->pos); }
PHYSFS_sint64 MemLength(PHYSFS_Io* io) { return PHYSFS_sint64(static_cast<MemoryStream*>(io->opaque)->bytes->size()); }
PHYSFS_Io* MemDuplicate(PHYSFS_Io* io) { return NewMemoryIo(static_cast<MemoryStream*>(io->opaque)->bytes); }
int MemFlush(PHYSFS_Io*) { return 1; }
void MemDestroy(PHYSFS_Io* io) {
    delete static_cast<MemoryStream*>(io->opaque);
    delete io;
}

// A stream of one kind (its functions) over `opaque`.
PHYSFS_Io* NewIo(const PHYSFS_Io& kind, void* opaque) {
    auto* io = new PHYSFS_Io(kind);
    io->opaque = opaque;
    return io;
}

PHYSFS_Io* NewMemoryIo(std::shared_ptr<const std::vector<uint8_t>> bytes) {
    static constexpr PHYSFS_Io kMemory{0,       nullptr,   MemRead,      MemWrite, MemSeek,
                                       MemTell, MemLength, MemDuplicate, MemFlush, MemDestroy};
    return NewIo(kMemory, new MemoryStream{std::move(bytes), 0});
}

// A PhysicsFS stream over a pack file on disk that reads ahead a block at a
// time: the zip reader takes a pack's directory two and four bytes at a time,
// which would be a system call each. Every duplicate has a descriptor of its own
// (reads give their offset, so none moves another's).
struct DiskStream {
    static constexpr size_t kBlock = 32768;
    int fd = -1;
    uint64_t size = 0;
    uint64_t pos = 0;
    uint64_t block_at = 0;  // the file offset of block[0]
    size_t block_bytes = 0;
    std::unique_ptr<uint8_t[]> block = std::make_unique<uint8_t[]>(kBlock);
    ~DiskStream() {
        if (fd >= 0) close(fd);
    }
};

PHYSFS_Io* NewDiskIo(int fd, uint64_t size);

// Reads up to `len` bytes at `at` (fewer only at the end of the file or on an
// error); returns the count, -1 when nothing could be read for an error.
PHYSFS_sint64 ReadAt(int fd, uint8_t* out, uint64_t len, uint64_t at) {
    uint64_t got = 0;
    while (got < len) {
        const ssize_t n = pread(fd, out + got, size_t(std::min<uint64_t>(len - got, SSIZE_MAX)), off_t(at + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return got ? PHYSFS_sint64(got) : -1;
        if (n == 0) break;
        got += uint64_t(n);
    }
    return PHYSFS_sint64(got);
}

PHYSFS_sint64 DiskRead(PHYSFS_Io* io, void* buf, PHYSFS_uint64 len) {
    auto* d = static_cast<DiskStream*>(io->opaque);
    auto* out = static_cast<uint8_t*>(buf);
    len = d->pos >= d->size ? 0 : std::min<uint64_t>(len, d->size - d->pos);
    uint64_t done = 0;
    while (done < len) {
        if (d->pos >= d->block_at && d->pos < d->block_at + d->block_bytes) {
            const uint64_t from = d->pos - d->block_at;
            const uint64_t n = std::min<uint64_t>(len - done, d->block_bytes - from);
            std::memcpy(out + done, d->block.get() + from, size_t(n));
            done += n;
            d->pos += n;
            continue;
        }
        if (len - done >= DiskStream::kBlock) {  // a large read goes straight to the caller
            const PHYSFS_sint64 n = ReadAt(d->fd, out + done, len - done, d->pos);
            if (n <= 0) return done ? PHYSFS_sint64(done) : n;
            done += uint64_t(n);
            d->pos += uint64_t(n);
            continue;
        }
        const PHYSFS_sint64 n = ReadAt(d->fd, d->block.get(), DiskStream::kBlock, d->pos);
        if (n <= 0) return done ? PHYSFS_sint64(done) : n;
        d->block_at = d->pos;
        d->block_bytes = size_t(n);
    }
    return PHYSFS_sint64(done);
}
PHYSFS_sint64 DiskWrite(PHYSFS_Io*, const void*, PHYSFS_uint64) { return -1; }
int DiskSeek(PHYSFS_Io* io, PHYSFS_uint64 offset) {
    auto* d = static_cast<DiskStream*>(io->opaque);
    if (offset > d->size) return 0;
    d->pos = offset;
    return 1;
}
PHYSFS_sint64 DiskTell(PHYSFS_Io* io) { return PHYSFS_sint64(static_cast<DiskStream*>(io->opaque)->pos); }
PHYSFS_sint64 DiskLength(PHYSFS_Io* io) { return PHYSFS_sint64(static_cast<DiskStream*>(io->opaque)->size); }
PHYSFS_Io* DiskDuplicate(PHYSFS_Io* io) {
    auto* d = static_cast<DiskStream*>(io->opaque);
    const int fd = fcntl(d->fd, F_DUPFD_CLOEXEC, 0);
    return fd < 0 ? nullptr : NewDiskIo(fd, d->size);
}
int DiskFlush(PHYSFS_Io*) { return 1; }
void DiskDestroy(PHYSFS_Io* io) {
    delete static_cast<DiskStream*>(io->opaque);
    delete io;
}

// Takes `fd` (closed with the stream).
PHYSFS_Io* NewDiskIo(int fd, uint64_t size) {
    static constexpr PHYSFS_Io kDisk{0,        nullptr,    DiskRead,      DiskWrite, DiskSeek,
                                     DiskTell, DiskLength, DiskDuplicate, DiskFlush, DiskDestroy};
    auto* d = new DiskStream;
    d->fd = fd;
    d->size = size;
    return NewIo(kDisk, d);
}

// PhysicsFS is started once; the caller holds the table lock.
// Packs are zip archives: the other archive readers of PhysicsFS
// are switched off, so that a damaged or foreign file meets one parser only.
bool EnsurePhysfs(PackTable& t) {
    if (t.ready) return true;
    if (!PHYSFS_isInit() && !PHYSFS_init(nullptr)) return false;
    std::vector<std::string> others;
    for (const PHYSFS_ArchiveInfo** i = PHYSFS_supportedArchiveTypes(); i && *i; ++i)
        if ((*i)->extension && std::strcmp((*i)->extension, "ZIP") != 0) others.emplace_back((*i)->extension);
    for (const std::string& ext : others) PHYSFS_deregisterArchiver(ext.c_str());
    t.ready = true;
    return true;
}

// A folder as an absolute path (relative ones are taken from the working folder).
std::string Absolute(std::string dir) {
    for (char& c : dir)
        if (c == '\\') c = '/';
    if (dir.empty()) dir = ".";
    if (dir.front() != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) dir = (dir == "." ? std::string(cwd) : std::string(cwd) + "/" + dir);
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// Adds every member of a freshly mounted pack to the index. false when the pack
// is unreadable or has too many members.
bool IndexPack(PackTable& t, Pack& pack) {
    struct Walk {
        std::vector<std::string> folders;  // below the mount point, "" = the top
        std::vector<std::string> names;
        bool overflow = false;
    } walk;
    walk.folders.push_back(std::string());
    std::vector<std::string> files;
    size_t visited = 0;
    uint64_t total = 0;
    while (!walk.folders.empty()) {
        if (++visited > kMaxMembersPerPack) return false;
        std::string folder = std::move(walk.folders.back());
        walk.folders.pop_back();
        std::string full = pack.mountPoint + (folder.empty() ? "" : "/" + folder);
        walk.names.clear();
        auto collect = [](void* data, const char*, const char* fname) -> PHYSFS_EnumerateCallbackResult {
            auto* w = static_cast<Walk*>(data);
            if (w->names.size() >= kMaxMembersPerPack) {
                w->overflow = true;
                return PHYSFS_ENUM_STOP;
            }
            // A damaged archive can list empty or dot names; following them
            // would walk the same folder for ever.
            if (!fname || !*fname || std::strcmp(fname, ".") == 0 || std::strcmp(fname, "..") == 0)
                return PHYSFS_ENUM_OK;
            w->names.emplace_back(fname);
            return PHYSFS_ENUM_OK;
        };
        if (!PHYSFS_enumerate(full.c_str(), collect, &walk)) return false;
        if (walk.overflow) return false;
        for (const std::string& name : walk.names) {
            std::string rel = folder.empty() ? name : folder + "/" + name;
            if (rel.size() > kMaxMemberPath) continue;
            PHYSFS_Stat st;
            if (!PHYSFS_stat((pack.mountPoint + "/" + rel).c_str(), &st)) continue;
            if (st.filetype == PHYSFS_FILETYPE_DIRECTORY)
                walk.folders.push_back(rel);
            else if (st.filetype == PHYSFS_FILETYPE_REGULAR) {
                total += st.filesize > 0 ? uint64_t(st.filesize) : 0;
                if (total > g_maxPackTotal.load()) {
                    std::fprintf(stderr, "vdclient: the pack %s refused: its members inflate to more than %llu MiB\n",
                                 pack.key.c_str(), static_cast<unsigned long long>(g_maxPackTotal.load() >> 20));
                    return false;
                }
                files.push_back(rel);
            }
            if (files.size() + walk.folders.size() > kMaxMembersPerPack) return false;
        }
    }
    const std::string folder = pack.stem + "/";
    for (std::string& rel : files) {
        std::string lower = Lower(rel);
        // Stored with its full path already: found by that path as well.
        if (lower.compare(0, folder.size(), folder) == 0) {
            t.index[lower].push_back(Hit{&pack, rel});
            pack.members.push_back(lower);
        }
        std::string key = folder + lower;
        t.index[key].push_back(Hit{&pack, std::move(rel)});
        pack.members.push_back(std::move(key));
    }
    return true;
}

void Unindex(PackTable& t, Pack& pack) {
    for (const std::string& key : pack.members) {
        auto it = t.index.find(key);
        if (it == t.index.end()) continue;
        auto& hits = it->second;
        hits.erase(std::remove_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.pack == &pack; }), hits.end());
        if (hits.empty()) t.index.erase(it);
    }
    pack.members.clear();
}

// Mounts an opened pack (file or memory) and indexes it. The caller holds the
// lock. A pack file is mounted from the descriptor it was checked through
// (`fd`, taken, `size` bytes), never opened again by name.
bool MountPack(PackTable& t, std::unique_ptr<Pack> pack, const std::string& diskPath, int fd = -1, uint64_t size = 0) {
    if (!EnsurePhysfs(t)) {
        if (fd >= 0) close(fd);
        return false;
    }
    const uint64_t id = t.nextId++;
    pack->mountPoint = "vdpack" + std::to_string(id);
    // Each pack has a mount point of its own, so the search order changes no
    // lookup; put first, the pack's members are found at once while it is
    // indexed, not after every pack mounted before it (and an error set by each).
    int ok;
    if (diskPath.empty()) {
        pack->mountName = "vdmem" + std::to_string(id) + "-" + pack->key;
        PHYSFS_Io* io = NewMemoryIo(pack->memory);
        ok = PHYSFS_mountIo(io, pack->mountName.c_str(), pack->mountPoint.c_str(), 0);
        if (!ok) MemDestroy(io);  // on success PhysicsFS destroys it at unmount
    } else {
        pack->mountName = diskPath;
        // A pack file is read through the read-ahead stream over what was opened.
        if (fd < 0) return false;
        PHYSFS_Io* io = NewDiskIo(fd, size);
        ok = PHYSFS_mountIo(io, pack->mountName.c_str(), pack->mountPoint.c_str(), 0);
        if (!ok) DiskDestroy(io);  // on success PhysicsFS destroys it at unmount
    }
    if (!ok) return false;
    if (!IndexPack(t, *pack)) {
        Unindex(t, *pack);
        if (!PHYSFS_unmount(pack->mountName.c_str())) t.stuck.push_back(std::move(pack));
        return false;
    }
    pack->refs = 1;
    t.packs.push_back(std::move(pack));
    return true;
}

Pack* FindPack(PackTable& t, const std::string& key) {
    for (auto& p : t.packs)
        if (p->key == key) return p.get();
    return nullptr;
}

void Unmount(PackTable& t, Pack* pack) {
    Unindex(t, *pack);
    auto it = std::find_if(t.packs.begin(), t.packs.end(), [&](const auto& p) { return p.get() == pack; });
    if (it == t.packs.end()) return;
    std::unique_ptr<Pack> owned = std::move(*it);
    t.packs.erase(it);
    if (!PHYSFS_unmount(owned->mountName.c_str())) t.stuck.push_back(std::move(owned));
}

std::atomic<uint64_t> g_memberBytesRead{0};

enum class MemberRead { Ok, Failed, Refused };

// Reads a member of `len` bytes into `out` through `read` (which fills exactly
// the bytes it is given, or fails): the first bytes as `head` asks for them,
// each time it asks, then the rest once it admits the member.
template <class Read>
// The buffer is not zeroed as it grows: each step reads every byte it adds,
// or the read fails and the caller drops the buffer.
MemberRead ReadInSteps(size_t len, UnfilledVector<uint8_t>& out, const WFile::HeadCheck& head, Read&& read) {
    size_t have = 0;
    while (head) {
        const size_t want = head(out.data(), have, len);
        if (want == WFile::kHeadRefuse) return MemberRead::Refused;
        if (want <= have || have == len) break;
        const size_t to = std::min(want, len);
        out.resize(to);
        if (!read(out.data() + have, to - have)) return MemberRead::Failed;
        have = to;
    }
    out.resize(len);
    // The rest in steps, so that a read given up (a picture nobody waits for
    // any more) stops after a step of inflating, not after the whole member.
    constexpr size_t kStep = size_t(1) << 20;
    while (have < len) {
        if (WorkCancelled()) return MemberRead::Failed;
        const size_t n = std::min(kStep, len - have);
        if (!read(out.data() + have, n)) return MemberRead::Failed;
        have += n;
    }
    return MemberRead::Ok;
}

// Reads a whole pack member (`path` in the PhysicsFS tree) without the lock:
// its pack is held open by the caller. The length is the one the pack's
// directory declares, taken before anything is inflated; the zip reader
// inflates no further than it, and no further than `head` asks for until it
// admits the member.
MemberRead ReadMember(const std::string& path, UnfilledVector<uint8_t>& out, size_t cap, const WFile::SizeCheck& admit,
                      const WFile::HeadCheck& head) {
    PHYSFS_File* f = PHYSFS_openRead(path.c_str());
    if (!f) return MemberRead::Failed;
    MemberRead result = MemberRead::Failed;
    PHYSFS_sint64 len = PHYSFS_fileLength(f);
    if (len >= 0 && uint64_t(len) <= cap) {
        if (admit && !admit(size_t(len))) {
            result = MemberRead::Refused;
        } else {
            result = ReadInSteps(size_t(len), out, head, [f](uint8_t* dst, size_t n) {
                const PHYSFS_sint64 got = PHYSFS_readBytes(f, dst, PHYSFS_uint64(n));
                if (got > 0) g_memberBytesRead.fetch_add(uint64_t(got), std::memory_order_relaxed);
                return got == PHYSFS_sint64(n);
            });
        }
    }
    PHYSFS_close(f);
    if (result != MemberRead::Ok) out.clear();
    return result;
}

// Reads a whole regular file from disk, bounded by the member size limit and
// by the size it has when it is opened; `admit` decides on that size and
// `head` on the first bytes, as for a pack member.
MemberRead ReadDiskFile(const std::string& path, UnfilledVector<uint8_t>& out, size_t cap,
                        const WFile::SizeCheck& admit, const WFile::HeadCheck& head) {
    if (!admit && !head)
        return ReadRegularFile(path.c_str(), cap, out) == FileReadStatus::Ok ? MemberRead::Ok : MemberRead::Failed;
    uint64_t size = 0;
    const int fd = OpenCheckedFile(path.c_str(), cap, &size);
    if (fd < 0) return MemberRead::Failed;
    MemberRead result = MemberRead::Refused;
    if (!admit || admit(size_t(size))) {
        result = ReadInSteps(size_t(size), out, head, [fd](uint8_t* dst, size_t n) {
            while (n > 0) {
                const ssize_t got = read(fd, dst, std::min<size_t>(n, SSIZE_MAX));
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) return false;
                dst += got;
                n -= size_t(got);
            }
            return true;
        });
    }
    close(fd);
    if (result != MemberRead::Ok) out.clear();
    return result;
}

// The cap a read asked for, never above the largest member size.
size_t MemberCap(size_t asked) {
    const size_t most = g_maxMember.load();
    return asked == 0 || asked > most ? most : asked;
}

// The loose file of a normalised member path, or an empty text.
std::string FindLooseFile(const std::string& rel) {
    std::string path = FindPathNoCase(WFile::BaseDir(), rel);
    if (path.empty()) return path;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::string();
    return path;
}

}  // namespace

// --- packs ---

void WFile::SetBaseDir(const std::string& dir) {
    std::string d = Absolute(dir);
    std::lock_guard<std::mutex> lock(g_baseMutex);
    *g_baseDir = std::move(d);
    g_baseSet = true;
}

const std::string& WFile::BaseDir() {
    std::lock_guard<std::mutex> lock(g_baseMutex);
    if (!g_baseSet) {
        *g_baseDir = Absolute(ProgramDir());
        g_baseSet = true;
    }
    return *g_baseDir;
}

void WFile::SetMaxPackTotal(uint64_t bytes) { g_maxPackTotal.store(bytes ? bytes : kDefaultMaxPackTotal); }
uint64_t WFile::MaxPackTotal() { return g_maxPackTotal.load(); }

void WFile::SetMaxMemberSize(size_t bytes) { g_maxMember.store(bytes ? bytes : kDefaultMaxMember); }
size_t WFile::MaxMemberSize() { return g_maxMember.load(); }

std::string WFile::NormalizePath(const char* path) {
    if (!path) return std::string();
    std::string s = path;
    for (char& c : s)
        if (c == '\\') c = '/';
    if (!s.empty() && s.front() == '/') {
        const std::string& base = BaseDir();
        if (StartsWithFolder(s, base)) {
            s.erase(0, base.size());
        } else {
            char cwd[4096];
            if (getcwd(cwd, sizeof cwd)) {
                std::string c = cwd;
                if (StartsWithFolder(s, c)) s.erase(0, c.size());
            }
        }
    }
    // Fold the parts: "" and "." dropped, ".." takes back one part; a path that
    // climbs above the program folder names nothing.
    std::vector<std::string_view> parts;
    std::string_view view = s;
    size_t start = 0;
    while (start <= view.size()) {
        size_t end = view.find('/', start);
        if (end == std::string_view::npos) end = view.size();
        std::string_view part = view.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (parts.empty()) return std::string();
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out.append(parts[i]);
    }
    return out;
}

bool WFile::OpenDataFile(const char* name) {
    std::string rel = NormalizePath(name);
    if (rel.empty()) return false;
    std::string key = Lower(rel);
    std::string disk;  // looked up outside the lock
    {
        PackTable& t = Table();
        std::lock_guard<std::mutex> lock(t.mutex);
        if (Pack* p = FindPack(t, key)) {
            ++p->refs;
            return true;
        }
    }
    disk = FindPathNoCase(BaseDir(), rel);
    if (disk.empty()) return false;
    // Only a regular file of a pack's size is mounted: a FIFO or a device would
    // block or never end, and a folder would be taken for a pack (refused and
    // named like every other data file that is not a regular file). The pack is
    // read through the descriptor that was checked, so a file swapped for
    // another kind after the check is never opened.
    uint64_t size = 0;
    const int fd = OpenCheckedFile(disk.c_str(), kMaxPackFileBytes, &size);
    PackTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (fd < 0) {
        NoteUnreadablePack(t, name);
        return false;
    }
    if (Pack* p = FindPack(t, key)) {  // opened meanwhile by another thread
        close(fd);
        ++p->refs;
        return true;
    }
    auto pack = std::make_unique<Pack>();
    pack->key = key;
    pack->stem = StemOf(key);
    if (MountPack(t, std::move(pack), disk, fd, size)) return true;
    NoteUnreadablePack(t, name);
    return false;
}

std::vector<std::string> WFile::UnreadablePacks() {
    PackTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.unreadable;
}

bool WFile::OpenDataFileFromMemory(const char* name, const void* bytes, size_t size) {
    std::string rel = NormalizePath(name);
    if (rel.empty() || (size > 0 && !bytes)) return false;
    std::string key = Lower(rel);
    PackTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (Pack* p = FindPack(t, key)) {
        ++p->refs;
        return true;
    }
    if (size == 0) return false;
    auto pack = std::make_unique<Pack>();
    pack->key = key;
    pack->stem = StemOf(key);
    const auto* b = static_cast<const uint8_t*>(bytes);
    pack->memory = std::make_shared<const std::vector<uint8_t>>(b, b + size);
    return MountPack(t, std::move(pack), std::string());
}

void WFile::CloseDataFile(const char* name) {
    std::string key = Lower(NormalizePath(name));
    if (key.empty()) return;
    PackTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    Pack* p = FindPack(t, key);
    if (!p) return;
    if (--p->refs <= 0) Unmount(t, p);
}

bool WFile::IsDataFileOpen(const char* name) { return DataFileRefCount(name) > 0; }

int WFile::DataFileRefCount(const char* name) {
    std::string key = Lower(NormalizePath(name));
    PackTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    Pack* p = key.empty() ? nullptr : FindPack(t, key);
    return p ? p->refs : 0;
}

void WFile::CloseAll() {
    PackTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    while (!t.packs.empty()) Unmount(t, t.packs.back().get());
    t.unreadable.clear();
}

bool WFile::Exists(const char* member) { return ExistsIn(true, member); }

bool WFile::ExistsIn(bool looseFolder, const char* member) {
    std::string rel = NormalizePath(member);
    if (rel.empty()) return false;
    if (looseFolder && !FindLooseFile(rel).empty()) return true;
    PackTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.index.count(Lower(rel)) > 0;
}

bool WFile::LooseFolderMayExist(const char* folder) {
    std::string rel = NormalizePath(folder);
    return rel.empty() || !FindPathNoCase(BaseDir(), rel).empty();
}

bool WFile::Load(const char* member, std::vector<uint8_t>& out) {
    WFile f;
    if (f.Open(member) != 0) {
        out.clear();
        return false;
    }
    out.assign(f.data_.begin(), f.data_.end());
    return true;
}

// --- one open member ---

WFile::WFile() = default;
WFile::~WFile() = default;

uint64_t WFile::MemberBytesRead() { return g_memberBytesRead.load(std::memory_order_relaxed); }

int WFile::Open(const char* member, size_t cap, const SizeCheck& admit, const HeadCheck& head) {
    Close();
    std::string rel = NormalizePath(member);
    if (rel.empty()) return -1;
    cap = MemberCap(cap);

    // The first copy that can be read is the member; one refused for its size
    // is refused, not passed over for the next.
    auto taken = [this](MemberRead r) {
        is_open_ = r == MemberRead::Ok;
        return is_open_ ? 0 : kRefusedBySize;
    };
    std::string loose = FindLooseFile(rel);
    if (!loose.empty()) {
        const MemberRead r = ReadDiskFile(loose, data_, cap, admit, head);
        if (r != MemberRead::Failed) return taken(r);
    }

    // The table's lock covers the look-up alone, not the read: a large member
    // inflates for a second or more (a picture worker's), and meanwhile the
    // frame loop's files need the table. The packs of the copies are held
    // open until the read is done, so none goes under it (a pack closed
    // meanwhile goes after it).
    struct Held {
        const Pack* pack;
        std::string mountPoint;  // never used again by another pack
        std::string path;
    };
    std::vector<Held> held;
    PackTable& t = Table();
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        auto it = t.index.find(Lower(rel));
        if (it == t.index.end()) return -1;
        for (const Hit& hit : it->second) {
            ++hit.pack->refs;
            held.push_back({hit.pack, hit.pack->mountPoint, hit.pack->mountPoint + "/" + hit.stored});
        }
    }
    int opened = -1;
    for (const Held& h : held) {
        const MemberRead r = ReadMember(h.path, data_, cap, admit, head);
        if (r == MemberRead::Failed) continue;
        opened = taken(r);
        break;
    }
    std::lock_guard<std::mutex> lock(t.mutex);
    for (const Held& h : held) {
        // Gone already only when every pack was closed at once (CloseAll).
        auto it = std::find_if(t.packs.begin(), t.packs.end(),
                               [&](const auto& p) { return p.get() == h.pack && p->mountPoint == h.mountPoint; });
        if (it != t.packs.end() && --(*it)->refs <= 0) Unmount(t, it->get());
    }
    return opened;
}

void WFile::Close() {
    is_open_ = false;
    pos_ = 0;
    data_.clear();
    data_.shrink_to_fit();
}

size_t WFile::Read(void* dst, size_t n) {
    if (!is_open_ || !dst || pos_ >= data_.size()) return 0;
    size_t take = std::min(n, data_.size() - pos_);
    std::memcpy(dst, data_.data() + pos_, take);
    pos_ += take;
    return take;
}

size_t WFile::Skip(size_t n) {
    if (!is_open_ || pos_ >= data_.size()) return 0;
    size_t take = std::min(n, data_.size() - pos_);
    pos_ += take;
    return take;
}

bool WFile::Seek(size_t offset) {
    if (!is_open_) return false;
    if (offset > data_.size()) {
        pos_ = data_.size();
        return false;
    }
    pos_ = offset;
    return true;
}
