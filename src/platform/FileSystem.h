// File services of the client: existence and access checks, folders, removal and
// renaming. Every path may be written with '\' or '/' ("bmp\\", "txt\\1_2_3.txt").
#pragma once
#include <string>

// The path with every '\' turned into '/'.
std::string NativePath(const char* path);

// Access check in the manner of _access: mode 0 = exists, 2 = writable,
// 4 = readable, 6 = readable and writable. true when the check passes.
bool PathAccess(const char* path, int mode = 0);
bool FileExists(const char* path);    // a file or folder of that path exists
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
