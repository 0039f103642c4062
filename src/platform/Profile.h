// Profile (ini file) functions with the Windows semantics the client relies on:
//   [section]
//   key=value
// Sections and keys are matched without regard to case (ASCII letters); names and
// values are trimmed of blanks and tabs; a value enclosed in a pair of matching
// quotes (" or ') loses them; lines whose first non-blank is ';' are comments.
// The first section and the first key of a name count. CR LF and LF files are
// both read. A path may be written with '\' or '/'. A missing, unreadable or
// broken file reads as empty (the defaults come back).
//
// Writes keep the rest of the file byte for byte (comments, order, other
// sections), add a missing key at the end of its section and a missing section
// at the end of the file, and replace the file atomically (temporary file and
// rename). Line breaks inside a written value end the value there; section and
// key names with line breaks (or a key with '=') are refused.
//
// All functions are thread-safe.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/FileSystem.h"

// Copies the value of [app] key into out (at most size - 1 characters, always
// terminated) and returns the number of characters copied. A missing value gives
// `def` (nullptr = "", trailing blanks dropped). With key == nullptr: the key
// names of the section; with app == nullptr: the section names; each name ends
// with a NUL and the list with a second NUL (truncated lists end with two NULs
// and return size - 2).
uint32_t GetPrivateProfileStringA(const char* app, const char* key, const char* def, char* out, uint32_t size,
                                  const char* file);

// The value of [app] key as a number: leading blanks, an optional sign and the
// leading digits (decimal); a value without digits is 0. A missing or empty value
// gives `def`. Negative numbers come back as their unsigned form, as on Windows.
uint32_t GetPrivateProfileIntA(const char* app, const char* key, int def, const char* file);

// Each file is read once, on first use (or by LoadProfile), and held in memory:
// a read touches no file. A file larger than kMaxProfileBytes, or one that is not
// a regular file, is refused with its name (and size) on stderr, reads as empty
// and is never overwritten. A write changes the held copy and writes the whole
// file back atomically (temporary file created exclusively, renamed over the
// name; a link at the name is replaced, never written through): at once, or by
// the write-behind thread while it runs.
constexpr size_t kMaxProfileBytes = size_t(1) << 20;

// Reads (again) the file into memory; what it was read as.
FileReadStatus LoadProfile(const char* file);
// Writes every changed file now; false when one could not be written.
bool FlushProfiles();
// Writes what changed, then forgets every held file (they are read again on use).
void ForgetProfiles();
// Starts and stops the write-behind thread: while it runs a write returns at
// once and the thread writes the file. Stopping writes what is left.
void StartProfileWriter();
void StopProfileWriter();

// Sets [app] key = value. value == nullptr deletes the key; key == nullptr deletes
// the whole section. Returns non-zero on success.
int WritePrivateProfileStringA(const char* app, const char* key, const char* value, const char* file);
