// WFile: members of data packs. A pack ("menu/share.dat") is a zip archive,
// mounted through PhysicsFS (a folder, a FIFO or a device in its place is refused). Member paths are found with '\' read as
// '/', a leading program-folder (or absolute) prefix dropped, and letters matched
// without regard to case. A loose file under the program folder wins over a pack
// member of the same path. Opening a pack again counts up; closing counts down
// and the pack goes when the count reaches zero.
//
// Pack functions may be called from the main thread and the map render thread;
// the pack table is guarded. One WFile object is used by one thread at a time.
//
// A pack holds the members of the folder named like it without its extension:
// "menu/quit.dat" holds "back.tcb", found as "menu/quit/back.tcb" (the pack
// builder makes such a pack from the folder "menu/quit"); a loose file
// "menu/quit/back.tcb" overrides it. A member stored with the full path
// ("menu/quit/back.tcb" inside "menu/quit.dat") is found by that path too. When
// several open packs hold the same member, the pack opened first wins. Members
// are read whole when opened; a member larger than MaxMemberSize() is refused.
// A damaged archive fails to open.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/UnfilledVector.h"

class WFile {
public:
    WFile();
    ~WFile();
    WFile(const WFile&) = delete;
    WFile& operator=(const WFile&) = delete;

    // --- packs ---
    // Sets the program folder (where packs and loose files are looked for); a
    // relative folder is taken from the working folder of the moment. Called
    // once at start-up; tests may call it again.
    static void SetBaseDir(const std::string& dir);
    static const std::string& BaseDir();
    // Opens a pack by its path relative to the program folder. true on success
    // (also when it is open already: the count goes up).
    static bool OpenDataFile(const char* pack);
    // Mounts a zip archive held in memory under the given pack name (tests).
    // The bytes are copied.
    static bool OpenDataFileFromMemory(const char* pack, const void* bytes, size_t size);
    static void CloseDataFile(const char* pack);
    static bool IsDataFileOpen(const char* pack);
    // The packs OpenDataFile found on disk but could not mount (cut short,
    // damaged, not an archive, too large), by the names they were opened with,
    // each once, oldest first. CloseAll forgets them.
    static std::vector<std::string> UnreadablePacks();
    static int DataFileRefCount(const char* pack);
    // Closes every pack (shutdown, tests).
    static void CloseAll();
    // The most one pack's members may inflate to together, in bytes (default
    // 256 MiB; 0 sets the default); a pack past it is not opened.
    static void SetMaxPackTotal(uint64_t bytes);
    static uint64_t MaxPackTotal();
    // The largest member (or loose file) Open accepts, in bytes (default 256 MiB).
    static void SetMaxMemberSize(size_t bytes);
    static size_t MaxMemberSize();
    // Normalises a member path: '\' to '/', a leading program-folder (or
    // working-folder) prefix or '/' dropped, "." parts and repeated '/' dropped,
    // ".." folded. A path that climbs above the program folder gives "" (names
    // nothing).
    static std::string NormalizePath(const char* path);
    // True when the member exists in a loose file or an open pack.
    static bool Exists(const char* member);
    // Exists for many members of one folder: true when `member` (a path inside
    // `folder`) is in an open pack, or in a loose file when `looseFolder` says
    // the folder may hold loose files (LooseFolderMayExist). Asks the disk only
    // where the folder is there, so a scan of a folder that is not costs nothing.
    static bool ExistsIn(bool looseFolder, const char* member);
    // False when no loose folder of this name (in any case) is there.
    static bool LooseFolderMayExist(const char* folder);
    // Reads a whole member into `out`. true on success.
    static bool Load(const char* member, std::vector<uint8_t>& out);

    // Bytes read out of pack members so far (inflated where they were
    // compressed), all threads together: tests see from it whether a member was
    // inflated.
    static uint64_t MemberBytesRead();

    // --- one open member ---
    // Decides on the size a member declares (a loose file's size, a pack
    // member's size from the pack's directory) before any of it is read or
    // inflated: false refuses the member.
    using SizeCheck = std::function<bool(size_t declaredSize)>;
    // Decides on a member from its first bytes, before the rest is read or
    // inflated: given the first `n` bytes read so far and the size the member
    // declares, returns kHeadAdmit to read the rest, kHeadRefuse to refuse the
    // member, or how many first bytes it needs to decide (more than n: they are
    // read and it is asked again; a member shorter than that is read whole, and
    // a check still asking for more then admits it).
    using HeadCheck = std::function<size_t(const uint8_t* head, size_t n, size_t declaredSize)>;
    static constexpr size_t kHeadAdmit = 0;
    static constexpr size_t kHeadRefuse = SIZE_MAX;
    // What Open returns when `admit` or `head` refused the member.
    static constexpr int kRefusedBySize = 2;
    // 0 on success, kRefusedBySize when `admit` or `head` refused the member,
    // another non-zero value when it is not found. A member larger than `cap`
    // bytes (0: the largest member size) is refused without being read. A pack
    // member is read to the size its entry declares and no further, whatever
    // its compressed data would inflate to; one that gives less fails.
    int Open(const char* member, size_t cap = 0, const SizeCheck& admit = nullptr, const HeadCheck& head = nullptr);
    void Close();
    bool IsOpen() const { return is_open_; }
    // Reads up to n bytes; returns the number read (short at the end).
    size_t Read(void* dst, size_t n);
    // Skips n bytes (stops at the end); returns the number skipped.
    size_t Skip(size_t n);
    // Moves to an offset from the start. An offset past the end moves to the end
    // and returns false.
    bool Seek(size_t offset);
    size_t Tell() const { return pos_; }
    size_t GetSize() const { return data_.size(); }
    // The whole member as read by Open.
    std::span<const uint8_t> Bytes() const { return data_; }

private:
    bool is_open_ = false;
    size_t pos_ = 0;
    UnfilledVector<uint8_t> data_;  // (read into, not zeroed first)
};
