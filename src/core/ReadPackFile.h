// Whole-member reading from the open data packs.
#pragma once
#include <cstddef>
#include <string>

// Reads the member `path` of the open data packs.  When it holds 1,000 bytes or
// more, `out` takes its bytes (followed by a terminating 0 in out.c_str()) and
// the result is true.  `length` takes the member's length also when it is
// shorter (then the result is false and `out` stays empty); a missing member
// gives false and length 0.
bool ReadPackFile(const char* path, std::string& out, size_t& length);
