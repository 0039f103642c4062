// Text replacement into a bounded destination.
#pragma once
#include <cstddef>

// Writes `source` with every occurrence of `find` replaced by `replacement` into
// `dest` (`size` bytes), cut at size - 1 bytes on a character boundary and always
// terminated.  Nothing happens when source, find or dest is missing or when size
// is smaller than the replacement's length.  An empty source gives an empty text;
// an empty find text, or one longer than the source, copies the source unchanged.
// The scan steps over whole UTF-8 characters, so a match never starts inside one.
void ReplaceText(const char* source, const char* find, const char* replacement, char* dest, size_t size);
