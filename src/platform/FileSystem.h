// File services of the client: existence and access checks, folders, removal and
// renaming. Every path may be written with '\' or '/' ("bmp\\", "txt\\1_2_3.txt").
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UnfilledVector.h"

// The path with every '\' turned into '/'.
std::string NativePath(const char* path);

// Access check in the manner of _access: mode 0 = exists, 2 = writable,
// 4 = readable, 6 = readable and writable. true when the check passes.
bool PathAccess(const char* path, int mode = 0);
bool FileExists(const char* path);  // a file or folder of that path exists
bool IsDirectory(const char* path);
// Creates one folder (mode 0755). true when it was made or already exists as a folder.
bool MakeDirectory(const char* path);
// Removes a file. true when it was removed.
bool RemoveFile(const char* path);
// Renames a file; an existing file of the new name is replaced (POSIX rename).
bool RenameFile(const char* from, const char* to);

// Finds `relative` (a path below `base`, with '/' between folders) without regard
// to the case of ASCII letters: each part is taken as written when it exists,
// otherwise the entries of its folder that match it without case (each tried
// in turn, since two folders may differ only in case). Returns the
// full path of the entry found (file or folder), or an empty text. Parts "" and
// "." are skipped; a ".." part finds nothing. Folder listings are cached and
// checked against the folder's modification time. Thread-safe.
std::string FindPathNoCase(const std::string& base, const std::string& relative);
// Drops the cached folder listings (the next lookups list their folders again).
void ForgetFolderListings();

// Reading data files, which are untrusted: only regular files are opened (a
// FIFO or a device in place of a data file would block or never end), and whole
// reads are capped by a size suited to the file's kind.
enum class FileReadStatus { Ok, Missing, NotRegular, TooLarge, Unreadable };
// "missing", "not a regular file", ...
const char* FileReadStatusText(FileReadStatus status);
// Opens a regular file for reading (binary); null for anything else, with the
// reason in *status when given.
FILE* OpenRegularFile(const char* path, FileReadStatus* status = nullptr);
// Reads a whole regular file of at most `cap` bytes into `out` (cleared on failure).
FileReadStatus ReadRegularFile(const char* path, size_t cap, std::string& out);
FileReadStatus ReadRegularFile(const char* path, size_t cap, std::vector<uint8_t>& out);
// (its bytes not zeroed before they are read into)
FileReadStatus ReadRegularFile(const char* path, size_t cap, UnfilledVector<uint8_t>& out);
// Checks without reading that `path` is a regular file of at most `cap` bytes
// (for readers that hand the path on: pack mounts, modules).
FileReadStatus CheckRegularFile(const char* path, size_t cap);
// Opens `path` for reading when it is a regular file of at most `cap` bytes and
// returns the descriptor (blocking, close-on-exec) with the size in *size; -1
// otherwise, told as CheckRegularFile tells it. What is read from the descriptor
// is the file that was checked, however the name is changed afterwards.
int OpenCheckedFile(const char* path, size_t cap, uint64_t* size, FileReadStatus* status = nullptr);
// Every failure but a missing file is told on stderr with the file named
// ("vdclient: map/080.dat: not a regular file"), so that a broken installation
// shows what is wrong. A missing file is the caller's to report: many are optional.

// Writes a whole file safely: a temporary file beside it, created exclusively
// (nothing planted there beforehand is used), filled, synced and renamed over
// `path`. A symbolic link at `path` is replaced, never written through. `mode`
// is the new file's permission bits. A failure is told once per path on stderr,
// with `what` ("settings file", "screenshot") naming the kind.
bool WriteFileAtomically(const char* path, std::string_view content, int mode = 0644, const char* what = "file");
// Opens a log for appending (binary): created when missing, never through a
// symbolic link, and only a regular file. Null on failure, told once per path.
FILE* OpenAppendFile(const char* path, const char* what = "log");

// Size caps of the kinds of data files.
constexpr size_t kMaxTableFileBytes = size_t(16) << 20;    // texts, tables, lists, grids
constexpr uint64_t kMaxPackFileBytes = uint64_t(1) << 30;  // a data pack
constexpr size_t kMaxModuleFileBytes = size_t(64) << 20;   // a loadable module
